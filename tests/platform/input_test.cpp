/*
 * Plays three frames of queued input, each ended by a DeliverQueued call, and checks both the
 * order in which handlers are called and the state Input reports afterwards. The handlers write to
 * one shared list, so the order between pointer and key events shows too.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

TEST(InputTest, DeliversQueuedEventsInOrderAndTracksThePointer) {
    Input input;
    std::vector<std::string> seen;
    ScopedConnection p = input.OnPointer.Add([&](const PointerEvent& e) {
        seen.push_back("pointer" + std::to_string(int(e.phase)) + "@" +
                       std::to_string(int(e.position.x)));
        // The position is already updated when a handler runs, so it matches the event being
        // delivered.
        EXPECT_EQ(input.PointerPosition(), e.position);
    });
    ScopedConnection k = input.OnKey.Add([&](const KeyEvent& e) {
        seen.push_back(e.key + (e.down ? "+" : "-"));
        // Queued from a handler: waits for the next delivery.
        if (e.key == "Escape" && e.down) {
            input.QueueKey({"F1", true});
        }
    });

    input.QueuePointer({PointerPhase::Down, {10, 5}});
    input.QueuePointer({PointerPhase::Move, {20, 5}});
    input.QueueKey({"Escape", true});
    EXPECT_FALSE(input.PointerHeld());  // nothing happens before delivery
    input.DeliverQueued();
    EXPECT_EQ(seen, (std::vector<std::string>{"pointer0@10", "pointer1@20", "Escape+"}));
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), Vector2(20, 5));
    EXPECT_TRUE(input.GetKeyDown("Escape"));
    EXPECT_FALSE(input.GetKeyDown("F1"));

    seen.clear();
    input.QueuePointer({PointerPhase::Up, {30, 5}});
    input.QueueKey({"Escape", false});
    input.DeliverQueued();
    // F1 was queued during the previous delivery, so it comes ahead of the events queued after
    // that delivery.
    EXPECT_EQ(seen, (std::vector<std::string>{"F1+", "pointer2@30", "Escape-"}));
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_FALSE(input.GetKeyDown("Escape"));  // went down in an earlier frame
    EXPECT_TRUE(input.GetKeyDown("F1"));

    input.DeliverQueued();
    // F1 was never released, yet an empty delivery ends its key-down state: it lasts for one
    // delivery only.
    EXPECT_FALSE(input.GetKeyDown("F1"));
}

}  // namespace
}  // namespace bh
