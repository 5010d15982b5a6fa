/*
 * Checks three small helpers against fixed expectations: the ending of a number, a text buffer
 * shared by its callers, and setting a layer over a whole tree of objects. The first two need no
 * engine, while the layer test builds a scene of its own. The buffer keeps its text between uses,
 * so its test begins with AppendNew rather than counting on an empty start.
 */
#include "gameplay/utilities.h"

#include <gtest/gtest.h>

#include "platform/engine.h"

namespace bh {
namespace {

TEST(NumberStringHelperTest, KnowsTheEndingsOfOneToFourOnly) {
    struct Case {
        int number;
        const char* ending;
    } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {0, ""},   {5, ""},
                 {11, ""},  {21, ""},  {22, ""},  {-1, ""},  {100, ""}, {104, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(NumberStringHelper::GetEnding(c.number), c.ending) << c.number;
    }
}

TEST(UtilitySBTest, OneSharedBufferThatCallersTakeAndClear) {
    using UtilitySB::SB;
    // This text is here to be dropped: AppendNew replaces what the buffer holds, so none of it may
    // reach the result.
    SB::AppendNew("stale");
    SB::AppendNew("ab");
    SB::Append('_');
    SB::Append(1.5f);
    SB::Append("|");
    SB::Append(2.0f);
    EXPECT_EQ(SB::GetString(), "ab_1.5|2");
    EXPECT_EQ(SB::GetString(), "ab_1.5|2");  // reading keeps the text
    EXPECT_EQ(SB::ToStringClear(), "ab_1.5|2");
    EXPECT_EQ(SB::GetString(), "");
    SB::AppendNew(0.25f);
    EXPECT_EQ(SB::ToStringClear(), "0.25");
    SB::Append("x");
    SB::Clear();
    EXPECT_EQ(SB::GetString(), "");
}

TEST(LayersHelperTest, SetsTheLayerOfAWholeHierarchyInactiveObjectsIncluded) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Scene& scene = engine.GetScene();
    GameObject& root = scene.CreateGameObject("Root");
    GameObject& child = scene.CreateGameObject("Child", &root.transform());
    GameObject& hidden = scene.CreateGameObject("Hidden", &child.transform());
    hidden.SetActive(false);
    // Active itself but under an inactive parent: the walk must pass through Hidden to reach it.
    GameObject& grandchild = scene.CreateGameObject("Deep", &hidden.transform());
    GameObject& outside = scene.CreateGameObject("Outside");

    LayersHelper::SetLayerRecursively(&root, Layers::UI);
    for (GameObject* go : {&root, &child, &hidden, &grandchild}) {
        EXPECT_EQ(go->Layer(), Layers::UI) << go->Name();
    }
    EXPECT_EQ(outside.Layer(), Layers::Default);
    LayersHelper::SetLayerRecursively(nullptr, Layers::UI);  // nothing happens
}

}  // namespace
}  // namespace bh
