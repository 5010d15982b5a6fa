// Reads the fields of an editor-filled data asset from its JSON form and validates them.
//
// Rules: a field that is missing or holds the wrong kind keeps its default and adds an error
// naming the file and the field path ("settings/BottleConfigList.json: field 'configs[1].gravity'
// must be a number"); reading never stops at the first error, so one pass reports them all.
// Enumerations accept their member name or integer value.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_types.h"
#include "platform/json_text.h"
#include "platform/math.h"

namespace bh {

class Resources;

class AssetReader {
  public:
    AssetReader(const nlohmann::json& node, std::string file, std::string path,
                std::vector<std::string>& errors)
        : node_(node), file_(std::move(file)), path_(std::move(path)), errors_(errors) {}

    void Read(const char* name, bool& out);
    void Read(const char* name, int& out);
    void Read(const char* name, float& out);
    void Read(const char* name, std::string& out);
    void Read(const char* name, Vector3& out);
    void Read(const char* name, Color& out);
    void Read(const char* name, std::vector<int>& out);
    template <size_t N, class E>
    void ReadEnum(const char* name, const EnumName (&table)[N], E& out) {
        const nlohmann::json* v = Field(name);
        if (!v) {
            return;
        }
        if (IsIntNumber(*v)) {
            out = static_cast<E>(v->get<int>());
        } else if (auto value = v->is_string() ? ValueOfIgnoreCase(table, v->get<std::string>())
                                               : std::nullopt) {
            out = static_cast<E>(*value);
        } else {
            Error(name, "must be a member name or integer value");
        }
    }
    // Reads each element of a list field with readElement(AssetReader&, T&).
    template <class T, class F>
    void ReadList(const char* name, std::vector<T>& out, F&& readElement) {
        const nlohmann::json* v = Field(name);
        if (!v) {
            return;
        }
        if (!v->is_array()) {
            Error(name, "must be a list");
            return;
        }
        out.clear();
        for (size_t i = 0; i < v->size(); ++i) {
            std::string p = Path(name) + "[" + std::to_string(i) + "]";
            T element{};
            if (!(*v)[i].is_object()) {
                errors_.push_back(file_ + ": field '" + p + "' must be an object");
                continue;
            }
            AssetReader child((*v)[i], file_, p, errors_);
            readElement(child, element);
            out.push_back(std::move(element));
        }
    }

    // Loads the asset by name through resources; null (and an error) when missing or not JSON.
    static std::optional<nlohmann::json> LoadAsset(const Resources& resources,
                                                   const std::string& name,
                                                   std::vector<std::string>& errors);

  private:
    const nlohmann::json* Field(const char* name);
    std::string Path(const char* name) const {
        return path_.empty() ? std::string(name) : path_ + "." + name;
    }
    void Error(const char* name, const char* what) {
        errors_.push_back(file_ + ": field '" + Path(name) + "' " + what);
    }

    const nlohmann::json& node_;
    std::string file_;
    std::string path_;
    std::vector<std::string>& errors_;
};

// Logs every error of one asset load.
void LogAssetErrors(const std::vector<std::string>& errors);

}  // namespace bh
