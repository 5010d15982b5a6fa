/*
 * Fills a GameplaySeams so that none of its pointers is null: a seam the container doesn't resolve
 * points at a shared do-nothing object, so components can call it without a check.
 */
#include "gameplay/gameplay_seams.h"

#include "platform/container.h"

namespace bh {

namespace {

template <class I>
I& NullSeam() {
    static I instance;
    return instance;
}

template <class I>
I* Bound(const Container& container) {
    I* bound = container.TryResolve<I>();
    return bound ? bound : &NullSeam<I>();
}

}  // namespace

// The values fill the struct by position, so their order here and in Null must match the field
// order of GameplaySeams.
GameplaySeams GameplaySeams::From(const Container& container) {
    return {Bound<IGameplayScreens>(container),   Bound<IGameplayHud>(container),
            Bound<IGameplayTutorials>(container), Bound<ICameraRig>(container),
            Bound<ISoundPlayer>(container),       Bound<IGameplayAnalytics>(container)};
}

GameplaySeams GameplaySeams::Null() {
    return {&NullSeam<IGameplayScreens>(),   &NullSeam<IGameplayHud>(),
            &NullSeam<IGameplayTutorials>(), &NullSeam<ICameraRig>(),
            &NullSeam<ISoundPlayer>(),       &NullSeam<IGameplayAnalytics>()};
}

}  // namespace bh
