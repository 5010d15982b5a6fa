// The scene's ads seam reports the network as the platform's reachability does.
#include "app/scene_ads.h"

#include <gtest/gtest.h>

#include "platform/container.h"
#include "platform/engine.h"
#include "platform/network.h"

namespace bh {
namespace {

struct Reachability : INetworkReachability {
    bool reachable = true;
    bool IsReachable() const override { return reachable; }
};

TEST(SceneAdsTest, TheNetworkIsReachableExactlyWhenThePlatformSaysSo) {
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    Container container{engine.GetScene()};
    engine.GetScene().SetContainer(&container);
    SceneAds& ads = engine.GetScene().CreateGameObject("Ads").AddComponent<SceneAds>();
    // Before the start-up flows bind the service, nothing says otherwise.
    EXPECT_TRUE(ads.IsInternetReachable());
    Reachability network;
    container.BindInstance<INetworkReachability>(network);
    EXPECT_TRUE(ads.IsInternetReachable());
    network.reachable = false;
    EXPECT_FALSE(ads.IsInternetReachable());
}

}  // namespace
}  // namespace bh
