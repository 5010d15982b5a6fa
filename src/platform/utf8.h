// UTF-8 helpers for text the player sees or types: decoding into code points, counting and
// cutting by characters (never inside a multi-byte sequence), and cleaning input.
// Rules: malformed bytes (stray continuation bytes, truncated or over-long sequences, surrogates,
// values past U+10FFFF) decode as U+FFFD one byte at a time, so decoding always advances and never
// reads past the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bh::Utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it (one byte for malformed input).
char32_t Next(std::string_view text, size_t& pos);
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps);
// The number of code points (a malformed byte counts as one).
size_t Length(std::string_view text);
// The first `maxChars` code points, cut at a character boundary.
std::string_view Prefix(std::string_view text, size_t maxChars);
// Drops malformed bytes and control characters (below U+0020 and U+007F); keeps '\n' when asked.
std::string Sanitize(std::string_view text, bool keepNewlines);
// Removes the last code point (no-op on an empty string).
void PopBack(std::string& text);

}  // namespace bh::Utf8
