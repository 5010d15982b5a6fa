/*
 * Unfreezes the books that still exist, walking a copy so that a change to the list during the
 * calls cannot upset the loop.
 */
#include "world/objects/Books.h"

#include "world/objects/RoomObjectResetter.h"

namespace bh {

void Books::UnfreezeBooks() {
    for (const auto& h : std::vector<Handle<RoomObjectResetter>>(books)) {
        if (RoomObjectResetter* book = h.Get()) {
            book->UnfreezeBook();
        }
    }
}

}  // namespace bh
