/*
 * Drives an identity request through retries, timeouts, cancellation and late answers on simulated
 * time. The fixture stacks ApplicationIdentity and its platform layers on a fake provider, which
 * stores the callbacks so that a test can fire them at a chosen moment. Request starts a coroutine
 * that writes the outcome into the fixture, and RunUntilDone ticks the engine until that outcome
 * appears. The last test checks the text and equality of the result types without an engine.
 */
#include "consent/application_identity.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/engine.h"
#include "platform/log_capture.h"
#include "platform/os_bridge.h"

namespace bh {
namespace {

// A provider whose answers the test gives, from another thread as the system does.
class FakeProvider final : public IAppIdProvider {
  public:
    struct Call {
        std::function<void(const std::string&)> onSuccess;
        std::function<void(const std::optional<std::string>&)> onError;
    };
    void GetAppId(std::function<void(const std::string&)> onSuccess,
                  std::function<void(const std::optional<std::string>&)> onError) override {
        // Stored before answering, so an immediate answer is counted as a call too. That answer
        // runs inside GetAppId, on the caller's thread.
        calls.push_back({std::move(onSuccess), std::move(onError)});
        if (answerAtOnce) {
            calls.back().onSuccess(*answerAtOnce);
        }
    }
    void SucceedFromOtherThread(size_t call, const std::string& id) {
        // The join makes the callback return before the test goes on, so it cannot race with the
        // next tick and the captured references stay valid. The call must exist: at() throws
        // otherwise, and an exception that leaves a thread ends the process.
        std::thread([&] { calls.at(call).onSuccess(id); }).join();
    }
    std::vector<Call> calls;
    std::optional<std::string> answerAtOnce;
};

struct IdentityFixture : ::testing::Test {
    // The identity below is built from the engine and the provider, so both are declared first;
    // destruction in reverse order also lets them outlive it.
    Engine engine{EngineOptions{.fixedFrameTime = true}};
    FakeProvider provider;
    ApplicationIdentity identity{
        std::make_unique<PlatformIdentity>(
            std::make_unique<ProviderIdentity>(provider, engine.GetTime())),
        engine.GetTime()};
    std::optional<IdentityResult> result;
    double finishedAt = -1;

    void Request(IdentityOptions options = {}) {
        // Fixture and options are parameters, not captures: a coroutine copies its parameters into
        // its frame, while captures stay in the closure, a temporary that may be gone when the
        // coroutine resumes.
        engine.Async().StartProcessWide([](IdentityFixture* f, IdentityOptions o) -> Task<> {
            IdentityResult r = co_await f->identity.RequestAsync(std::move(o));
            f->result = r;
            f->finishedAt = f->engine.GetTime().realtimeSinceStartup;
        }(this, std::move(options)));
    }
    void RunUntilDone(int maxFrames = 2000) {
        // Gives up quietly after maxFrames, which is why the tests assert result before reading
        // it.
        for (int i = 0; i < maxFrames && !result; ++i) {
            engine.Tick();
        }
    }
};

TEST_F(IdentityFixture, AnswerAtOnceIsOneSuccessfulAttemptAndRaisesCompleted) {
    test::LogCapture logs;
    provider.answerAtOnce = "app-set-id-1";
    int completed = 0;
    auto c = identity.Completed().Add([&](const IdentityResult& r) {
        ++completed;
        EXPECT_TRUE(r.IsSuccess());
    });
    Request();
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsSuccess());
    EXPECT_EQ(result->Result(), "app-set-id-1");
    EXPECT_EQ(provider.calls.size(), 1u);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(logs.Contains(LogLevel::Info, "[ApplicationIdentity]: app-set-id-1"));
}

TEST_F(IdentityFixture, NoAnswerMakesTwoFiveSecondAttemptsWithOnePauseBetween) {
    test::LogCapture logs;
    Request();
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsSuccess());
    EXPECT_EQ(provider.calls.size(), 2u);
    // Two timeouts of five seconds leave five for the pause: 5 + 5 + 5 = 15.
    EXPECT_NEAR(finishedAt, 15.0, 0.05);
    EXPECT_EQ(result->Message(),
              "[ApplicationIdentity]: Failed to request application identity after 2 attempts:\n"
              "\n(1) Timeout (5s)\n(2) Timeout (5s)");
    EXPECT_EQ(result->Result(), "");
}

TEST_F(IdentityFixture, NegativeRetryCountMeansOneAttempt) {
    IdentityOptions o;
    // Retries come on top of the first attempt, and a negative count acts as zero. Finishing at 5
    // s also shows that no pause follows the last attempt.
    o.retryAttempts = -3;
    Request(o);
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_EQ(provider.calls.size(), 1u);
    EXPECT_NEAR(finishedAt, 5.0, 0.05);
}

TEST_F(IdentityFixture, CancelledTokenEndsTheAttemptAsCancelled) {
    CancellationSource source;
    // Cancelled before the request starts, so the attempt meets a token that is already set.
    source.Cancel();
    IdentityOptions o;
    o.token = source.Token();
    o.retryAttempts = 0;
    Request(o);
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_NE(result->Message().find("(1) Operation cancelled"), std::string::npos);
}

TEST_F(IdentityFixture, ErrorsCarryTheSystemMessageOrNull) {
    Request();
    engine.Tick();
    ASSERT_EQ(provider.calls.size(), 1u);
    std::thread([&] { provider.calls[0].onError(std::nullopt); }).join();
    // These frames take the run past the first failure to the second call, which must still be
    // waiting for its answer when they end.
    RunUntilDone(400);
    ASSERT_EQ(provider.calls.size(), 2u);
    std::thread([&] { provider.calls[1].onError(std::string("denied")); }).join();
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_NE(result->Message().find("(1) Null\n(2) denied"), std::string::npos);
}

TEST_F(IdentityFixture, LateAnswerOfATimedOutAttemptCannotEndTheNextOne) {
    Request();
    // First attempt times out, then its answer arrives during the pause.
    while (engine.GetTime().realtimeSinceStartup < 7.0) {
        engine.Tick();
    }
    // At 7 s the first attempt has been over since 5 and the second does not begin until 10, so
    // there is one call.
    ASSERT_EQ(provider.calls.size(), 1u);
    provider.SucceedFromOtherThread(0, "stale-id");
    RunUntilDone();
    ASSERT_TRUE(result);
    // The second attempt times out by itself; the stale id must not surface as its result.
    EXPECT_FALSE(result->IsSuccess());
    EXPECT_EQ(provider.calls.size(), 2u);
}

TEST_F(IdentityFixture, AnswerInTheLastFrameBeforeTheDeadlineCounts) {
    IdentityOptions o;
    o.retryAttempts = 0;
    Request(o);
    engine.Tick();
    double start = 0;  // the attempt began before the first tick
    // Stops as soon as one more fixed step would reach 5 s, which puts the answer just before the
    // timeout.
    while (engine.GetTime().realtimeSinceStartup + engine.GetTime().fixedDeltaTime < start + 5.0) {
        engine.Tick();
    }
    provider.SucceedFromOtherThread(0, "just-in-time");
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->IsSuccess());
    EXPECT_EQ(result->Result(), "just-in-time");
}

TEST_F(IdentityFixture, AnEmptyIdentifierCountsAsNoAnswer) {
    provider.answerAtOnce = "";
    IdentityOptions o;
    o.retryAttempts = 0;
    Request(o);
    RunUntilDone();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->IsSuccess());
    EXPECT_NE(result->Message().find("Timeout (5s)"), std::string::npos);
}

TEST(OperationResultTest, TextFormsAndEquality) {
    EXPECT_EQ(OperationResult(true, "ok").ToString(), "IsSuccess: True, Message: ok");
    EXPECT_EQ(ValueResult<std::string>("id", false, "m").ToString(),
              "OperationResult { IsSuccess = False, Message = m, Result = id }");
    EXPECT_EQ(OperationResult::Success(), OperationResult(true, ""));
    // Flag and message are equal here, so only the carried value can make the two differ.
    EXPECT_NE(ValueResult<std::string>("a", true, ""), ValueResult<std::string>("b", true, ""));
}

}  // namespace
}  // namespace bh
