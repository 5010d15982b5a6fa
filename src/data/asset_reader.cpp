/*
 * Turns the fields of one JSON object into typed values. Each Read asks Field for the node, checks
 * its kind and only then assigns, so the caller's variable keeps its default on failure. Errors
 * from a reader, and from the child readers ReadList makes, gather in one list owned by the
 * caller, which LogAssetErrors can print at the end.
 */
#include "data/asset_reader.h"

#include <cmath>

#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace bh {

// Null means that the error is already recorded, so the Read overloads simply do nothing then. The
// pointer leads into the node given to the constructor and is good only while that JSON lives
// unchanged.
const nlohmann::json* AssetReader::Field(const char* name) {
    if (!node_.is_object()) {
        // Names the node itself, not the field, so a reader on a wrong node adds this same message
        // for each field it is asked for.
        errors_.push_back(file_ + ": '" + (path_.empty() ? std::string("(root)") : path_) +
                          "' must be an object");
        return nullptr;
    }
    auto it = node_.find(name);
    if (it == node_.end()) {
        Error(name, "is missing");
        return nullptr;
    }
    return &*it;
}

void AssetReader::Read(const char* name, bool& out) {
    if (const auto* v = Field(name)) {
        if (v->is_boolean()) {
            out = v->get<bool>();
        } else {
            Error(name, "must be true or false");
        }
    }
}

void AssetReader::Read(const char* name, int& out) {
    if (const auto* v = Field(name)) {
        // The kind is tested before get, because the JSON library converts between number kinds
        // without complaint: 2.7 would become 2.
        if (IsIntNumber(*v)) {
            out = v->get<int>();
        } else {
            Error(name, "must be an integer");
        }
    }
}

void AssetReader::Read(const char* name, float& out) {
    if (const auto* v = Field(name)) {
        if (IsFloatNumber(*v)) {
            out = v->get<float>();
        } else {
            Error(name, "must be a number");
        }
    }
}

void AssetReader::Read(const char* name, std::string& out) {
    if (const auto* v = Field(name)) {
        if (v->is_string()) {
            out = v->get<std::string>();
        } else {
            Error(name, "must be a string");
        }
    }
}

void AssetReader::Read(const char* name, Vector3& out) {
    if (const auto* v = Field(name)) {
        // The order matters: the array and size tests guard the three index reads. Since every
        // element is checked before the assignment, a vector is never half replaced.
        if (v->is_array() && v->size() == 3 && IsFloatNumber((*v)[0]) && IsFloatNumber((*v)[1]) &&
            IsFloatNumber((*v)[2])) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
        } else {
            Error(name, "must be three numbers [x, y, z]");
        }
    }
}

void AssetReader::Read(const char* name, Color& out) {
    if (const auto* v = Field(name)) {
        bool ok = v->is_array() && v->size() == 4;
        // Testing ok in the loop condition keeps a value that is no four-element array from being
        // indexed, and stops at the first bad element, so the field gives one error.
        for (size_t i = 0; ok && i < 4; ++i) {
            ok = IsFloatNumber((*v)[i]);
        }
        if (ok) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                   (*v)[3].get<float>()};
        } else {
            Error(name, "must be four numbers [r, g, b, a]");
        }
    }
}

void AssetReader::Read(const char* name, std::vector<int>& out) {
    if (const auto* v = Field(name)) {
        // An empty array passes and replaces the default list with an empty one; a single wrong
        // element rejects the whole list.
        bool ok = v->is_array();
        for (size_t i = 0; ok && i < v->size(); ++i) {
            ok = IsIntNumber((*v)[i]);
        }
        if (ok) {
            out = v->get<std::vector<int>>();
        } else {
            Error(name, "must be a list of integers");
        }
    }
}

std::optional<nlohmann::json> AssetReader::LoadAsset(const Resources& resources,
                                                     const std::string& name,
                                                     std::vector<std::string>& errors) {
    auto json = resources.LoadJson(name);
    if (!json) {
        // The extension is added for the message only; the look-up above uses the bare name.
        errors.push_back(name + ".json: the asset is missing or is not valid JSON; defaults apply");
    }
    return json;
}

void LogAssetErrors(const std::vector<std::string>& errors) {
    for (const auto& e : errors) {
        // The text goes in as an argument, not as the format, so braces in a field path or file
        // name are printed as they are.
        Log::Error("{}", e);
    }
}

}  // namespace bh
