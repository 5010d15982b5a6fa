/*
 * Picks one mover at start and initialises it; the other movers are left as they are.
 */
#include "world/objects/ShelfObject.h"

#include "platform/random.h"

namespace bh {

void ShelfObject::Construct(Container& container) {
    services_ = RoomObjectServices::From(container);
}

void ShelfObject::Start() {
    if (movers.empty()) {
        return;
    }
    // Index 0 stands for a single mover or when no random service exists. Three movers give
    // Range(0, 3), whose upper bound must be exclusive.
    size_t i = 0;
    if (movers.size() > 1 && services_.random) {
        i = static_cast<size_t>(services_.random->Range(0, static_cast<int>(movers.size())));
    }
    if (GenericInteractive* m = movers[i].Get()) {
        m->Init();
    }
}

}  // namespace bh
