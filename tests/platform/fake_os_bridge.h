// Test helper: the operating system bridge with the answers a test sets in its fields; the links
// it is asked to open are kept in order and opened nowhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os_bridge.h"

namespace bh::test {

struct FakeOsBridge final : IOperatingSystemBridge {
    std::string description = "test";
    std::optional<OsLocale> defaultLocale, configLocale;
    bool currentActivity = true;
    std::string version = "1.0.0";
    std::string productName = "Bottle Hop";
    std::vector<std::string> opened;

    std::string OperatingSystemDescription() const override { return description; }
    std::optional<OsLocale> DefaultLocale() const override { return defaultLocale; }
    bool HasCurrentActivity() const override { return currentActivity; }
    std::optional<OsLocale> ConfigurationLocale() const override { return configLocale; }
    std::string ApplicationVersion() const override { return version; }
    std::string ProductName() const override { return productName; }
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

}  // namespace bh::test
