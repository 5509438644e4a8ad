/*
 * Turns a binary glTF model, from memory or disk, into a ModelAsset in the engine's left-handed
 * space. The bytes go through a container check, then tinygltf with file access refused and image
 * decoding put off, then a check of the buffer views; after that Converter builds nodes,
 * materials, meshes and clips. Converter's steps share a map from glTF nodes to engine nodes and
 * depend on their order. Numeric data is read through Accessor, which checks its extent once when
 * opened. A failed check gives a null result and a message that starts with the label or path.
 */
#include "engine/model/GltfFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include <tiny_gltf.h>

namespace hunt {

namespace {

// 4,194,304 elements. It bounds the arrays that are sized from a count written in the file.
constexpr size_t kMaxAccessorCount = 1u << 22;

// Copies with memcpy because the offset need not be aligned for a uint32_t. Nothing is checked
// here: the caller must know that four bytes exist at this offset.
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;  // glTF binaries are little-endian, as are the machines we run on
}

// The binary container before the JSON parser sees it: header, chunk sizes, nothing past the end.
bool checkContainer(std::span<const uint8_t> b, std::string& why) {
    // Twenty bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the
    // fixed offsets read below exist.
    if (b.size() < 20) {
        why = "truncated (" + std::to_string(b.size()) + " bytes)";
        return false;
    }
    if (std::memcmp(b.data(), "glTF", 4) != 0) {
        why = "not a glTF binary (wrong magic)";
        return false;
    }
    if (u32(b, 4) != 2) {
        why = "glTF binary version " + std::to_string(u32(b, 4)) + ", expected 2";
        return false;
    }
    // The sizes must match exactly, so extra bytes after the declared length are refused just like
    // a short file.
    if (u32(b, 8) != b.size()) {
        why = "the header claims " + std::to_string(u32(b, 8)) + " bytes, the file has " +
              std::to_string(b.size()) + " (truncated or damaged)";
        return false;
    }
    size_t at = 12;
    // The test for 8 remaining bytes comes first because the length test subtracts them and would
    // wrap below zero otherwise. The position then moves over header and data: a first chunk of
    // 1000 bytes, starting at 12, puts the next chunk at 1020. The loop ends when the last chunk
    // finishes exactly at the end of the file.
    for (int chunk = 0; at < b.size(); ++chunk) {
        if (b.size() - at < 8) {
            why = "truncated chunk header";
            return false;
        }
        const size_t len = u32(b, at);
        if (len > b.size() - at - 8) {
            why = "a chunk claims " + std::to_string(len) + " bytes past the end of the file";
            return false;
        }
        if (chunk == 0 && std::memcmp(b.data() + at + 4, "JSON", 4) != 0) {
            why = "the first chunk is not JSON";
            return false;
        }
        at += 8 + len;
    }
    return true;
}

// tinygltf hands an image's buffer view to the image callback without checking that the view
// lies within its buffer, so the callback reads nothing from it: once the file is parsed, every
// buffer view is checked against the bytes its buffer really holds, and an image is taken from
// its view only then (Converter::imageBytes). An image from a data URI comes decoded by tinygltf
// and is kept as it is.
bool checkBufferViews(const tinygltf::Model& m, std::string& why) {
    for (size_t i = 0; i < m.bufferViews.size(); ++i) {
        const tinygltf::BufferView& v = m.bufferViews[i];
        // The order of the tests matters: the buffer index is proven before it is used, and the
        // offset before it is subtracted. Subtracting avoids a sum of offset and length that could
        // wrap around. In a 100-byte buffer, offset 80 leaves 20 bytes, so a length of 20 passes
        // and 21 fails.
        const bool inside = v.buffer >= 0 && v.buffer < static_cast<int>(m.buffers.size()) &&
                            v.byteOffset <= m.buffers[v.buffer].data.size() &&
                            v.byteLength <= m.buffers[v.buffer].data.size() - v.byteOffset;
        if (!inside) {
            why = "buffer view " + std::to_string(i) + " reaches past its buffer";
            return false;
        }
    }
    return true;
}

// Replaces tinygltf's decoding, so pictures stay in their encoded form. Bytes without a buffer
// view are copied, because nothing else would lead back to them later. It reports success without
// looking at the format, so a damaged picture does not stop the parse here.
bool keepImageBytes(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

// A model file never reaches outside itself: no external buffers or images.
bool noFile(const std::string&, void*) { return false; }
std::string samePath(const std::string& p, void*) { return p; }
bool noRead(std::vector<unsigned char>*, std::string* err, const std::string& p, void*) {
    if (err) *err = "external file '" + p + "' not allowed";
    return false;
}
bool noWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}

// Checked access to one accessor's elements.
class Accessor {
public:
    // Follows the chain from accessor to buffer view to buffer, checks each index before using it,
    // then caches what get needs. The fields mean something only after it has returned true. The
    // model must outlive this object, since base_ points into one of its buffers.
    bool open(const tinygltf::Model& m, int index, std::string& why) {
        if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
            why = "accessor " + std::to_string(index) + " out of range";
            return false;
        }
        const tinygltf::Accessor& a = m.accessors[index];
        if (a.sparse.isSparse) {
            why = "sparse accessors are not supported";
            return false;
        }
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) {
            why = "accessor " + std::to_string(index) + ": buffer view out of range";
            return false;
        }
        const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) {
            why = "buffer view " + std::to_string(a.bufferView) + ": buffer out of range";
            return false;
        }
        const std::vector<unsigned char>& data = m.buffers[v.buffer].data;
        comps_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
        compSize_ = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
        if (comps_ <= 0 || compSize_ <= 0) {
            why = "accessor " + std::to_string(index) + ": unknown element type";
            return false;
        }
        const size_t elem = static_cast<size_t>(comps_) * compSize_;
        // A stride of 0 means tightly packed, so float triples get 3 * 4 = 12 bytes. A larger
        // stride skips over interleaved data; one smaller than the element is refused below.
        stride_ = v.byteStride ? v.byteStride : elem;
        count_ = a.count;
        if (stride_ < elem || count_ > kMaxAccessorCount) {
            why = "accessor " + std::to_string(index) + ": " + std::to_string(count_) +
                  " elements or a stride of " + std::to_string(stride_) + " bytes";
            return false;
        }
        if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset) {
            why = "buffer view " + std::to_string(a.bufferView) + " runs past its buffer";
            return false;
        }
        // The last element needs only its own bytes, not a whole stride: three 12-byte elements at
        // stride 16 span 2 * 16 + 12 = 44 bytes after the accessor's offset. Zero elements are
        // handled apart because count_ - 1 would wrap around.
        const size_t span = count_ == 0 ? 0 : a.byteOffset + (count_ - 1) * stride_ + elem;
        if (count_ > 0 && (a.byteOffset > v.byteLength || span > v.byteLength)) {
            why = "accessor " + std::to_string(index) + " runs past its buffer view";
            return false;
        }
        base_ = data.data() + v.byteOffset + a.byteOffset;
        type_ = a.componentType;
        normalized_ = a.normalized;
        return true;
    }

    size_t count() const { return count_; }
    int components() const { return comps_; }
    bool floats() const { return type_ == TINYGLTF_COMPONENT_TYPE_FLOAT; }

    // Reads component c of element i. A double holds every float and every integer of up to 32
    // bits exactly, so indices survive the trip. There is no range check: i must be below count()
    // and c below components(). The multi-byte cases use memcpy because the data may be unaligned.
    double get(size_t i, int c) const {
        const uint8_t* p = base_ + i * stride_ + static_cast<size_t>(c) * compSize_;
        switch (type_) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                std::memcpy(&f, p, 4);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return norm(*p, 255.0);
            case TINYGLTF_COMPONENT_TYPE_BYTE: return norm(static_cast<int8_t>(*p), 127.0);
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t s;
                std::memcpy(&s, p, 2);
                return norm(s, 65535.0);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t s;
                std::memcpy(&s, p, 2);
                return norm(s, 32767.0);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t u;
                std::memcpy(&u, p, 4);
                return u;
            }
        }
        return 0;
    }

private:
    // Maps normalized integers to fractions: an unsigned byte of 255 becomes 1. The lower clamp is
    // for signed types, where -128 / 127 would come out just below -1. Without the flag the plain
    // number is returned.
    double norm(double v, double full) const { return normalized_ ? std::max(v / full, -1.0) : v; }

    const uint8_t* base_ = nullptr;
    size_t count_ = 0, stride_ = 0;
    int comps_ = 0, compSize_ = 0, type_ = 0;
    bool normalized_ = false;
};

bool finite(double v) { return std::isfinite(v); }

// glTF's right-handed space to the engine's left-handed one: mirror x.
Vector3 mirror(double x, double y, double z) {
    return {static_cast<float>(-x), static_cast<float>(y), static_cast<float>(z)};
}
// Mirroring x keeps the sense of turns about x and reverses those about y and z, hence the two
// sign changes. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707):
// forward went to +x before and goes to -x now, which is the mirrored direction. The result is
// normalized because stored rotations may be slightly off unit length.
Quaternion mirror(double x, double y, double z, double w) {
    return Quaternion(static_cast<float>(x), static_cast<float>(-y), static_cast<float>(-z),
                      static_cast<float>(w))
        .normalized();
}

// Reads the wrap mode from the animation's extras. The match is case-sensitive, and a missing,
// non-string or unknown value means Loop rather than an error.
WrapMode wrapOf(const tinygltf::Value& extras) {
    if (!extras.IsObject() || !extras.Has("wrap") || !extras.Get("wrap").IsString())
        return WrapMode::Loop;
    const std::string w = extras.Get("wrap").Get<std::string>();
    if (w == "Once") return WrapMode::Once;
    if (w == "PingPong") return WrapMode::PingPong;
    if (w == "ClampForever") return WrapMode::ClampForever;
    return WrapMode::Loop;
}

// Holds the state of one conversion. It keeps references to the model and the output, so both must
// outlive it, and its node tables only grow, so an instance serves for a single run.
class Converter {
public:
    // `binStart`: where the binary chunk's data begins in the file at `path`, or -1.
    Converter(const tinygltf::Model& m, ModelAsset& out, std::string path, int64_t binStart)
        : m_(m), out_(out), path_(std::move(path)), binStart_(binStart) {}

    // Stops at the first step that fails, leaving the reason in why. Nodes go first because skins
    // and animations look up ours_ and use the final node names. Materials go before meshes
    // because a primitive's material index is tested against the finished list.
    bool run(std::string& why) {
        return nodes(why) && materials(why) && meshes(why) && animations(why);
    }

private:
    // Builds the node list from one scene, with the root at index 0 and each parent ahead of its
    // children.
    bool nodes(std::string& why) {
        std::vector<int> roots;
        if (!m_.scenes.empty()) {
            // A missing or out-of-range default scene falls back to the first one.
            const int s = m_.defaultScene >= 0 && m_.defaultScene < static_cast<int>(m_.scenes.size())
                              ? m_.defaultScene
                              : 0;
            roots = m_.scenes[s].nodes;
        } else {
            // With no scene listed, the roots are the nodes that no other node names as a child.
            // Child indices out of range are passed over here; addNode reports them if it reaches
            // their parent.
            std::vector<bool> child(m_.nodes.size());
            for (const tinygltf::Node& n : m_.nodes)
                for (int c : n.children)
                    if (c >= 0 && c < static_cast<int>(child.size())) child[c] = true;
            for (size_t i = 0; i < m_.nodes.size(); ++i)
                if (!child[i]) roots.push_back(static_cast<int>(i));
        }
        // Exactly one root becomes node 0 itself. Otherwise a default node takes index 0 and the
        // roots hang below it; with no roots at all, that node is the whole model.
        if (roots.size() != 1) {
            out_.nodes.push_back({});  // a root of our own over several
            for (int r : roots)
                if (!addNode(r, 0, why)) return false;
        } else if (!addNode(roots[0], -1, why)) {
            return false;
        }
        if (out_.nodes.empty()) out_.nodes.push_back({});
        // Bones are found by name: names below the root must be unique and not empty.
        std::set<std::string> seen;
        // Starts at 1 because the root keeps its name. An unnamed node at index 3 becomes "Node3",
        // and a second "Arm" at index 7 becomes "Arm_7". This has to happen before skins and clips
        // are converted, since they copy these names and paths.
        for (size_t i = 1; i < out_.nodes.size(); ++i) {
            std::string& name = out_.nodes[i].name;
            if (name.empty() || name.find('/') != std::string::npos) name = "Node" + std::to_string(i);
            if (!seen.insert(name).second) {
                name += "_" + std::to_string(i);
                seen.insert(name);
            }
        }
        return true;
    }

    // Converts one node, then its children depth first. The parent argument is an index into
    // out_.nodes, or -1 for the root, while index counts in the glTF list; the two numberings
    // differ as soon as the tree order does.
    bool addNode(int index, int parent, std::string& why) {
        if (index < 0 || index >= static_cast<int>(m_.nodes.size())) {
            why = "node " + std::to_string(index) + " out of range";
            return false;
        }
        // Refuses a node with two parents and also ends cycles: a node is entered in ours_ before
        // its children are visited, so a path that leads back to it stops here instead of
        // recursing on.
        if (ours_.count(index)) {
            why = "node " + std::to_string(index) + " appears twice in the tree";
            return false;
        }
        const tinygltf::Node& n = m_.nodes[index];
        ModelNode node;
        node.name = n.name;
        node.parent = parent;
        if (n.matrix.size() == 16) {
            const auto& a = n.matrix;  // column-major
            // The first three columns are the images of the axes, so their lengths are the scale.
            // Rotation is rebuilt from the z and y columns alone, and lookRotation supplies the
            // third axis.
            Vector3 sx = mirror(a[0], a[1], a[2]), sy = mirror(a[4], a[5], a[6]),
                    sz = mirror(a[8], a[9], a[10]);
            node.position = mirror(a[12], a[13], a[14]);
            node.scale = {sx.magnitude(), sy.magnitude(), sz.magnitude()};
            // Mirrored columns: the x column flips sign once more to stay a rotation.
            Vector3 fwd = sz.normalized(), up = sy.normalized();
            node.rotation = Quaternion::lookRotation(fwd, up);
        } else {
            if (n.translation.size() == 3)
                node.position = mirror(n.translation[0], n.translation[1], n.translation[2]);
            if (n.rotation.size() == 4)
                node.rotation = mirror(n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]);
            if (n.scale.size() == 3)
                node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                              static_cast<float>(n.scale[2])};
        }
        // One test covers all the terms, since a NaN or an infinity in any of them makes the sum
        // non-finite.
        if (!finite(node.position.x + node.position.y + node.position.z + node.rotation.x +
                    node.rotation.y + node.rotation.z + node.rotation.w)) {
            why = "node " + std::to_string(index) + " has a non-finite pose";
            return false;
        }
        // The index is taken before the push, when the size equals the position the node is about
        // to get.
        const int ours = static_cast<int>(out_.nodes.size());
        ours_[index] = ours;
        out_.nodes.push_back(std::move(node));
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(m_.meshes.size())) {
                why = "node " + std::to_string(index) + ": mesh out of range";
                return false;
            }
            // Meshes are only noted here and converted later, because their parts refer to
            // materials that don't exist yet.
            meshNodes_.push_back({ours, index});
        }
        for (int c : n.children)
            if (!addNode(c, ours, why)) return false;
        return true;
    }

    // Adds exactly one engine material per glTF material, in the same order, so a primitive can
    // use its glTF material index unchanged. Skipping an entry here would shift the materials of
    // the meshes after it.
    bool materials(std::string& why) {
        // Maps a glTF image index to its texture, so materials that share an image share one
        // TextureAsset.
        std::map<int, TextureAsset*> decoded;
        for (const tinygltf::Material& gm : m_.materials) {
            auto mat = std::make_unique<Material>(gm.name.empty() ? "Material" : gm.name);
            const auto& f = gm.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                mat->color = Color(static_cast<float>(f[0]), static_cast<float>(f[1]),
                                   static_cast<float>(f[2]), static_cast<float>(f[3]));
            const int t = gm.pbrMetallicRoughness.baseColorTexture.index;
            if (t >= 0) {
                // A texture is an indirection to an image, so both the texture index and its
                // source index are checked before either is followed.
                if (t >= static_cast<int>(m_.textures.size()) || m_.textures[t].source < 0 ||
                    m_.textures[t].source >= static_cast<int>(m_.images.size())) {
                    why = "material '" + gm.name + "': texture out of range";
                    return false;
                }
                const int src = m_.textures[t].source;
                if (!decoded.count(src)) {
                    std::string bad;
                    // Decoded when first drawn: a level draws few of the species it holds.
                    auto tex = fromFile(m_.images[src])
                                   ? TextureAsset::decodeFileRangeLater(path_, fileOffset(m_.images[src]),
                                                                        imageBytes(m_.images[src]), &bad)
                                   : TextureAsset::decodeLater(imageBytes(m_.images[src]), &bad);
                    if (!tex) {
                        why = "image " + std::to_string(src) + ": " + bad;
                        return false;
                    }
                    // An unnamed image takes the name of the first material that uses it.
                    tex->setName(m_.images[src].name.empty() ? mat->name() : m_.images[src].name);
                    // The pointer must be stored before the move on the next line empties tex. It
                    // stays valid afterwards because moving ownership doesn't move the texture
                    // itself.
                    decoded[src] = tex.get();
                    out_.textures.push_back(std::move(tex));
                }
                mat->mainTexture = Ref<TextureAsset>(decoded[src]);
            }
            if (gm.alphaMode == "MASK") mat->setFloat("_Cutoff", static_cast<float>(gm.alphaCutoff));
            if (gm.alphaMode == "BLEND") mat->shader = "Transparent";
            if (gm.doubleSided) mat->setFloat("_Cull", 0);
            out_.materials.push_back(std::move(mat));
        }
        return true;
    }

    // An image in the file's own binary chunk, which can be read from the file again.
    bool fromFile(const tinygltf::Image& image) const {
        // All conditions are needed for an offset into the file to make sense: a known path, a BIN
        // chunk that was found, and a view into buffer 0 with no URI, which is how glTF marks the
        // buffer stored in that chunk. Images that fail this are passed on as bytes from memory.
        if (path_.empty() || binStart_ < 0 || image.bufferView < 0) return false;
        const tinygltf::BufferView& v = m_.bufferViews[image.bufferView];
        return v.buffer == 0 && m_.buffers[0].uri.empty();
    }
    // Call it only when fromFile is true. Data starting at byte 1028 and a view offset of 4096
    // give file position 5124.
    uint64_t fileOffset(const tinygltf::Image& image) const {
        return static_cast<uint64_t>(binStart_) + m_.bufferViews[image.bufferView].byteOffset;
    }

    // An image's encoded bytes: its buffer view (checked by checkBufferViews), or what tinygltf
    // decoded from its data URI.
    std::span<const uint8_t> imageBytes(const tinygltf::Image& image) const {
        // Both branches return a view into the parsed model, not a copy, so the span must not be
        // used after the model is gone.
        if (image.bufferView < 0) return {image.image.data(), image.image.size()};
        const tinygltf::BufferView& v = m_.bufferViews[image.bufferView];
        return std::span<const uint8_t>(m_.buffers[v.buffer].data).subspan(v.byteOffset, v.byteLength);
    }

    // Converts the meshes of the nodes noted by addNode. Each triangle primitive becomes a
    // MeshAsset of its own, and a part pairs that asset's index with a material index, which is
    // why one node can carry several parts.
    bool meshes(std::string& why) {
        std::map<int, std::vector<ModelNode::Part>> done;  // glTF mesh -> our parts
        for (auto [ours, theirs] : meshNodes_) {
            const tinygltf::Node& n = m_.nodes[theirs];
            if (!done.count(n.mesh)) {
                std::vector<ModelNode::Part> parts;
                const tinygltf::Skin* skin = nullptr;
                if (n.skin >= 0) {
                    if (n.skin >= static_cast<int>(m_.skins.size())) {
                        why = "node " + std::to_string(theirs) + ": skin out of range";
                        return false;
                    }
                    skin = &m_.skins[n.skin];
                }
                for (const tinygltf::Primitive& p : m_.meshes[n.mesh].primitives) {
                    Mesh mesh;
                    if (!primitive(p, skin, mesh, why)) {
                        why = "mesh '" + m_.meshes[n.mesh].name + "': " + why;
                        return false;
                    }
                    auto asset = std::make_unique<MeshAsset>(std::move(mesh));
                    asset->setName(m_.meshes[n.mesh].name);
                    // A missing or out-of-range material is no error: the part gets -1 and the
                    // mesh is kept.
                    const int mat = p.material >= 0 && p.material < static_cast<int>(out_.materials.size())
                                        ? p.material
                                        : -1;
                    // The size before the push below is the index the new asset will have, so
                    // these two lines must stay in this order.
                    parts.push_back({static_cast<int>(out_.meshes.size()), mat});
                    out_.meshes.push_back(std::move(asset));
                }
                done[n.mesh] = std::move(parts);
            }
            out_.nodes[ours].parts = done[n.mesh];
        }
        return true;
    }

    // Fills one mesh. Positions are read first because their count is the vertex count that the
    // other attributes must match and that indices are compared with. After a failure the mesh may
    // be half filled; the caller drops it.
    bool primitive(const tinygltf::Primitive& p, const tinygltf::Skin* skin, Mesh& mesh,
                   std::string& why) {
        // A mode of -1 means that none was set, and glTF's default is a triangle list.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
            why = "only triangle lists are supported";
            return false;
        }
        // Gives the accessor index of a named attribute, or -1 when the primitive lacks it, so
        // optional attributes can be tested with one comparison.
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        Accessor pos;
        if (attr("POSITION") < 0) {
            why = "no positions";
            return false;
        }
        if (!pos.open(m_, attr("POSITION"), why)) return false;
        if (pos.components() != 3 || !pos.floats()) {
            why = "positions are not float triples";
            return false;
        }
        const size_t n = pos.count();
        mesh.positions.resize(n);
        for (size_t i = 0; i < n; ++i) {
            mesh.positions[i] = mirror(pos.get(i, 0), pos.get(i, 1), pos.get(i, 2));
            if (!finite(mesh.positions[i].x + mesh.positions[i].y + mesh.positions[i].z)) {
                why = "a position is not finite";
                return false;
            }
        }
        // Each per-vertex array must have exactly n entries, since they are all read with the same
        // vertex number.
        auto sameCount = [&](Accessor& a, int comps, const char* what) {
            if (a.count() != n || a.components() != comps) {
                why = std::string(what) + " do not match the positions";
                return false;
            }
            return true;
        };
        // Normals are optional and go through the same mirror as positions. They are brought back
        // to unit length; one too short for that becomes zero.
        if (int i = attr("NORMAL"); i >= 0) {
            Accessor a;
            if (!a.open(m_, i, why) || !sameCount(a, 3, "normals")) return false;
            mesh.normals.resize(n);
            for (size_t v = 0; v < n; ++v)
                mesh.normals[v] = mirror(a.get(v, 0), a.get(v, 1), a.get(v, 2)).normalized();
        }
        if (int i = attr("TEXCOORD_0"); i >= 0) {
            Accessor a;
            if (!a.open(m_, i, why) || !sameCount(a, 2, "uvs")) return false;
            // Texture coordinates are flipped vertically, as glTF counts v from the top of the
            // image: a v of 0.25 is stored as 0.75.
            mesh.uvs.resize(n);
            for (size_t v = 0; v < n; ++v)
                mesh.uvs[v] = {static_cast<float>(a.get(v, 0)), static_cast<float>(1.0 - a.get(v, 1))};
        }
        // Needs a skin and both attributes. If one is missing, the mesh is converted without bone
        // weights, and this is no error.
        if (skin && attr("JOINTS_0") >= 0 && attr("WEIGHTS_0") >= 0) {
            // Must run before the weights are read, because the number of bind poses it fills in
            // is the limit for bone indices.
            if (!skinOf(*skin, mesh, why)) return false;
            Accessor j, w;
            if (!j.open(m_, attr("JOINTS_0"), why) || !sameCount(j, 4, "bone indices")) return false;
            if (!w.open(m_, attr("WEIGHTS_0"), why) || !sameCount(w, 4, "bone weights")) return false;
            if (j.floats()) {
                why = "bone indices are not integers";
                return false;
            }
            const size_t bones = mesh.bindPoses.size();
            mesh.boneWeights.resize(n);
            for (size_t v = 0; v < n; ++v) {
                BoneWeights& bw = mesh.boneWeights[v];
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    const double b = j.get(v, k), wt = w.get(v, k);
                    if (!finite(wt) || wt < 0) {
                        why = "a bone weight is negative or not finite";
                        return false;
                    }
                    // An index past the last bone matters only if its weight is above zero. Unused
                    // slots may hold such a number, and they are pointed at bone 0 below.
                    if (b >= bones && wt > 0) {
                        why = "bone index " + std::to_string(static_cast<long long>(b)) +
                              " out of range (" + std::to_string(bones) + " bones)";
                        return false;
                    }
                    // The index is narrowed to uint8_t, so GltfFile::kMaxBones must not be raised
                    // above 256 without widening BoneWeights.
                    bw.bones[k] = b < bones ? static_cast<uint8_t>(b) : 0;
                    bw.weights[k] = static_cast<float>(wt);
                    sum += wt;
                }
                // Weights are rescaled to add up to 1: four weights of 0.2 sum to 0.8 and become
                // 0.25 each. A vertex with no weight at all gets the default BoneWeights, which
                // also avoids dividing by zero.
                if (sum <= 0) {
                    bw = BoneWeights{};
                } else {
                    for (float& x : bw.weights) x = static_cast<float>(x / sum);
                }
            }
        }
        if (p.indices >= 0) {
            Accessor a;
            if (!a.open(m_, p.indices, why)) return false;
            // A count such as 7 would leave a triangle unfinished, so it is refused. A count of 0
            // passes and gives a mesh without triangles.
            if (a.components() != 1 || a.floats() || a.count() % 3 != 0) {
                why = "indices are not whole triangles of integers";
                return false;
            }
            mesh.indices.resize(a.count());
            for (size_t i = 0; i < a.count(); ++i) {
                const double v = a.get(i, 0);
                // Valid indices end at n - 1, so an index equal to the vertex count is already an
                // error.
                if (v >= n) {
                    why = "index " + std::to_string(static_cast<long long>(v)) + " out of range (" +
                          std::to_string(n) + " vertices)";
                    return false;
                }
                mesh.indices[i] = static_cast<uint32_t>(v);
            }
        } else {
            if (n % 3 != 0) {
                why = "vertices are not whole triangles";
                return false;
            }
            // Without an index accessor the vertices are used in order, three to a triangle, so
            // the mesh has indices in both cases.
            mesh.indices.resize(n);
            for (size_t i = 0; i < n; ++i) mesh.indices[i] = static_cast<uint32_t>(i);
        }
        // Mirroring turns the winding inside out: swap two corners back.
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
        return true;
    }

    // Fills the bone names and bind poses of a mesh from a skin. Entry j of both lists belongs to
    // joint j, the number that the vertices' bone indices refer to, so the order of the joints
    // must be kept.
    bool skinOf(const tinygltf::Skin& skin, Mesh& mesh, std::string& why) {
        if (skin.joints.size() > static_cast<size_t>(GltfFile::kMaxBones)) {
            why = "skin '" + skin.name + "' has " + std::to_string(skin.joints.size()) +
                  " bones, at most " + std::to_string(GltfFile::kMaxBones);
            return false;
        }
        if (skin.joints.empty()) {
            why = "skin '" + skin.name + "' has no bones";
            return false;
        }
        Accessor ibm;
        const bool hasIbm = skin.inverseBindMatrices >= 0;
        if (hasIbm) {
            if (!ibm.open(m_, skin.inverseBindMatrices, why)) return false;
            // There must be one 4x4 float matrix per joint, which is what lets j index the joints
            // and the matrices alike below.
            if (ibm.components() != 16 || !ibm.floats() || ibm.count() != skin.joints.size()) {
                why = "skin '" + skin.name + "': bind matrices do not match its bones";
                return false;
            }
        }
        mesh.boneNames.clear();
        mesh.bindPoses.clear();
        for (size_t j = 0; j < skin.joints.size(); ++j) {
            auto it = ours_.find(skin.joints[j]);
            // A joint outside the converted scene has no engine node, so there is no name to bind
            // the bone to and the file is refused.
            if (it == ours_.end()) {
                why = "skin '" + skin.name + "': bone node " + std::to_string(skin.joints[j]) +
                      " is not in the scene";
                return false;
            }
            mesh.boneNames.push_back(out_.nodes[it->second].name);
            // Stays default-constructed when the skin brings no bind matrices.
            Matrix4 m;
            if (hasIbm) {
                // M * B * M with M = mirror x: element (r, c) changes sign when one of r, c is x.
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) {
                        // Matrices are stored by columns, so row r of column c is component c * 4
                        // + r; the x translation, row 0 of column 3, is component 12. It changes
                        // sign under the mirror, while the x scale at (0, 0) is negated twice and
                        // stays as it is.
                        const double v = ibm.get(j, c * 4 + r);
                        if (!finite(v)) {
                            why = "skin '" + skin.name + "': a bind matrix is not finite";
                            return false;
                        }
                        m.at(r, c) = static_cast<float>(((r == 0) != (c == 0)) ? -v : v);
                    }
            }
            mesh.bindPoses.push_back(m);
        }
        return true;
    }

    // Turns each glTF animation into one clip and each usable channel into a curve, addressed by
    // the path of its target node.
    bool animations(std::string& why) {
        int index = 0;
        for (const tinygltf::Animation& a : m_.animations) {
            // The number in a fallback name is the animation's position among all of them, named
            // ones included, so an unnamed third animation is "Clip2".
            auto clip = std::make_unique<AnimationClip>(
                a.name.empty() ? "Clip" + std::to_string(index) : a.name, wrapOf(a.extras));
            ++index;
            for (const tinygltf::AnimationChannel& ch : a.channels) {
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size())) {
                    why = "animation '" + a.name + "': sampler out of range";
                    return false;
                }
                auto node = ours_.find(ch.target_node);
                if (node == ours_.end()) continue;  // a node outside the scene
                const tinygltf::AnimationSampler& s = a.samplers[ch.sampler];
                Accessor in, out;
                if (!in.open(m_, s.input, why) || !out.open(m_, s.output, why)) {
                    why = "animation '" + a.name + "': " + why;
                    return false;
                }
                const bool cubic = s.interpolation == "CUBICSPLINE";
                const size_t keys = in.count();
                // A cubic track stores three values per key (in-tangent, value, out-tangent), so 5
                // keys need 15 outputs, while other tracks need 5. Checking this here is what
                // keeps the reads in the key loop within the accessor.
                if (in.components() != 1 || !in.floats() || out.count() != keys * (cubic ? 3 : 1)) {
                    why = "animation '" + a.name + "': keys and values do not match";
                    return false;
                }
                const int comps = out.components();
                CurveProperty property;
                if (ch.target_path == "translation" && comps == 3) property = CurveProperty::Position;
                else if (ch.target_path == "rotation" && comps == 4) property = CurveProperty::Rotation;
                else if (ch.target_path == "scale" && comps == 3) property = CurveProperty::Scale;
                else continue;  // morph weights, or a track of the wrong shape
                ClipCurve& curve = clip->addCurve(out_.pathOf(node->second), property);
                // Emptied first, so the curve ends up with this channel's keys alone, whatever
                // addCurve put in it.
                curve.times.clear();
                curve.vectors.clear();
                curve.rotations.clear();
                curve.times.reserve(keys);
                if (property == CurveProperty::Rotation)
                    curve.rotations.reserve(keys);
                else
                    curve.vectors.reserve(keys);
                for (size_t k = 0; k < keys; ++k) {
                    // Only the middle value of each triple is kept and the tangents are dropped:
                    // key 2 of a cubic track is read from element 7.
                    const size_t at = cubic ? k * 3 + 1 : k;  // the value between the tangents
                    const double t = in.get(k, 0);
                    // Times may repeat but not go back: 0, 0.5, 0.5 passes and 0.5, 0.4 fails. The
                    // k > 0 test comes first because back() must not be called on an empty list.
                    if (!finite(t) || t < 0 || (k > 0 && t < curve.times.back())) {
                        why = "animation '" + a.name + "': key times are negative, not finite or out of order";
                        return false;
                    }
                    curve.times.push_back(static_cast<float>(t));
                    // Positions and rotations are mirrored like the nodes' own poses, or an
                    // animated node would jump to the other side. Scales have no direction along x
                    // to mirror and are copied.
                    if (property == CurveProperty::Position)
                        curve.vectors.push_back(mirror(out.get(at, 0), out.get(at, 1), out.get(at, 2)));
                    else if (property == CurveProperty::Rotation)
                        curve.rotations.push_back(
                            mirror(out.get(at, 0), out.get(at, 1), out.get(at, 2), out.get(at, 3)));
                    else
                        curve.vectors.push_back({static_cast<float>(out.get(at, 0)),
                                                 static_cast<float>(out.get(at, 1)),
                                                 static_cast<float>(out.get(at, 2))});
                }
            }
            out_.clips.push_back(std::move(clip));
        }
        return true;
    }

    const tinygltf::Model& m_;
    ModelAsset& out_;
    const std::string path_;
    const int64_t binStart_;
    std::map<int, int> ours_;                      // glTF node -> our node
    std::vector<std::pair<int, int>> meshNodes_;  // (our node, glTF node) with a mesh
};

// Where the data of a binary glTF's BIN chunk begins (header, JSON chunk, BIN chunk header),
// or -1 when the second chunk is not BIN.
int64_t binChunkStart(std::span<const uint8_t> bytes) {
    // Assembles the number byte by byte, so the result doesn't depend on the machine's byte order.
    auto u32 = [&](size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    if (bytes.size() < 20) return -1;
    // Widened to 64 bits so that a large JSON length can't wrap around. A JSON chunk of 1000 bytes
    // puts the BIN header at 1020 and its data at 1028.
    const uint64_t bin = 20 + uint64_t(u32(12));
    if (bin + 8 > bytes.size() || u32(bin + 4) != 0x004E4942u) return -1;  // "BIN\0"
    return static_cast<int64_t>(bin + 8);
}

}  // namespace

// Runs the checks and the conversion on bytes already in memory. The label only prefixes error
// messages. A non-empty sourcePath must name a file with these same bytes, because textures may
// later be read from it by offset. The error string is left alone on success.
std::unique_ptr<ModelAsset> GltfFile::read(std::span<const uint8_t> bytes, const std::string& label,
                                           std::string& error, const std::string& sourcePath) {
    std::string why;
    // Comes before the size is cast to unsigned int for tinygltf, so kMaxFileBytes has to stay
    // within that type's range.
    if (bytes.size() > kMaxFileBytes) {
        error = label + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    if (!checkContainer(bytes, why)) {
        error = label + ": " + why;
        return nullptr;
    }
    tinygltf::TinyGLTF loader;
    // Both sets of callbacks must be installed before loading, as tinygltf calls them during the
    // parse.
    loader.SetImageLoader(keepImageBytes, nullptr);
    loader.SetFsCallbacks({noFile, samePath, noRead, noWrite, nullptr});
    tinygltf::Model model;
    std::string err, warn;
    if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()), "")) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        // Line breaks inside tinygltf's message become spaces, so the error stays on one line.
        for (char& c : err)
            if (c == '\n') c = ' ';
        error = label + ": " + (err.empty() ? std::string("not a readable glTF file") : err);
        return nullptr;
    }
    // Must pass before the conversion starts, since imageBytes slices buffers by these views
    // without checking them again.
    if (!checkBufferViews(model, why)) {
        error = label + ": " + why;
        return nullptr;
    }
    auto out = std::make_unique<ModelAsset>();
    // Without a source path the start is -1, which makes fromFile refuse each image, so textures
    // are created from the bytes in memory.
    Converter convert(model, *out, sourcePath, sourcePath.empty() ? -1 : binChunkStart(bytes));
    if (!convert.run(why)) {
        error = label + ": " + why;
        return nullptr;
    }
    return out;
}

// Loads a file whole and hands it to read, with the path as both label and source.
std::unique_ptr<ModelAsset> GltfFile::load(const std::string& path, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = path + ": cannot be read";
        return nullptr;
    }
    // Tested before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        error = path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Catches a file that became shorter after its size was taken. An empty file passes this test
    // and is then refused by checkContainer as truncated, with 0 bytes.
    if (!in || in.gcount() != static_cast<std::streamsize>(size)) {
        error = path + ": cannot be read";
        return nullptr;
    }
    return read(bytes, path, error, path);
}

}  // namespace hunt
