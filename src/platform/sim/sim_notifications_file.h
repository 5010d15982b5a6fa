// The file of the notifications stand-in, <data-dir>/notifications.json: the next id and every
// notification it holds (scheduled or shown), read and written as text.
//
// Rules: reading names the file and the field of every bad entry and keeps the entries that
// read; ids are positive and unique; the next id is never below the highest id plus one.
#pragma once

#include <string>
#include <vector>

#include "platform/clock.h"

namespace bh {

struct SimNotificationEntry {
    int id = 0;
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::string kind;
    LocalTime fireTime{};
    bool shown = false;  // false: still scheduled
};

struct SimNotificationsFile {
    int nextId = 1;
    std::vector<SimNotificationEntry> notifications;
};

// Reads the file's text; bad fields are reported in errors (naming file and field) and the
// entries that read are kept. False when the text is not a JSON object at all.
bool ReadSimNotifications(const std::string& text, const std::string& file,
                          SimNotificationsFile& out, std::vector<std::string>& errors);
std::string WriteSimNotifications(const SimNotificationsFile& data);

}  // namespace bh
