// Field readers of the room files: vectors, numbers, flags, texts and names read from a JSON
// member, each bad value reported with the path of the field it came from. The room reader uses
// them for anchors and colliders; room objects read their parameters through ObjectFields.
// Numbers go through the bounded readers of RoomTemplate.h (finite, within +-kMaxRoomValue).
//
// Rules: a reader never throws. A bad value adds one error ("field 'objects[3].minX' must be a
// number") and the reader returns its fallback, so a checker can report every bad field of a
// room at once while a builder reading checked parameters gets the same values. An optional
// member that is absent is not an error.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace bh {

// Collects errors with a prefix ("room 'house_03.json': ", or empty for object checkers, whose
// caller adds the file).
struct RoomErrors {
    std::string prefix;
    std::vector<std::string>& out;
    void Field(const std::string& path, const std::string& what) {
        out.push_back(prefix + "field '" + path + "' " + what);
    }
};

bool IsFiniteNumber(const nlohmann::json& v);
std::optional<Vector3> ReadVec3(const nlohmann::json& v, const std::string& path, bool positive,
                                RoomErrors& err);
std::optional<float> ReadNumber(const nlohmann::json& v, const std::string& path, bool positive,
                                RoomErrors& err);

// The parameters of one room object entry ({"kind": ..., members}). Errors go to `errors` when
// given (the read-time check) and are dropped otherwise (the builder, after the check passed).
class ObjectFields {
  public:
    ObjectFields(const nlohmann::json& params, std::string path, std::vector<std::string>* errors);

    const nlohmann::json& Params() const { return params_; }
    bool Has(const char* key) const;

    // Optional members: the fallback when absent or bad.
    float Number(const char* key, float fallback);
    // Greater than zero.
    float Positive(const char* key, float fallback);
    // Zero or more.
    float NonNegative(const char* key, float fallback);
    int Integer(const char* key, int fallback, int min, int max);
    bool Flag(const char* key, bool fallback);
    Vector3 Vec3(const char* key, Vector3 fallback);
    Vector2 Vec2(const char* key, Vector2 fallback);
    // Three numbers, each greater than zero.
    Vector3 Size(const char* key, Vector3 fallback);
    std::string Text(const char* key, std::string fallback);
    // One of the names (the index of the name read); also accepts the index as a number.
    int Choice(const char* key, std::initializer_list<const char*> names, int fallback);
    // A member that is an object, read with its own fields (none when absent or not an object).
    std::optional<ObjectFields> Object(const char* key);
    // A list of members read by `each` with the element's own fields; bad entries are reported.
    template <class F>
    void List(const char* key, F&& each) {
        auto it = params_.find(key);
        if (it == params_.end()) {
            return;
        }
        if (!it->is_array()) {
            Error(key, "must be a list");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            std::string sub = path_ + "." + key + "[" + std::to_string(i) + "]";
            if (!(*it)[i].is_object()) {
                Error(std::string(key) + "[" + std::to_string(i) + "]", "must be an object");
                continue;
            }
            ObjectFields element((*it)[i], sub, errors_);
            each(element);
        }
    }

    // Reports a bad value of the member (for rules a reader cannot know).
    void Error(const std::string& key, const std::string& what);
    bool Ok() const { return errorCount_ == 0; }

  private:
    const nlohmann::json& params_;
    std::string path_;
    std::vector<std::string>* errors_;
    std::vector<std::string> dropped_;
    int errorCount_ = 0;
    std::string Path(const std::string& key) const { return path_ + "." + key; }
};

}  // namespace bh
