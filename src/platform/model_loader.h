// Model files: Wavefront OBJ geometry with its MTL materials, read with tinyobjloader into one
// mesh. A face's material gives its vertices their colour (Kd, with d as alpha) and their
// surface kind, named by the material's prefix: "wood...", "fabric...", "metal...", "grass..."
// or "leaf...", "light..." (emissive), "glass..."; any other name is plain.
//
// Rules: nothing here throws. Faces are triangulated; a face without normals gets its flat
// normal, and every triangle is wound so that (b - a) x (c - a) points along its normals, as
// the engine's meshes do. Bad input (a parse error, an index outside the file's vertices, no
// faces, more than kMaxModelVertices vertices) is reported with the file's label and gives
// null; warnings of the parser are reported too but keep the mesh.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

namespace bh {

inline constexpr size_t kMaxModelVertices = 200000;

// The surface kind a material name stands for.
SurfaceKind SurfaceKindOfMaterial(const std::string& materialName);

// Reads a model from the text of its OBJ and MTL files; label names the file in the messages
// ("model 'models/sofa_a.obj': ...").
std::shared_ptr<const Mesh> ReadObjModel(const std::string& objText, const std::string& mtlText,
                                         const std::string& label,
                                         std::vector<std::string>& errors);

}  // namespace bh
