/*
 * Small static helpers without per-object state, apart from the one text buffer that every SB call
 * reads or changes.
 */
#include "gameplay/utilities.h"

#include <fmt/format.h>

#include "platform/scene.h"

namespace bh {

namespace UtilitySB {

// The string is allocated once and not deleted, so no destructor runs at exit and late callers
// still find it.
std::string& SB::Buffer() {
    static std::string* sb = new std::string();  // lives for the process, like the shared builder
    return *sb;
}

// The buffer is emptied before text is read, so text must not be a view into that same buffer.
void SB::AppendNew(std::string_view text) {
    Buffer().clear();
    Append(text);
}

void SB::AppendNew(float value) {
    Buffer().clear();
    Append(value);
}

void SB::Append(std::string_view text) {
    Buffer().append(text);
}

void SB::Append(float value) {
    // The shortest text that reads back as the same float ("1.5", "2", "0.1").
    Buffer().append(fmt::format("{}", value));
}

void SB::Append(char c) {
    Buffer().push_back(c);
}

std::string SB::ToStringClear() {
    std::string text = Buffer();
    Buffer().clear();
    return text;
}

void SB::Clear() {
    Buffer().clear();
}

// Returns a copy, so later appends don't change text already taken.
std::string SB::GetString() {
    return Buffer();
}

}  // namespace UtilitySB

std::string NumberStringHelper::GetEnding(int number) {
    switch (number) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        case 4:
            return "th";
        default:
            return "";
    }
}

// Sets the object first, then goes down each child's branch, so every descendant ends up with the
// same layer.
void LayersHelper::SetLayerRecursively(GameObject* go, int layerNumber) {
    if (!go) {
        return;
    }
    go->SetLayer(layerNumber);
    for (Transform* child : go->transform().Children()) {
        SetLayerRecursively(&child->gameObject(), layerNumber);
    }
}

}  // namespace bh
