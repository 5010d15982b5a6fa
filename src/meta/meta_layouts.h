// The layouts of the meta screens that are scene panels rather than windows of the screen stack,
// made with the UI toolkit in the 1080 x 1920 reference space: the refill-lives popup.
//
// Rules: each panel is one root object named after its component ("RefillLivesPopUp"), so
// scripts and the bot reach controls by path ("UI/Meta/RefillLivesPopUp/Root/Panel/AdButton").
// Panels are built inactive-content: their roots stay active (their components run every frame)
// and they show and hide their content.
#pragma once

namespace bh {

class Container;
class RefillLivesPopUp;
class Transform;

RefillLivesPopUp& BuildRefillLivesPopUp(Container& container, Transform* parent);

}  // namespace bh
