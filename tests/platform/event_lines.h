// Test helper: looks up lines of a run's event log (one JSON object a line).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh::test {

// The index of the first line from `from` on of this type whose fields include every field of
// `match` with its value; -1 if none.
inline int FindEventLine(const std::vector<nlohmann::json>& lines, const std::string& type,
                         const nlohmann::json& match = nlohmann::json::object(), int from = 0) {
    for (size_t i = size_t(from); i < lines.size(); ++i) {
        if (lines[i].value("type", "") != type) {
            continue;
        }
        bool all = true;
        for (auto& [k, v] : match.items()) {
            all = all && lines[i].contains(k) && lines[i][k] == v;
        }
        if (all) {
            return int(i);
        }
    }
    return -1;
}

}  // namespace bh::test
