// The event log of a run: one JSON object per line for every observable event, written to a file
// or to standard output. Each line starts with the run time and frame ({"t": seconds, "frame": n,
// "type": "...", ...}) followed by the event's own fields in the order they were given, so the
// same run writes the same bytes. A log that is not open drops everything at no cost.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace bh {

class EventLog {
  public:
    using Fields = nlohmann::ordered_json;

    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // "-" is standard output. Returns false (and logs an error) when the file cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return out_ != nullptr; }

    // Where "t" and "frame" come from (the engine's time in a run).
    void SetClock(std::function<double()> seconds, std::function<uint64_t()> frame);

    // fields must be a JSON object (or null for none).
    void Write(std::string_view type, const Fields& fields = nullptr);
    // Write with fields made by make() only when the event goes somewhere (a file, standard
    // output or an observer): a log that is not open then costs the caller no JSON. The event
    // is counted either way.
    template <class Make>
    requires std::is_invocable_r_v<Fields, Make>
    void WriteWith(std::string_view type, Make&& make) {
        if (out_ || observer_) {
            Write(type, make());
        } else {
            Tally(type);
        }
    }

    // How many events of that type were written in this run (counted whether or not the log is
    // open; scripted waits read it).
    uint64_t Count(std::string_view type) const {
        auto it = counts_.find(type);
        return it == counts_.end() ? 0 : it->second;
    }

    // How many events of any type were written (counted as Count counts them).
    uint64_t TotalCount() const { return total_; }

    // Every line written, for tests that read the log back without a file.
    void SetObserver(std::function<void(const std::string& line)> observer) {
        observer_ = std::move(observer);
    }

  private:
    void Tally(std::string_view type);

    FILE* out_ = nullptr;
    bool ownsFile_ = false;
    std::function<double()> seconds_;
    std::function<uint64_t()> frame_;
    std::function<void(const std::string&)> observer_;
    std::map<std::string, uint64_t, std::less<>> counts_;
    uint64_t total_ = 0;
};

// Analytics parameters as the log writes them: [{"name", "type", "value"}, ...] in their order,
// with "type" one of "string", "int" and "float". `Param` has a `name` and a `value` variant of a
// string, an integer and a floating-point type.
template <class Param>
EventLog::Fields TypedParameters(const std::vector<Param>& params) {
    EventLog::Fields list = EventLog::Fields::array();
    for (const Param& p : params) {
        EventLog::Fields entry = EventLog::Fields::object();
        entry["name"] = p.name;
        std::visit(
            [&entry](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                entry["type"] =
                    std::is_arithmetic_v<V> ? (std::is_integral_v<V> ? "int" : "float") : "string";
                entry["value"] = v;
            },
            p.value);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace bh
