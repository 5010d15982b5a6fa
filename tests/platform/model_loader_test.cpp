// The OBJ model reader: colours and surface kinds from the materials, winding along the
// normals, and bad files reported with their label instead of a mesh.
#include "platform/model_loader.h"

#include <gtest/gtest.h>

namespace bh {
namespace {

// The name prefixes decide the surface kinds, and the green value 0.25 of wood_oak is what the
// colour check reads back.
const char* kMtl =
    "newmtl wood_oak\nKd 0.5 0.25 0.1\nd 1\n"
    "newmtl light_warm\nKd 1 0.9 0.6\n";

TEST(ModelLoaderTest, ReadsTrianglesWithTheMaterialsColoursAndSurfaces) {
    // A quad with normals facing +y (wound clockwise from above, so the reader must turn it)
    // and a triangle without normals.
    const std::string obj =
        "mtllib test.mtl\nv -1 0 -1\nv 1 0 -1\nv 1 0 1\nv -1 0 1\nvn 0 1 0\n"
        "usemtl wood_oak\nf 1//1 2//1 3//1 4//1\n"
        "usemtl light_warm\nf 1 3 2\n";
    std::vector<std::string> errors;
    auto mesh = ReadObjModel(obj, kMtl, "models/test.obj", errors);
    ASSERT_TRUE(mesh) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    // The quad is split into two triangles and the last face adds a third: 3 x 3 = 9 indices.
    ASSERT_EQ(mesh->Indices().size(), 9u);
    const auto& v = mesh->Vertices();
    for (size_t t = 0; t < 3; ++t) {
        const auto& a = v[mesh->Indices()[t * 3]];
        const auto& b = v[mesh->Indices()[t * 3 + 1]];
        const auto& c = v[mesh->Indices()[t * 3 + 2]];
        // The cross product of two edges points to the side the winding faces, so a positive dot
        // product means it agrees with the normal. In file order, corners 1, 2 and 3 of the quad
        // have the edges (2, 0, 0) and (2, 0, 2), whose cross product has y = -4, against the
        // normal's +1; the reader has to reverse them.
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(Vector3::Dot(face, a.normal), 0) << "triangle " << t << " faces away";
    }
    EXPECT_NEAR(v[0].color.g, 0.25f, 1e-5f);
    EXPECT_EQ(v[0].surface, float(SurfaceKind::Wood));
    // The quad's vertices come first and number at most six, so v[6] belongs to the light_warm
    // triangle.
    EXPECT_EQ(v[6].surface, float(SurfaceKind::Emissive));
    EXPECT_NEAR(v[6].normal.SqrMagnitude(), 1.0f, 1e-4f) << "a face without normals gets its own";
    EXPECT_EQ(mesh->BoundsMin().x, -1);
    EXPECT_EQ(mesh->BoundsMax().z, 1);
}

TEST(ModelLoaderTest, SurfaceKindsFollowTheMaterialNamesPrefix) {
    struct Case {
        const char* name;
        SurfaceKind kind;
    } cases[] = {
        {"wood_walnut", SurfaceKind::Wood}, {"fabric", SurfaceKind::Fabric},
        {"metal_red", SurfaceKind::Metal},  {"grass", SurfaceKind::Grass},
        {"leaf_dark", SurfaceKind::Grass},  {"light_window", SurfaceKind::Emissive},
        {"glass_blue", SurfaceKind::Glass}, {"plain_stone", SurfaceKind::Plain},
        {"redwood", SurfaceKind::Plain},    {"", SurfaceKind::Plain},
    };
    // Only the start of the name counts: redwood contains wood but stays Plain, as do an unknown
    // prefix and an empty name. A bare word such as fabric matches without an underscore.
    for (const Case& c : cases) {
        EXPECT_EQ(SurfaceKindOfMaterial(c.name), c.kind) << c.name;
    }
}

TEST(ModelLoaderTest, BadFilesAreReportedWithTheirLabelAndGiveNoMesh) {
    struct Case {
        const char* what;
        std::string obj;
        const char* message;
    } cases[] = {
        {"no faces", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "has no faces"},
        {"an index past the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "face"},
        {"a normal index past the normals",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n", "face"},
        {"only degenerate faces", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n", "has no faces"},
        {"empty", "", "has no faces"},
    };
    // The index cases ask for vertex 9 of three and for normal 2 of one. In the degenerate case
    // the points lie at x = 0, 1 and 2 on one line, so the face has no area and the model ends
    // with the same message as one without faces.
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ReadObjModel(c.obj, "", "models/bad.obj", errors)) << c.what;
        ASSERT_FALSE(errors.empty()) << c.what;
        // Only the last error is compared, so a case may report others before it.
        EXPECT_NE(errors.back().find("model 'models/bad.obj'"), std::string::npos) << errors.back();
        EXPECT_NE(errors.back().find(c.message), std::string::npos)
            << c.what << ": " << errors.back();
    }
}

}  // namespace
}  // namespace bh
