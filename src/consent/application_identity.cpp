/*
 * Obtains an installation id by layering three request steps. ApplicationIdentity runs the retry
 * loop and raises Completed, PlatformIdentity cancels the request before it and turns exceptions
 * into results, and ProviderIdentity makes one timed attempt. Control goes down through identity_
 * and comes back as an IdentityResult at each layer. The provider's callbacks share just an
 * AttemptAnswer with the waiting coroutine, which polls it frame by frame.
 */
#include "consent/application_identity.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/os_bridge.h"

namespace bh {

namespace {

// What the provider's callbacks of one attempt store; shared with the operating system's thread.
struct AttemptAnswer {
    std::mutex mutex;
    std::optional<IdentityResult> result;

    // If both callbacks fire, or one fires twice, the later answer replaces the earlier one.
    void Store(IdentityResult r) {
        std::lock_guard lock(mutex);
        result.emplace(std::move(r));
    }
    // An empty id without a message is no answer.
    bool Waiting() {
        std::lock_guard lock(mutex);
        return !result || (result->Result().empty() && result->Message().empty());
    }
    // Call this only once Waiting() has returned false, since it dereferences result without a
    // check.
    IdentityResult Take() {
        std::lock_guard lock(mutex);
        return *result;
    }
};

}  // namespace

Task<IdentityResult> ProviderIdentity::RequestAsync(double timeoutSeconds,
                                                    CancellationToken token) {
    // A fresh answer slot per attempt: a late answer of an earlier attempt lands in its own slot.
    auto answer = std::make_shared<AttemptAnswer>();
    // The callbacks hold the slot by shared_ptr and capture nothing of this object, so they stay
    // valid if they run after the coroutine has finished.
    provider_.GetAppId(
        [answer](const std::string& id) { answer->Store(IdentityResult(id, true, "")); },
        [answer](const std::optional<std::string>& message) {
            answer->Store(IdentityResult("", false, message.value_or("Null")));
        });
    // Named, not a temporary inside the co_await (the compiler mishandles those).
    std::function<bool()> waiting = [answer] { return answer->Waiting(); };
    WaitOutcome outcome =
        co_await Tasks::WaitWhileOrTimeout(waiting, timeoutSeconds, token, &time_);
    // Both flags can be set when a cancellation falls in the frame of the time-out; the time-out
    // is then the one reported. A cancelled wait drops the answer even if one has arrived.
    if (outcome.timedOut) {
        co_return IdentityResult("", false, fmt::format("Timeout ({}s)", timeoutSeconds));
    }
    if (outcome.cancelled) {
        co_return IdentityResult("", false, "Operation cancelled");
    }
    co_return answer->Take();
}

Task<IdentityResult> PlatformIdentity::RequestAsync(double timeoutSeconds,
                                                    CancellationToken token) {
    // The earlier request shares its flag with its own token, so it still sees the cancellation
    // after source_ is replaced below, and ends at its next check.
    if (source_) {
        source_->Cancel();
    }
    // Linking keeps the caller's token effective: either flag ends the wait.
    source_ = std::make_unique<CancellationSource>(token);
    CancellationToken linked = source_->Token();
    std::optional<IdentityResult> result;
    try {
        result = co_await identity_->RequestAsync(timeoutSeconds, linked);
    } catch (const std::exception& e) {
        result.emplace("", false, fmt::format("Unexpected exception: {}", e.what()));
    }
    co_return *result;
}

Task<IdentityResult> ApplicationIdentity::RequestAsync(IdentityOptions options) {
    IdentityResult result = co_await RetrieveAsync(std::move(options));
    // Listeners hear of failures as well as successes, and before the awaiting caller resumes.
    completed_.Invoke(result);
    co_return result;
}

Task<IdentityResult> ApplicationIdentity::RetrieveAsync(IdentityOptions options) {
    // A negative retry count still gives one attempt. The defaults give 1 + 1 = 2 attempts, so two
    // time-outs of 5 s with a 5 s pause between them take about 15 s.
    const int attempts = std::max(0, options.retryAttempts) + 1;
    std::string failures;
    for (int i = 1; i <= attempts; ++i) {
        IdentityResult r = co_await identity_->RequestAsync(options.timeoutSeconds, options.token);
        if (r.IsSuccess()) {
            Log(r.Result());
            co_return r;
        }
        // Each failure is kept with its attempt number, so the final message lists them all.
        failures += fmt::format("\n({}) {}", i, r.Message());
        if (i < attempts) {
            co_await Delay(options.retryIntervalSeconds, TimeKind::Realtime);
        }
    }
    std::string text = fmt::format("Failed to request application identity after {} attempts:\n{}",
                                   attempts, failures);
    Log(text);
    co_return IdentityResult("", false, "[ApplicationIdentity]: " + text);
}

void ApplicationIdentity::PrintVersion() {
    Log(fmt::format("v.{}", Version));
}

void ApplicationIdentity::Log(const std::string& text) {
    ::bh::Log::Info("[ApplicationIdentity]: {}", text);
}

}  // namespace bh
