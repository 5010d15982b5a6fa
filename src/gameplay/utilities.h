// Small shared helpers of the game: one shared string builder (UtilitySB::SB), English ordinal
// endings (NumberStringHelper) and setting a layer on a whole hierarchy (LayersHelper).
//
// Rules: SB is one process-wide buffer, created on first use, main thread only; callers take
// its text before anyone else appends. GetEnding knows 1 to 4 only ("st", "nd", "rd", "th")
// and gives "" for every other number. SetLayerRecursively walks inactive objects too and
// does nothing for a null object.
#pragma once

#include <string>
#include <string_view>

namespace bh {

class GameObject;

namespace UtilitySB {

class SB {
  public:
    // Clear, then append.
    static void AppendNew(std::string_view text);
    static void AppendNew(float value);
    static void Append(std::string_view text);
    static void Append(float value);
    static void Append(char c);
    // The text, then clear.
    static std::string ToStringClear();
    static void Clear();
    // The text, without clearing.
    static std::string GetString();

  private:
    static std::string& Buffer();
};

}  // namespace UtilitySB

class NumberStringHelper {
  public:
    static std::string GetEnding(int number);
};

class LayersHelper {
  public:
    static void SetLayerRecursively(GameObject* go, int layerNumber);
};

}  // namespace bh
