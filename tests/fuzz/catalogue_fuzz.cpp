// Fuzz target for the random-level catalogue: any text gives the lines that read, each within
// the rooms a level may have, and never a crash or a hang.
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
    for (const bh::RandomLevel& level : bh::RandomLevelsData::ParseLines(lines, "Fuzz")) {
        if (level.roomsIndexes.empty() ||
            level.roomsIndexes.size() > size_t(bh::RandomLevelsData::kMaxRoomsPerLevel) ||
            level.sourceLine < 1 || size_t(level.sourceLine) > lines.size()) {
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
