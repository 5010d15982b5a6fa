/*
 * Turns OBJ and MTL text into one triangle-list mesh. Material colours and surface kinds are first
 * put into two arrays indexed by material id; then the faces of each shape are checked and written
 * out as three new vertices and three indices, so triangles never share a vertex. Messages are
 * appended to the caller's list, which is not cleared. A null result is the sign of failure, since
 * parser warnings land in the same list beside a usable mesh.
 */
#include "platform/model_loader.h"

#include <tiny_obj_loader.h>
#include <algorithm>
#include <cmath>

namespace bh {

// The match is case-sensitive and the first fitting table entry wins: "wooden_leg" gives Wood,
// while "Wood" and "dark_wood" give Plain.
SurfaceKind SurfaceKindOfMaterial(const std::string& name) {
    struct Prefix {
        const char* text;
        SurfaceKind kind;
    };
    static const Prefix prefixes[] = {
        {"wood", SurfaceKind::Wood},   {"fabric", SurfaceKind::Fabric},
        {"metal", SurfaceKind::Metal}, {"grass", SurfaceKind::Grass},
        {"leaf", SurfaceKind::Grass},  {"light", SurfaceKind::Emissive},
        {"glass", SurfaceKind::Glass},
    };
    for (const Prefix& p : prefixes) {
        // Searching backwards from position 0 can only match at the start of the name.
        if (name.rfind(p.text, 0) == 0) {
            return p.kind;
        }
    }
    return SurfaceKind::Plain;
}

std::shared_ptr<const Mesh> ReadObjModel(const std::string& objText, const std::string& mtlText,
                                         const std::string& label,
                                         std::vector<std::string>& errors) {
    const std::string prefix = "model '" + label + "': ";
    tinyobj::ObjReaderConfig config;
    // Polygons are split by the parser, so the face loop only has to handle three corners.
    config.triangulate = true;
    config.vertex_color = false;
    tinyobj::ObjReader reader;
    if (!reader.ParseFromString(objText, mtlText, config)) {
        std::string e = reader.Error();
        while (!e.empty() && (e.back() == '\n' || e.back() == '\r')) {
            e.pop_back();
        }
        errors.push_back(prefix + (e.empty() ? "does not parse" : e));
        return nullptr;
    }
    const tinyobj::attrib_t& attrib = reader.GetAttrib();
    const auto& materials = reader.GetMaterials();
    std::vector<Color> colors;
    std::vector<float> surfaces;
    for (const auto& m : materials) {
        // NaN would pass through clamp unchanged, so non-finite values become 1 first; -0.2
        // becomes 0 and 1.7 becomes 1.
        auto channel = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; };
        colors.emplace_back(channel(m.diffuse[0]), channel(m.diffuse[1]), channel(m.diffuse[2]),
                            channel(m.dissolve));
        // Grows in step with colors, so one range check on a material id covers both arrays.
        surfaces.push_back(float(SurfaceKindOfMaterial(m.name)));
    }

    const size_t positions = attrib.vertices.size() / 3;
    const size_t normals = attrib.normals.size() / 3;
    const size_t uvs = attrib.texcoords.size() / 2;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    // Does no range check; the corner checks in the face loop must come first.
    auto position = [&](int i) {
        return Vector3{attrib.vertices[size_t(i) * 3], attrib.vertices[size_t(i) * 3 + 1],
                       attrib.vertices[size_t(i) * 3 + 2]};
    };
    for (size_t s = 0; s < reader.GetShapes().size(); ++s) {
        const tinyobj::mesh_t& mesh = reader.GetShapes()[s].mesh;
        size_t offset = 0;
        for (size_t f = 0; f < mesh.num_face_vertices.size(); ++f) {
            const size_t count = mesh.num_face_vertices[f];
            if (count != 3 || offset + 3 > mesh.indices.size()) {
                // The offset must move past skipped faces too, or later faces would read the wrong
                // corners.
                offset += count;
                continue;  // points and lines are not drawn
            }
            const tinyobj::index_t* idx = &mesh.indices[offset];
            offset += 3;
            for (int k = 0; k < 3; ++k) {
                // A position is required, but a negative normal or texture index means the corner
                // has none.
                if (idx[k].vertex_index < 0 || size_t(idx[k].vertex_index) >= positions ||
                    (idx[k].normal_index >= 0 && size_t(idx[k].normal_index) >= normals) ||
                    (idx[k].texcoord_index >= 0 && size_t(idx[k].texcoord_index) >= uvs)) {
                    // f counts faces after triangulation: if a shape starts with a quad, its
                    // second face is reported as 3.
                    errors.push_back(prefix + "face " + std::to_string(f + 1) + " of shape '" +
                                     reader.GetShapes()[s].name +
                                     "' refers to a vertex the file does not have");
                    return nullptr;
                }
            }
            // With three vertices per triangle, a limit of 200000 admits 66666 triangles (199998
            // vertices).
            if (vertices.size() + 3 > kMaxModelVertices) {
                errors.push_back(prefix + "has more than " + std::to_string(kMaxModelVertices) +
                                 " vertices");
                return nullptr;
            }
            const Vector3 a = position(idx[0].vertex_index), b = position(idx[1].vertex_index),
                          c = position(idx[2].vertex_index);
            // The cross product's length is twice the area. Legs of 0.0001 at a right angle give a
            // squared length of 1e-16, which is dropped; legs of 0.001 give 1e-12, which is kept.
            Vector3 flat = Vector3::Cross(b - a, c - a);
            if (!std::isfinite(flat.x) || !std::isfinite(flat.y) || !std::isfinite(flat.z) ||
                flat.SqrMagnitude() < 1e-14f) {
                continue;  // degenerate or not a number: nothing to draw
            }
            flat = flat.Normalized();
            const int material = f < mesh.material_ids.size() ? mesh.material_ids[f] : -1;
            const bool hasMaterial = material >= 0 && size_t(material) < colors.size();
            Vector3 sum{0, 0, 0};
            const uint32_t first = uint32_t(vertices.size());
            for (int k = 0; k < 3; ++k) {
                MeshVertex v;
                v.position = position(idx[k].vertex_index);
                v.normal = flat;
                if (idx[k].normal_index >= 0) {
                    const size_t n = size_t(idx[k].normal_index) * 3;
                    Vector3 given{attrib.normals[n], attrib.normals[n + 1], attrib.normals[n + 2]};
                    // Decided per corner: a zero-length or non-finite normal leaves the flat one
                    // in place.
                    if (given.SqrMagnitude() > 1e-12f && std::isfinite(given.SqrMagnitude())) {
                        v.normal = given.Normalized();
                    }
                }
                if (idx[k].texcoord_index >= 0) {
                    const size_t t = size_t(idx[k].texcoord_index) * 2;
                    v.uv = {attrib.texcoords[t], attrib.texcoords[t + 1]};
                }
                if (hasMaterial) {
                    v.color = colors[size_t(material)];
                    v.surface = surfaces[size_t(material)];
                }
                sum = sum + v.normal;
                vertices.push_back(v);
            }
            // If the file's normals point up but the corner order gives a downward flat normal,
            // the dot product is negative and 0, 1, 2 becomes 0, 2, 1. Without file normals the
            // sum is three times flat, so the order stays.
            if (Vector3::Dot(flat, sum) < 0) {
                indices.insert(indices.end(), {first, first + 2, first + 1});
            } else {
                indices.insert(indices.end(), {first, first + 1, first + 2});
            }
        }
    }
    if (!reader.Warning().empty()) {
        std::string w = reader.Warning();
        while (!w.empty() && (w.back() == '\n' || w.back() == '\r')) {
            w.pop_back();
        }
        errors.push_back(prefix + w);
    }
    // Also reached when every face was skipped as degenerate or not a triangle.
    if (indices.empty()) {
        errors.push_back(prefix + "has no faces");
        return nullptr;
    }
    return std::make_shared<const Mesh>(label, std::move(vertices), std::move(indices));
}

}  // namespace bh
