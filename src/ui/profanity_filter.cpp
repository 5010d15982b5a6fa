/*
 * Loads a word list from a text resource and tests nicknames against it. Load reads the lines once
 * into the filter, and CheckForProfanity then compares the trimmed name in three spellings with
 * each entry. Entries are compared as stored, so a mixed-case entry matches only a name typed in
 * just that case.
 */
#include "ui/profanity_filter.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "platform/log.h"
#include "platform/resources.h"

namespace bh {

namespace {

// Surrounding white space removed (every Unicode white-space character).
icu::UnicodeString Trimmed(const icu::UnicodeString& s) {
    int32_t b = 0;
    int32_t e = s.length();
    while (b < e && u_isUWhiteSpace(s.char32At(b))) {
        b = s.moveIndex32(b, 1);
    }
    // Steps by whole code points, so a surrogate pair is not cut. For all-blank text b has already
    // reached e and the result is empty.
    while (e > b) {
        int32_t prev = s.moveIndex32(e, -1);
        if (!u_isUWhiteSpace(s.char32At(prev))) {
            break;
        }
        e = prev;
    }
    return icu::UnicodeString(s, b, e - b);
}

std::string ToUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace

std::vector<std::string> ProfanityFilter::SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t p = text.find('\n', start);
        if (p == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        size_t end = p;
        // Drops a carriage return only right before the line feed: "a\r\n\nb" gives "a", "" and
        // "b". The end > start test keeps an empty line from reading the character before it.
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back(text.substr(start, end - start));
        start = p + 1;
    }
}

std::vector<std::string> ProfanityFilter::LoadTextFileLines(const Resources& resources,
                                                            const std::string& name) {
    std::optional<std::string> text = resources.LoadText(name);
    if (!text) {
        Log::Error(
            "Не вдалося завантажити файл: {}. Перевірте, чи файл знаходиться в папці "
            "Resources.",
            name);
        return {};
    }
    return SplitLines(*text);
}

ProfanityFilter ProfanityFilter::Load(const Resources& resources) {
    return ProfanityFilter(LoadTextFileLines(resources, ProfanityFileName));
}

bool ProfanityFilter::CheckForProfanity(const std::string& text) const {
    icu::UnicodeString t = Trimmed(icu::UnicodeString::fromUTF8(text));
    const std::string exact = ToUtf8(t);
    icu::UnicodeString lower(t);
    // The root locale makes the result independent of the device language; Turkish rules would
    // turn "I" into a dotless i.
    lower.toLower(icu::Locale::getRoot());
    icu::UnicodeString upper(t);
    upper.toUpper(icu::Locale::getRoot());
    const std::string lowerText = ToUtf8(lower);
    const std::string upperText = ToUtf8(upper);
    return std::none_of(words_.begin(), words_.end(), [&](const std::string& w) {
        return w == exact || w == lowerText || w == upperText;
    });
}

}  // namespace bh
