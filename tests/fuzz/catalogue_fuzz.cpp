// Fuzz target for the random-level catalogue: any text gives one entry per line, each within the
// rooms a level may have, and never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "world/RandomLevelsData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    std::vector<std::string> lines;
    std::string text(bh::fuzz::Text(data, size));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto levels = bh::RandomLevelsData::ParseLines(lines, "Fuzz");
    if (levels.size() > lines.size()) {
        std::abort();
    }
    for (size_t k = 0; k < levels.size(); ++k) {
        const bh::RandomLevel& level = levels[k];
        // Entry k is line k (from 1 in the messages), playable or kept without rooms.
        if (level.sourceLine != int(k + 1) ||
            level.roomsIndexes.size() > size_t(bh::RandomLevelsData::kMaxRoomsPerLevel)) {
            std::abort();
        }
        for (int i : level.roomsIndexes) {
            if (i < 0) {
                std::abort();
            }
        }
    }
    return 0;
}
