#include "data/data_persistence_service.h"

#include <optional>

#include "data/game_data_json.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bh {

DataPersistenceService::DataPersistenceService(IPreferenceStore& prefs, const IClock& clock,
                                               const std::string& version)
    : prefs_(prefs), clock_(clock), blockName_(std::string(kRecordTypeName) + "_save_v" + version) {
    buffer_.reserve(16384);
}

void DataPersistenceService::Save(const GameDataDto& data) {
    if (unreadableText_) {
        // Keep what could not be read instead of overwriting it with the fresh record.
        prefs_.SetString(blockName_ + kUnreadableSuffix, *unreadableText_);
        unreadableText_.reset();
    }
    buffer_.clear();
    AppendGameData(buffer_, data, clock_);
    prefs_.SetString(blockName_, buffer_);
}

namespace {

// The text stored under key; nullopt when the key holds no text (absent, or a value of another
// kind, which is reported: a record is only ever stored as a text).
std::optional<std::string> StoredText(const IPreferenceStore& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) {
        return std::nullopt;
    }
    // No text can hold both markers, so a fallback back means the key is not a text.
    std::string text = prefs.GetString(key, "\x01");
    if (text == "\x01" && prefs.GetString(key, "\x02") == "\x02") {
        Log::Error("Saved game data under '{}' is not a text; it is not read as a record", key);
        return std::nullopt;
    }
    return text;
}

}  // namespace

GameDataDto DataPersistenceService::Load() {
    // The record's key first, then the older key. A key that holds no text, or an empty one,
    // never hides a record stored under the other key.
    std::string key;
    std::string text;
    for (const std::string& candidate : {blockName_, std::string(kLegacyKey)}) {
        if (std::optional<std::string> stored = StoredText(prefs_, candidate);
            stored && !stored->empty()) {
            key = candidate;
            text = std::move(*stored);
            break;
        }
    }
    if (text.empty()) {
        return NewGameData(clock_);
    }
    GameDataReadResult read = ReadGameData(text, clock_);
    switch (read.status) {
        case GameDataReadResult::Status::Record:
            return std::move(*read.record);
        case GameDataReadResult::Status::Null:
            return NewGameData(clock_);
        case GameDataReadResult::Status::Failed:
            break;
    }
    Log::Error("Saved game data under '{}' could not be read ({}); starting from a fresh record",
               key, read.error);
    if (key == blockName_) {
        unreadableText_ = std::move(text);
        Log::Error("The unreadable text is kept under '{}{}' at the next save", blockName_,
                   kUnreadableSuffix);
    }
    return NewGameData(clock_);
}

bool DataPersistenceService::CheckLegacyIntegration() const {
    GameDataDto fresh = NewGameData(clock_);
    GameDataReadResult read = ReadGameData(WriteGameData(fresh, clock_), clock_);
    return read.status == GameDataReadResult::Status::Record;
}

}  // namespace bh
