/*
 * Reads the text of a remote value as an integer, a floating-point number or a flag; absent or
 * unreadable text gives nullopt, or false for the flag.
 */
#include "platform/analytics_sdk.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace bh {

std::optional<int64_t> RemoteValue::AsInt64() const {
    if (!present) {
        return std::nullopt;
    }
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must fill the whole text: "12" gives 12, while "12abc", an empty text and a value
    // beyond int64_t give nullopt.
    if (ec != std::errc() || p != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> RemoteValue::AsDouble() const {
    if (!present) {
        return std::nullopt;
    }
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) {
        return std::nullopt;
    }
    return v;
}

bool RemoteValue::AsBool() const {
    if (!present) {
        return false;
    }
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "true" || lower == "1";
}

}  // namespace bh
