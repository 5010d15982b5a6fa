// Component routines: the scheduler's tasks with a component owner that also stop when the
// component's GameObject is inactive in the hierarchy. Kept apart from async.cpp so the
// scheduler itself does not depend on the scene's implementation.
#include "platform/async.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace bh {

RoutineHandle CoroutineScheduler::StartRoutine(Component& owner, Task<> task) {
    auto h = task.Release();
    if (!h) {
        return {};
    }
    Component* c = &owner;
    // Only called after the owner was found alive, so `c` is valid here.
    auto active = [c] { return c->gameObject().ActiveInHierarchy(); };
    return Launch(Owner(owner), h, &h.promise(), c, std::move(active));
}

void CoroutineScheduler::StopAllRoutines(Component& owner) {
    auto snapshot = routines_;
    for (auto& r : snapshot) {
        // A live owner has a live control block, so the identity cannot be a reused address.
        if (!r->done && r->component && r->owner.Alive() &&
            r->owner.Id() == owner.Control().get()) {
            RoutineHandle(r).Stop();
        }
    }
}

RoutineHandle StartRoutine(Component& owner, Task<> task) {
    return owner.GetEngine().Async().StartRoutine(owner, std::move(task));
}

void StopAllRoutines(Component& owner) {
    owner.GetEngine().Async().StopAllRoutines(owner);
}

void StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

}  // namespace bh
