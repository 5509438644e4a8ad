/*
 * Turns a RenderFrame into GL draws: render takes the cameras by depth, draws each one's view,
 * lays the interface on top and closes the frame with a fence. For a camera, items are culled,
 * given a level of detail and listed, then drawn as opaque geometry, sky, transparent geometry,
 * billboards and tint, in that order. Meshes and textures are uploaded on first use, cached by id
 * and dropped some frames after their owners die. The world program in use is tracked in
 * currentWorld, so code that switches programs behind useWorld must reset it.
 */
#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/SkyFloor.h"
#include "engine/render/content/BillboardGeometry.h"
#include "engine/render/content/GridLod.h"
#include "engine/render/content/MeshChunks.h"
#include "engine/render/content/MeshLod.h"
#include "engine/render/content/MipChain.h"
#include "engine/render/content/SkyBox.h"
#include "engine/render/content/SkyDome.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/FramePacer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/InterfaceGeometry.h"
#include "engine/render/gl/Window.h"

namespace hunt {
namespace {

// One mesh on the GL, filled by meshFor. The index buffer can hold several lists one after
// another; `chunks` and `lods` say where each begins, counted in indices and not in bytes.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Stays 0 until skin weights are uploaded; drawItem takes a non-zero name as the sign that the
    // mesh can be skinned.
    GLuint skinVbo = 0;  // bone indices and weights of a skinned mesh
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;  // 16-bit for meshes of up to 65,536 vertices
    uint32_t indexBytes = 4;
    std::vector<MeshChunk> chunks;  // empty for meshes small enough to draw whole
    std::vector<MeshLodLevel> lods;  // coarser index lists of a mesh drawn whole, after its own
    float cellSize = 0;             // local grid spacing of a grid mesh, 0 for others
    uint32_t version = 0;
    Vector3 centre;  // local bounding sphere
    float radius = 0;
    std::weak_ptr<const Mesh> owner;
};

// Stands for a 2D texture or a reflection cube map. Both kinds share one map, so their ids must
// not clash: a GL texture keeps the target it was first bound to.
struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    size_t bytes = 0;  // storage the GL holds for it, all levels
    std::weak_ptr<const void> owner;  // empty for font atlases (owned by fonts we keep)
};

// A cube map's faces as six 2D textures, for the sky box.
struct GpuSkyFaces {
    GLuint ids[6] = {};
    uint32_t version = 0;
    size_t bytes = 0;
    std::weak_ptr<const CubeMap> owner;
};

// Grows as needed; re-specified each use so the driver never waits for the previous draw.
struct StreamBuffer {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// a, b and c are a unit normal pointing into the view, so a*x + b*y + c*z + d is a point's
// distance from the plane, negative outside.
struct Plane {
    float a, b, c, d;
};

// Writes into the bound vertex array and takes the buffer now bound to GL_ARRAY_BUFFER as the
// source, so both must be bound before the call. Slots 0 to 3 are those GlProgram::build gives to
// aPosition, aNormal, aUv and aColor. Colour bytes are normalised: 255 arrives as 1.0.
void worldAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));
}

// The same rules as worldAttributes, for UiVertex. Positions have two floats and the GL fills the
// shader's third with 0; slot 1 stays off because the interface shaders have no normal.
void uiAttributes() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
}

// Frustum planes of a view-projection matrix, pointing inwards.
std::array<Plane, 6> frustumPlanes(const Matrix4& vp) {
    auto row = [&](int r) { return std::array<float, 4>{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane, 6> p;
    // Clip space keeps x between -w and w. Row 3 plus row 0 gives the plane of x >= -w, row 3
    // minus row 0 that of x <= w; rows 1 and 2 do the same for y and z. Dividing by the normal's
    // length turns the result into a true distance, which sphereVisible compares with a radius.
    auto make = [](std::array<float, 4> a, std::array<float, 4> b, float s) {
        Plane q{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2], a[3] + s * b[3]};
        float len = std::sqrt(q.a * q.a + q.b * q.b + q.c * q.c);
        if (len > 0) q = {q.a / len, q.b / len, q.c / len, q.d / len};
        return q;
    };
    p[0] = make(r3, r0, 1);
    p[1] = make(r3, r0, -1);
    p[2] = make(r3, r1, 1);
    p[3] = make(r3, r1, -1);
    p[4] = make(r3, r2, 1);
    p[5] = make(r3, r2, -1);
    return p;
}

// With radius 2, a centre 3 outside a plane is dropped, while one 1.5 outside is kept because the
// sphere still reaches in. A sphere near a corner of the view can pass although it is out of
// sight, which costs a draw but loses nothing visible.
bool sphereVisible(const std::array<Plane, 6>& planes, Vector3 c, float r) {
    for (const Plane& p : planes)
        if (p.a * c.x + p.b * c.y + p.c * c.z + p.d < -r) return false;
    return true;
}

// Submitted triangles after which a frame's queued work is flushed to the GL (see drawItem).
constexpr int kFlushTriangles = 10000;
// The interface lists' room made at start: quads (glyphs included) and glyphs of one text.
constexpr size_t kInterfaceQuadRoom = 2048;
// Enough for one text, as drawInterface empties the list before each.
constexpr size_t kGlyphRoom = 512;
// The largest face of a cube map uploaded for reflections. A reflection is a faint, curved
// picture of the surroundings on a small object: a sky's 512-texel faces would cost the GL
// 6 MB for what 128 texels show as well.
constexpr int kReflectionFaceLimit = 128;

// One level of the bound 2D texture; GL's first row is the bottom one. Returns its bytes.
size_t uploadLevel(int level, const Bitmap& img) {
    // With a height of 4, row 0 of the copy is row 3 of the image. At four bytes a texel, a 256 by
    // 256 level answers 262,144.
    std::vector<uint8_t> flipped(img.pixels.size());
    const size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&flipped[y * row], &img.pixels[(img.height - 1 - y) * row], row);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    return flipped.size();
}

// Upper-left 3x3 of the inverse transpose, column-major, for normals.
void normalMatrix(const Matrix4& model, float out[9]) {
    // The inverse transpose keeps normals at right angles to a surface stretched unevenly: a scale
    // of 2 along x multiplies a normal's x by 0.5. The lengths that result do not matter, since
    // the vertex shader normalises.
    Matrix4 n = model.inverse().transposed();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = n.at(r, c);
}

}  // namespace

// What lasts between frames: programs, buffers, the caches of uploaded meshes and textures, and
// working lists kept for their room. The methods assume the window's context is current, which
// create and the destructor see to.
struct GlRenderer::Impl {
    // Not owned; it must outlive the renderer, whose destructor makes it current.
    Window* window = nullptr;
    // plain, textured, reflective, soft spot, textured reflective, skinned, skinned textured,
    // textured cut-out (foliage), skinned textured cut-out, ground blending textures, cut-out
    // pictures turned to the camera (far looks)
    GlProgram worlds[11];
    // Each bone takes 12 floats, so the array ends at 64 bones, the same limit as the shader's
    // uBones[192], three vec4 a bone.
    float bonePalette[64 * 12] = {};  // the skin matrices of one draw, three rows each
    GlProgram sky, dome, flat;
    GlProgram uis[3];  // by UiBatchMode: colour, texture, glyphs
    // Index into `worlds` of the program in use, or -1 when it is some other program or not known.
    // A stale value here would make useWorld skip a switch and send uniforms to the wrong program.
    int currentWorld = -1;
    // For draws without vertex data: a core context refuses to draw with no vertex array bound,
    // even when the shader needs only gl_VertexID.
    GLuint emptyVao = 0;
    StreamBuffer worldStream, uiStream;
    StreamBuffer domeBuffer;  // the gradient sky's sphere, refilled when its colours change
    StreamBuffer skyBoxBuffer;  // the cube-map sky's box, refilled when the sky's floor changes
    SkyBox skyBoxGeometry{-90};
    // False until the first upload; the geometry above has a floor from the start, while its
    // buffers are still empty.
    bool skyBoxFilled = false;
    std::unordered_map<uint64_t, GpuSkyFaces> skyFaces;
    SkyDome domeGeometry;
    // Entries of the frame's lists point at the values in here. An unordered_map keeps its
    // elements in place when it grows, so meshes uploaded later in the same pass leave those
    // pointers good; erasing does not, so evictDead waits for the end of a frame.
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuTexture> atlases;
    std::map<std::string, std::shared_ptr<Font>> fonts;
    // Names that failed once, so that a missing font is searched for and logged a single time.
    std::map<std::string, bool> missingFonts;
    RenderStats stats;
    uint64_t frameNumber = 0;
    int targetWidth = 0, targetHeight = 0;
    int unflushedTriangles = 0;
    FramePacer pacer;
    int uniformSets = 0;  // this frame's uniform values that reached the GL
    size_t textureBytes = 0;  // storage of every texture held, as RenderStats reports it
    // Cube maps uploaded this frame, whose pixels are let go at its end (both of a cube's uses,
    // sky and reflection, may upload in one frame from one decoding).
    std::vector<const CubeMap*> uploadedCubes;
    // A texture's storage, `held` bytes so far, is now `after` bytes.
    void accountTexture(size_t& held, size_t after) {
        // A texture of 4,096 bytes replaced by one of 1,024 lowers the total by 3,072; passing 0
        // takes it out altogether.
        textureBytes = textureBytes - held + after;
        held = after;
    }
    // What a frame is built from, kept between frames so that a steady frame allocates nothing.
    struct Entry {
        // For an item shown as its far look this is the far item, not the one in the frame's list.
        // The pointers are borrowed and hold for one camera's pass.
        const DrawItem* item;
        GpuMesh* gpu;
        const MeshChunk* chunk;
        // Opaque entries are sorted by it too, nearest first. Squares order the same way as
        // distances and save a root.
        float key;  // squared distance for transparent items
        int level = 0;
        std::array<int8_t, GridLod::kSides> sides{};  // a grid chunk's: the level each side is drawn at
    };
    std::vector<const RenderCamera*> cameraOrder;
    std::vector<Entry> opaque, transparent;
    std::vector<uint8_t> drawn;  // by item index: some camera drew it this frame
    std::vector<int8_t> chunkLevels;  // the level of each chunk of the item being listed
    std::vector<Vector3> chunkCentres;  // and its centre in the world
    BillboardGeometry billboards{{}, {}, {}};
    InterfaceGeometry interfaceGeometry{1, 1};
    std::vector<GlyphQuad> glyphs;
    Matrix4 normalFor;    // the model matrix normalOfModel was worked out for
    float normalOfModel[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    // Uniforms by name on a program in use; unchanged values are not sent again.
    void uMatrix(GlProgram& p, const char* name, const Matrix4& m) { uniformSets += p.setMatrix4(p.uniform(name), m.m); }
    // set answers true when a value went to the GL, which adds 1 to the count; a repeated value or
    // a uniform the program lacks adds 0.
    void uColor(GlProgram& p, const char* name, Color c) { uniformSets += p.set(p.uniform(name), c.r, c.g, c.b, c.a); }
    void uVec3(GlProgram& p, const char* name, float x, float y, float z) { uniformSets += p.set(p.uniform(name), x, y, z); }
    void uInt(GlProgram& p, const char* name, int v) { uniformSets += p.set(p.uniform(name), v); }

    ~Impl();
    bool init(std::string* error);
    GpuMesh* meshFor(const std::shared_ptr<const Mesh>& mesh);
    GLuint textureFor(const std::shared_ptr<const Texture>& tex);
    GLuint cubeFor(const std::shared_ptr<const CubeMap>& cube);
    const GpuSkyFaces* skyFacesFor(const std::shared_ptr<const CubeMap>& cube);
    GLuint atlasFor(const GlyphAtlas& atlas);
    Font* font(const std::string& name);
    void evictDead();

    void drawCamera(const RenderFrame& frame, const RenderCamera& cam);
    // The sky down to `lowestElevation` degrees.
    void drawSky(const RenderFrame& frame, const RenderCamera& cam, float aspect, float lowestElevation);
    SkyFloor skyFloor;
    void setFrameUniforms(const RenderFrame& frame, const RenderCamera& cam, const Matrix4& viewProj);
    void drawItem(const DrawItem& item, GpuMesh& gpu, const MeshChunk* chunk = nullptr, int level = 0,
                  const std::array<int8_t, GridLod::kSides>* sides = nullptr);
    // Switches program only when the variant differs, so runs of items of one kind share a single
    // glUseProgram. Variant numbers follow the order of the defines in init.
    GlProgram& useWorld(int variant) {
        if (variant != currentWorld) {
            worlds[variant].use();
            currentWorld = variant;
        }
        return worlds[variant];
    }
    void drawBillboards(const RenderFrame& frame, const RenderCamera& cam, const Matrix4& viewProj);
    void drawInterface(const RenderFrame& frame);
};

// Runs while the members are still whole, so programs and frame fences go after it; the context
// must stay current until those are gone too. Names left at 0, such as the skin buffer of a plain
// mesh, are ignored by the glDelete calls.
GlRenderer::Impl::~Impl() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.skinVbo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : atlases) glDeleteTextures(1, &t.id);
    for (auto& [id, f] : skyFaces) glDeleteTextures(6, f.ids);
    for (StreamBuffer* s : {&worldStream, &uiStream, &domeBuffer, &skyBoxBuffer}) {
        glDeleteVertexArrays(1, &s->vao);
        glDeleteBuffers(1, &s->vbo);
        glDeleteBuffers(1, &s->ibo);
    }
    glDeleteVertexArrays(1, &emptyVao);
}

// Needs `window` set and its context current. It stops at the first program that does not build,
// with the reason in `error`; what was made by then is freed by the destructors.
bool GlRenderer::Impl::init(std::string* error) {
    // Room for a screenful of interface (a quad a glyph), so that a text growing over the frames
    // (a briefing being typed) does not grow the lists the interface is drawn from as it goes.
    interfaceGeometry.reserve(kInterfaceQuadRoom);
    glyphs.reserve(kGlyphRoom);
    const char* prelude = window->shaderPrelude();
    // The order is a contract: drawItem and drawBillboards choose programs by these positions, so
    // a new variant belongs at the end, with `worlds` made longer.
    const char* defines[11] = {"", "#define TEXTURED\n", "#define REFLECTIVE\n", "#define SPOT\n",
                              "#define REFLECTIVE\n#define REFLECTIVE_TEXTURE\n", "#define SKINNED\n",
                              "#define SKINNED\n#define TEXTURED\n", "#define TEXTURED\n#define CUTOUT\n",
                              "#define SKINNED\n#define TEXTURED\n#define CUTOUT\n",
                              "#define TEXTURED\n#define GROUND\n",
                              "#define TEXTURED\n#define CUTOUT\n#define FACING\n"};
    for (int v = 0; v < static_cast<int>(std::size(defines)); ++v) {
        std::string head = std::string(prelude) + defines[v];
        if (!worlds[v].build("world", head.c_str(), GlShaders::kWorldVertex,
                             GlShaders::kWorldFragment, error))
            return false;
        worlds[v].use();
        // Texture units are fixed once here: 0 for the main texture, 1 for the reflection cube, 2
        // to 4 for the ground's extra layers. A variant that lacks a sampler ignores its line.
        uInt(worlds[v], "uTexture", 0);
        uInt(worlds[v], "uCube", 1);
        uInt(worlds[v], "uGroundMid", 2);
        uInt(worlds[v], "uGroundHigh", 3);
        uInt(worlds[v], "uGroundSteep", 4);
    }
    if (!sky.build("sky", prelude, GlShaders::kSkyVertex, GlShaders::kSkyFragment, error) ||
        !dome.build("sky dome", prelude, GlShaders::kSkyDomeVertex, GlShaders::kWorldFragment, error) ||
        !flat.build("tint", prelude, GlShaders::kFlatVertex, GlShaders::kFlatFragment, error))
        return false;
    // drawInterface uses a batch's mode as the index, so these must stay in the order of
    // UiBatchMode.
    const char* uiDefines[3] = {"", "#define TEXTURED\n", "#define GLYPHS\n"};
    for (int v = 0; v < 3; ++v) {
        std::string head = std::string(prelude) + uiDefines[v];
        if (!uis[v].build("interface", head.c_str(), GlShaders::kUiVertex, GlShaders::kUiFragment, error))
            return false;
        uis[v].use();
        uInt(uis[v], "uTexture", 0);
    }
    sky.use();
    uInt(sky, "uTexture", 0);
    glGenVertexArrays(1, &emptyVao);
    for (StreamBuffer* s : {&worldStream, &uiStream, &domeBuffer, &skyBoxBuffer}) {
        glGenVertexArrays(1, &s->vao);
        glGenBuffers(1, &s->vbo);
        glGenBuffers(1, &s->ibo);
        // The vertex array must be bound first: it remembers the index buffer and attribute
        // sources bound after it. Later refills can then reach the index buffer by binding the
        // array alone, but have to bind the vertex buffer themselves.
        glBindVertexArray(s->vao);
        glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
        if (s != &uiStream)
            worldAttributes();
        else
            uiAttributes();
    }
    glBindVertexArray(0);
    return true;
}

// Answers the mesh's GL copy, uploading it when it is new, when its version has changed, or when
// the cached entry's owner has died. Null for a mesh without vertices or indices, which callers
// skip. While the version stays the same the chunk list is not rebuilt, so pointers into it last
// through a camera's pass.
GpuMesh* GlRenderer::Impl::meshFor(const std::shared_ptr<const Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->positions.empty()) return nullptr;
    auto [it, fresh] = meshes.try_emplace(mesh->id());
    GpuMesh& g = it->second;
    if (!fresh && g.version == mesh->version() && !g.owner.expired()) return &g;
    if (fresh) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        worldAttributes();
    } else {
        // An update reuses the names and attribute layout. Binding the vertex array also brings
        // back its index buffer, which the glBufferData calls below write to.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const Mesh& m = *mesh;
    size_t n = m.positions.size();
    std::vector<WorldVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        verts[i].position = m.positions[i];
        // Attribute lists may be shorter than the positions: the rest get an upward normal, a zero
        // uv and white, so uniform colour and texture show unchanged.
        verts[i].normal = i < m.normals.size() ? m.normals[i] : Vector3::up();
        verts[i].uv = i < m.uvs.size() ? m.uvs[i] : Vector2::zero();
        verts[i].color = i < m.colors.size() ? m.colors[i].to32() : Color32{255, 255, 255, 255};
    }
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<uint32_t> idx;
    idx.reserve(m.indices.size());
    bool bad = false;
    // The bound leaves out one or two indices at the end that make no whole triangle.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        if (m.indices[i] >= n || m.indices[i + 1] >= n || m.indices[i + 2] >= n) {
            bad = true;
            continue;
        }
        idx.insert(idx.end(), {m.indices[i], m.indices[i + 1], m.indices[i + 2]});
    }
    if (bad) Log::warning("mesh " + std::to_string(m.id()) + " has indices past its vertices");
    // A list that lost triangles is not treated as a grid, and gets no coarser lists below. In a
    // grid the first two vertices are neighbours in a row, so their distance is the cell size.
    const int columns = bad ? 0 : GridLod::detectColumns(n, idx);
    g.cellSize = columns > 1 ? (m.positions[1] - m.positions[0]).magnitude() : 0;
    g.chunks = MeshChunks::cut(m.positions, columns, idx);
    // Counted before MeshLod::build lengthens idx with coarser lists. It becomes indexCount, so
    // that a whole mesh at level 0 draws its own triangles and none of those behind them.
    const size_t fullCount = idx.size();
    g.lods.clear();
    if (g.chunks.empty() && !bad) g.lods = MeshLod::build(m.positions, idx);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(WorldVertex)),
                 verts.data(), GL_STATIC_DRAW);
    // Weights count only when there is one set for each vertex; otherwise no skin buffer is filled
    // here.
    if (m.boneWeights.size() == n) {
        // Bone indices as small floats beside the weights, for the skinned shader variants.
        struct SkinVertex {
            float bones[4];
            float weights[4];
        };
        std::vector<SkinVertex> skin(n);
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                skin[i].bones[k] = m.boneWeights[i].bones[k];
                skin[i].weights[k] = m.boneWeights[i].weights[k];
            }
        if (!g.skinVbo) glGenBuffers(1, &g.skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(SkinVertex)),
                     skin.data(), GL_STATIC_DRAW);
        // Slots 4 and 5 are aBones and aWeights. They read from a second buffer, so meshes without
        // bones do not carry the extra 32 bytes a vertex.
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                              reinterpret_cast<void*>(offsetof(SkinVertex, bones)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(SkinVertex),
                              reinterpret_cast<void*>(offsetof(SkinVertex, weights)));
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // Indices of meshes that fit 16 bits take half the memory (the ground keeps several runs of
    // each chunk) and half the reading.
    if (n <= 65536) {
        // With 65,536 vertices the highest index is 65,535, the largest a uint16_t holds.
        const std::vector<uint16_t> shortIdx(idx.begin(), idx.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIdx.size() * sizeof(uint16_t)),
                     shortIdx.data(), GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_SHORT;
        g.indexBytes = 2;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_STATIC_DRAW);
        g.indexType = GL_UNSIGNED_INT;
        g.indexBytes = 4;
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(fullCount);
    ++stats.meshUploads;
    g.version = mesh->version();
    // A weak reference: the cache does not keep a mesh alive, and evictDead can tell when it has
    // gone.
    g.owner = mesh;
    Bounds b = m.bounds();
    g.centre = b.center();
    g.radius = b.extents().magnitude();
    return &g;
}

// Answers 0 when there is no image, which callers take as "draw untextured". An upload leaves the
// texture bound to the active unit, so callers select the unit first and bind again before they
// draw.
GLuint GlRenderer::Impl::textureFor(const std::shared_ptr<const Texture>& tex) {
    if (!tex || tex->image.empty()) return 0;
    auto [it, fresh] = textures.try_emplace(tex->id());
    GpuTexture& g = it->second;
    if (!fresh && g.version == tex->version() && !g.owner.expired()) return g.id;
    if (fresh) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ++stats.textureUploads;
    const Bitmap& img = tex->image;
    size_t bytes = uploadLevel(0, img);
    bool linear = tex->filter == TextureFilter::Linear;
    GLint wrap = tex->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    if (tex->mipmaps) {
        // The levels are ours, not glGenerateMipmap's: see MipChain.
        Bitmap level = MipChain::halved(img);
        // Level 0 is up already, so the loop starts at 1 with the half-size image, and each pass
        // prepares the next level from the one just sent. The last pass skips that, as nothing
        // would use it.
        const int levels = MipChain::levelCount(img.width, img.height);
        for (int l = 1; l < levels; ++l) {
            bytes += uploadLevel(l, level);
            if (l + 1 < levels) level = MipChain::halved(level);
        }
        // Tells the GL where the chain ends. A minifying filter that reads levels needs them all
        // up to this limit, or the texture counts as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        // Bilinear within the nearest level: the software rasteriser pays for every texel it
        // reads, and blending two levels doubles that on the ground and the trees.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    }
    accountTexture(g.bytes, bytes);
    g.version = tex->version();
    g.owner = tex;
    return g.id;
}

// The cube map for reflections, held to kReflectionFaceLimit. Rows go up as stored, without
// uploadLevel's flip, since the GL's cube faces start at the top. The entry lies in `textures`
// beside the 2D ones, and 0 means no cube.
GLuint GlRenderer::Impl::cubeFor(const std::shared_ptr<const CubeMap>& cube) {
    if (!cube || cube->size() <= 0) return 0;
    auto [it, fresh] = textures.try_emplace(cube->id());
    GpuTexture& g = it->second;
    if (!fresh && g.version == cube->version() && !g.owner.expired()) return g.id;
    if (fresh) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ++stats.textureUploads;
    const std::array<Bitmap, 6>& faces = cube->atMost(kReflectionFaceLimit);
    const int size = faces[0].width;
    for (int f = 0; f < 6; ++f) {
        const Bitmap& img = faces[f];
        if (img.width != size || img.height != size) {
            Log::warning("cube map faces differ in size");
            // The six faces must have one size or the GL treats the cube as incomplete, so a face
            // that differs from the first is replaced with mid grey.
            std::vector<uint8_t> grey(static_cast<size_t>(size) * size * 4, 128);
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, grey.data());
            continue;
        }
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img.pixels.data());
    }
    // Six faces of four bytes a texel: at 128 by 128 that is 393,216 bytes.
    accountTexture(g.bytes, static_cast<size_t>(size) * size * 4 * 6);
    uploadedCubes.push_back(cube.get());
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    g.version = cube->version();
    g.owner = cube;
    return g.id;
}

// The sky's copy of a cube map, at the faces' own size and apart from the one cubeFor makes. The
// version and owner test is the same; null sends drawSky to the gradient dome instead.
const GpuSkyFaces* GlRenderer::Impl::skyFacesFor(const std::shared_ptr<const CubeMap>& cube) {
    if (!cube || cube->size() <= 0) return nullptr;
    auto [it, fresh] = skyFaces.try_emplace(cube->id());
    GpuSkyFaces& g = it->second;
    if (!fresh && g.version == cube->version() && !g.owner.expired()) return &g;
    if (fresh) glGenTextures(6, g.ids);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    ++stats.textureUploads;
    size_t bytes = 0;
    const std::array<Bitmap, 6>& faces = cube->whole();
    for (int f = 0; f < 6; ++f) {
        glBindTexture(GL_TEXTURE_2D, g.ids[f]);
        const Bitmap& face = faces[f];
        // An empty face becomes a single grey texel, so its side of the box still has something to
        // sample.
        bytes += uploadLevel(0, face.empty() ? Bitmap(1, 1, {128, 128, 128, 255}) : face);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    accountTexture(g.bytes, bytes);
    cube->atMost(kReflectionFaceLimit);  // made now, while the faces are here, for a reflection later
    uploadedCubes.push_back(cube.get());
    g.version = cube->version();
    g.owner = cube;
    return &g;
}

// Keyed by the atlas's id with no version test, because a baked atlas does not change. There is no
// owner to watch either: the fonts stay in `fonts` as long as the renderer, so evictDead leaves
// these alone.
GLuint GlRenderer::Impl::atlasFor(const GlyphAtlas& atlas) {
    auto [it, fresh] = atlases.try_emplace(atlas.id);
    if (!fresh) return it->second.id;
    GpuTexture& g = it->second;
    glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Coverage rows are one byte a pixel and packed tight. At the GL's default alignment of 4, a
    // row 510 wide would be read as 512 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.coverage.data());
    // Has to come before the swap, which empties the vector and gives its memory back.
    accountTexture(g.bytes, atlas.coverage.size());
    std::vector<uint8_t>().swap(atlas.coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return g.id;
}

// A name with a slash is taken as a path, any other goes through Font::findDejaVu. Both outcomes
// are remembered, so the disk is touched once a name. The caller gets a borrowed pointer, null
// when the font cannot be had.
Font* GlRenderer::Impl::font(const std::string& name) {
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second.get();
    if (missingFonts.count(name)) return nullptr;
    std::string path = name.find('/') == std::string::npos ? Font::findDejaVu(name) : name;
    std::string error;
    std::shared_ptr<Font> f = path.empty() ? nullptr : Font::load(path, &error);
    if (!f) {
        Log::error("font " + name + " not available" + (error.empty() ? "" : ": " + error));
        missingFonts[name] = true;
        return nullptr;
    }
    return (fonts[name] = std::move(f)).get();
}

// Drops GL copies whose owners have died. Erasing frees the GpuMesh that entries of the last pass
// still point to, so it must not run between listing items and drawing them. erase answers the
// next iterator, hence no increment on that path.
void GlRenderer::Impl::evictDead() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteBuffers(1, &it->second.skinVbo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            accountTexture(it->second.bytes, 0);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = skyFaces.begin(); it != skyFaces.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(6, it->second.ids);
            accountTexture(it->second.bytes, 0);
            it = skyFaces.erase(it);
        } else {
            ++it;
        }
    }
}

// Uniforms belong to a program, so what a camera shares goes to each world variant; GlProgram
// drops the values that have not changed. To be called before the camera's items are drawn.
void GlRenderer::Impl::setFrameUniforms(const RenderFrame& frame, const RenderCamera& cam,
                                        const Matrix4& viewProj) {
    for (GlProgram& world : worlds) {
    world.use();
    uMatrix(world, "uViewProj", viewProj);
    uVec3(world, "uCameraPos", cam.position.x, cam.position.y, cam.position.z);
    const DirectionalLight& l = frame.light;
    Vector3 toLight = (-l.direction).normalized();
    uVec3(world, "uLightDir", toLight.x, toLight.y, toLight.z);
    // A disabled light has strength 0, which leaves the ambient term alone.
    float k = l.enabled ? l.intensity : 0.f;
    uVec3(world, "uLightColor", l.color.r * k, l.color.g * k, l.color.b * k);
    uVec3(world, "uAmbient", l.ambient.r, l.ambient.g, l.ambient.b);
    const FogSettings& f = frame.fog;
    uInt(world, "uFogMode", !f.enabled ? 0 : (f.mode == FogMode::Linear ? 1 : 2));
    uVec3(world, "uFogColor", f.color.r, f.color.g, f.color.b);
    uVec3(world, "uFogParams", f.density, f.start, f.end);
    }
    // The loop called use directly, so useWorld must not trust its old value.
    currentWorld = -1;
}

// Draws an item, or one chunk of it, at the given level. It picks the shader variant, sends
// uniforms and textures, then draws one or more runs of indices. Blending and depth writes are the
// caller's business; culling is set here. Expects texture unit 0 to be active and leaves it so.
void GlRenderer::Impl::drawItem(const DrawItem& item, GpuMesh& gpu, const MeshChunk* chunk, int level,
                                const std::array<int8_t, GridLod::kSides>* sides) {
    const RenderMaterial& mat = item.material;
    GLuint tex = mat.texture ? textureFor(mat.texture) : 0;
    GLuint cube = mat.cube ? cubeFor(mat.cube) : 0;
    const size_t bones = item.skin ? item.skin->size() : 0;
    // The limit guards both bonePalette and the shader's array. A mesh with more than 64 bones, or
    // an item without a palette, is drawn at rest through an ordinary variant.
    const bool skinned = gpu.skinVbo && bones > 0 && bones <= 64;
    const bool cutout = tex && mat.alphaCutoff > 0;
    // A cube outranks the rest: it gives 2, or 4 with a texture, even for a skinned or cut-out
    // item. Without one, skinned takes 5, 6 or 8, cut-out 7 or 10, ground 9, and what remains is 1
    // with a texture or 0 without.
    int variant = cube ? (tex ? 4 : 2) : (tex ? 1 : 0);
    const bool ground = tex && !cube && !skinned && mat.ground.blended();
    if (skinned && !cube) variant = cutout ? 8 : (tex ? 6 : 5);
    else if (cutout && !cube) variant = mat.facesCamera ? 10 : 7;
    else if (ground) variant = 9;
    GlProgram& world = useWorld(variant);
    if (ground) {
        // Slots left empty repeat the main texture, with no share of the picture.
        const RenderGround& g = mat.ground;
        const std::shared_ptr<const Texture>* layers[3] = {&g.mid, &g.high, &g.steep};
        for (int i = 0; i < 3; ++i) {
            glActiveTexture(GL_TEXTURE2 + i);
            glBindTexture(GL_TEXTURE_2D, *layers[i] ? textureFor(*layers[i]) : tex);
        }
        glActiveTexture(GL_TEXTURE0);
        // A missing layer gets a threshold it cannot reach: the shader's steepness is 1 -
        // abs(n.y), at most 1, while a threshold of 2 starts blending at 1.92. The height of 1e9
        // does the same for the mid and high layers.
        uniformSets += world.set(world.uniform("uGround"), g.mid ? g.midHeight : 1e9f,
                                 g.high ? g.highHeight : 1e9f, g.band, g.steep ? g.steepness : 2.f);
    }
    uMatrix(world, "uModel", item.model);
    if (skinned) {
        const std::vector<Matrix4>& palette = *item.skin;
        // Row by row, leaving out the fourth: bone 2, row 1, column 3 goes to 24 + 4 + 3 = 31,
        // which the shader reads as the last component of uBones[7].
        for (size_t b = 0; b < bones; ++b)
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) bonePalette[b * 12 + r * 4 + c] = palette[b].at(r, c);
        if (int loc = world.uniform("uBones"); loc >= 0) {
            // Sent without a comparison, as GlProgram's records hold 16 floats and a palette has
            // 12 for each bone.
            glUniform4fv(loc, static_cast<GLsizei>(bones * 3), bonePalette);
            ++uniformSets;
        }
    }
    if (cutout)
        uniformSets += world.set(world.uniform("uCutoff"), mat.alphaCutoff);
    // Chunks of one mesh share their model matrix: its inverse is worked out once.
    if (std::memcmp(normalFor.m, item.model.m, sizeof normalFor.m) != 0) {
        normalFor = item.model;
        normalMatrix(item.model, normalOfModel);
    }
    // Sent even when the matrix was not worked out anew, because the program in use may still hold
    // another item's; an equal value is filtered out.
    uniformSets += world.setMatrix3(world.uniform("uNormalMatrix"), normalOfModel);
    uColor(world, "uColor", mat.color);
    if (tex) {
        // Binds again although textureFor has run: it binds only when it uploads, and a look-up
        // for a later texture may have replaced it.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        uniformSets += world.set(world.uniform("uTextureScale"), mat.textureScale.x, mat.textureScale.y);
    }
    if (cube) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
        uniformSets += world.set(world.uniform("uReflection"), mat.reflection);
        // Back to unit 0, which textureFor and the billboards rely on when they bind.
        glActiveTexture(GL_TEXTURE0);
    }
    uInt(world, "uLit", mat.unlit ? 0 : 1);
    uInt(world, "uTwoSided", mat.doubleSided ? 1 : 0);
    if (mat.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glBindVertexArray(gpu.vao);
    // Three cases: a chunk with a list for this level uses it, a chunk without one uses its own
    // full run, and no chunk means the whole mesh.
    const bool coarse = chunk && chunk->levelCount[level] > 0;
    GLsizei first = coarse ? chunk->levelFirst[level] : (chunk ? chunk->firstIndex : 0);
    GLsizei count = coarse ? chunk->levelCount[level] : (chunk ? chunk->indexCount : gpu.indexCount);
    // Level 0 is the mesh's own list, so level 2 is lods[1]. A level past the end keeps the full
    // list.
    if (!chunk && level > 0 && static_cast<size_t>(level) <= gpu.lods.size()) {
        first = static_cast<GLsizei>(gpu.lods[level - 1].firstIndex);
        count = static_cast<GLsizei>(gpu.lods[level - 1].indexCount);
    }
    // A grid chunk with a side on a finer neighbour draws that side from its own run, after
    // the inner triangles; runs that follow one another in the buffer are drawn as one.
    MeshChunk::Run runs[1 + GridLod::kSides] = {{first, count}};
    int runCount = 1;
    if (coarse && sides) {
        const int taken = chunk->levelTaken[level];
        // When all sides match the chunk's own level, the complete list chosen above already fits
        // its neighbours. Only a differing side makes the split into inner triangles and sides
        // worth its extra draws.
        if (std::any_of(sides->begin(), sides->end(), [taken](int8_t s) { return s != taken; })) {
            runs[0] = chunk->inner[level];
            for (int k = 0; k < GridLod::kSides; ++k) {
                const MeshChunk::Run& r = chunk->sides[level][k][(*sides)[k]];
                MeshChunk::Run& last = runs[runCount - 1];
                if (r.count == 0) continue;
                // After a run of 30 from index 100, a side starting at 130 just lengthens it to
                // cover both. `runs` has room for the inner part and each side, so it holds even
                // when none can be joined.
                if (last.first + last.count == r.first)
                    last.count += r.count;
                else
                    runs[runCount++] = r;
            }
        }
    }
    count = 0;
    for (int i = 0; i < runCount; ++i) {
        // The offset is in bytes: index 300 lies at 600 with 16-bit indices and at 1,200 with
        // 32-bit ones.
        glDrawElements(GL_TRIANGLES, runs[i].count, gpu.indexType,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(runs[i].first) * gpu.indexBytes));
        ++stats.drawCalls;
        stats.triangles += static_cast<size_t>(runs[i].count / 3);
        count += runs[i].count;
    }
    // Chunked items are counted by drawCamera instead, once however many chunks are drawn.
    if (!chunk) ++stats.itemsDrawn;
    // Hand what is queued to the rasteriser threads in pieces: software GL starts drawing a
    // piece at a flush, so the ground near the camera is being filled while the rest of the
    // frame is still submitted, rather than all of it after the last draw.
    unflushedTriangles += count / 3;
    // Three draws of 4,000 triangles reach 12,000, so the third one flushes and the count starts
    // again from 0.
    if (unflushedTriangles >= kFlushTriangles) {
        glFlush();
        ++stats.flushes;
        unflushedTriangles = 0;
    }
}

// Draws the cube map's box when its faces can be had, otherwise the gradient dome. The view matrix
// has the camera's rotation but not its position, so the sky does not shift as the camera moves.
// It switches programs without useWorld; the caller resets currentWorld.
void GlRenderer::Impl::drawSky(const RenderFrame& frame, const RenderCamera& cam, float aspect,
                               float lowestElevation) {
    const SkySettings& s = frame.sky;
    const GpuSkyFaces* faces = s.mode == SkyMode::CubeMap ? skyFacesFor(s.cube) : nullptr;
    Matrix4 rotOnly = Matrix4::view({0, 0, 0}, cam.rotation);
    RenderCamera persp = cam;
    persp.orthographic = false;  // the sky is at infinity either way
    Matrix4 viewProj = persp.projectionMatrix(aspect) * rotOnly;
    glEnable(GL_DEPTH_TEST);
    // The sky's shaders put it at depth 1 exactly, the value the depth buffer is cleared to, so
    // GL_LESS would reject it everywhere. It is seen from inside, hence no culling.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (faces) {
        sky.use();
        uMatrix(sky, "uViewProj", viewProj);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(skyBoxBuffer.vao);
        // The buffers are refilled when the elevation leads to another floor. The flag covers the
        // first draw, when the floor may already match but nothing has been uploaded.
        if (!skyBoxFilled || SkyBox::floorFor(lowestElevation) != skyBoxGeometry.floor()) {
            skyBoxGeometry = SkyBox(lowestElevation);
            skyBoxFilled = true;
            const auto& v = skyBoxGeometry.vertices();
            const auto& i = skyBoxGeometry.indices();
            glBindBuffer(GL_ARRAY_BUFFER, skyBoxBuffer.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(WorldVertex)), v.data(),
                         GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(uint32_t)),
                         i.data(), GL_STATIC_DRAW);
        }
        for (int f = 0; f < 6; ++f) {
            const uint32_t count = skyBoxGeometry.indexCount(f);
            if (count == 0) continue;
            glBindTexture(GL_TEXTURE_2D, faces->ids[f]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t{skyBoxGeometry.firstIndex(f)} * sizeof(uint32_t)));
            ++stats.drawCalls;
            stats.triangles += count / 3;
        }
    } else {
        dome.use();
        uMatrix(dome, "uViewProj", viewProj);
        glBindVertexArray(domeBuffer.vao);
        if (domeGeometry.recolor(s)) {
            glBindBuffer(GL_ARRAY_BUFFER, domeBuffer.vbo);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(domeGeometry.vertices().size() * sizeof(WorldVertex)),
                         domeGeometry.vertices().data(), GL_STATIC_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(domeGeometry.indices().size() * sizeof(uint32_t)),
                         domeGeometry.indices().data(), GL_STATIC_DRAW);
        }
        // Indices from `first` to the end are drawn: with 600 indices and first at 120, that is
        // 480 indices or 160 triangles, starting at byte 480.
        const size_t first = domeGeometry.firstIndexFor(lowestElevation);
        const auto count = static_cast<GLsizei>(domeGeometry.indices().size() - first);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(first * sizeof(uint32_t)));
        stats.triangles += static_cast<size_t>(count / 3);
        ++stats.drawCalls;
    }
    // Must be restored: glClear obeys the depth mask, so the next camera's depth clear would
    // otherwise do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Trails and particles become camera-facing geometry in one pair of buffers, drawn a batch at a
// time. They use the world programs with an identity model matrix and light off, since their
// vertices are already in world space. Depth is tested but not written, so solid things hide them
// and they do not cut one another out.
void GlRenderer::Impl::drawBillboards(const RenderFrame& frame, const RenderCamera& cam,
                                      const Matrix4& viewProj) {
    Matrix4 rot = Matrix4::rotation(cam.rotation);
    BillboardGeometry& geo = billboards;
    geo.reset(cam.position, rot.transformDirection(Vector3::right()), rot.transformDirection(Vector3::up()));
    for (const TrailStrip& t : frame.trails)
        if (cam.seesLayer(t.layer)) geo.addTrail(t);
    for (const ParticleBatch& p : frame.particles)
        if (cam.seesLayer(p.layer)) geo.addParticles(p);
    if (geo.indices().empty()) return;
    (void)viewProj;

    glBindVertexArray(worldStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, worldStream.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.vertices().size() * sizeof(WorldVertex)),
                 geo.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.indices().size() * sizeof(uint32_t)),
                 geo.indices().data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    float id3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (const BillboardBatch& b : geo.batches()) {
        GLuint tex = b.texture ? textureFor(b.texture) : 0;
        // A texture wins over a soft spot; with neither, the plain variant draws bare vertex
        // colour.
        GlProgram& world = useWorld(tex ? 1 : (b.softSpot ? 3 : 0));
        uMatrix(world, "uModel", Matrix4::identity());
        uniformSets += world.setMatrix3(world.uniform("uNormalMatrix"), id3);
        uColor(world, "uColor", Color::white());
        uInt(world, "uLit", 0);
        uInt(world, "uTwoSided", 1);
        // The program may still hold the texture scale of the last item drawn with it; the spot
        // shader needs uvs of 0 to 1 to find its centre and rim.
        uniformSets += world.set(world.uniform("uTextureScale"), 1.f, 1.f);
        if (tex) glBindTexture(GL_TEXTURE_2D, tex);
        if (b.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Additive glow fades into the fog rather than taking its colour.
        Color fc = b.additive ? Color::black() : frame.fog.color;
        uVec3(world, "uFogColor", fc.r, fc.g, fc.b);
        glBindVertexArray(worldStream.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += b.indexCount / 3;
        // Puts the frame's fog colour back, so the program again holds what setFrameUniforms gave
        // it.
        uVec3(world, "uFogColor", frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws one camera's whole view into its part of the target. Items are first sorted into lists
// with their level of detail, then drawn in an order that depends on depth: opaque surfaces fill
// the depth buffer, and the sky and blended things are tested against it. A viewport with no
// pixels returns before any GL state changes.
void GlRenderer::Impl::drawCamera(const RenderFrame& frame, const RenderCamera& cam) {
    ++stats.cameras;
    auto clamp01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
    float fx0 = clamp01(cam.viewport.x), fy0 = clamp01(cam.viewport.y);
    float fx1 = clamp01(cam.viewport.x + cam.viewport.width);
    float fy1 = clamp01(cam.viewport.y + cam.viewport.height);
    // The edges are rounded, not the width, so neighbouring cameras meet without a gap or overlap:
    // on a target 1,001 wide, a left half ends at pixel 501, and the right half starts at 501 and
    // is 500 wide.
    int vx = static_cast<int>(std::lround(fx0 * targetWidth));
    int vy = static_cast<int>(std::lround(fy0 * targetHeight));
    int vw = static_cast<int>(std::lround(fx1 * targetWidth)) - vx;
    int vh = static_cast<int>(std::lround(fy1 * targetHeight)) - vy;
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor; without it this camera's clear would
    // wipe the views drawn before.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);

    float aspect = float(vw) / float(vh);
    // Decided before the clear, because a sky that reaches the nadir makes clearing the colour
    // needless. With sky mode None the background colour shows.
    bool drawSkyNow = cam.clear == ClearFlags::Skybox && frame.sky.mode != SkyMode::None;
    switch (cam.clear) {
        case ClearFlags::Skybox:
        case ClearFlags::SolidColor:
            glClearColor(cam.background.r, cam.background.g, cam.background.b, cam.background.a);
            // A sky that stops above the nadir leaves the background under it.
            glClear((drawSkyNow && frame.sky.lowestElevation <= -90 ? 0 : GL_COLOR_BUFFER_BIT) |
                    GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }
    Matrix4 viewProj = cam.projectionMatrix(aspect) * cam.viewMatrix();
    auto planes = frustumPlanes(viewProj);
    // Pixels one metre spans at a distance, for the level of detail of meshes drawn whole.
    const float halfHeight = cam.orthographic ? cam.orthographicSize
                                              : std::tan(cam.fieldOfView * 0.5f * 3.14159265f / 180.f);
    // At 1,080 pixels high and 60 degrees, one unit 10 away spans 1080 / (2 * 0.577 * 10), about
    // 94 pixels. A distance of 0 would divide by zero, so callers hold it to the near clip. An
    // orthographic view gives the same answer at any distance.
    auto pixelsPerUnit = [&](float distance) {
        return float(vh) / (2.f * halfHeight * (cam.orthographic ? 1.f : distance));
    };
    // Ground chunks take their level as if this much nearer: less than 1 for a view narrower than
    // the 60 degrees the levels were chosen at.
    const float levelDistanceScale =
        cam.orthographic ? 1.f : std::min(1.f, halfHeight / std::tan(30.f * 3.14159265f / 180.f));
    setFrameUniforms(frame, cam, viewProj);

    opaque.clear();
    transparent.clear();
    for (const DrawItem& item : frame.items) {
        if (!cam.seesLayer(item.layer)) continue;
        GpuMesh* gpu = meshFor(item.mesh);
        if (!gpu) continue;
        // The largest scale keeps the sphere big enough when the model is stretched unevenly.
        float scale = item.model.maxScale();
        Vector3 c = item.model.transformPoint(gpu->centre);
        if (!sphereVisible(planes, c, gpu->radius * scale)) {
            ++stats.itemsCulled;
            continue;
        }
        // Small on screen, an item with a far look is drawn as that instead.
        const DrawItem* look = &item;
        if (item.far && item.farBelowPixelsPerUnit > 0) {
            // Distance to the near side of the sphere, so a large item keeps its full look while
            // part of it is close. With the view above and a threshold of 20 pixels a unit, the
            // far look takes over at about 47 units.
            const float nearest = std::max((c - cam.position).magnitude() - gpu->radius * scale, cam.nearClip);
            // When the far mesh cannot be had, the item keeps its near look.
            GpuMesh* farGpu = pixelsPerUnit(nearest) < item.farBelowPixelsPerUnit ? meshFor(item.far->mesh) : nullptr;
            if (farGpu) {
                look = item.far.get();
                gpu = farGpu;
                scale = look->model.maxScale();
                c = look->model.transformPoint(gpu->centre);
                ++stats.farLooks;
            }
        }
        auto& list = look->material.transparent ? transparent : opaque;
        // Taken from the frame's item and not from `look`, so the flags in `drawn` follow
        // frame.items even when the far look is drawn. `item` must stay a reference for this to
        // work.
        const size_t index = static_cast<size_t>(&item - frame.items.data());
        if (gpu->chunks.empty()) {
            int level = 0;
            if (!gpu->lods.empty()) {
                const float nearest = (c - cam.position).magnitude() - gpu->radius * scale;
                // The model's scale turns pixels per world unit into pixels per unit of the mesh,
                // the measure its levels are chosen by.
                level = MeshLod::levelFor(gpu->lods, scale * pixelsPerUnit(std::max(nearest, cam.nearClip)));
            }
            list.push_back({look, gpu, nullptr, (c - cam.position).sqrMagnitude(), level});
            drawn[index] = 1;
            continue;
        }
        // Every chunk's level first, seen or not: a side is drawn at the finer of its two.
        // Through a narrow view (a scope) ground takes the level of ground as near as it looks.
        chunkLevels.resize(gpu->chunks.size());
        chunkCentres.resize(gpu->chunks.size());
        for (size_t i = 0; i < gpu->chunks.size(); ++i) {
            const MeshChunk& ch = gpu->chunks[i];
            chunkCentres[i] = look->model.transformPoint(ch.centre);
            const float centreDistance = (chunkCentres[i] - cam.position).magnitude();
            const float nearest = std::max(0.f, centreDistance - ch.radius * scale);
            // In a 20 degree view the scale is tan 10 / tan 30, about 0.31, so ground 100 away
            // takes the level of ground 31 away.
            chunkLevels[i] = static_cast<int8_t>(GridLod::levelFor(nearest * levelDistanceScale, gpu->cellSize * scale));
        }
        bool any = false;
        for (size_t i = 0; i < gpu->chunks.size(); ++i) {
            const MeshChunk& ch = gpu->chunks[i];
            const Vector3 cc = chunkCentres[i];
            if (!sphereVisible(planes, cc, ch.radius * scale)) continue;
            const int level = chunkLevels[i];
            Entry e{look, gpu, &ch, (cc - cam.position).sqrMagnitude(), level};
            for (int k = 0; k < GridLod::kSides; ++k) {
                const int across = ch.neighbours[k];
                // Both sides of a border compare the levels actually taken, so that they settle on
                // the same edge and leave no crack. -1 stands for no neighbour, at the rim of the
                // mesh.
                e.sides[k] = static_cast<int8_t>(GridLod::sideLevel(
                    ch.levelTaken[level], across >= 0 ? gpu->chunks[across].levelTaken[chunkLevels[across]] : -1));
            }
            list.push_back(e);
            any = true;
        }
        // Counted per camera: an item seen by two cameras adds to itemsDrawn twice, while its flag
        // in `drawn` is simply set again.
        ++(any ? stats.itemsDrawn : stats.itemsCulled);
        if (any) drawn[index] = 1;
    }
    // Opaque front to back: the depth test then rejects hidden pixels before they are shaded,
    // which matters more to a software rasteriser than state changes do.
    std::sort(opaque.begin(), opaque.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Back to front; equal distances keep the list's order (items, then chunks, lie in arrays),
    // which a plain sort keeps with no buffer to allocate.
    std::sort(transparent.begin(), transparent.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key) return a.key > b.key;
        if (a.item != b.item) return a.item < b.item;
        return a.chunk < b.chunk;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Entries of whole meshes pass their zeroed sides too; drawItem looks at them only for a
    // chunk.
    for (const Entry& e : opaque) drawItem(*e.item, *e.gpu, e.chunk, e.level, &e.sides);
    // The sky goes in after opaque geometry, at the far plane, so only uncovered pixels pay.
    if (drawSkyNow) {
        // Under the ground's horizon every pixel is already the ground's.
        stats.skyDownTo = skyFloor.of(frame, cam, aspect);
        drawSky(frame, cam, aspect, stats.skyDownTo);
        // drawSky left its own program in use.
        currentWorld = -1;
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth writes are off so that a pane does not hide what is blended after it; the test
        // stays on, so opaque things still cover it.
        glDepthMask(GL_FALSE);
        for (const Entry& e : transparent) drawItem(*e.item, *e.gpu, e.chunk, e.level, &e.sides);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    drawBillboards(frame, cam, viewProj);

    if (cam.tint.enabled) {
        // Multiplies what this camera drew by the tint colour.
        flat.use();
        currentWorld = -1;
        Color t = cam.tint.color;
        uColor(flat, "uColor", {t.r, t.g, t.b, 1});
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // The result is source times destination: a pixel of 0.8 under a tint of 0.5 becomes 0.4.
        // The scissor is still set, so one triangle over the full viewport stays within this
        // camera's part, and an alpha of 1 leaves the target's alpha as it was.
        glBlendFunc(GL_DST_COLOR, GL_ZERO);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
    }
    // The interface covers the whole target and must not be cut to the last camera's part.
    glDisable(GL_SCISSOR_TEST);
}

// Collects quads and glyphs in the order of the list, then uploads them together and draws them in
// batches, so later elements lie on top. Canvas units are scaled to target pixels by sx and sy; a
// canvas size of 0 counts as a scale of 1. A text whose font is missing is left out.
void GlRenderer::Impl::drawInterface(const RenderFrame& frame) {
    if (frame.interface.empty()) return;
    float sx = frame.canvasSize.x > 0 ? targetWidth / frame.canvasSize.x : 1.f;
    float sy = frame.canvasSize.y > 0 ? targetHeight / frame.canvasSize.y : 1.f;
    InterfaceGeometry& geo = interfaceGeometry;
    geo.reset(sx, sy);
    for (const UiElement& e : frame.interface) {
        if (const UiQuad* q = std::get_if<UiQuad>(&e)) {
            geo.addQuad(*q);
        } else if (const UiText* t = std::get_if<UiText>(&e)) {
            if (Font* f = font(t->font)) {
                glyphs.clear();
                // layout multiplies everything by one scale, sy, so that letters are not
                // stretched; x and the box width are divided by it beforehand to land at sx. With
                // sx 2 and sy 3, an x of 300 goes in as 200 and comes out at pixel 600.
                const float height = f->layout(t->runs, glyphs, {t->position.x * sx / sy, t->position.y}, sy,
                                               t->align, t->boxWidth * sx / sy, t->wrap);
                if (t->wrap && t->valign > 0) {
                    // A box of 100 at sy 2 is 200 pixels high; around 80 pixels of text, a valign
                    // of 1 moves it down 60, to the middle, and 2 moves it 120, to the bottom.
                    // Text taller than its box moves up instead.
                    const float dy = (t->boxHeight * sy - height) * 0.5f * static_cast<float>(t->valign);
                    for (GlyphQuad& g : glyphs) {
                        g.y0 += dy;
                        g.y1 += dy;
                    }
                }
                geo.addGlyphs(glyphs);
            }
        }
    }
    if (geo.indices().empty()) return;
    glViewport(0, 0, targetWidth, targetHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    currentWorld = -1;
    for (GlProgram& ui : uis) {
        ui.use();
        uniformSets += ui.set(ui.uniform("uTargetSize"), float(targetWidth), float(targetHeight));
    }
    // The loop above left the last interface program in use, so the first batch has to choose its
    // own.
    int current = -1;
    glBindVertexArray(uiStream.vao);
    glBindBuffer(GL_ARRAY_BUFFER, uiStream.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.vertices().size() * sizeof(UiVertex)),
                 geo.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.indices().size() * sizeof(uint32_t)),
                 geo.indices().data(), GL_STREAM_DRAW);
    // Set before the loop because textureFor and atlasFor, when they upload, bind to the active
    // unit.
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : geo.batches()) {
        if (b.indexCount == 0) continue;
        GLuint tex = 0;
        if (b.mode == UiBatchMode::Texture) tex = textureFor(b.texture);
        if (b.mode == UiBatchMode::Glyphs) tex = atlasFor(*b.atlas);
        // A batch whose texture has no image gets tex 0 and falls back to the plain variant, which
        // draws its vertex colours.
        const int variant = tex ? static_cast<int>(b.mode) : 0;
        if (variant != current) {
            uis[variant].use();
            current = variant;
        }
        if (tex) glBindTexture(GL_TEXTURE_2D, tex);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += b.indexCount / 3;
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
// Members are destroyed after this body, and impl_ frees its GL objects then, so the right context
// has to be current by now.
GlRenderer::~GlRenderer() {
    if (impl_->window) impl_->window->makeCurrent();
}

// Null on failure, with the reason logged and, when `error` is given, copied there. The context is
// made current before init, whose first GL call needs it, and the half-built renderer is taken
// down by its destructor.
std::unique_ptr<GlRenderer> GlRenderer::create(Window& window, std::string* error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->impl_->window = &window;
    window.makeCurrent();
    std::string why;
    if (!r->impl_->init(&why)) {
        Log::error("renderer: " + why);
        if (error) *error = why;
        return nullptr;
    }
    return r;
}

// Draws one frame into the window's framebuffer; showing it is left to the caller. The pacer
// brackets the work: beginFrame before the first command, so that waiting happens before more is
// queued, and endFrame after the last. GL state the passes rely on is set anew each time, in case
// other code has changed it.
void GlRenderer::render(const RenderFrame& frame) {
    Impl& d = *impl_;
    d.pacer.beginFrame();
    d.stats = {};
    d.uniformSets = 0;
    d.unflushedTriangles = 0;
    d.targetWidth = d.window->drawableWidth();
    d.targetHeight = d.window->drawableHeight();
    // One flag for each item, cleared here and raised by whichever camera draws it.
    d.drawn.assign(frame.items.size(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    std::vector<const RenderCamera*>& cams = d.cameraOrder;
    cams.clear();
    for (const RenderCamera& c : frame.cameras) cams.push_back(&c);
    // By depth, equal depths in the list's order.
    std::sort(cams.begin(), cams.end(), [](const RenderCamera* a, const RenderCamera* b) {
        // The pointers lead into one vector, so comparing them gives the list's order and a plain
        // sort needs no extra buffer.
        return a->depth != b->depth ? a->depth < b->depth : a < b;
    });
    if (cams.empty()) {
        // Nothing looks at the world: the target shows black, as a scene without cameras does.
        glViewport(0, 0, d.targetWidth, d.targetHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const RenderCamera* c : cams) d.drawCamera(frame, *c);
    d.drawInterface(frame);
    glBindVertexArray(0);
    d.stats.uniformSets = d.uniformSets;
    d.stats.textureBytes = d.textureBytes;
    // Waits until the cameras are done, as a sky and a reflection may need the same pixels in one
    // frame. The raw pointers are good because the frame still holds the cubes.
    for (const CubeMap* c : d.uploadedCubes) c->releasePixels();
    d.uploadedCubes.clear();
    d.pacer.endFrame();
    // Looks for dead owners on every 60th frame, so a GL copy can outlive its mesh or texture by
    // up to 59 frames. It stands at the end because nothing reads the item lists again before the
    // next camera clears them.
    if (++d.frameNumber % 60 == 0) d.evictDead();
}

// A live reference: the figures are those of the latest render and start over with the next.
const RenderStats& GlRenderer::stats() const { return impl_->stats; }
// Indexed like the items of the last frame rendered; 1 where some camera drew the item or its far
// look.
const std::vector<uint8_t>& GlRenderer::drawnItems() const { return impl_->drawn; }

// Reads the window's framebuffer, so it has to run while the frame is still there, before a swap,
// with the context current. The GL gives the bottom row first, hence the reversed copy. Alpha is
// set to 255, since blending leaves values there that would make the picture partly see-through.
Bitmap GlRenderer::readPixels() const {
    int w = impl_->window->drawableWidth(), h = impl_->window->drawableHeight();
    Bitmap img(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(img.pixels.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&img.pixels[y * row], &raw[(h - 1 - y) * row], row);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

bool GlRenderer::screenshot(const std::string& path) const { return readPixels().writePng(path); }

// Blocks until the GL has carried out all commands given so far.
void GlRenderer::finish() const { glFinish(); }

int GlRenderer::framesInFlight() const { return impl_->pacer.framesInFlight(); }

// Includes meshes whose owners have died, until evictDead comes round.
size_t GlRenderer::cachedMeshCount() const { return impl_->meshes.size(); }
// Counts reflection cubes along with 2D textures, but not font atlases or sky faces, which have
// maps of their own.
size_t GlRenderer::cachedTextureCount() const { return impl_->textures.size(); }

}  // namespace hunt
