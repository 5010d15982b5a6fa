// Fuzz target for the notifications stand-in's file reader: any text must read or fail cleanly,
// never crash or hang; what reads must write a text that reads back to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sim/sim_notifications_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    bh::SimNotificationsFile file;
    std::vector<std::string> errors;
    if (!bh::ReadSimNotifications(text, "notifications.json", file, errors)) {
        return 0;
    }
    const std::string written = bh::WriteSimNotifications(file);
    bh::SimNotificationsFile again;
    std::vector<std::string> againErrors;
    if (!bh::ReadSimNotifications(written, "notifications.json", again, againErrors) ||
        !againErrors.empty()) {
        std::abort();  // a text this code wrote must read back cleanly
    }
    if (bh::WriteSimNotifications(again) != written) {
        std::abort();
    }
    return 0;
}
