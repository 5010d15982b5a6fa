/*
 * Draws one frame of a scene with OpenGL 3.3 in back-to-front layers: a background over the whole
 * window, then meshes, particles and trails inside the game area, then the UI with any models
 * shown over its canvases. Init must succeed with a current GL context before Render; SetViewport
 * and SetWindow supply the sizes that Render and SaveScreenshot read. Textures and meshes are
 * uploaded the first time a draw asks for them, kept by id, and swept at the end of a frame once
 * they are no longer needed. Sprites, ribbons, the background and the UI share one pair of vertex
 * and index lists, filled and then emptied by each flush, while meshes go through a set of
 * specialised programs that remember the uniforms they hold.
 */
#include "platform/sdl/gl_renderer.h"

#include <GL/glew.h>

#include <stb_image_write.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <tuple>

#include "platform/log.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_rect_transform.h"

namespace bh {

namespace {

// The mesh shaders' source; each program is built from it with SURFACE set to one surface kind
// (or UNLIT), so a fragment runs only its own kind's code: the software rasteriser would
// otherwise pay for every kind's branch on every pixel. With VERTEX_LIGHT the sky and sun light,
// which depend on the normal alone, are worked out per vertex: on a flat face every pixel would
// get the same value, and the rasteriser shades every covered pixel, hidden or not, when it
// multisamples. Passes with point lights take the programs without it, which light each pixel.
// Materials without a texture take programs built without TEXTURED, which skip the texture fetch
// (a fetch from the white texture would give 1 on every pixel, at a filtered lookup's cost).
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvTransform;
uniform float uUvRotation;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uClipBelow;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
out vec4 vColor;
#ifdef VERTEX_LIGHT
out vec3 vLight;
out float vLevel;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vec2 uv = aUv - vec2(0.5);
    float c = cos(uUvRotation), s = sin(uUvRotation);
    uv = vec2(c * uv.x - s * uv.y, s * uv.x + c * uv.y) + vec2(0.5);
    vUv = uv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
#ifdef VERTEX_LIGHT
    vec3 n = normalize(vNormal);
    float sky = 0.5 + 0.5 * n.y;
    vLight = uAmbient * mix(vec3(0.78, 0.74, 0.70), vec3(1.08, 1.08, 1.12), sky) +
             uLightColor * max((dot(n, -uLightDir) + 0.35) / 1.35, 0.0);
    vLevel = abs(n.y);
#endif
    gl_Position = uViewProj * w;
    gl_ClipDistance[0] = w.y - uClipBelow;
}
)";

// Soft lighting: a hemisphere ambient (sky above, a warmer bounce below), wrapped diffuse from
// the sun, point lights, and a darkening of upright faces near the floor they stand on. The
// surface kind of a model's faces adds its look: wood grain, fabric weave, metal shine, grass
// blades; emissive faces (lamp shades, lit windows) and unlit materials ignore the light.
const char* kMeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
in vec4 vColor;
#ifdef VERTEX_LIGHT
in vec3 vLight;
in float vLevel;
#endif
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
float Hash(vec3 p) {
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
void main() {
#ifdef TEXTURED
    vec4 base = texture(uTex, vUv) * uColor * vColor;
#else
    vec4 base = uColor * vColor;
#endif
    vec3 rgb = base.rgb;
#ifndef UNLIT
    vec3 p = vWorld;
    float detail = 1.0;
#if SURFACE == 1
    float ring = sin((p.x * 2.0 + p.z * 0.7 + sin(p.y * 5.0 + p.x) * 0.35) * 9.0);
    detail = 0.94 + 0.08 * ring;
#elif SURFACE == 2
    detail = 0.95 + 0.05 * sin(p.x * 90.0) * sin(p.y * 90.0 + p.z * 90.0);
#elif SURFACE == 4
    detail = 0.88 + 0.2 * Hash(floor(p * vec3(24.0, 10.0, 24.0)));
#endif
#ifdef VERTEX_LIGHT
    vec3 light = vLight;
    float level = vLevel;
#else
    vec3 n = normalize(vNormal);
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = uAmbient * mix(vec3(0.78, 0.74, 0.70), vec3(1.08, 1.08, 1.12), sky);
    float wrap = max((dot(n, -uLightDir) + 0.35) / 1.35, 0.0);
    light += uLightColor * wrap;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 l = uPointPos[i].xyz - vWorld;
        float d = max(length(l), 1e-4);
        float att = clamp(1.0 - d / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * max(dot(n, l / d) * 0.6 + 0.4, 0.0) * att * att;
    }
    float level = abs(n.y);
#endif
    // Upright faces darken towards the floor (its top is y = 0 in every room): the contact cue
    // under furniture.
    float ao = mix(0.62, 1.0, smoothstep(0.0, 0.45, p.y));
    light *= mix(ao, 1.0, level);
    rgb *= light * detail;
#if SURFACE == 3 || SURFACE == 6
#ifdef VERTEX_LIGHT
    vec3 n = normalize(vNormal);
#endif
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(v - uLightDir);
    float spec = pow(max(dot(n, h), 0.0), SURFACE == 3 ? 24.0 : 60.0);
    rgb += uLightColor * spec * (SURFACE == 3 ? 0.45 : 0.7);
#endif
#endif
    fragColor = vec4(rgb, base.a);
}
)";

// Positions are already final for the matrix given: the background passes window coordinates with
// the identity, particles and trails pass world positions, the UI passes screen pixels. The
// version line has to come first in the string, since these sources get no header put before them
// as the mesh sources do.
const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

// Untextured sprites use the same program with the white texture bound, so the product is just the
// vertex colour.
const char* kSpriteFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUv) * vColor;
}
)";

// The attribute pointers set in Init describe exactly this layout: nine packed floats, with u at
// byte 12 and r at byte 20, in strides of 36 bytes. Reordering or adding fields means changing
// those pointers and the shader inputs as well.
struct SpriteVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Returns the shader name even when compilation fails; failure is reported only through `error`,
// which a later failing shader overwrites. On success `error` is left as it was, so a caller can
// run many compilations and test it once.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log is cut to fit this buffer, and GL ends it with a zero, so it can be appended as
        // a C string.
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
    }
    return s;
}

// Builds one program and returns its name whether or not it links; the caller finds out from
// `error`.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader deleted while attached is only marked for deletion and goes away with its program,
    // so nothing else has to keep these two names.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A shader that failed to compile also makes the link fail. The compile message says more, so
    // a link message is stored only when there is no earlier error.
    if (!ok && error.empty()) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program does not link: ") + log;
    }
    return p;
}

// Normals need the inverse transpose so that they stay at right angles to a surface under uneven
// scaling. With a scale of (2, 1, 1) the inverse has 0.5, 1, 1 on its diagonal, so a normal's x is
// halved while the surface is stretched along x. The result is not of unit length; the shaders
// normalise it.
std::array<float, 9> NormalMatrix(const Matrix4x4& model) {
    Matrix4x4 inv = model.Inverse();
    // Transpose of the inverse's upper 3 x 3, column-major.
    std::array<float, 9> n{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Row and column are swapped on reading: the entry at column c, row r of the result is
            // the inverse's row c, column r.
            n[size_t(c * 3 + r)] = inv.At(c, r);
        }
    }
    return n;
}

}  // namespace

// The mesh programs: per lit surface kind one lit per vertex and one lit per pixel, then the
// unlit one (the emissive kind draws with it); that set once for textured materials and once
// for untextured ones.
constexpr int kSurfaceKinds = 7;
// Within one set, indices 0 to 6 are lit per vertex, 7 to 13 per pixel and 14 is unlit; the
// untextured set repeats this from 15. An untextured face of kind 3 lit per pixel therefore uses
// program 15 + 7 + 3 = 25. Init builds the programs and the mesh pass picks them by this same
// arithmetic, so both must change together.
constexpr int kPixelLit = kSurfaceKinds;  // offset of the programs lit per pixel
constexpr int kUnlitProgram = 2 * kSurfaceKinds;
constexpr int kProgramSet = kUnlitProgram + 1;  // offset of the untextured programs

int SurfaceOf(float surface) {
    const int k = int(std::lround(surface));
    return k >= 0 && k < kSurfaceKinds ? k : 0;
}

// Owns every GL name the renderer creates, together with the caches and the scratch lists for
// sprites. Its destructor makes GL calls, so the context must still be current when it is
// destroyed.
struct GlRenderer::Impl {
    // A run of a sub-mesh's triangles that share one surface kind.
    struct Range {
        // Counted in indices, not bytes or triangles, from the start of the mesh's own regrouped
        // index buffer; these offsets do not match the source mesh's index list.
        uint32_t indexOffset = 0, indexCount = 0;
        int surface = 0;
    };
    // The GL copy of one mesh. The weak pointer does not keep the source alive; it only lets Sweep
    // notice that the source has gone.
    struct GlMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        std::weak_ptr<const Mesh> source;
        // Indexed like the mesh's sub-mesh list, so a sub-mesh without triangles still has an
        // entry here, an empty one.
        std::vector<std::vector<Range>> ranges;  // per sub-mesh
    };
    struct GlTexture {
        GLuint id = 0;
        std::weak_ptr<const Texture> source;
        bool opaque = false;  // every texel's alpha is 1
    };
    // A UI texture's pixels can change under the same id, which the version reveals. With no
    // pointer to its source, its lifetime goes by the last frame that drew it.
    struct GlUiTexture {
        GLuint id = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    // Locations differ between programs, so each program keeps its own set. A uniform that a
    // variant does not use, such as the light in an unlit program, has location -1, and GL ignores
    // a value set there; the drawing code can thus set the same uniforms on every variant.
    struct MeshUniforms {
        GLint model, viewProj, normalMat, uvTransform, uvRotation, tex, color, lightDir, lightColor,
            ambient, cameraPos, pointCount, pointPos, pointColor, clipBelow;
    };

    // Uniform values stay in a GL program when another one is put to use. This record mirrors what
    // was last set, so that unchanged values need not be sent again.
    struct MeshProgram {
        GLuint id = 0;
        MeshUniforms u{};
        uint64_t frameSet = 0;  // the mesh pass whose lights and camera it holds
        uint64_t drawSet = 0;   // the item whose transform it holds
        // The item values it holds (texture transform, rotation, colour, clipping height),
        // valid once set in the pass.
        std::array<float, 10> values{};
        // Cleared at the start of each pass a program takes part in, so the values are sent at
        // least once per pass before the comparison with them counts.
        bool valuesSet = false;
    };
    std::array<MeshProgram, 2 * kProgramSet> meshPrograms{};
    // Both serials are raised before use, so the first one handed out is 1 and a program's initial
    // 0 matches no pass and no item.
    uint64_t passSerial = 0;  // mesh passes drawn so far (a frame has one per camera)
    uint64_t drawSerial = 0;  // mesh items drawn so far
    GLuint spriteProgram = 0;
    GLint spriteMvp = -1, spriteTex = -1;
    GLuint spriteVao = 0, spriteVbo = 0, spriteEbo = 0;
    // One white texel that stands in for a missing or empty texture. Its name is also compared
    // against to choose the untextured mesh programs and to recognise an opaque background.
    GLuint whiteTexture = 0;
    // Cached under the source's own id. MeshFor hands out pointers into this map; an unordered map
    // keeps its elements in place when it grows, so they stay valid until the entry is erased.
    std::unordered_map<uint64_t, GlMesh> meshes;
    std::unordered_map<uint64_t, GlTexture> textures;
    std::unordered_map<uint64_t, GlUiTexture> uiTextures;
    uint64_t frame = 0;
    // Filled by Quad or directly by the drawing code and emptied by FlushSprites. The capacity
    // stays from batch to batch, so a steady scene soon stops allocating here.
    std::vector<SpriteVertex> sprites;
    std::vector<uint32_t> spriteIndices;

    // Names that were never created are 0, and GL ignores deleting 0, so this also works after an
    // Init that stopped halfway.
    ~Impl() {
        for (auto& [id, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ebo);
        }
        for (auto& [id, t] : textures) {
            glDeleteTextures(1, &t.id);
        }
        for (auto& [id, t] : uiTextures) {
            glDeleteTextures(1, &t.id);
        }
        glDeleteTextures(1, &whiteTexture);
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteBuffers(1, &spriteEbo);
        for (const MeshProgram& p : meshPrograms) {
            glDeleteProgram(p.id);
        }
        glDeleteProgram(spriteProgram);
    }

    // Makes a repeating RGBA texture from tightly packed rows and returns its name. It leaves the
    // new texture bound to the active unit, so code that tracks the bound texture must do its
    // uploads before it starts tracking.
    static GLuint Upload(int w, int h, const uint8_t* rgba, bool linear) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Only level 0 is supplied, so the minifying filter must be one that uses no mipmaps; GL's
        // default filter would make the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return id;
    }

    // Looks a texture up by id and uploads it on first use. The pixels are not compared
    // afterwards, so changed content shows only under a new id. A null or empty texture gives the
    // white one, which is not entered in the cache.
    GLuint TextureFor(const std::shared_ptr<const Texture>& t) {
        if (!t || t->Width() <= 0 || t->Height() <= 0) {
            return whiteTexture;
        }
        auto it = textures.find(t->Id());
        if (it != textures.end()) {
            return it->second.id;
        }
        GLuint id = Upload(t->Width(), t->Height(), t->Rgba().data(), t->LinearFilter());
        const auto& rgba = t->Rgba();
        bool opaque = true;
        // Alpha is every fourth byte, starting at byte 3. The scan stops at the first value below
        // 255, and its result lets the background be drawn without blending.
        for (size_t i = 3; i < rgba.size() && opaque; i += 4) {
            opaque = rgba[i] == 255;
        }
        textures[t->Id()] = {id, t, opaque};
        return id;
    }

    // Like TextureFor, but uploads again whenever the version differs. The size check keeps GL
    // from reading past a pixel buffer shorter than width times height times 4; such a texture is
    // drawn as white.
    GLuint UiTextureFor(const std::shared_ptr<const UiTexture>& t) {
        if (!t || t->width <= 0 || t->height <= 0 ||
            t->rgba.size() < size_t(t->width) * size_t(t->height) * 4) {
            return whiteTexture;
        }
        // Looking up an unknown id creates an entry with GL name 0, which the next test takes as
        // not yet uploaded.
        GlUiTexture& g = uiTextures[t->id];
        if (g.id == 0 || g.version != t->version) {
            // A new version gets a whole new texture, because its size and filter may have changed
            // along with its pixels.
            if (g.id != 0) {
                glDeleteTextures(1, &g.id);
            }
            g.id = Upload(t->width, t->height, t->rgba.data(), t->linearFilter);
            // Clamping replaces the repeat set by Upload, so filtering at an image's edge does not
            // blend in texels from the opposite edge.
            glBindTexture(GL_TEXTURE_2D, g.id);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            g.version = t->version;
        }
        // Noted on every use, not only on upload; otherwise Sweep would delete a texture that is
        // drawn each frame but never changes.
        g.lastUsed = frame;
        return g.id;
    }

    // Returns the GL copy of a mesh, building it on first use. The mesh must not be null; the mesh
    // pass skips renderers without one. As with textures, a later change to the mesh under the
    // same id is not picked up.
    const GlMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh->Id());
        if (it != meshes.end()) {
            return &it->second;
        }
        GlMesh m;
        m.source = mesh;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        // Bound before the buffers so that the vertex array records the index buffer and the
        // attribute pointers; a draw then needs to bind only this one object.
        glBindVertexArray(m.vao);
        const auto& source = mesh->Indices();
        const auto& vertices = mesh->Vertices();
        // Vertices that are the same to the bit are uploaded once: model files give every
        // triangle its own three, and the rasteriser shades each vertex an index names, so a
        // shared corner is shaded once instead of once per triangle. What is drawn is the same.
        static_assert(sizeof(MeshVertex) == 13 * sizeof(float), "vertices compare as bytes");
        std::vector<MeshVertex> unique;
        unique.reserve(vertices.size());
        // Maps each source vertex to its place in the reduced list. Two triangles sharing an edge,
        // stored as six vertices A B C A C D, give four unique vertices and the map 0 1 2 0 2 3.
        std::vector<uint32_t> remap(vertices.size());
        {
            // The keys are views into the source vertices, not copies, so the source must stay in
            // place while this map exists. The block around it frees the map before the index work
            // begins.
            std::unordered_map<std::string_view, uint32_t> seen;
            seen.reserve(vertices.size());
            for (size_t i = 0; i < vertices.size(); ++i) {
                const std::string_view bytes(reinterpret_cast<const char*>(&vertices[i]),
                                             sizeof(MeshVertex));
                // The candidate index is the current size of the list, which is where the vertex
                // lands if it is new. For a repeated vertex, try_emplace leaves the first index in
                // place.
                auto [at, added] = seen.try_emplace(bytes, uint32_t(unique.size()));
                if (added) {
                    unique.push_back(vertices[i]);
                }
                remap[i] = at->second;
            }
        }
        // An index past the vertices stays past them.
        auto vertex = [&remap](uint32_t i) { return i < remap.size() ? remap[i] : i; };
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(unique.size() * sizeof(MeshVertex)), unique.data(),
                     GL_STATIC_DRAW);
        // Each sub-mesh's triangles grouped by surface kind (in their order otherwise), so a
        // draw takes one program per kind.
        std::vector<uint32_t> indices;
        indices.reserve(source.size());
        for (const SubMesh& sub : mesh->SubMeshes()) {
            // Added before any triangle is looked at, so the position in `ranges` equals the
            // sub-mesh's number even when nothing follows.
            std::vector<Range>& ranges = m.ranges.emplace_back();
            // Widened to size_t before adding so that a large offset and count cannot wrap round
            // in 32 bits; the end is then held to the indices that exist.
            const size_t end = std::min(source.size(), size_t(sub.indexOffset) + sub.indexCount);
            // Goes over the sub-mesh once per kind and takes out that kind's triangles, which
            // groups them while keeping their order within a kind. The cost is paid once per mesh,
            // on upload.
            for (int kind = 0; kind < kSurfaceKinds; ++kind) {
                const auto first = uint32_t(indices.size());
                // Only whole triangles are taken: a run of 8 indices gives two triangles and
                // leaves the last two indices out.
                for (size_t i = sub.indexOffset; i + 2 < end; i += 3) {
                    const uint32_t a = source[i];
                    // The first corner decides the kind for the whole triangle. An index past the
                    // vertices counts as kind 0 instead of being looked up.
                    if ((a < vertices.size() ? SurfaceOf(vertices[a].surface) : 0) == kind) {
                        indices.insert(indices.end(),
                                       {vertex(a), vertex(source[i + 1]), vertex(source[i + 2])});
                    }
                }
                // Kinds that do not occur get no range, so a mesh of a single kind costs one draw
                // per sub-mesh.
                if (indices.size() > first) {
                    ranges.push_back({first, uint32_t(indices.size()) - first, kind});
                }
            }
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, surface)));
        // Released because a vertex array keeps whichever index buffer is bound while it is
        // active; a later upload would otherwise replace this mesh's.
        glBindVertexArray(0);
        // The copy in the map is what callers get, not the local one; the struct has no
        // destructor, so the GL names simply pass over to the map.
        return &(meshes[mesh->Id()] = m);
    }

    // Releases what nobody references any more (checked every few seconds).
    void Sweep() {
        // Every 120th frame is every two seconds at 60 frames a second. The interval is in frames,
        // so it stretches when frames are slow.
        if (frame % 120 != 0) {
            return;
        }
        // The GL objects are deleted in the predicate itself, because erasing the entry alone
        // would lose their names and leak them.
        std::erase_if(meshes, [](auto& kv) {
            if (!kv.second.source.expired()) {
                return false;
            }
            glDeleteVertexArrays(1, &kv.second.vao);
            glDeleteBuffers(1, &kv.second.vbo);
            glDeleteBuffers(1, &kv.second.ebo);
            return true;
        });
        std::erase_if(textures, [](auto& kv) {
            if (!kv.second.source.expired()) {
                return false;
            }
            glDeleteTextures(1, &kv.second.id);
            return true;
        });
        std::erase_if(uiTextures, [this](auto& kv) {
            // A UI texture goes once it has been unused for 120 frames. One last drawn in frame
            // 121 is 119 frames old at the sweep of frame 240 and stays; the sweep of frame 360
            // removes it. If it is needed again, UiTextureFor uploads it anew.
            if (frame - kv.second.lastUsed < 120) {
                return false;
            }
            glDeleteTextures(1, &kv.second.id);
            return true;
        });
    }

    // Draws the collected sprite vertices with one texture and blend mode.
    void FlushSprites(GLuint texture, const Matrix4x4& mvp, bool additive, int& draws) {
        // Returning here leaves all GL state and the counter untouched, so callers may flush
        // without checking whether they collected anything.
        if (spriteIndices.empty()) {
            return;
        }
        glUseProgram(spriteProgram);
        glUniformMatrix4fv(spriteMvp, 1, GL_FALSE, mvp.m.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(spriteTex, 0);
        // Additive sprites add their alpha-weighted colour to what is already there, so they only
        // brighten; the others cover it in proportion to alpha. This sets the blend function
        // alone: whether blending and the depth test are on is up to the caller.
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        // Each flush gives the buffer new storage, so the driver need not wait for an earlier draw
        // that still reads the previous contents.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(SpriteVertex)),
                     sprites.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteEbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(spriteIndices.size() * sizeof(uint32_t)),
                     spriteIndices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(spriteIndices.size()), GL_UNSIGNED_INT, nullptr);
        ++draws;
        // Both lists must be emptied together, since indices count from the start of the vertex
        // list.
        sprites.clear();
        spriteIndices.clear();
    }

    // Takes the corners in order around the edge and adds the triangles a b c and a c d. Indices
    // start from the vertices already collected, so many quads can share one flush.
    void Quad(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c,
              const SpriteVertex& d) {
        uint32_t base = uint32_t(sprites.size());
        sprites.insert(sprites.end(), {a, b, c, d});
        spriteIndices.insert(spriteIndices.end(),
                             {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() = default;

// Loads the GL functions, builds all programs and creates the sprite buffers and the white
// texture. Returns an empty string on success and a message otherwise. The context must already be
// current on this thread.
std::string GlRenderer::Init() {
    // Makes GLEW fetch entry points by asking the driver for each one; on a core profile its usual
    // check of the extension string can miss functions that are there.
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    if (err != GLEW_OK) {
        return std::string("cannot load OpenGL: ") +
               reinterpret_cast<const char*>(glewGetErrorString(err));
    }
    while (glGetError() != GL_NO_ERROR) {
        // glewInit on a core context leaves an error behind.
    }
    if (!GLEW_VERSION_3_3) {
        return "OpenGL 3.3 is not available";
    }
    impl_ = std::make_unique<Impl>();
    std::string error;
    // Builds the 30 mesh programs in index order. For k = 22 the program is untextured (22 is not
    // below 15) and its kind is 7, which gives SURFACE 0 without VERTEX_LIGHT, that is, kind 0 lit
    // per pixel.
    for (int k = 0; k < 2 * kProgramSet; ++k) {
        // The version directive must come before everything else in a shader, so it opens the
        // header and the mesh sources carry none of their own.
        std::string header = "#version 330 core\n";
        if (k < kProgramSet) {
            header += "#define TEXTURED 1\n";
        }
        const int kind = k % kProgramSet;
        if (kind == kUnlitProgram) {
            header += "#define UNLIT 1\n";
        } else {
            header += "#define SURFACE " + std::to_string(kind % kSurfaceKinds) + "\n";
            if (kind < kPixelLit) {
                header += "#define VERTEX_LIGHT 1\n";
            }
        }
        Impl::MeshProgram& program = impl_->meshPrograms[size_t(k)];
        program.id = Link((header + kMeshVs).c_str(), (header + kMeshFs).c_str(), error);
        const GLuint p = program.id;
        auto& u = program.u;
        // Locations are asked for once here because a lookup by name is slow. They hold until a
        // program is linked again, which does not happen after Init.
        u.model = glGetUniformLocation(p, "uModel");
        u.viewProj = glGetUniformLocation(p, "uViewProj");
        u.normalMat = glGetUniformLocation(p, "uNormalMat");
        u.uvTransform = glGetUniformLocation(p, "uUvTransform");
        u.uvRotation = glGetUniformLocation(p, "uUvRotation");
        u.tex = glGetUniformLocation(p, "uTex");
        u.color = glGetUniformLocation(p, "uColor");
        u.lightDir = glGetUniformLocation(p, "uLightDir");
        u.lightColor = glGetUniformLocation(p, "uLightColor");
        u.ambient = glGetUniformLocation(p, "uAmbient");
        u.cameraPos = glGetUniformLocation(p, "uCameraPos");
        u.pointCount = glGetUniformLocation(p, "uPointCount");
        u.pointPos = glGetUniformLocation(p, "uPointPos");
        u.pointColor = glGetUniformLocation(p, "uPointColor");
        u.clipBelow = glGetUniformLocation(p, "uClipBelow");
    }
    impl_->spriteProgram = Link(kSpriteVs, kSpriteFs, error);
    // Tested once after all the programs: a failed one leaves its message in `error`, and the
    // successful ones that follow do not clear it.
    if (!error.empty()) {
        return error;
    }
    impl_->spriteMvp = glGetUniformLocation(impl_->spriteProgram, "uMvp");
    impl_->spriteTex = glGetUniformLocation(impl_->spriteProgram, "uTex");

    glGenVertexArrays(1, &impl_->spriteVao);
    glGenBuffers(1, &impl_->spriteVbo);
    glGenBuffers(1, &impl_->spriteEbo);
    // The sprite buffers are still empty here. The vertex array records which buffers to read and
    // how, and that stays true when FlushSprites gives the same buffers new contents.
    glBindVertexArray(impl_->spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->spriteVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->spriteEbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    impl_->whiteTexture = Impl::Upload(1, 1, white, false);
    return "";
}

// Sets the game area's size in framebuffer pixels and the UI's size in its own units; their ratio
// scales clip rectangles. At least 1 is kept because Render divides by the screen size.
void GlRenderer::SetViewport(int drawableWidth, int drawableHeight, int screenWidth,
                             int screenHeight) {
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    screenWidth_ = std::max(screenWidth, 1);
    screenHeight_ = std::max(screenHeight, 1);
}

// Sets the whole framebuffer's size and where the game area starts in it, counted from the
// bottom-left as glViewport expects. While the stored window size is not positive, Render and
// SaveScreenshot use the drawable size instead.
void GlRenderer::SetWindow(int drawableWidth, int drawableHeight, int areaX, int areaY) {
    windowWidth_ = std::max(drawableWidth, 1);
    windowHeight_ = std::max(drawableHeight, 1);
    areaX_ = std::max(areaX, 0);
    areaY_ = std::max(areaY, 0);
}

// Does nothing before Init has created the GL state. The layers rely on the GL state left by the
// one before, so moving a block means checking depth test, depth writes, blending and scissor
// around it.
void GlRenderer::Render(Scene& scene) {
    if (!impl_) {
        return;
    }
    Impl& im = *impl_;
    ++im.frame;
    stats_ = {};
    const int windowW = windowWidth_ > 0 ? windowWidth_ : drawableWidth_;
    const int windowH = windowHeight_ > 0 ? windowHeight_ : drawableHeight_;
    // The window's full size at first, so that the background also fills the margins around the
    // game area; the viewport is narrowed once it is drawn.
    glViewport(0, 0, windowW, windowH);
    // glClear respects the scissor rectangle, so one left on would leave part of the window
    // uncleared.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_MULTISAMPLE);

    // What this frame draws (the casts go through the scene's per-class table, cheaper than
    // a dynamic cast for every component of the scene).
    Camera* camera = Camera::Main(scene);
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> particles;
    std::vector<TrailRenderer*> trails;
    std::vector<Light*> lights;
    std::vector<Camera*> uiCameras;
    BackgroundLayer* background = nullptr;
    scene.ForEachComponent(
        [&](Component& c) {
            // (The scene gives only active objects' components.)
            if (!c.Enabled()) {
                return;
            }
            // A component goes into the first list that fits. A camera that does not draw over a
            // canvas fails its test and lands in none; the main camera was already found
            // separately. Of several backgrounds the first one met is used.
            if (auto* r = detail::ComponentCast<MeshRenderer>(&c)) {
                renderers.push_back(r);
            } else if (auto* p = detail::ComponentCast<ParticleSystem>(&c)) {
                particles.push_back(p);
            } else if (auto* t = detail::ComponentCast<TrailRenderer>(&c)) {
                trails.push_back(t);
            } else if (auto* l = detail::ComponentCast<Light>(&c)) {
                lights.push_back(l);
            } else if (auto* cam = detail::ComponentCast<Camera>(&c); cam && cam->drawsOverCanvas) {
                uiCameras.push_back(cam);
            } else if (auto* b = detail::ComponentCast<BackgroundLayer>(&c); b && !background) {
                background = b;
            }
        },
        false);

    Color clear = camera ? camera->backgroundColor : Color::FromRgba8(0xF4E3C9FF);
    glClearColor(clear.r, clear.g, clear.b, 1);
    // Clearing the depth buffer has no effect while depth writes are off, which is how the UI
    // leaves them at the end of a frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The background fills the screen behind everything.
    if (background && background->material) {
        const Material& m = *background->material;
        auto tex = m.GetTexture("_MainTex");
        Vector2 off = m.GetTextureOffset("_MainTex"), scale = m.GetTextureScale("_MainTex");
        float aspect = tex && tex->Width() > 0 ? float(tex->Height()) / float(tex->Width()) : 1;
        // How many times the image repeats over the window's height so that it keeps its
        // proportions. A square image in a window 1000 wide and 2000 high, at a scale of 1, gives
        // 2: it fills the width once and repeats twice upwards.
        float v1 = scale.y * float(windowH) / float(windowW) / aspect;
        Color c = m.GetColor("_Color");
        c.a *= Mathf::Clamp01(m.GetFloat("_Transparency", 1));
        // With neither depth test nor depth writes the background cannot hide anything drawn
        // later, whatever its distance.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        auto v = [&](float x, float y, float u, float vv) {
            return SpriteVertex{x, y, 0, u, vv, c.r, c.g, c.b, c.a};
        };
        // The strip of rows from y0 to y1 (window NDC), mapped as a part of the full quad.
        auto strip = [&](float y0, float y1) {
            const float t0 = off.y + v1 * (y0 + 1) / 2, t1 = off.y + v1 * (y1 + 1) / 2;
            im.Quad(v(-1, y0, off.x, t0), v(1, y0, off.x + scale.x, t0),
                    v(1, y1, off.x + scale.x, t1), v(-1, y1, off.x, t1));
        };
        // The rows the scenery covers are left out where the game area spans the window's
        // width (they are given in the area's rows).
        float from = 1, to = 1;
        // With both bounds left at 1, the lower strip reaches from -1 to 1 and the upper one is
        // empty, so the whole background is a single quad. An area narrower than the window keeps
        // this, since the margins beside it would otherwise show a gap.
        if (background->hiddenFrom < background->hiddenTo && areaX_ == 0 &&
            drawableWidth_ == windowW) {
            // Turns a height in the area (0 to 1) into window coordinates from -1 to 1. With the
            // area starting at pixel 100, 800 high, in a window 1000 high, 0.5 lands on pixel 500
            // and gives 0.
            auto row = [&](float viewportY) {
                const float pixels =
                    float(areaY_) + Mathf::Clamp01(viewportY) * float(drawableHeight_);
                return pixels / float(windowH) * 2 - 1;
            };
            from = row(background->hiddenFrom);
            to = row(background->hiddenTo);
        }
        if (from > -1) {
            strip(-1, from);
        }
        if (to < 1) {
            strip(to, 1);
        }
        // Must come before the opacity test below, because this call creates the cache entry that
        // the test reads. The white texture has no entry and is tested by name first, which also
        // covers a null `tex`.
        const GLuint texture = im.TextureFor(tex);
        // An opaque sky replaces the cleared colour: drawn without blending, which saves reading
        // back every sample it covers.
        const bool opaque =
            c.a >= 1 && (texture == im.whiteTexture || im.textures[tex->Id()].opaque);
        if (opaque) {
            glDisable(GL_BLEND);
        }
        // The corners are already in window coordinates, so the identity leaves them as they are.
        im.FlushSprites(texture, Matrix4x4::Identity(), false, stats_.drawCalls);
        glEnable(GL_BLEND);
    }

    // Everything else in the game's area.
    glViewport(areaX_, areaY_, drawableWidth_, drawableHeight_);

    // Lights: the first directional light, the ambient lights summed, up to 4 point lights.
    Vector3 lightDir = Vector3(0.35f, -1.0f, 0.55f).Normalized();
    Color lightColor(0.75f, 0.75f, 0.72f);
    Color ambient(0.42f, 0.42f, 0.46f);
    bool haveDirectional = false, haveAmbient = false;
    // Flat lists as the uniform arrays take them: four floats per light for position and range,
    // three for colour.
    std::vector<float> pointPos, pointColor;
    for (Light* l : lights) {
        // Intensity is folded into the colour here; the shaders know only the product.
        Color c(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity);
        if (l->type == LightType::Directional && !haveDirectional) {
            haveDirectional = true;
            lightDir = l->transform().Forward().Normalized();
            lightColor = c;
        } else if (l->type == LightType::Ambient) {
            // The first ambient light discards the default, so the sum holds only the scene's own
            // lights. The default stays when there is none, and likewise for the directional
            // light.
            if (!haveAmbient) {
                ambient = Color::Black();
                haveAmbient = true;
            }
            ambient = Color(ambient.r + c.r, ambient.g + c.g, ambient.b + c.b);
        } else if (l->type == LightType::Point && pointPos.size() < 16) {
            // Sixteen floats are four lights, the size of the shader's arrays; further point
            // lights are ignored in scene order, not by distance.
            Vector3 p = l->transform().Position();
            // The shader divides by the range, so it is kept above zero.
            pointPos.insert(pointPos.end(), {p.x, p.y, p.z, std::max(l->range, 1e-3f)});
            pointColor.insert(pointColor.end(), {c.r, c.g, c.b});
        }
    }

    // One pass of meshes seen from a camera: those `wanted`, opaque first, then the transparent
    // ones far to near; `clipFor` may give a renderer a scissor rectangle in UI pixels.
    using ClipFor = std::function<bool(const MeshRenderer&, UiClipRect&)>;
    auto meshPass = [&](const Matrix4x4& view, const Matrix4x4& viewProj, const Vector3& eye,
                        const std::function<bool(const MeshRenderer&)>& wanted,
                        const ClipFor& clipFor) {
        // One sub-mesh to draw. The pointers are borrowed from the scene and the matrix is copied,
        // so an item is good only for the length of the pass.
        struct Item {
            MeshRenderer* renderer;
            const Material* material;
            size_t sub;
            float depth;
            Matrix4x4 model;
        };
        // The view frustum's planes (from the rows of the view-projection): meshes whose
        // bounding box lies outside one of them are not drawn.
        std::array<std::array<float, 4>, 6> planes{};
        // A point is inside when -w <= x <= w, and likewise for y and z, in clip space. Each bound
        // becomes a plane by adding a row to the last row or subtracting it from it: left and
        // right from row 0, bottom and top from row 1, near and far from row 2. The planes are not
        // normalised, which is fine because both sides of the later comparison scale alike.
        for (int i = 0; i < 3; ++i) {
            for (int k = 0; k < 4; ++k) {
                planes[size_t(i * 2)][size_t(k)] = viewProj.At(3, k) + viewProj.At(i, k);
                planes[size_t(i * 2 + 1)][size_t(k)] = viewProj.At(3, k) - viewProj.At(i, k);
            }
        }
        // The box has its centre at c and its half axes (in world space) a, b and d.
        auto inFrustum = [&planes](const Vector3& c, const Vector3& a, const Vector3& b,
                                   const Vector3& d) {
            for (const auto& p : planes) {
                auto along = [&p](const Vector3& v) {
                    return p[0] * v.x + p[1] * v.y + p[2] * v.z;
                };
                // How far the box extends towards the plane from its centre. For a plane facing
                // along x and half axes of 1, 2 and 3 along x, y and z, the reach is 1: a centre
                // 1.5 behind the plane is outside, one 0.5 behind is not. A box near a corner of
                // the view may pass though nothing of it shows, which costs only a draw.
                const float reach = std::fabs(along(a)) + std::fabs(along(b)) + std::fabs(along(d));
                if (along(c) + p[3] < -reach) {
                    return false;
                }
            }
            return true;
        };
        std::vector<Item> opaque, transparent;
        for (MeshRenderer* r : renderers) {
            const auto& mesh = r->GetMesh();
            const auto& materials = r->DrawMaterials();
            if (!mesh || mesh->Indices().empty() || !wanted(*r)) {
                continue;
            }
            const Transform& t = r->transform();
            const Vector3 scale = t.LossyScale();
            Matrix4x4 model = Matrix4x4::TRS(t.Position(), t.Rotation(), scale);
            const Vector3 half = (mesh->BoundsMax() - mesh->BoundsMin()) * 0.5f;
            const Vector3 centre =
                model.MultiplyPoint3x4((mesh->BoundsMax() + mesh->BoundsMin()) * 0.5f);
            // The half axes are transformed as directions, without the translation, so they turn
            // and stretch with the object. This gives a tighter box than one aligned to the
            // world's axes.
            const Vector3 a = model.MultiplyVector({half.x, 0, 0});
            const Vector3 b = model.MultiplyVector({0, half.y, 0});
            const Vector3 d = model.MultiplyVector({0, 0, half.z});
            // A mesh wholly below its clipping height would be clipped away triangle by
            // triangle: it is skipped like one outside the view.
            const float top = centre.y + std::fabs(a.y) + std::fabs(b.y) + std::fabs(d.y);
            if (!inFrustum(centre, a, b, d) ||
                (r->clipBelow != MeshRenderer::kNoClip && top < r->clipBelow)) {
                // Counts renderers, not sub-meshes, and only those this pass wanted in the first
                // place.
                ++stats_.culled;
                continue;
            }
            // Distance along the view direction to the object's origin, not to the centre of its
            // box. All its sub-meshes share it, and the stable sort below keeps them in their own
            // order.
            float depth = view.MultiplyPoint3x4(t.Position()).z;
            for (size_t i = 0; i < mesh->SubMeshes().size(); ++i) {
                // Sub-meshes beyond the material list take its last entry: with two materials,
                // three sub-meshes use 0, 1 and 1. With none at all the material is null and the
                // mesh is drawn opaque white.
                const Material* m = materials.empty()
                                        ? nullptr
                                        : materials[std::min(i, materials.size() - 1)].get();
                Item item{r, m, i, depth, model};
                // A material faded out completely would cost a draw and change nothing.
                if (m && m->FinalAlpha() <= 0.001f) {
                    continue;
                }
                (m && m->IsTransparent() ? transparent : opaque).push_back(item);
            }
        }
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });

        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so a face drawn again in the same place still shows.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // View space keeps +z forward, so outward faces appear clockwise on the screen.
        glFrontFace(GL_CW);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_SCISSOR_TEST);

        // Each draw is one surface kind's run of one item's sub-mesh, with what it binds. Every
        // GL call costs the software rasteriser work on this thread, so the opaque draws are
        // sorted to bind each program, texture and mesh as few times as they can, and a value
        // a program already holds is not set again.
        struct ItemState {
            // What is worked out once per item, before any draw of the pass, and shared by all the
            // draws of its surface kinds.
            Color color;
            Vector2 offset, scale;
            float rotation = 0;
            std::array<float, 9> normal{};
            GLuint texture = 0;
            const Impl::GlMesh* mesh = nullptr;
            bool clipped = false;  // part of the mesh lies below its clipping height
            bool scissor = false;
            UiClipRect clip;
            uint64_t serial = 0;
        };
        // Holds pointers only, so sorting moves little. The item, state and range lists must not
        // change while draws exist.
        struct Draw {
            const Item* item;
            const ItemState* state;
            const Impl::Range* range;
            int program;
        };
        // Point lights fall off across a face: a pass with any of them is lit per pixel.
        const int litOffset = pointPos.empty() ? 0 : kPixelLit;
        // Sized for all items in advance and filled through a counter, because draws point into it
        // and a growing vector would move its elements.
        std::vector<ItemState> states(opaque.size() + transparent.size());
        std::vector<Draw> opaqueDraws, transparentDraws;
        size_t stateCount = 0;
        // Splits an item into one draw per surface kind. Textures and meshes are fetched here,
        // before the first draw, since fetching may upload and so change what is bound behind the
        // back of the tracking below.
        auto addDraws = [&](const Item& item, std::vector<Draw>& draws) {
            ItemState& st = states[stateCount++];
            const Material* m = item.material;
            st.color = m ? m->GetColor("_Color") : Color::White();
            st.color.a = m ? m->FinalAlpha() : 1;
            auto tex = m ? m->GetTexture("_MainTex") : nullptr;
            st.offset = m ? m->GetTextureOffset("_MainTex") : Vector2{0, 0};
            st.scale = m ? m->GetTextureScale("_MainTex") : Vector2{1, 1};
            st.rotation = m ? m->GetFloat("_UVRotation", 0) * Mathf::Deg2Rad : 0;
            st.normal = NormalMatrix(item.model);
            st.texture = im.TextureFor(tex);
            st.mesh = im.MeshFor(item.renderer->GetMesh());
            st.clipped = item.renderer->clipBelow != MeshRenderer::kNoClip;
            st.scissor = clipFor && clipFor(*item.renderer, st.clip);
            st.serial = ++im.drawSerial;
            // The item simply gets no draws; its slot among the states stays taken and does no
            // harm.
            if (item.sub >= st.mesh->ranges.size()) {
                return;
            }
            const bool unlit = m && m->Shader() == ShaderKind::Unlit;
            const int programSet = st.texture == im.whiteTexture ? kProgramSet : 0;
            for (const Impl::Range& range : st.mesh->ranges[item.sub]) {
                const bool emissive = range.surface == int(SurfaceKind::Emissive);
                // A textured face of kind 3 takes program 3, or 10 when there are point lights; an
                // unlit material without a texture takes 15 + 14 = 29 whatever the kind of its
                // faces.
                draws.push_back(
                    {&item, &st, &range,
                     programSet + (unlit || emissive ? kUnlitProgram : range.surface + litOffset)});
            }
        };
        for (const Item& item : opaque) {
            addDraws(item, opaqueDraws);
        }
        for (const Item& item : transparent) {
            addDraws(item, transparentDraws);
        }
        // Opaque draws may go in any order (the depth test decides what shows); the transparent
        // ones keep theirs, far to near.
        std::stable_sort(opaqueDraws.begin(), opaqueDraws.end(), [](const Draw& a, const Draw& b) {
            // Program comes first, so draws sharing one end up together, then texture, mesh and
            // clipping. One item's kinds may be drawn far apart because of this, so each program
            // remembers separately which item it holds.
            return std::tie(a.program, a.state->texture, a.state->mesh, a.state->clipped) <
                   std::tie(b.program, b.state->texture, b.state->mesh, b.state->clipped);
        });

        // A program gets the pass's camera and lights when it is first used in the pass, and
        // the object's transform and material when first used for the item.
        Impl::MeshProgram* current = nullptr;
        // Serials that never repeat (across passes and frames), so a program's cached camera
        // and object are never taken for another pass's or another frame's.
        const uint64_t passSerial = ++im.passSerial;
        // Puts a program to use and, the first time in a pass, gives it what all the pass's draws
        // share. `current` starts out null in each pass because sprite drawing puts another
        // program to use in between.
        auto use = [&](Impl::MeshProgram& program) {
            if (current != &program) {
                glUseProgram(program.id);
                current = &program;
            }
            if (program.frameSet == passSerial) {
                return;
            }
            program.frameSet = passSerial;
            // 0 matches no item, so the next draw sends its transform again.
            program.drawSet = 0;
            program.valuesSet = false;
            const auto& u = program.u;
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m.data());
            glUniform3f(u.lightDir, lightDir.x, lightDir.y, lightDir.z);
            glUniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
            glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
            glUniform3f(u.cameraPos, eye.x, eye.y, eye.z);
            glUniform1i(u.pointCount, GLint(pointPos.size() / 4));
            // Without point lights the count of 0 is enough: the shader's loop never reads the
            // arrays.
            if (!pointPos.empty()) {
                glUniform4fv(u.pointPos, GLsizei(pointPos.size() / 4), pointPos.data());
                glUniform3fv(u.pointColor, GLsizei(pointColor.size() / 3), pointColor.data());
            }
            glUniform1i(u.tex, 0);
        };
        // Clip rectangles come in UI units and glScissor takes framebuffer pixels.
        const float sx = float(drawableWidth_) / float(screenWidth_);
        const float sy = float(drawableHeight_) / float(screenHeight_);
        // GL never hands out 0 as a texture name, so the first draw of the pass always binds its
        // texture, and the null mesh does the same for the vertex array.
        GLuint boundTexture = 0;
        const Impl::GlMesh* boundMesh = nullptr;
        bool clipping = false;
        glDisable(GL_CLIP_DISTANCE0);
        auto draw = [&](const Draw& d) {
            const ItemState& st = *d.state;
            if (clipFor) {
                if (st.scissor) {
                    const UiClipRect& clip = st.clip;
                    glEnable(GL_SCISSOR_TEST);
                    // The origin is rounded down and the size up. With a scale of 1.5, x = 3 and a
                    // width of 5 become 4.5 and 7.5, so the rectangle starts at pixel 4 and is 8
                    // wide. A negative size is an error in GL, hence the floor of 0.
                    glScissor(GLint(std::floor(clip.x * sx)) + areaX_,
                              GLint(std::floor(clip.y * sy)) + areaY_,
                              GLsizei(std::ceil(std::max(clip.width, 0.0f) * sx)),
                              GLsizei(std::ceil(std::max(clip.height, 0.0f) * sy)));
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
            }
            if (st.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, st.texture);
                boundTexture = st.texture;
            }
            if (st.mesh != boundMesh) {
                glBindVertexArray(st.mesh->vao);
                boundMesh = st.mesh;
            }
            // The clipping plane only where a mesh has a clipping height.
            if (st.clipped != clipping) {
                if (st.clipped) {
                    glEnable(GL_CLIP_DISTANCE0);
                } else {
                    glDisable(GL_CLIP_DISTANCE0);
                }
                clipping = st.clipped;
            }
            Impl::MeshProgram& program = im.meshPrograms[size_t(d.program)];
            // Has to precede the uniform calls below, which act on the program in use.
            use(program);
            // An unlit item with several surface kinds draws them all with one program, so its
            // later ranges find the transform already in place.
            if (program.drawSet != st.serial) {
                program.drawSet = st.serial;
                const auto& u = program.u;
                glUniformMatrix4fv(u.model, 1, GL_FALSE, d.item->model.m.data());
                glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, st.normal.data());
                const std::array<float, 10> values{
                    st.scale.x, st.scale.y, st.offset.x, st.offset.y, st.rotation,
                    st.color.r, st.color.g, st.color.b,  st.color.a,  d.item->renderer->clipBelow};
                // Objects sharing a material often agree in all ten values, and then only their
                // matrices are sent. The order in the array is the order of the calls below.
                if (!program.valuesSet || values != program.values) {
                    glUniform4f(u.uvTransform, values[0], values[1], values[2], values[3]);
                    glUniform1f(u.uvRotation, values[4]);
                    glUniform4f(u.color, values[5], values[6], values[7], values[8]);
                    glUniform1f(u.clipBelow, values[9]);
                    program.values = values;
                    program.valuesSet = true;
                }
            }
            // The last argument is a byte offset into the mesh's index buffer, at 4 bytes an
            // index: an offset of 30 indices becomes 120.
            glDrawElements(GL_TRIANGLES, GLsizei(d.range->indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(d.range->indexOffset) * 4));
            ++stats_.drawCalls;
            stats_.triangles += int(d.range->indexCount / 3);
        };
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        for (const Draw& d : opaqueDraws) {
            draw(d);
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent faces are still tested against the opaque ones but write no depth, so a near
        // one does not cut out something transparent drawn after it.
        glDepthMask(GL_FALSE);
        for (const Draw& d : transparentDraws) {
            draw(d);
        }
        // The depth test stays on, depth writes stay off and blending stays on. Particles and
        // trails count on exactly that: they are hidden by solid meshes, do not hide each other,
        // and show from both sides because culling is off.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_CLIP_DISTANCE0);
    };

    if (camera) {
        // Multiplied right to left: a world point goes through the view first and the projection
        // second.
        Matrix4x4 view = camera->WorldToCameraMatrix();
        Matrix4x4 viewProj = camera->ProjectionMatrix() * view;
        auto visible = [camera](const Component& c) { return camera->Draws(c); };
        meshPass(
            view, viewProj, camera->transform().Position(),
            [&visible](const MeshRenderer& r) { return visible(r); }, nullptr);

        // Particles: camera-facing quads.
        Vector3 right = camera->transform().Right(), up = camera->transform().Up();
        for (ParticleSystem* ps : particles) {
            // Particle systems and trails go by the camera's own test for what it draws, as the
            // meshes do, but get no frustum culling.
            if (ps->ParticleCount() == 0 || !visible(*ps)) {
                continue;
            }
            for (const Particle& p : ps->GetParticles()) {
                // Half the size in each direction from the centre, along the camera's own axes,
                // makes a square as wide as the particle's size that faces the view.
                Vector3 rx = right * (p.size * 0.5f), uy = up * (p.size * 0.5f);
                auto v = [&](const Vector3& pos, float s, float t) {
                    return SpriteVertex{pos.x,     pos.y,     pos.z,     s,        t,
                                        p.color.r, p.color.g, p.color.b, p.color.a};
                };
                im.Quad(v(p.position - rx - uy, 0, 0), v(p.position + rx - uy, 1, 0),
                        v(p.position + rx + uy, 1, 1), v(p.position - rx + uy, 0, 1));
            }
            // Flushed for each system, since texture and blend mode may differ between systems.
            im.FlushSprites(im.TextureFor(Texture::Named(ps->Def().texture)), viewProj,
                            ps->Def().additive, stats_.drawCalls);
        }

        // Trails: ribbons facing the camera, newest point widest.
        Vector3 camPos = camera->transform().Position();
        double now = scene.GetEngine().GetTime().time;
        for (TrailRenderer* tr : trails) {
            const auto& pts = tr->Points();
            if (pts.size() < 2 || !visible(*tr)) {
                continue;
            }
            uint32_t base = uint32_t(im.sprites.size());
            for (size_t i = 0; i < pts.size(); ++i) {
                // The direction at a point runs from its previous neighbour to its next one, which
                // smooths the bends. At either end the missing neighbour is replaced by the point
                // itself, leaving the one segment there is.
                Vector3 dir = pts[std::min(i + 1, pts.size() - 1)].position -
                              pts[i == 0 ? 0 : i - 1].position;
                // At right angles both to the trail and to the line towards the camera, so the
                // ribbon shows its full width from where the camera stands.
                Vector3 side = Vector3::Cross(dir, camPos - pts[i].position).Normalized();
                // 0 for a point just laid down, 1 for one as old as the trail's time: at a time of
                // 2 seconds, a point half a second old gives 0.25. A time of 0 or less gives every
                // point the end width and colour.
                float age = tr->time > 0 ? Mathf::Clamp01(float(now - pts[i].time) / tr->time) : 1;
                float width = Mathf::LerpUnclamped(tr->startWidth, tr->endWidth, age);
                Color c = Color::Lerp(tr->startColor, tr->endColor, age);
                Vector3 a = pts[i].position + side * (width * 0.5f);
                Vector3 b = pts[i].position - side * (width * 0.5f);
                // Runs from 0 to 1 along the trail. Trails of fewer than two points were skipped
                // above, so the divisor is at least 1.
                float s = float(i) / float(pts.size() - 1);
                im.sprites.push_back({a.x, a.y, a.z, s, 0, c.r, c.g, c.b, c.a});
                im.sprites.push_back({b.x, b.y, b.z, s, 1, c.r, c.g, c.b, c.a});
            }
            // Each point added two vertices, so segment i starts at vertex base + 2i and joins its
            // pair to the next with two triangles. Three points give six vertices and four
            // triangles.
            for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
                uint32_t k = base + i * 2;
                im.spriteIndices.insert(im.spriteIndices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
            }
            im.FlushSprites(im.whiteTexture, viewProj, false, stats_.drawCalls);
        }
        glDepthMask(GL_TRUE);
    }

    // The UI on top, in screen pixels with the origin at the bottom-left.
    if (ui_) {
        // Built at the UI's own size, not the framebuffer's; the matrix and the scissor scale
        // below bridge the two.
        const UiDrawList& list = ui_->BuildDrawList(screenWidth_, screenHeight_);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        Matrix4x4 ortho;
        // Takes x from 0 to the screen's width onto -1 to 1, and y likewise: on a screen 800 wide,
        // x = 400 gives 400 * 2 / 800 - 1 = 0, the middle.
        ortho.At(0, 0) = 2.0f / float(screenWidth_);
        ortho.At(1, 1) = 2.0f / float(screenHeight_);
        ortho.At(0, 3) = -1;
        ortho.At(1, 3) = -1;
        const float sx = float(drawableWidth_) / float(screenWidth_);
        const float sy = float(drawableHeight_) / float(screenHeight_);
        // What the UI cameras draw over a canvas goes right after that canvas's batches.
        size_t span = 0;
        // Draws the models of each canvas whose batches are all done. `span` only moves forward,
        // so each canvas is handled once, and the list must be in order of batchEnd. A canvas with
        // a batchEnd of 3 gets its models right after the third batch, below whatever the later
        // canvases draw.
        auto modelsOver = [&](uint32_t drawnBatches) {
            for (; span < list.canvases.size() && list.canvases[span].batchEnd <= drawnBatches;
                 ++span) {
                const void* canvasObject = list.canvases[span].canvasObject;
                for (Camera* c : uiCameras) {
                    if (c->OverCanvas() != canvasObject) {
                        continue;
                    }
                    const auto* canvas = c->OverCanvas()->GetComponent<Canvas>();
                    const Vector2 size = canvas ? canvas->Size() : Vector2{0, 0};
                    // A canvas without a size would mean dividing by zero in the projection.
                    if (size.x <= 0 || size.y <= 0) {
                        continue;
                    }
                    // Orthographic in canvas units, centred on the canvas, looking along +z.
                    constexpr float kBack = 2000, kNear = 1, kFar = 4000;
                    // The eye sits 2000 units before the canvas. With the near and far planes at 1
                    // and 4000, models may reach from 1999 units in front of the canvas to 2000
                    // behind it before they are cut off.
                    const Vector3 eye =
                        c->OverCanvas()->transform().Position() + Vector3{0, 0, -kBack};
                    Matrix4x4 view =
                        Matrix4x4::TRS(eye, Quaternion::Identity(), Vector3::One()).Inverse();
                    Matrix4x4 proj;
                    proj.At(0, 0) = 2.0f / size.x;
                    proj.At(1, 1) = 2.0f / size.y;
                    // Together with the next entry this takes a distance of 1 to -1 and one of
                    // 4000 to 1, the depth range GL expects.
                    proj.At(2, 2) = 2.0f / (kFar - kNear);
                    proj.At(2, 3) = -(kFar + kNear) / (kFar - kNear);
                    // Both the scissor and the depth mask would limit the clear that follows. The
                    // emptied depth buffer lets these models hide only each other and keeps the
                    // scene's depths from hiding them.
                    glDisable(GL_SCISSOR_TEST);
                    glDepthMask(GL_TRUE);
                    glClear(GL_DEPTH_BUFFER_BIT);
                    meshPass(
                        view, proj * view, eye, [c](const MeshRenderer& r) { return c->Draws(r); },
                        [](const MeshRenderer& r, UiClipRect& clip) {
                            // Looks upwards from the model's parent for the nearest mask and clips
                            // to its rectangle on the screen. Masks further up are not combined
                            // with it, and a nearest mask without a RectTransform means no
                            // clipping.
                            for (const Transform* t = r.transform().Parent(); t; t = t->Parent()) {
                                if (!t->gameObject().GetComponent<RectMask2D>()) {
                                    continue;
                                }
                                const auto* rt = t->gameObject().GetComponent<RectTransform>();
                                if (!rt) {
                                    return false;
                                }
                                const Rect rect = rt->ScreenRect();
                                clip = {rect.x, rect.y, rect.width, rect.height};
                                return true;
                            }
                            return false;
                        });
                    // The mesh pass turned the depth test on; the next canvas's batches need it
                    // off again or the models would hide them.
                    glDisable(GL_DEPTH_TEST);
                    glDepthMask(GL_FALSE);
                    glEnable(GL_BLEND);
                }
            }
        };
        // Canvases that end before the first batch have nothing to wait for.
        modelsOver(0);
        uint32_t drawn = 0;
        for (const UiDrawBatch& batch : list.batches) {
            // Raised for skipped batches as well, since batchEnd counts positions in the list
            // rather than draws made.
            ++drawn;
            if (batch.indexCount == 0 ||
                size_t(batch.indexOffset) + batch.indexCount > list.indices.size()) {
                modelsOver(drawn);
                continue;
            }
            // Copies one vertex per index, so a quad of six indices becomes six vertices. This
            // uploads just the part of the shared vertex list that the batch uses, with new
            // indices counting from 0.
            for (uint32_t i = 0; i < batch.indexCount; ++i) {
                uint32_t index = list.indices[batch.indexOffset + i];
                if (index >= list.vertices.size()) {
                    continue;
                }
                const UiVertex& v = list.vertices[index];
                im.sprites.push_back({v.position.x, v.position.y, 0, v.uv.x, v.uv.y, v.color.r,
                                      v.color.g, v.color.b, v.color.a});
                im.spriteIndices.push_back(uint32_t(im.sprites.size() - 1));
            }
            // A clip width of 0 or less stands for no clipping at all.
            if (batch.clip.width > 0) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(GLint(std::floor(batch.clip.x * sx)) + areaX_,
                          GLint(std::floor(batch.clip.y * sy)) + areaY_,
                          GLsizei(std::ceil(batch.clip.width * sx)),
                          GLsizei(std::ceil(std::max(batch.clip.height, 0.0f) * sy)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            // One draw per batch, in list order: with no depth test, the order alone decides what
            // lies on top.
            im.FlushSprites(im.UiTextureFor(batch.texture), ortho, false, stats_.drawCalls);
            modelsOver(drawn);
        }
        modelsOver(uint32_t(list.batches.size()) + 1);
        glDisable(GL_SCISSOR_TEST);
    }
    // With no vertex array bound, an index buffer bound elsewhere cannot end up recorded in one of
    // this renderer's.
    glBindVertexArray(0);
    glUseProgram(0);
    // Comes last because the mesh passes hold pointers into the cache that a sweep could remove.
    im.Sweep();
}

// Blocks until the GPU or software rasteriser has carried out every command issued so far.
void GlRenderer::Finish() const {
    glFinish();
}

// Writes what is in the back buffer to a PNG file and returns an empty string, or a message on
// failure. Call it after Render and before the buffers are swapped, since the back buffer's
// contents are undefined after a swap.
std::string GlRenderer::SaveScreenshot(const std::string& path) const {
    if (!impl_) {
        return "the renderer is not running";
    }
    // The whole window, bars included.
    const int w = windowWidth_ > 0 ? windowWidth_ : drawableWidth_;
    const int h = windowHeight_ > 0 ? windowHeight_ : drawableHeight_;
    // Each factor is widened before multiplying, so a large window's byte count does not overflow
    // an int.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    // Rows are stored without padding, matching the stride of w * 4 given to the PNG writer below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;  // the window is opaque whatever the framebuffer keeps in alpha
    }
    // GL rows run bottom-up; PNG rows top-down.
    stbi_flip_vertically_on_write(1);
    // The writer returns 0 on failure, for instance when the folder does not exist.
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        return "cannot write the screenshot '" + path + "'";
    }
    return "";
}

}  // namespace bh
