/*
 * Resolves a room piece or prop to a mesh in two stages: pieces_ maps keys to variant names, and
 * meshes_ caches what each name loaded. The constructor fills pieces_ once through Parse, and the
 * lookups then only read it. ModelFor and PropModelFor pick a name by seed and hand it to Model,
 * the one place that reads model files, which LoadAll uses to fill the cache early.
 */
#include "gameplay/ModelCatalogue.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/model_loader.h"
#include "platform/resources.h"

namespace bh {

// Bad entries add a message and are skipped, so one mistake does not cost the rest of the
// catalogue. A key is stored only with at least one accepted name; the seed modulo in the lookups
// relies on no list being empty.
std::map<std::string, std::vector<std::string>> ModelCatalogue::Parse(
    const nlohmann::json& j, const std::string& label, std::vector<std::string>& errors) {
    std::map<std::string, std::vector<std::string>> pieces;
    const auto list = j.is_object() ? j.find("pieces") : j.end();
    if (list == j.end() || !list->is_object()) {
        errors.push_back(label + ": field 'pieces' must be an object of piece names");
        return pieces;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        const std::string field = "pieces." + it.key();
        if (!it->is_array() || it->empty()) {
            errors.push_back(label + ": field '" + field + "' must be a list of model names");
            continue;
        }
        std::vector<std::string> names;
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            // A value that is not a string becomes an empty name and is rejected by the same test
            // as a bad one.
            std::string name = v.is_string() ? v.get<std::string>() : std::string();
            // A model name is a file name in models/, nothing that leaves it.
            if (name.empty() || name.find_first_of("/\\.") != std::string::npos ||
                name.find('\0') != std::string::npos) {
                errors.push_back(label + ": field '" + field + "[" + std::to_string(i) +
                                 "]' must be the name of a model file in models/");
                continue;
            }
            names.push_back(std::move(name));
        }
        if (!names.empty()) {
            pieces[it.key()] = std::move(names);
        }
    }
    return pieces;
}

// The unique_ptr keeps each catalogue at a fixed address, so returned references stay valid as
// other roots are added.
ModelCatalogue& ModelCatalogue::For(const Resources& resources) {
    static std::map<std::string, std::unique_ptr<ModelCatalogue>> catalogues;
    auto& slot = catalogues[resources.Root()];
    if (!slot) {
        slot = std::make_unique<ModelCatalogue>(resources);
    }
    return *slot;
}

ModelCatalogue::ModelCatalogue(const Resources& resources) : resources_(resources) {
    if (!resources.Exists("models/catalogue")) {
        Log::Warning("models/catalogue is missing; room pieces keep their plain shapes");
        return;
    }
    std::optional<nlohmann::json> j = resources.LoadJson("models/catalogue");
    if (!j) {
        return;  // reported by the loader
    }
    std::vector<std::string> errors;
    pieces_ = Parse(*j, "models/catalogue.json", errors);
    for (const auto& e : errors) {
        Log::Error("{}", e);
    }
}

std::string ModelCatalogue::ProportionOf(const Vector3& size) {
    if (size.y < 0.3f) {
        return "@thin";
    }
    if (size.y > 1.35f * std::max(size.x, 0.01f)) {
        return "@tall";
    }
    return "";
}

const std::vector<std::string>* ModelCatalogue::Variants(const std::string& folder,
                                                         const std::string& piece,
                                                         const std::string& proportion) const {
    const std::string qualified = folder + "/" + piece, world = folder + "/*";
    for (const std::string& base : {qualified, piece, world, std::string("*")}) {
        if (!proportion.empty()) {
            if (auto it = pieces_.find(base + proportion); it != pieces_.end()) {
                return &it->second;
            }
        }
        if (auto it = pieces_.find(base); it != pieces_.end()) {
            return &it->second;
        }
    }
    return nullptr;
}

std::shared_ptr<const Mesh> ModelCatalogue::ModelFor(const std::string& folder,
                                                     const std::string& piece,
                                                     const std::string& proportion, size_t seed) {
    const std::vector<std::string>* variants = Variants(folder, piece, proportion);
    if (!variants) {
        return nullptr;
    }
    // Any seed is valid: 5 with three variants picks index 2.
    return Model((*variants)[seed % variants->size()]);
}

std::shared_ptr<const Mesh> ModelCatalogue::PropModelFor(const std::string& folder,
                                                         const std::string& kind, size_t seed) {
    for (const std::string& key : {folder + "/prop/" + kind, "prop/" + kind}) {
        if (auto it = pieces_.find(key); it != pieces_.end()) {
            return Model(it->second[seed % it->second.size()]);
        }
    }
    return nullptr;
}

void ModelCatalogue::LoadAll(const std::vector<std::string>& others) {
    for (const auto& [piece, variants] : pieces_) {
        for (const std::string& name : variants) {
            Model(name);
        }
    }
    for (const std::string& name : others) {
        Model(name);
    }
}

std::shared_ptr<const Mesh> ModelCatalogue::Model(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) {
        return it->second;
    }
    // Creates the null entry before any file is touched, so every early return below leaves a
    // remembered failure and the next call does not retry or report again. The reference stays
    // good because std::map does not move its elements.
    std::shared_ptr<const Mesh>& slot = meshes_[name];
    const std::string obj = "models/" + name + ".obj", mtl = "models/" + name + ".mtl";
    if (!resources_.Exists(obj)) {
        Log::Error("model '{}' is missing", obj);
        return nullptr;
    }
    std::optional<std::string> objText = resources_.LoadText(obj);
    // A missing material file counts as empty text and the model still loads, while one that
    // exists but cannot be read fails the model.
    std::optional<std::string> mtlText =
        resources_.Exists(mtl) ? resources_.LoadText(mtl) : std::optional<std::string>("");
    if (!objText || !mtlText) {
        return nullptr;
    }
    std::vector<std::string> errors;
    slot = ReadObjModel(*objText, *mtlText, obj, errors);
    for (const auto& e : errors) {
        // The same messages are warnings when a mesh came out despite them, and errors when none
        // did.
        if (slot) {
            Log::Warning("{}", e);
        } else {
            Log::Error("{}", e);
        }
    }
    return slot;
}

}  // namespace bh
