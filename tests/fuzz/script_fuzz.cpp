// Fuzz target for the headless script parser: any text parses or fails with file:line, and every
// action it accepts has a time that converts to a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    const bh::ScriptParseResult parsed =
        bh::ParseScript(std::string(bh::fuzz::Text(data, size)), "fuzz.txt");
    if (!parsed.error.empty()) {
        if (parsed.error.rfind("fuzz.txt:", 0) != 0 || !parsed.actions.empty()) {
            std::abort();
        }
        return 0;
    }
    uint64_t last = 0;
    for (const bh::ScriptAction& a : parsed.actions) {
        if (!bh::IsScriptTime(a.at)) {
            std::abort();
        }
        const uint64_t frame = bh::FrameForTime(a.at, 1.0 / 60.0);
        if (frame < last) {
            std::abort();  // sorted by time
        }
        last = frame;
    }
    return 0;
}
