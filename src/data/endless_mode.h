// The endless mode's records, board positions and opponents in the save record.
//
// Rules: every setter saves; IsNewEndlessRecord sets the week's record and the last record (and
// the ever-record when beaten too), each through its saving setter. Equal distances are no
// record.
#pragma once

#include <string>

#include "data/facet.h"

namespace bh {

class IEndlessMode {
  public:
    virtual ~IEndlessMode() = default;

    virtual float EndlessModeRecord() const = 0;
    virtual void SetEndlessModeRecord(float value) = 0;
    virtual float EndlessModeLastRecord() const = 0;
    virtual void SetEndlessModeLastRecord(float value) = 0;
    virtual int PlayerPositionWhenLeft() const = 0;
    virtual void SetPlayerPositionWhenLeft(int value) = 0;
    virtual float EndlessModeRecordEver() const = 0;
    virtual void SetEndlessModeRecordEver(float value) = 0;
    virtual int LastPlayerPosition() const = 0;
    virtual void SetLastPlayerPosition(int value) = 0;
    // Changes made through this reference are not saved by themselves; they wait for the next
    // saving call.
    virtual OrderedMap<std::string, float>& EndlessOpponents() = 0;
    virtual void SetEndlessOpponents(OrderedMap<std::string, float> value) = 0;
    virtual bool EndlessModePlayed() const = 0;
    virtual void SetEndlessModePlayed(bool value) = 0;
    // Both asks and writes: called twice with the same new best distance, it returns true and then
    // false.
    virtual bool IsNewEndlessRecord(float traveledDistance) = 0;
};

// FacetBase is inherited privately, so outside code reaches the record only through the interface
// and SaveProgress.
class EndlessMode final : public IEndlessMode, FacetBase {
  public:
    EndlessMode(GameDataDto& data, SaveAllCallback saveAll) : FacetBase(data, std::move(saveAll)) {}

    float EndlessModeRecord() const override { return data_.EndlessModeRecord; }
    void SetEndlessModeRecord(float value) override { Store(data_.EndlessModeRecord, value); }
    float EndlessModeLastRecord() const override { return data_.EndlessModeLastRecord; }
    void SetEndlessModeLastRecord(float value) override {
        Store(data_.EndlessModeLastRecord, value);
    }
    int PlayerPositionWhenLeft() const override { return data_.PlayerPositionWhenLeft; }
    void SetPlayerPositionWhenLeft(int value) override {
        Store(data_.PlayerPositionWhenLeft, value);
    }
    float EndlessModeRecordEver() const override { return data_.EndlessModeRecordEver; }
    void SetEndlessModeRecordEver(float value) override {
        Store(data_.EndlessModeRecordEver, value);
    }
    int LastPlayerPosition() const override { return data_.LastPlayerPosition; }
    void SetLastPlayerPosition(int value) override { Store(data_.LastPlayerPosition, value); }
    OrderedMap<std::string, float>& EndlessOpponents() override { return data_.EndlessOpponents; }
    void SetEndlessOpponents(OrderedMap<std::string, float> value) override {
        Store(data_.EndlessOpponents, std::move(value));
    }
    bool EndlessModePlayed() const override { return data_.EndlessModePlayed; }
    void SetEndlessModePlayed(bool value) override { Store(data_.EndlessModePlayed, value); }

    bool IsNewEndlessRecord(float traveledDistance) override {
        float old = data_.EndlessModeRecord;
        // Written as a negated greater-than so that a NaN distance is turned away as well.
        if (!(traveledDistance > old)) {
            return false;
        }
        SetEndlessModeRecord(traveledDistance);
        SetEndlessModeLastRecord(traveledDistance);
        // Tested on its own because SetEndlessModeRecord can lower the current record without
        // touching this one. With a record of 120 and an ever-record of 300, a distance of 150
        // changes two values and saves twice; 350 changes all three and saves three times.
        if (traveledDistance > data_.EndlessModeRecordEver) {
            SetEndlessModeRecordEver(traveledDistance);
        }
        return true;
    }
    // Saves without changing a value, which suits edits made in place through EndlessOpponents. It
    // is not part of IEndlessMode, so the caller needs the concrete type.
    void SaveProgress() { Save(); }

  private:
    // Saves even when the new value equals the old one. T is deduced from both arguments, so
    // member and value must have the same type; taking the value by copy lets a whole map be moved
    // in.
    template <class T>
    void Store(T& member, T value) {
        member = std::move(value);
        Save();
    }
};

}  // namespace bh
