// The BPS and IPS readers on any patch, over the demo ROM or a source of the input's own: a patch
// is either refused with a reason or gives a result within the image's limit, and the writers'
// patch from the source to that result gives it back exactly. The input's bytes as a target
// make the same round trip.
#include "FuzzSupport.h"

#include "core/common/TolvaneError.h"
#include "core/patches/Patches.h"
#include "core/rom/RomImage.h"

#include <optional>

namespace {
std::optional<QByteArray> applied(const QByteArray& patch, const QByteArray& source) {
    try {
        return applyPatch(patch, source);
    } catch (const TolvaneError& e) {
        FUZZ_CHECK(!e.text().isEmpty(), QStringLiteral("a refusal without a reason"));
        return std::nullopt;
    }
}

void checkRoundTrips(const QByteArray& source, const QByteArray& target) {
    for (PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
        const QByteArray patch = makePatch(format, source, target);
        const std::optional<QByteArray> result = applied(patch, source);
        FUZZ_CHECK(result && *result == target, QStringLiteral("a patch made did not give its target back"));
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray demoRom = demoFileBytes(QStringLiteral("demo.gb"));
    FuzzInput input(data, size);
    const bool overDemo = input.byte() & 1;
    const QByteArray source = overDemo ? demoRom : input.piece();
    const QByteArray patch = input.rest();
    if (const std::optional<QByteArray> result = applied(patch, source)) {
        FUZZ_CHECK(result->size() <= RomImage::kMaxSize, QStringLiteral("a result past the image's limit"));
        checkRoundTrips(source, *result);
    }
    if (!overDemo) checkRoundTrips(source, patch);
    return 0;
}
