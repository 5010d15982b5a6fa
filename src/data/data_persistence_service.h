// Keeps the save record in the preference store as its JSON text under one key.
//
// Rules: the key is the record type's full name, "_save_v" and the data version
// ("GameDataService.GameDataDto_save_v001"). Load reads that key, or the older record's key
// "GameData_save_v001" when the first holds no text (absent, empty, or a value of another kind,
// which is logged), and never fails: no text under either key, or the text null, give a fresh
// record; an unreadable text is logged and gives a fresh record too, and
// that text is kept under the record's key + "_unreadable" before the next save replaces it.
// Load never writes the record; the older key is never written or deleted. Save writes the
// whole text and leaves flushing to the store.
#pragma once

#include <optional>
#include <string>

#include "data/game_data_dto.h"

namespace bh {

class IClock;
class IPreferenceStore;

template <class T>
class IDataPersistenceService {
  public:
    virtual ~IDataPersistenceService() = default;
    virtual void Save(const T& data) = 0;
    virtual T Load() = 0;
};

class DataPersistenceService final : public IDataPersistenceService<GameDataDto> {
  public:
    static constexpr const char* kRecordTypeName = "GameDataService.GameDataDto";
    static constexpr const char* kLegacyKey = "GameData_save_v001";
    static constexpr const char* kUnreadableSuffix = "_unreadable";

    DataPersistenceService(IPreferenceStore& prefs, const IClock& clock,
                           const std::string& version);

    void Save(const GameDataDto& data) override;
    GameDataDto Load() override;

    const std::string& Key() const { return blockName_; }

    // Self-check: writes a default record and reads it back; changes nothing.
    bool CheckLegacyIntegration() const;

  private:
    IPreferenceStore& prefs_;
    const IClock& clock_;
    std::string blockName_;
    std::string buffer_;
    std::optional<std::string> unreadableText_;
};

}  // namespace bh
