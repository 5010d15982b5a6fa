// ModelCatalogue: which model files dress the pieces of a room. The asset "models/catalogue"
// (JSON) maps a piece's name, the name of its collider in the room file, to its variants:
//   {"pieces": {"sofa": ["sofa_a", "sofa_b"], "park/bench": ["park_bench_a"], ...}}
// Each variant is a model file pair models/<variant>.obj and models/<variant>.mtl (see
// platform/model_loader.h). A key may be qualified with the room's world folder ("park/bench")
// and wins over the plain name there; "<folder>/*" and "*" name the variants of pieces the
// catalogue does not list. A key with "@thin" (a board under 0.3 high) or "@tall" (much higher
// than wide) names the variants for pieces of those proportions and wins over the plain key. A new
// kind of piece gets its model by adding its files and a line.
//
// Models are authored in a unit frame that is stretched onto the collider: x and z from -0.5 to
// 0.5 cover the collider's width and depth, y = 0 is its bottom and y = 1 its top, the surface
// the bottle lands on. Parts may reach above 1 only behind the bottle's path (z > 0.3), or past
// the sides low down (a car's bonnet).
//
// Rules: main thread only. A catalogue keeps its own copy of the resources it reads through, so
// it never depends on the caller's Resources staying alive (For keeps one catalogue per assets
// root for the whole process). Files are read once per process and kept (on first use, or all at
// once with LoadAll); a missing or bad file or catalogue entry is reported once (file and field
// named) and the piece keeps its plain shape.
// The choice of variant depends only on the piece and a seed the caller passes, never on a
// random source, so runs stay reproducible.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render.h"
#include "platform/resources.h"

namespace bh {

class ModelCatalogue {
  public:
    // Reads the catalogue's JSON; entries that are not a list of variant names are reported
    // (label names the file) and skipped, the rest kept.
    static std::map<std::string, std::vector<std::string>> Parse(const nlohmann::json& j,
                                                                 const std::string& label,
                                                                 std::vector<std::string>& errors);

    // The catalogue of the resources' root, read on first use.
    static ModelCatalogue& For(const Resources& resources);

    explicit ModelCatalogue(const Resources& resources);

    // The proportion class of a piece of this size: "@thin", "@tall" or "".
    static std::string ProportionOf(const Vector3& size);
    // The variants listed for a piece in a world folder ("house", "park", "nyc", ...) and of a
    // proportion class.
    const std::vector<std::string>* Variants(const std::string& folder, const std::string& piece,
                                             const std::string& proportion = "") const;
    // One variant's mesh for the piece, chosen by seed; null when none is listed or loads.
    std::shared_ptr<const Mesh> ModelFor(const std::string& folder, const std::string& piece,
                                         const std::string& proportion, size_t seed);
    // One variant's mesh for a reactive prop of a room-file kind, chosen by seed: the variants of
    // "<folder>/prop/<kind>", else of "prop/<kind>"; null when neither is listed or loads. The
    // catalogue's fallbacks for unlisted pieces never apply: a prop keeps its own shapes.
    std::shared_ptr<const Mesh> PropModelFor(const std::string& folder, const std::string& kind,
                                             size_t seed);
    // A model by its file name without extension; null (reported once) when missing or bad.
    std::shared_ptr<const Mesh> Model(const std::string& name);
    // Reads now every model the catalogue lists and the named others (those read before are
    // not read again), so that the frame that first shows a piece does not read its file.
    void LoadAll(const std::vector<std::string>& others = {});
    // How many model files have been read (or failed) so far.
    size_t LoadedCount() const { return meshes_.size(); }

  private:
    // A copy (a root folder): the catalogue outlives the game that first asked for it.
    const Resources resources_;
    std::map<std::string, std::vector<std::string>> pieces_;
    std::map<std::string, std::shared_ptr<const Mesh>> meshes_;  // null: failed before
};

}  // namespace bh
