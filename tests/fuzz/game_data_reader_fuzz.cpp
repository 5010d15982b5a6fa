// Fuzz target for the save record's reader: any text must read or fail cleanly, never crash or
// hang, and a record that reads must write a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/game_data_json.h"
#include "platform/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bh::TestClock clock(bh::UtcTime{std::chrono::seconds{1'780'000'000}}, "Etc/GMT-3");
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bh::GameDataReadResult read = bh::ReadGameData(text, clock);
    if (read.status != bh::GameDataReadResult::Status::Record) {
        return 0;
    }
    std::string written = bh::WriteGameData(*read.record, clock);
    bh::GameDataReadResult again = bh::ReadGameData(written, clock);
    if (again.status != bh::GameDataReadResult::Status::Record) {
        std::abort();  // a text this code wrote must read back
    }
    if (bh::WriteGameData(*again.record, clock) != written) {
        std::abort();  // and write the same text again
    }
    return 0;
}
