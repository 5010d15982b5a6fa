// The network as the game sees it: the operating system's reachability flag and a web-request
// client for the connectivity check.
//
// Rules: both are used from the main thread; a request's completion callback runs on the main
// thread, once.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace bh {

class INetworkReachability {
  public:
    virtual ~INetworkReachability() = default;
    virtual bool IsReachable() const = 0;
};

class IWebRequestClient {
  public:
    virtual ~IWebRequestClient() = default;
    // onComplete receives nullopt on success, else the error.
    virtual void Get(const std::string& url,
                     std::function<void(const std::optional<std::string>& error)> onComplete) = 0;
};

}  // namespace bh
