// The block an object shares with every handle and owner that refers to it (see scene.h): the
// object while it exists, and whether its destruction has begun. Apart from scene.h so owners of
// asynchronous work can test it inline.
#pragma once

namespace bh {

class Object;

namespace detail {

// Shared by an object and every handle to it; cleared when the object is freed.
struct ObjectControl {
    Object* object = nullptr;
    bool destroyPending = false;
    bool gameObject = false;  // the object is a GameObject (else a Component)
};

}  // namespace detail
}  // namespace bh
