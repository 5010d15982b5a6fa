// The maker's application-identity library: asks the operating system's identifier provider for
// the application-scoped id of this installation, with a time-out per attempt and retries.
//
// Owns: the provider wrapper and the result of the attempt in progress.
// Rules: the provider answers on the operating system's thread; its callbacks only store the
// answer of their own attempt (an answer that arrives after its attempt ended is dropped and can
// never end a later attempt); the waiting routine reads it once per frame on the main thread.
// Failures come back as failed results, never as exceptions. Log tag "[ApplicationIdentity]: ".
#pragma once

#include <memory>
#include <string>

#include "consent/common_tasks.h"
#include "consent/operation_result.h"
#include "platform/async.h"
#include "platform/event.h"

namespace bh {

class IAppIdProvider;
struct Time;

using IdentityResult = ValueResult<std::string>;

struct IdentityOptions {
    double timeoutSeconds = 5;
    CancellationToken token;
    double retryIntervalSeconds = 5;
    int retryAttempts = 1;
};

class IApplicationIdentity {
  public:
    virtual ~IApplicationIdentity() = default;
    virtual Task<IdentityResult> RequestAsync(double timeoutSeconds, CancellationToken token) = 0;
};

// One attempt against the operating system's provider.
class ProviderIdentity final : public IApplicationIdentity {
  public:
    ProviderIdentity(IAppIdProvider& provider, const Time& time)
        : provider_(provider), time_(time) {}
    Task<IdentityResult> RequestAsync(double timeoutSeconds, CancellationToken token) override;

  private:
    IAppIdProvider& provider_;
    const Time& time_;
};

// Cancels the request still waiting when a new one starts; turns exceptions into results.
class PlatformIdentity final : public IApplicationIdentity {
  public:
    explicit PlatformIdentity(std::unique_ptr<IApplicationIdentity> identity)
        : identity_(std::move(identity)) {}
    Task<IdentityResult> RequestAsync(double timeoutSeconds, CancellationToken token) override;

  private:
    std::unique_ptr<IApplicationIdentity> identity_;
    std::unique_ptr<CancellationSource> source_;
};

class ApplicationIdentity {
  public:
    static constexpr const char* Version = "1.5.1";

    ApplicationIdentity(std::unique_ptr<IApplicationIdentity> identity, const Time& time)
        : identity_(std::move(identity)), time_(time) {}

    Task<IdentityResult> RequestAsync() { return RequestAsync(IdentityOptions{}); }
    Task<IdentityResult> RequestAsync(IdentityOptions options);

    Event<const IdentityResult&>& Completed() { return completed_; }

    static void PrintVersion();
    static void Log(const std::string& text);

  private:
    Task<IdentityResult> RetrieveAsync(IdentityOptions options);

    std::unique_ptr<IApplicationIdentity> identity_;
    const Time& time_;
    Event<const IdentityResult&> completed_;
};

}  // namespace bh
