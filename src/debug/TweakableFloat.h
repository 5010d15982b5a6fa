// TweakableFloat: one slider of the tuning panel. It starts from the float preference "pp" +
// nameParam (minValue when none is stored), shows the parameter's name and its value (rounded
// down to thousandths), and stores every change at once.
//
// Rules: main thread. The stored value is read when the component starts, or earlier when the
// panel asks (Load; later calls do nothing), and written back at once, so a first start stores
// minValue. The slider shows the value within its range; FloatValue keeps the number as read
// (a stored value above maxValue stays until the slider moves). FloatValue's subscribers get
// every new value; a subscription lives as long as its connection.
#pragma once

#include <functional>
#include <string>

#include "platform/event.h"
#include "platform/scene.h"

namespace bh {

class IPreferenceStore;
class Slider;
class Text;

class TweakableFloat final : public Component {
  public:
    static constexpr const char* kKeyPrefix = "pp";

    Slider* slider = nullptr;
    Text* label = nullptr;
    Text* value = nullptr;
    float minValue = 0;
    float maxValue = 1;
    float stepValue = 0.1f;  // kept with the slider's settings; not read
    std::string nameParam;

    void Construct(Container& container) override;
    void Start() override { Load(); }
    void OnDestroy() override;

    // Reads the stored value and sets the slider up, once.
    void Load();
    bool Loaded() const { return loaded_; }
    // The value Load would start from (the stored one, else minValue).
    float StoredOrMin() const;
    std::string Key() const { return kKeyPrefix + nameParam; }

    // Every change of the slider: the value, its text and the store.
    void OnSliderChange(float v);

    float FloatValue() const { return floatValue_; }
    // Changes the observable value only (subscribers run), not the slider or its text.
    void SetFloatValue(float v);
    [[nodiscard]] Connection SubscribeFloatValue(std::function<void(float)> observer) {
        return floatValueChanged_.Add(std::move(observer));
    }

    // floor(v x 1000) / 1000 as text: 0.12345 gives "0.123", -0.1234 gives "-0.124".
    static std::string ValueText(float v);

  private:
    IPreferenceStore* prefs_ = nullptr;
    bool loaded_ = false;
    float floatValue_ = 0;
    Event<float> floatValueChanged_;
    ScopedConnection sliderChanged_;
};

}  // namespace bh
