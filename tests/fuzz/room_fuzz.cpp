// Fuzz target for the room loader: any text is a room or a list of errors naming the file, and a
// room that reads holds only values finite as floats and within the room bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "platform/json_text.h"
#include "world/RoomTemplate.h"

namespace {

void Check(const bh::Vector3& v) {
    for (float c : {v.x, v.y, v.z}) {
        if (!std::isfinite(c) || std::fabs(c) > bh::kMaxRoomValue) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bh::fuzz::Quiet();
    static const bh::RoomObjectRegistry registry;
    std::string error;
    auto json = bh::ParseJsonText(bh::fuzz::Text(data, size), error);
    if (!json) {
        return 0;
    }
    std::vector<std::string> errors;
    auto room = bh::ParseRoom(*json, "house/fuzz", "house/fuzz.json", registry, errors);
    if (!room) {
        if (errors.empty()) {
            std::abort();  // a refused room says why
        }
        return 0;
    }
    Check(room->startPoint);
    Check(room->endPoint);
    Check(room->spawnPoint);
    for (const auto& c : room->colliders) {
        Check(c.position);
        Check(c.size);
        if (!std::isfinite(c.radius) || !std::isfinite(c.height) || !std::isfinite(c.rotationZ)) {
            std::abort();
        }
    }
    return 0;
}
