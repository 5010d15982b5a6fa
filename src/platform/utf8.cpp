/*
 * Converts between UTF-8 bytes and code points. Next is the one decoder: Decode, Length, Prefix,
 * Sanitize and PopBack all step through text with it, so they agree on where a character ends and
 * on how malformed bytes count. Append is the one encoder, and Encode runs it over a list. No
 * state is kept between calls.
 */
#include "platform/utf8.h"

namespace bh::Utf8 {

// Needs pos < text.size(), since the first byte is read unchecked; the callers here test that
// before each call. The lead byte gives the sequence length and the smallest value that length may
// carry. E2 82 AC starts with cp 2, then becomes 0x82, then 0x20AC, and pos moves by 3.
char32_t Next(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return Replacement;
    }
    // The last byte needed is at pos + extra, so E2 82 at the end of the text (0 + 2 >= 2) is cut
    // short and yields two replacements, one per call.
    if (pos + static_cast<size_t>(extra) >= text.size()) {
        ++pos;
        return Replacement;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects over-long forms: C0 80 would decode to 0, below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return Replacement;
    }
    pos += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    // Each code point takes at least one byte, so the byte count is an upper bound and the vector
    // never regrows.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        out.push_back(Next(text, pos));
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    // Replacing these values first means Next can read back whatever is written here.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = Replacement;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) {
        Append(out, cp);
    }
    return out;
}

size_t Length(std::string_view text) {
    size_t n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) {
        Next(text, pos);
    }
    return n;
}

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view Prefix(std::string_view text, size_t maxChars) {
    size_t pos = 0;
    for (size_t n = 0; n < maxChars && pos < text.size(); ++n) {
        Next(text, pos);
    }
    return text.substr(0, pos);
}

std::string Sanitize(std::string_view text, bool keepNewlines) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        size_t start = pos;
        char32_t cp = Next(text, pos);
        // Next returns U+FFFD both for a bad byte and for a real U+FFFD; only the real one spans
        // the bytes EF BF BD, and it is kept.
        bool malformed = cp == Replacement && text.substr(start, pos - start) != "\xEF\xBF\xBD";
        if (malformed || cp == 0x7F || (cp < 0x20 && !(keepNewlines && cp == '\n'))) {
            continue;
        }
        out.append(text.substr(start, pos - start));
    }
    return out;
}

void PopBack(std::string& text) {
    if (text.empty()) {
        return;
    }
    // Step back over continuation bytes to the start of the last sequence, then check that the
    // sequence really is one character (a stray continuation byte is removed on its own).
    size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
           text.size() - start < 4) {
        --start;
    }
    size_t pos = start;
    Next(text, pos);
    // For "a" followed by a stray 80, start steps back to the "a" but Next stops at 1, not 2, so
    // only the stray byte goes.
    if (pos != text.size()) {
        start = text.size() - 1;
    }
    text.erase(start);
}

}  // namespace bh::Utf8
