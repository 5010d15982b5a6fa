// The stored text form of the save record, both ways.
//
// Writing: one JSON object on a single line without spaces, every member in the record's order
// (game_data_dto.h); bools true/false; ints and enumerations as decimal integers; floats in the
// shortest of 7 or 9 significant digits that reads back to the same value, with ".0" appended
// when there is neither point nor exponent (non-finite floats are written 0.0); texts as JSON
// strings with quote, backslash and control characters escaped (absent is null); date-times as
// in date_time.h; lists as arrays; maps as objects whose member names are the keys (a WorldType
// key by its member name, an int key by its digits, a text key escaped like any string);
// BottleStateData {"bottleType","isUnlocked","adsShowed"}; TaskDetails {"taskType",
// "taskDescription","count","value"}; ScheduledNotification {"dateTime","identifier",
// "addedVersion","title"}.
//
// Reading: starts from a record with all defaults; the text must be one JSON object; each of its
// members goes to the record member of the same name, or failing that the same name ignoring
// letter case; unknown members are skipped; a stored list or map replaces the default content as
// a whole; HEA is never read. Enumerations accept their integer value or member name (any case);
// WorldType keys accept the member name in any case or a decimal integer; a date-time with an
// offset becomes the device's local time, Z stays UTC, no zone stays unspecified; null reads as
// an absent text or an empty list or map. A malformed text or a value of the wrong kind fails
// the whole read; the text null reads as no record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/game_data_dto.h"

namespace bh {

class IClock;

std::string WriteGameData(const GameDataDto& data, const IClock& clock);
// Appends to out (lets the caller reuse one buffer).
void AppendGameData(std::string& out, const GameDataDto& data, const IClock& clock);

struct GameDataReadResult {
    enum class Status { Record, Null, Failed };
    Status status = Status::Failed;
    std::optional<GameDataDto> record;  // set when status is Record
    std::string error;                  // set when status is Failed: what and where
};

GameDataReadResult ReadGameData(std::string_view text, const IClock& clock);

}  // namespace bh
