#include "data/data_persistence_service.h"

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

GameDataDto DataPersistenceService::Load() {
    std::string key;
    if (prefs_.HasKey(blockName_)) {
        key = blockName_;
    } else if (prefs_.HasKey(kLegacyKey)) {
        key = kLegacyKey;
    }
    std::string text = key.empty() ? std::string() : prefs_.GetString(key);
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
