// Fuzz target for the --clock value (and the script's clock action): any text is a local time or
// refused, and an accepted time is written and read back as the same time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    bh::LocalTime t{};
    if (!bh::ParseLocalIso(std::string(bh::fuzz::Text(data, size)), t)) {
        return 0;
    }
    bh::LocalTime again{};
    if (!bh::ParseLocalIso(bh::FormatLocalIso(t), again) || again != t) {
        std::abort();
    }
    return 0;
}
