/*
 * Reads typed values out of a JSON object, checking type and range before converting. The free
 * functions wrap the bounded room readers and add the caller's prefix to their messages; the
 * ObjectFields methods build on them, test Has first, and return the fallback for an absent or bad
 * member. Errors go to the caller's list or, without one, to the object's own discarded list, and
 * are counted in both cases.
 */
#include "world/RoomFields.h"

#include <cmath>

#include "world/RoomTemplate.h"

namespace bh {

using json = nlohmann::json;

bool IsFiniteNumber(const json& v) {
    return IsRoomNumber(v);
}

std::optional<Vector3> ReadVec3(const json& v, const std::string& path, bool positive,
                                RoomErrors& err) {
    // The bounded reader knows nothing of the prefix, so its messages are collected here first and
    // copied out with the prefix in front.
    std::vector<std::string> errors;
    auto out = ReadRoomVec3(v, path, positive, errors);
    for (auto& e : errors) {
        err.out.push_back(err.prefix + e);
    }
    return out;
}

std::optional<float> ReadNumber(const json& v, const std::string& path, bool positive,
                                RoomErrors& err) {
    std::vector<std::string> errors;
    auto out = ReadRoomNumber(v, path, positive, errors);
    for (auto& e : errors) {
        err.out.push_back(err.prefix + e);
    }
    return out;
}

ObjectFields::ObjectFields(const json& params, std::string path, std::vector<std::string>* errors)
    : params_(params), path_(std::move(path)), errors_(errors) {}

bool ObjectFields::Has(const char* key) const {
    // Readers must pass this test before using params_[key], because indexing a const json object
    // with an absent key is undefined behaviour.
    return params_.is_object() && params_.contains(key);
}

void ObjectFields::Error(const std::string& key, const std::string& what) {
    // Counted even when the message is dropped, so Ok() also works for an object built without an
    // error list.
    ++errorCount_;
    RoomErrors err{"", errors_ ? *errors_ : dropped_};
    err.Field(Path(key), what);
}

float ObjectFields::Number(const char* key, float fallback) {
    if (!Has(key)) {
        return fallback;
    }
    RoomErrors err{"", errors_ ? *errors_ : dropped_};
    auto v = ReadNumber(params_[key], Path(key), false, err);
    // ReadNumber has already added its message, so only the count is raised; calling Error here
    // would report the field twice.
    if (!v) {
        ++errorCount_;
    }
    return v.value_or(fallback);
}

float ObjectFields::Positive(const char* key, float fallback) {
    float v = Number(key, fallback);
    // The finite-number test keeps a value that Number already rejected from being reported again.
    // An absent member skips the check, so a fallback of 0 or less is returned as given.
    if (Has(key) && IsFiniteNumber(params_[key]) && !(v > 0)) {
        Error(key, "must be a positive number");
        return fallback;
    }
    return v;
}

float ObjectFields::NonNegative(const char* key, float fallback) {
    float v = Number(key, fallback);
    if (Has(key) && IsFiniteNumber(params_[key]) && v < 0) {
        Error(key, "must be zero or more");
        return fallback;
    }
    return v;
}

int ObjectFields::Integer(const char* key, int fallback, int min, int max) {
    if (!Has(key)) {
        return fallback;
    }
    const json& v = params_[key];
    // The range is tested as long long before narrowing to int, so 5000000000 is rejected instead
    // of wrapping. A number written as 3.0 is stored as floating point and is refused too.
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
        Error(key,
              "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return fallback;
    }
    return v.get<int>();
}

bool ObjectFields::Flag(const char* key, bool fallback) {
    if (!Has(key)) {
        return fallback;
    }
    const json& v = params_[key];
    if (!v.is_boolean()) {
        Error(key, "must be true or false");
        return fallback;
    }
    return v.get<bool>();
}

Vector3 ObjectFields::Vec3(const char* key, Vector3 fallback) {
    if (!Has(key)) {
        return fallback;
    }
    RoomErrors err{"", errors_ ? *errors_ : dropped_};
    auto v = ReadVec3(params_[key], Path(key), false, err);
    if (!v) {
        ++errorCount_;
    }
    return v.value_or(fallback);
}

Vector2 ObjectFields::Vec2(const char* key, Vector2 fallback) {
    if (!Has(key)) {
        return fallback;
    }
    const json& v = params_[key];
    // The size is tested before the elements, so v[0] and v[1] are only read when both exist.
    if (!v.is_array() || v.size() != 2 || !IsFiniteNumber(v[0]) || !IsFiniteNumber(v[1])) {
        Error(key, std::string("must be two numbers within ") + kMaxRoomValueText);
        return fallback;
    }
    return {v[0].get<float>(), v[1].get<float>()};
}

Vector3 ObjectFields::Size(const char* key, Vector3 fallback) {
    if (!Has(key)) {
        return fallback;
    }
    RoomErrors err{"", errors_ ? *errors_ : dropped_};
    // The true flag asks the reader for positive components; otherwise this works as Vec3 does.
    auto v = ReadVec3(params_[key], Path(key), true, err);
    if (!v) {
        ++errorCount_;
    }
    return v.value_or(fallback);
}

std::string ObjectFields::Text(const char* key, std::string fallback) {
    if (!Has(key)) {
        return fallback;
    }
    const json& v = params_[key];
    if (!v.is_string()) {
        Error(key, "must be a text");
        return fallback;
    }
    return v.get<std::string>();
}

std::optional<ObjectFields> ObjectFields::Object(const char* key) {
    if (!Has(key)) {
        return std::nullopt;
    }
    if (!params_[key].is_object()) {
        Error(key, "must be an object");
        return std::nullopt;
    }
    // The nested reader shares the error list but starts its own count, so its errors do not
    // change this object's Ok(). It refers to the JSON rather than copying it, so the parameters
    // must outlive it.
    return ObjectFields(params_[key], Path(key), errors_);
}

int ObjectFields::Choice(const char* key, std::initializer_list<const char*> names, int fallback) {
    if (!Has(key)) {
        return fallback;
    }
    const json& v = params_[key];
    int index = 0;
    if (v.is_string()) {
        for (const char* n : names) {
            // The match is exact, including case. With names "low" and "high", both "high" and the
            // number 1 give 1, while the number 2 falls through to the error.
            if (v.get<std::string>() == n) {
                return index;
            }
            ++index;
        }
    } else if (v.is_number_integer() && v.get<long long>() >= 0 &&
               v.get<long long>() < static_cast<long long>(names.size())) {
        return v.get<int>();
    }
    std::string list;
    for (const char* n : names) {
        list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    }
    Error(key, "must be one of " + list);
    return fallback;
}

}  // namespace bh
