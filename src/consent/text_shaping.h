// Text handling of the privacy window for renderers that only draw left to right: Arabic
// contextual shaping and visual ordering, Hebrew reversal, the conversion of Hindi into the code
// points of a legacy Devanagari display font, and Thai word-break opportunities.
//
// Rules: pure functions of their input (the Arabic options are arguments, not shared state);
// text is UTF-8 in and out and is processed by code point; no function reads outside its input,
// whatever the text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bh {

namespace ArabicFixer {
// Shapes each line into presentation forms and puts it in visual order.
std::string Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers);
// Fix(text, false, true).
std::string Fix(std::string_view text);
// rtl: Fix(text, false, true); otherwise words whose middle character is lower case pass
// through and every run of other words is shaped as one piece.
std::string Fix(std::string_view text, bool rtl);
// The isolated presentation form of an Arabic letter (the character itself when it has none).
char32_t IsolatedForm(char32_t letter);
}  // namespace ArabicFixer

namespace TextRtlConverter {
// Reverses the text code point by code point (spaces kept); empty text unchanged.
std::string SwitchRTL(std::string_view text);
}  // namespace TextRtlConverter

// Unicode Devanagari to the legacy display font's code strings.
class UnicodeToKruti {
  public:
    using Table = std::vector<std::pair<std::string, std::string>>;
    explicit UnicodeToKruti(Table table) : table_(std::move(table)) {}
    std::string Convert(std::string_view text) const;
    size_t Rows() const { return table_.size(); }

  private:
    Table table_;
};

namespace ThaiText {
// Inserts U+200B at every line-break opportunity between Thai words, so a renderer that wraps
// at spaces can wrap Thai.
std::string InsertWordBreaks(std::string_view text);
}  // namespace ThaiText

}  // namespace bh
