// Parsing JSON text from outside the program (data-folder files, assets) without exceptions.
//
// Rules: nothing here throws. Every error the JSON library can raise while reading a text (a
// syntax error, a number too large for a double, invalid UTF-8 in a string, ...) is turned into
// one message that names the line and column where reading stopped (the offending character, or
// the last one of an offending number) and, when it sits inside an object or list, the path of
// the member being read ("line 3, column 18, at 'ints.Gems': number overflow parsing '1e999'").
// Readers add the file name and go on with their defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace bh {

// The document, or nullopt with `error` set.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string& error);

// A number that converts to a finite float (1e308 is a finite double but no float).
bool IsFloatNumber(const nlohmann::json& v);
// A whole number that fits an int.
bool IsIntNumber(const nlohmann::json& v);

}  // namespace bh
