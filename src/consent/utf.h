// UTF-8 <-> UTF-32 for the text functions of the consent window (they work on code points).
// Invalid UTF-8 bytes become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace bh {

std::u32string ToU32(std::string_view utf8);
std::string ToU8(std::u32string_view text);

}  // namespace bh
