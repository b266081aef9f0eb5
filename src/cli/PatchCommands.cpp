/*
 * Makes a patch from an original ROM to the opened one, or applies a patch to the opened ROM.
 * Making one writes just the patch file; applying one changes the ROM image in memory, and
 * finishRomChange then writes it or reports what would change. Both refuse an output path that
 * names one of their own input files.
 */
#include "cli/CliCommand.h"
#include "cli/RomOutput.h"
#include "core/common/TolvaneError.h"
#include "core/document/EditorDocument.h"
#include "core/document/RomPatching.h"

namespace {
QString formatName(PatchFormat format) {
    return format == PatchFormat::Ips ? QStringLiteral("IPS") : QStringLiteral("BPS");
}

// An empty result means the path may be used; otherwise it holds the exit status to return.
std::optional<int> refuseOverwriting(CliContext& context, const QString& out, const QString& input,
                                     const QString& what) {
    if (!isSameFile(out, input)) return std::nullopt;
    context.error(QStringLiteral("\"%1\" is the %2 itself: choose another file to write").arg(out, what));
    return kExitCannotRun;
}
} // namespace

int runMakePatch(CliContext& context) {
    const QString original = context.arguments.at(0);
    const QString out = context.arguments.at(1);
    if (const auto refused = refuseRomAsOutput(context, out)) return *refused;
    if (const auto refused = refuseOverwriting(context, out, original, QStringLiteral("original ROM")))
        return *refused;
    const PatchWritten written = createPatch(context.state, original, out);
    context.out << "Wrote the " << formatName(written.format) << " patch \"" << out << "\" ("
                << written.patchBytes << (written.patchBytes == 1 ? " byte" : " bytes") << ") from \""
                << original << "\" to \"" << context.romPath << "\".\n";
    return kExitOk;
}

int runApplyPatch(CliContext& context) {
    if (const auto usage = checkRomWriteOptions(context)) return *usage;
    const QString patch = context.arguments.at(0);
    const QString output = context.value(QStringLiteral("--output"));
    // Empty here means the option was not given, as checkRomWriteOptions has refused an empty
    // value and the ROM itself. What is left to protect is the patch file.
    if (!output.isEmpty())
        if (const auto refused = refuseOverwriting(context, output, patch, QStringLiteral("patch")))
            return *refused;
    // The image as opened, kept because applyPatch changes it and finishRomChange needs both.
    const QByteArray before = context.state.rom.bytes();
    try {
        applyPatch(context.document, patch);
    } catch (const TolvaneError& e) {
        context.error(errorBoxText(e.text()));
        return kExitFailed;
    }
    return finishRomChange(context, before);
}
