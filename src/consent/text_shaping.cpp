/*
 * Turns text in logical order into text that a renderer drawing from left to right can show. The
 * text is decoded first, worked on as characters and encoded again, and nothing is kept between
 * calls. For Arabic, Fix splits the text into lines and FixLine takes each through fixed stages:
 * marks out, isolated forms, lam-alef ligatures, contextual forms, then visual order. That order
 * matters because Shape recognises letters by their isolated forms. Convert likewise reorders
 * Devanagari before its table replaces characters, while InsertWordBreaks takes its break
 * positions from ICU.
 */
#include "consent/text_shaping.h"

#include <algorithm>
#include <memory>
#include <optional>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include "consent/utf.h"

namespace bh {

namespace {

// U+FFFF is a Unicode noncharacter, so ordinary text does not contain it. It keeps letters at its
// full length after an alef has merged into a ligature, and the visual-order pass drops it.
constexpr char32_t kPlaceholder = 0xFFFF;
constexpr char32_t kLam = 0xFEDD;
constexpr char32_t kHamza = 0xFE80;

// The isolated code is also the base for the other shapes: the final form follows at +1, the
// initial at +2 and the medial at +3, for letters that have them. Beh is 0xFE8F isolated, 0xFE90
// final, 0xFE91 initial and 0xFE92 medial.
struct Mapping {
    char32_t letter;
    char32_t isolated;
};

// General letter -> isolated presentation form (42 rows). U+0649 deliberately maps to U+FBFC.
constexpr Mapping kArabicTable[] = {
    {0x0621, 0xFE80}, {0x0622, 0xFE81}, {0x0623, 0xFE83}, {0x0624, 0xFE85}, {0x0625, 0xFE87},
    {0x0626, 0xFE89}, {0x0627, 0xFE8D}, {0x0628, 0xFE8F}, {0x0629, 0xFE93}, {0x062A, 0xFE95},
    {0x062B, 0xFE99}, {0x062C, 0xFE9D}, {0x062D, 0xFEA1}, {0x062E, 0xFEA5}, {0x062F, 0xFEA9},
    {0x0630, 0xFEAB}, {0x0631, 0xFEAD}, {0x0632, 0xFEAF}, {0x0633, 0xFEB1}, {0x0634, 0xFEB5},
    {0x0635, 0xFEB9}, {0x0636, 0xFEBD}, {0x0637, 0xFEC1}, {0x0638, 0xFEC5}, {0x0639, 0xFEC9},
    {0x063A, 0xFECD}, {0x0641, 0xFED1}, {0x0642, 0xFED5}, {0x0643, 0xFED9}, {0x0644, 0xFEDD},
    {0x0645, 0xFEE1}, {0x0646, 0xFEE5}, {0x0647, 0xFEE9}, {0x0648, 0xFEED}, {0x0649, 0xFBFC},
    {0x064A, 0xFEF1}, {0x067E, 0xFB56}, {0x0686, 0xFB7A}, {0x0698, 0xFB8A}, {0x06A9, 0xFB8E},
    {0x06AF, 0xFB92}, {0x06CC, 0xFBFC},
};

// Letters that do not connect to the following letter, and the lam-alef ligatures (which do not
// either; their forms are isolated and final only).
bool InR(char32_t c) {
    // These are isolated codes, so a letter has to be tested before Shape adds its offset; 0xFE8E,
    // the final alef, would not match.
    switch (c) {
        case 0xFE80:
        case 0xFE81:
        case 0xFE83:
        case 0xFE85:
        case 0xFE87:
        case 0xFE8D:
        case 0xFEA9:
        case 0xFEAB:
        case 0xFEAD:
        case 0xFEAF:
        case 0xFEED:
        case 0xFB8A:
        case 0xFEF5:
        case 0xFEF7:
        case 0xFEF9:
        case 0xFEFB:
            return true;
        default:
            return false;
    }
}

// Marks are taken out before shaping because they would hide the real neighbour: after an alef
// with a mark, the next letter would look joined.
bool IsTashkeel(char32_t c) {
    return (c >= 0x064B && c <= 0x0653) || (c >= 0xFC60 && c <= 0xFC62);
}
bool IsPunct(char32_t c) {
    return u_ispunct(UChar32(c));
}
// Unicode counts < and > as math symbols and not as punctuation, so the punctuation test does not
// cover them and Shape names them separately.
bool IsSymbol(char32_t c) {
    int8_t t = u_charType(UChar32(c));
    return t == U_MATH_SYMBOL || t == U_CURRENCY_SYMBOL || t == U_MODIFIER_SYMBOL ||
           t == U_OTHER_SYMBOL;
}
// Covers the decimal digits of other scripts too, so the digits put in by useHinduNumbers still
// form a left-to-right run.
bool IsDigit(char32_t c) {
    return u_isdigit(UChar32(c));
}
bool IsCased(char32_t c) {
    return u_isUUppercase(UChar32(c)) || u_isULowercase(UChar32(c));
}
bool IsSpace(char32_t c) {
    return c == U' ';
}
// Works on presentation forms: 0x0628 gives false and 0xFE8F gives true. A general letter without
// a row in kArabicTable therefore passes through Shape unchanged.
bool IsArabicLetter(char32_t c) {
    bool inBlock = (c >= 0xFE70 && c <= 0xFEFF) || c == 0xFB56 || c == 0xFB7A || c == 0xFB8A ||
                   c == 0xFB8E || c == 0xFB92 || c == 0xFBFC;
    return inBlock && !IsCased(c) && !IsDigit(c) && !IsSymbol(c) && !IsPunct(c);
}
bool IsRunChar(char32_t c) {
    return IsDigit(c) || IsCased(c) || IsSymbol(c) || IsPunct(c) || c > 0xFFFF;
}
// Reversing a line would leave the brackets around Arabic text facing outwards, so each is swapped
// for its partner.
char32_t Mirror(char32_t c) {
    switch (c) {
        case U'(':
            return U')';
        case U')':
            return U'(';
        case U'[':
            return U']';
        case U']':
            return U'[';
        case U'<':
            return U'>';
        case U'>':
            return U'<';
        default:
            return c;
    }
}

// Neighbours skip the placeholder a ligature left in place of its alef.
std::optional<char32_t> Prev(const std::u32string& s, size_t i) {
    // Nothing is returned at the start of the line, which Shape treats as having no letter to
    // join.
    while (i > 0) {
        --i;
        if (s[i] != kPlaceholder) {
            return s[i];
        }
    }
    return std::nullopt;
}
std::optional<char32_t> Next(const std::u32string& s, size_t i) {
    for (++i; i < s.size(); ++i) {
        if (s[i] != kPlaceholder) {
            return s[i];
        }
    }
    return std::nullopt;
}

// Tests for medial, then final, then initial, and falls back to isolated. It reads isolated forms
// while the caller writes to another string, since a neighbour that was already shaped would no
// longer match InR. Three behs in a row give 0xFE91, 0xFE92 and 0xFE90.
char32_t Shape(const std::u32string& letters, size_t i) {
    const char32_t c = letters[i];
    if (c == kPlaceholder || !IsArabicLetter(c)) {
        return c;
    }
    auto prev = Prev(letters, i);
    auto next = Next(letters, i);
    // The medial form needs neighbours on both sides that can join, and a letter that itself
    // connects onwards. Hamza as the next letter rules it out because hamza does not join.
    if (prev && next && !InR(c) && !InR(*prev) && !IsPunct(*prev) && !IsSpace(*prev) &&
        *prev != U'<' && *prev != U'>' && *prev != U'*' && *next != U'\r' && !IsSpace(*next) &&
        *next != kHamza && !IsDigit(*next) && !IsSymbol(*next) && !IsPunct(*next)) {
        return c + 3;
    }
    // Letters in InR can still take the final form: alef after beh becomes 0xFE8E. Hamza has a
    // single form, and adding 1 would give 0xFE81, which is another letter.
    if (prev && !InR(*prev) && !IsSpace(*prev) && !IsPunct(*prev) && !IsSymbol(*prev) &&
        *prev != U'<' && *prev != U'>' && !IsSpace(c) && c != kHamza) {
        return c + 1;
    }
    // A letter that does not connect onwards also opens a new group: in alef, beh, beh the first
    // beh becomes the initial 0xFE91.
    bool prevOpens = !prev || IsSpace(*prev) || *prev == U'*' || *prev == U'A' || IsPunct(*prev) ||
                     *prev == U'<' || *prev == U'>' || InR(*prev);
    if (prevOpens && !InR(c) && !IsSpace(c) && next && *next != U'\n' && !IsSpace(*next) &&
        !IsPunct(*next) && !IsDigit(*next) && !IsSymbol(*next) && !IsCased(*next) &&
        *next != kHamza) {
        return c + 2;
    }
    return c;
}

std::u32string FixLine(const std::u32string& line, bool showTashkeel, bool useHinduNumbers) {
    // 1. Diacritics out, with their places in the line.
    std::vector<std::pair<char32_t, size_t>> tashkeel;
    std::u32string letters;
    for (size_t i = 0; i < line.size(); ++i) {
        if (IsTashkeel(line[i])) {
            tashkeel.push_back({line[i], i});
        } else {
            letters.push_back(line[i]);
        }
    }
    // 2. Isolated forms.
    for (auto& c : letters) {
        c = ArabicFixer::IsolatedForm(c);
    }
    // 3. Lam followed by an alef: one ligature; the alef's place keeps a placeholder.
    for (size_t i = 0; i + 1 < letters.size(); ++i) {
        // Lam is compared in its isolated form, so this stage has to follow the second one. After
        // a match the extra ++i steps over the placeholder.
        if (letters[i] != kLam) {
            continue;
        }
        char32_t lig = 0;
        switch (letters[i + 1]) {
            case 0xFE81:
                lig = 0xFEF5;
                break;
            case 0xFE83:
                lig = 0xFEF7;
                break;
            case 0xFE87:
                lig = 0xFEF9;
                break;
            case 0xFE8D:
                lig = 0xFEFB;
                break;
            default:
                break;
        }
        if (lig != 0) {
            letters[i] = lig;
            letters[i + 1] = kPlaceholder;
            ++i;
        }
    }
    // 4. Contextual forms.
    std::u32string shaped(letters.size(), 0);
    for (size_t i = 0; i < letters.size(); ++i) {
        shaped[i] = Shape(letters, i);
    }
    // Digits change before the ordering pass and keep their count, so positions stay valid; '3'
    // becomes U+0663.
    if (useHinduNumbers) {
        for (auto& c : shaped) {
            if (c >= U'0' && c <= U'9') {
                c = 0x0660 + (c - U'0');
            }
        }
    }
    if (showTashkeel) {
        // The positions were saved in rising order from the full line, and letters plus marks add
        // up to that line again, so inserting front to back returns each mark to its old index.
        for (const auto& [mark, pos] : tashkeel) {
            shaped.insert(shaped.begin() + std::min(pos, shaped.size()), mark);
        }
    }
    // 5. Visual order: from the last character to the first; left-to-right runs keep their order.
    std::u32string out;
    std::u32string run;  // collected backwards
    auto flush = [&] {
        // The run was gathered from its last character, so appending it reversed restores its
        // order: 12 is collected as 21 and written as 12.
        out.append(run.rbegin(), run.rend());
        run.clear();
    };
    const size_t n = shaped.size();
    // The test happens before the decrement, which keeps the unsigned index from wrapping and lets
    // an empty line skip the loop.
    for (size_t k = n; k-- > 0;) {
        const char32_t c = shaped[k];
        bool inner = k > 0 && k + 1 < n;
        // Adjacent punctuation ends the run and is ordered from right to left, mark by mark. A
        // single mark between digits, as in 3.5, stays in the run.
        if (IsPunct(c) && inner && (IsPunct(shaped[k - 1]) || IsPunct(shaped[k + 1]))) {
            flush();
            out.push_back(Mirror(c));
            continue;
        }
        // One space between digits or cased letters belongs to the run; without this, 12 34 would
        // come out as 34 12.
        bool joinsRun = IsSpace(c) && inner && (IsDigit(shaped[k - 1]) || IsCased(shaped[k - 1])) &&
                        (IsDigit(shaped[k + 1]) || IsCased(shaped[k + 1]));
        if (IsRunChar(c) || joinsRun) {
            run.push_back(Mirror(c));
            continue;
        }
        flush();
        if (c != kPlaceholder) {
            out.push_back(c);
        }
    }
    flush();
    return out;
}

// n separators give n + 1 parts, empty ones included, so an empty string yields one empty part.
// Fix relies on this to put back each newline.
std::vector<std::u32string> Split(const std::u32string& s, char32_t sep) {
    std::vector<std::u32string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        parts.push_back(
            s.substr(start, p == std::u32string::npos ? std::u32string::npos : p - start));
        if (p == std::u32string::npos) {
            return parts;
        }
        start = p + 1;
    }
}

// An empty search string would match at every position and the loop would not end. Stepping past
// the inserted text keeps it from being matched again.
void ReplaceAll(std::u32string& s, const std::u32string& from, const std::u32string& to) {
    if (from.empty()) {
        return;
    }
    size_t p = 0;
    while ((p = s.find(from, p)) != std::u32string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
}

// The second range holds the nukta letters 0x0958 to 0x095F that Convert builds, so they still
// count as consonants when signs are moved.
bool IsConsonant(char32_t c) {
    return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F);
}

}  // namespace

namespace ArabicFixer {

char32_t IsolatedForm(char32_t letter) {
    for (const auto& m : kArabicTable) {
        if (m.letter == letter) {
            return m.isolated;
        }
    }
    return letter;
}

std::string Fix(std::string_view text, bool showTashkeel, bool useHinduNumbers) {
    std::u32string out;
    bool first = true;
    for (const auto& line : Split(ToU32(text), U'\n')) {
        // A flag is used because out may still be empty after the first line: text that begins
        // with a newline must keep it.
        if (!first) {
            out.push_back(U'\n');
        }
        first = false;
        out += FixLine(line, showTashkeel, useHinduNumbers);
    }
    return ToU8(out);
}

std::string Fix(std::string_view text) {
    return Fix(text, false, true);
}

std::string Fix(std::string_view text, bool rtl) {
    if (rtl) {
        return Fix(text, false, true);
    }
    std::u32string result;
    std::u32string group;
    bool any = false;
    auto append = [&](const std::u32string& piece) {
        if (any) {
            result.push_back(U' ');
        }
        result += piece;
        any = true;
    };
    auto flushGroup = [&] {
        if (!group.empty()) {
            // A group is shaped in one call so that its words change places as well; shaped one by
            // one they would stay in logical order.
            append(ToU32(Fix(ToU8(group), false, true)));
            group.clear();
        }
    };
    for (const auto& word : Split(ToU32(text), U' ')) {
        // For an even length the later of the two middle characters decides, so "of" is judged by
        // its f. The empty test keeps the index in range.
        if (!word.empty() && u_isULowercase(UChar32(word[word.size() / 2]))) {
            flushGroup();
            append(word);
        } else {
            if (!group.empty()) {
                group.push_back(U' ');
            }
            group += word;
        }
    }
    flushGroup();
    return ToU8(result);
}

}  // namespace ArabicFixer

namespace TextRtlConverter {

std::string SwitchRTL(std::string_view text) {
    std::u32string s = ToU32(text);
    // Reversing the UTF-8 bytes instead would break every multi-byte character.
    std::reverse(s.begin(), s.end());
    return ToU8(s);
}

}  // namespace TextRtlConverter

std::string UnicodeToKruti::Convert(std::string_view text) const {
    std::u32string s = ToU32(text);
    // 1. Straight quotes, alternately opening and closing.
    {
        std::u32string out;
        // Each kind of quote has its own toggle, which runs through the whole text: 'a' becomes
        // ^a*.
        bool single = false;
        bool dbl = false;
        for (char32_t c : s) {
            if (c == U'\'') {
                out.push_back(single ? U'*' : U'^');
                single = !single;
            } else if (c == U'"') {
                out.push_back(dbl ? U'\u00DE' : U'\u00DF');
                dbl = !dbl;
            } else {
                out.push_back(c);
            }
        }
        s = std::move(out);
    }
    // 2. Consonant + nukta -> the precomposed letter.
    static const std::pair<char32_t, char32_t> kNukta[] = {
        {0x0915, 0x0958}, {0x0916, 0x0959}, {0x0917, 0x095A}, {0x091C, 0x095B}, {0x0921, 0x095C},
        {0x0922, 0x095D}, {0x0928, 0x0929}, {0x092B, 0x095E}, {0x092F, 0x095F}, {0x0930, 0x0931}};
    // This has to precede the sign moves. A separate nukta would be taken for the character before
    // the vowel sign, and the f would land behind its consonant.
    for (const auto& [base, pre] : kNukta) {
        ReplaceAll(s, std::u32string{base, 0x093C}, std::u32string{pre});
    }
    // 3. The vowel sign i is written before its consonant (or its half-consonant cluster).
    constexpr char32_t kVowelI = 0x093F;
    constexpr char32_t kVirama = 0x094D;
    // Each pass removes one sign, so searching again from the start comes to an end. For sa,
    // virama, tha, i the sign at 3 is erased, target starts at 2, and the half consonant moves it
    // to 0, so the f goes first. A sign that opens the text becomes an f in place.
    for (size_t p = s.find(kVowelI); p != std::u32string::npos; p = s.find(kVowelI)) {
        s.erase(p, 1);
        size_t target = p;
        if (p > 0) {
            target = p - 1;
            if (target >= 2 && s[target - 1] == kVirama && IsConsonant(s[target - 2])) {
                target -= 2;
            }
        }
        s.insert(s.begin() + target, U'f');
    }
    // 4. A reph (ra + virama) moves after the following consonant and its vowel signs as "Z".
    static const std::u32string kSigns =
        U"\u093E\u093F\u0940\u0941\u0942\u0943\u0947\u0948"
        U"\u094B\u094C\u0902:\u0901\u0945";
    for (size_t p = 0; p + 1 < s.size(); ++p) {
        // The length is checked before the third character is read, so a reph that ends the text
        // stays as it is.
        if (s[p] != 0x0930 || s[p + 1] != kVirama || p + 2 >= s.size() || !IsConsonant(s[p + 2])) {
            continue;
        }
        size_t end = p + 3;
        while (end < s.size() && kSigns.find(s[end]) != std::u32string::npos) {
            ++end;
        }
        // Inserting first keeps end valid; erasing two characters then leaves the Z at end - 2.
        // With ra, virama, ka from 0, end is 3, the result is ka, Z, and p becomes 1, so the loop
        // goes on at 2.
        s.insert(s.begin() + end, U'Z');
        s.erase(p, 2);
        p = end - 2;  // past the moved cluster and its "Z"
    }
    // 5. The table, row by row.
    std::string out = ToU8(s);
    // Each row runs over the result of the rows before it, so a later row can match what an
    // earlier one wrote and the table's order matters. A row with an empty key would loop forever
    // and is skipped.
    for (const auto& [from, to] : table_) {
        if (from.empty()) {
            continue;
        }
        size_t p = 0;
        while ((p = out.find(from, p)) != std::string::npos) {
            out.replace(p, from.size(), to);
            p += to.size();
        }
    }
    return out;
}

namespace ThaiText {

std::string InsertWordBreaks(std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale("th"), status));
    // If ICU gives no iterator the text goes back unchanged, so the break marks are lost but no
    // text is.
    if (U_FAILURE(status) || !it) {
        return std::string(text);
    }
    it->setText(u);
    icu::UnicodeString out;
    int32_t start = it->first();
    // Each turn copies the piece between two boundaries, so the pieces together make up the whole
    // text. The offsets count UTF-16 units.
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        out.append(u, start, end - start);
        bool thaiBefore =
            end > 0 && u_getIntPropertyValue(u.char32At(end - 1), UCHAR_SCRIPT) == USCRIPT_THAI;
        bool thaiAfter = end < u.length() &&
                         u_getIntPropertyValue(u.char32At(end), UCHAR_SCRIPT) == USCRIPT_THAI;
        // A break next to a space or a Latin letter gets no mark. At the end of the text thaiAfter
        // is false, so nothing trails the last word.
        if (thaiBefore && thaiAfter) {
            out.append(UChar(0x200B));
        }
    }
    std::string result;
    out.toUTF8String(result);
    return result;
}

}  // namespace ThaiText

}  // namespace bh
