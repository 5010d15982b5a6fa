// The desktop preference store: one JSON file in the data folder, written by a background thread.

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include <date/date.h>
#include <nlohmann/json.hpp>

#include "platform/atomic_file.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/prefs_state.h"

namespace bh {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kFileName = "prefs.json";

// The number written for a float. The file is read back as double and narrowed to float, so the
// shortest decimal text of the float is used when it survives that path bit for bit, else the
// float's exact value as a double (which always does).
double StoredFloat(float value) {
    char buf[64];
    auto shortest = std::to_chars(buf, buf + sizeof buf, value);
    double parsed = 0;
    if (shortest.ec == std::errc{} &&
        std::from_chars(buf, shortest.ptr, parsed).ec == std::errc{} &&
        std::bit_cast<std::uint32_t>(static_cast<float>(parsed)) ==
            std::bit_cast<std::uint32_t>(value)) {
        return parsed;
    }
    return static_cast<double>(value);
}

std::string Encode(const PreferenceState& state) {
    json strings = json::object();
    for (const auto& [key, value] : state.strings) {
        strings[key] = value;
    }
    json ints = json::object();
    for (const auto& [key, value] : state.ints) {
        ints[key] = value;
    }
    json floats = json::object();
    for (const auto& [key, value] : state.floats) {
        if (std::isfinite(value)) {
            floats[key] = StoredFloat(value);
        } else {
            Log::Warning("prefs: float '{}' is {}; JSON has no such number, written as 0", key,
                         value);
            floats[key] = 0.0;
        }
    }
    json doc = json::object();
    doc["strings"] = std::move(strings);
    doc["ints"] = std::move(ints);
    doc["floats"] = std::move(floats);
    try {
        return doc.dump(2);
    } catch (const json::type_error&) {
        // Only text that is not UTF-8 gets here; JSON cannot carry it.
        Log::Warning(
            "prefs: a string value is not valid UTF-8; its invalid bytes are written as "
            "U+FFFD");
        return doc.dump(2, ' ', false, json::error_handler_t::replace);
    }
}

// Reads a stored file into state. Returns false with a reason when the file is not an object of
// the three kinds; members of the wrong type inside a kind are skipped with a warning.
bool Decode(const std::string& text, PreferenceState& state, std::string& reason) {
    std::string error;
    std::optional<json> parsed = ParseJsonText(text, error);
    if (!parsed) {
        reason = fmt::format("is not valid JSON ({})", error);
        return false;
    }
    json& doc = *parsed;
    if (!doc.is_object()) {
        reason = "is not a JSON object";
        return false;
    }
    for (const auto& [kind, members] : doc.items()) {
        if (kind != "strings" && kind != "ints" && kind != "floats") {
            reason =
                fmt::format("has an unknown member '{}' (expected strings, ints, floats)", kind);
            return false;
        }
        if (!members.is_object()) {
            reason = fmt::format("has '{}' that is not an object", kind);
            return false;
        }
    }
    auto skip = [](const char* kind, const std::string& key, const char* why) {
        Log::Warning("prefs: skipped {} member '{}': {}", kind, key, why);
    };
    if (auto it = doc.find("strings"); it != doc.end()) {
        for (const auto& [key, value] : it->items()) {
            if (value.is_string()) {
                state.strings[key] = value.get<std::string>();
            } else {
                skip("strings", key, "not a string");
            }
        }
    }
    if (auto it = doc.find("ints"); it != doc.end()) {
        for (const auto& [key, value] : it->items()) {
            if (value.is_number_unsigned()) {
                const auto v = value.get<std::uint64_t>();
                if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                    state.ints[key] = static_cast<int>(v);
                } else {
                    skip("ints", key, "out of the 32-bit range");
                }
            } else if (value.is_number_integer()) {
                const auto v = value.get<std::int64_t>();
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    state.ints[key] = static_cast<int>(v);
                } else {
                    skip("ints", key, "out of the 32-bit range");
                }
            } else {
                skip("ints", key, "not an integer");
            }
        }
    }
    if (auto it = doc.find("floats"); it != doc.end()) {
        for (const auto& [key, value] : it->items()) {
            if (!value.is_number()) {
                skip("floats", key, "not a number");
                continue;
            }
            const auto v = static_cast<float>(value.get<double>());
            if (std::isfinite(v)) {
                state.floats[key] = v;
            } else {
                skip("floats", key, "out of the float range");
            }
        }
    }
    // A key stored under two kinds (edited by hand): one value per key. A text is never dropped,
    // since the save record and other documents are texts; between a number of each kind the
    // float is kept. Every conflict is reported.
    auto conflict = [](const std::string& key, const char* kept, const char* dropped) {
        Log::Error("prefs: key '{}' is stored under \"{}\" and \"{}\"; the {} value is kept", key,
                   kept, dropped, kept);
    };
    for (auto it = state.ints.begin(); it != state.ints.end();) {
        if (state.strings.count(it->first)) {
            conflict(it->first, "strings", "ints");
            it = state.ints.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = state.floats.begin(); it != state.floats.end();) {
        if (state.strings.count(it->first)) {
            conflict(it->first, "strings", "floats");
            it = state.floats.erase(it);
        } else {
            if (state.ints.erase(it->first) > 0) {
                conflict(it->first, "floats", "ints");
            }
            ++it;
        }
    }
    return true;
}

class FilePreferenceStore final : public IPreferenceStore {
  public:
    FilePreferenceStore(const std::string& dataDir, std::function<void()> onFlushed)
        : dir_(dataDir),
          path_(dir_ / kFileName),
          writer_file_(path_),
          onFlushed_(std::move(onFlushed)) {
        Load();
        RemoveStaleTempFiles();
        writer_ = std::thread([this] { WriterLoop(); });
    }

    ~FilePreferenceStore() override {
        WaitDurable();
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }

    bool HasKey(const std::string& key) const override { return state_.Has(key); }
    void DeleteKey(const std::string& key) override {
        if (state_.Delete(key)) {
            Changed();
        }
    }
    void DeleteAll() override {
        if (state_.Clear()) {
            Changed();
        }
    }

    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return state_.GetString(key, fallback);
    }
    int GetInt(const std::string& key, int fallback) const override {
        return state_.GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback) const override {
        return state_.GetFloat(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        if (state_.SetString(key, value)) {
            Changed();
        }
    }
    void SetInt(const std::string& key, int value) override {
        if (state_.SetInt(key, value)) {
            Changed();
        }
    }
    void SetFloat(const std::string& key, float value) override {
        if (state_.SetFloat(key, value)) {
            Changed();
        }
    }

    bool Flush() override {
        const bool ok = WaitDurable();
        if (ok && onFlushed_) {
            onFlushed_();
        }
        return ok;
    }

  private:
    void Load() {
        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec) {
            Log::Error("prefs: cannot create the data folder '{}': {}", dir_.string(),
                       ec.message());
        }
        if (!fs::exists(path_, ec)) {
            return;
        }
        std::string reason;
        std::ifstream in(path_, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || in.bad()) {
            reason = "cannot be read";
        } else if (Decode(text, state_, reason)) {
            return;
        }
        state_ = {};
        MoveAside(reason);
    }

    // Keeps a file that cannot be loaded beside the store under a name no other file has.
    void MoveAside(const std::string& reason) {
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const std::string base = path_.string() + ".corrupt-" + date::format("%Y%m%dT%H%M%SZ", now);
        std::string target = base;
        std::error_code ec;
        for (int n = 1; fs::exists(target, ec) || ec; ++n) {
            target = base + "-" + std::to_string(n);
        }
        fs::rename(path_, target, ec);
        if (ec) {
            Log::Error("prefs: '{}' {}; it could not be moved aside ({}); starting empty",
                       path_.string(), reason, ec.message());
        } else {
            Log::Error("prefs: '{}' {}; moved aside to '{}'; starting empty", path_.string(),
                       reason, target);
        }
    }

    // Temporary files left by a run that was killed between creating and renaming one. The
    // caller owns the data folder (one process per folder), so none of them is being written.
    // Only names of our own form are touched; unlink removes a symlink itself, never its target.
    void RemoveStaleTempFiles() { writer_file_.RemoveStaleTempFiles(); }

    // Main thread: hands a snapshot of the state to the writer. Only a copy in memory; the
    // snapshot it replaces (not yet taken by the writer) is dropped, which is the coalescing.
    void Changed() {
        auto snapshot = std::make_unique<PreferenceState>(state_);
        bool writerIdle;
        {
            std::lock_guard lock(mutex_);
            writerIdle = pending_ == nullptr;
            pending_.swap(snapshot);
        }
        if (writerIdle) {
            wake_.notify_one();
        }
    }

    // Waits until the writer has nothing left to write. False when the newest state failed to
    // write; that state is then handed to the writer again first.
    bool WaitDurable() {
        std::unique_lock lock(mutex_);
        if (failed_ && !pending_ && !writing_) {
            pending_ = std::move(failed_);
            wake_.notify_one();
        }
        idle_.wait(lock, [&] { return !pending_ && !writing_; });
        return failed_ == nullptr;
    }

    void WriterLoop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return pending_ || stop_; });
            if (!pending_) {
                return;
            }
            std::unique_ptr<PreferenceState> snapshot = std::move(pending_);
            failed_.reset();
            writing_ = true;
            lock.unlock();
            std::string error;
            const bool ok = writer_file_.Write(Encode(*snapshot), error);
            if (!ok) {
                Log::Error("prefs: cannot save '{}': {}", path_.string(), error);
            }
            lock.lock();
            writing_ = false;
            if (!ok && !pending_) {
                failed_ = std::move(snapshot);
            }
            if (!pending_) {
                idle_.notify_all();
            }
        }
    }

    const fs::path dir_;
    const fs::path path_;
    AtomicFileWriter writer_file_;  // writer thread only, after the constructor
    const std::function<void()> onFlushed_;

    PreferenceState state_;  // main thread only

    std::mutex mutex_;
    std::condition_variable wake_;              // the writer waits for work
    std::condition_variable idle_;              // Flush waits for the writer
    std::unique_ptr<PreferenceState> pending_;  // newest state not yet taken by the writer
    std::unique_ptr<PreferenceState> failed_;   // newest state, when its write failed
    bool writing_ = false;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace

std::unique_ptr<IPreferenceStore> CreateFilePreferenceStore(const std::string& dataDir,
                                                            std::function<void()> onFlushed) {
    return std::make_unique<FilePreferenceStore>(dataDir, std::move(onFlushed));
}

}  // namespace bh
