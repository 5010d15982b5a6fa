// Fuzz target for the room reader with every room-object kind: any text must read or fail cleanly,
// and a room that reads must build, run a few frames and be destroyed without a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "world/RoomTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        bh::Log::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    // Every registry knows every room-object kind: the props, the movers, the triggers.
    static bh::RoomObjectRegistry* registry = new bh::RoomObjectRegistry();
    nlohmann::json j =
        nlohmann::json::parse(reinterpret_cast<const char*>(data),
                              reinterpret_cast<const char*>(data) + size, nullptr, false);
    if (j.is_discarded()) {
        return 0;
    }
    std::vector<std::string> errors;
    auto room = bh::ParseRoom(j, "fuzz/room", "room.json", *registry, errors);
    if (!room) {
        return 0;
    }
    bh::Engine engine{bh::EngineOptions{.fixedFrameTime = true}};
    bh::Scene& scene = engine.GetScene();
    bh::PhysicsWorld world{scene};
    engine.SetPhysics(&world);
    bh::Container container{scene};
    scene.SetContainer(&container);
    bh::GameObject& root =
        container.InstantiateWith([&](bh::Container& c, bh::Transform* parent) -> bh::GameObject& {
            return bh::BuildRoom(c, parent, *room, *registry);
        });
    for (int i = 0; i < 3; ++i) {
        engine.Tick();
    }
    scene.Destroy(root);
    engine.Tick();
    return 0;
}
