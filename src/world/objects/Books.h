// Books: the books standing on a shelf. UnfreezeBooks lets every book of the list fall (its body
// becomes dynamic); a touch of any book, or the shelf breaking, does it.
#pragma once

#include <vector>

#include "platform/scene.h"

namespace bh {

class RoomObjectResetter;

class Books : public Component {
  public:
    std::vector<Handle<RoomObjectResetter>> books;

    void UnfreezeBooks();
};

}  // namespace bh
