/*
 * Lists the tweaks of the tweaks ini file with their state in the ROM, or switches one of them on
 * or off. The state is found by checking the ROM against the ini data on each run. Switching
 * computes the writes for one tweak, pushes them as a command that changes the image in memory,
 * and lets finishRomChange save or report the result.
 */
#include "cli/CliCommand.h"
#include "cli/RomOutput.h"
#include "core/common/TolvaneError.h"
#include "core/config/ConfigFiles.h"
#include "core/config/IniFile.h"
#include "core/document/EditorDocument.h"
#include "core/document/commands/RomWritesCommand.h"
#include "core/tweaks/Tweaks.h"

#include <memory>

namespace {
IniFile tweaksIni(const CliContext& context) {
    return IniFile(tweaksIniPath(context.state.programFolder));
}
} // namespace

int runTweaks(CliContext& context) {
    const IniFile ini = tweaksIni(context);
    const QStringList names = tweakNames(ini);
    if (names.isEmpty()) {
        context.out << "No tweaks in \"" << ini.displayPath() << "\".\n";
        return kExitOk;
    }
    // Each tweak on its own, so that one with a bad byte list does not hide the state of the others.
    int failed = 0;
    for (const QString& name : names) {
        const TweakStates states = tweakStates(ini, {name}, context.state.rom);
        // The list on the standard output keeps a line for the tweak, marked "?", while the reason
        // goes to the error stream. The loop goes on, but the command fails in the end.
        if (!states.error.isEmpty()) {
            context.out << "?   " << name << '\n';
            context.error(QStringLiteral("%1: %2").arg(name, errorBoxText(states.error)));
            ++failed;
            continue;
        }
        context.out << (states.checked.value(0) ? "on  " : "off ") << name << '\n';
    }
    return failed == 0 ? kExitOk : kExitFailed;
}

int runTweak(CliContext& context) {
    const QString wanted = context.arguments.at(0);
    const QString onOff = context.arguments.at(1);
    // Compared exactly, so "On" is refused, although the tweak's name may be typed in either case.
    if (onOff != QLatin1String("on") && onOff != QLatin1String("off")) {
        context.error(QStringLiteral("the state must be \"on\" or \"off\", not \"%1\"").arg(onOff));
        return kExitCannotRun;
    }
    if (const auto usage = checkRomWriteOptions(context)) return *usage;
    const IniFile ini = tweaksIni(context);
    // Section names compare without regard to case, as everywhere in the configuration files.
    QString name;
    for (const QString& candidate : tweakNames(ini))
        if (candidate.compare(wanted, Qt::CaseInsensitive) == 0) {
            // Takes the spelling of the ini file, which the lookup and the messages below then
            // use. The first match wins.
            name = candidate;
            break;
        }
    if (name.isEmpty()) {
        context.error(QStringLiteral("There is no tweak \"%1\" in \"%2\".").arg(wanted, ini.displayPath()));
        return kExitFailed;
    }
    // Only this tweak's bytes are written: the others keep whatever the ROM holds.
    TweakWrites computed = tweakWrites(ini, {name}, {onOff == QLatin1String("on")}, context.state.rom);
    if (!computed.error.isEmpty()) {
        context.error(errorBoxText(computed.error));
        return kExitFailed;
    }
    // Without this test an empty list would reach finishRomChange and be reported as a ROM that
    // already holds the bytes.
    if (computed.writes.isEmpty()) {
        context.error(
            QStringLiteral("The tweak \"%1\" cannot be switched %2: its data for that state is empty or "
                           "does not lie inside the ROM.")
                .arg(name, onOff));
        return kExitFailed;
    }
    // Copied before the push, which alters the image that finishRomChange compares with it.
    const QByteArray before = context.state.rom.bytes();
    auto command = std::make_unique<RomWritesCommand>(context.document, QStringLiteral("Apply tweaks"),
                                                      std::move(computed.writes));
    // release gives up the pointer, so the unique_ptr does not delete a command that has been
    // passed to push.
    context.document.push(command.release());
    return finishRomChange(context, before);
}
