// Every shipped model read as it was: a digest of what the reader makes of each file (nodes,
// meshes with their skins, materials, texture pixels, clips), checked against the digests in
// fixtures/model_digests.txt. A faster reader must make the same models; a changed digest after a
// new import of the art is rewritten with HUNT_UPDATE_REFERENCES=1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/model/GltfFile.h"

namespace hunt::test {
namespace {

// FNV-1a over the bytes of what is fed to it.
class Digest {
public:
    // The state carries over between calls, so feeding data in pieces gives the same hash as
    // feeding it at once, and the order of the calls matters.
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the object as it lies in memory. It suits only types whose bytes are their value;
    // padding or a pointer would make the digest vary between runs.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    // The length goes in first so that neighbouring lists cannot trade elements unnoticed: {1}
    // then {2, 3} differs from {1, 2} then {3}. An empty vector adds just its length, as its
    // data() may be null.
    template <class T>
    void list(const std::vector<T>& v) {
        value(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
    void text(const std::string& s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    // Leading zeros are dropped, so the text can be shorter than 16 digits. It contains no spaces,
    // which the fixture's parsing relies on.
    std::string hex() const {
        std::ostringstream out;
        out << std::hex << h_;
        return out.str();
    }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

// The order of the calls is part of the digest. Adding, dropping or moving a field here changes
// the stored digests even though the models are the same, so the fixture has to be rewritten with
// it.
std::string digestOf(const ModelAsset& m) {
    Digest d;
    for (const ModelNode& n : m.nodes) {
        d.text(n.name);
        d.value(n.parent);
        d.value(n.position);
        d.value(n.rotation);
        d.value(n.scale);
        for (const ModelNode::Part& p : n.parts) d.value(p);
    }
    for (const auto& asset : m.meshes) {
        const Mesh& mesh = *asset->mesh();
        d.text(asset->name());
        d.list(mesh.positions);
        d.list(mesh.normals);
        d.list(mesh.uvs);
        d.list(mesh.colors);
        d.list(mesh.indices);
        d.value(mesh.boneWeights.size());
        // Fed member by member, so any padding between bones and weights stays out of the hash.
        for (const BoneWeights& w : mesh.boneWeights) {
            d.value(w.bones);
            d.value(w.weights);
        }
        for (const std::string& b : mesh.boneNames) d.text(b);
        d.list(mesh.bindPoses);
    }
    for (const auto& mat : m.materials) {
        d.text(mat->name());
        d.text(mat->shader);
        d.value(mat->color);
        for (const MaterialFloat& f : mat->floats) {
            d.text(f.name);
            d.value(f.value);
        }
        // A material without a texture contributes an empty name, whose zero length is still
        // hashed.
        d.text(mat->mainTexture ? mat->mainTexture->name() : "");
    }
    for (const auto& tex : m.textures) {
        const Texture& t = *tex->texture();
        d.text(tex->name());
        d.value(t.width());
        d.value(t.height());
        d.list(t.image.pixels);
    }
    for (const auto& clip : m.clips) {
        d.text(clip->name());
        d.value(clip->wrapMode);
        d.value(clip->length());
        for (const ClipCurve& c : clip->curves()) {
            d.text(c.path);
            d.value(c.property);
            d.list(c.times);
            d.list(c.vectors);
            d.list(c.rotations);
        }
    }
    return d.hex();
}

TEST(ModelDigestTest, EveryShippedModelReadsAsBefore) {
    const std::filesystem::path fixture = HUNT_TEST_FIXTURES "/model_digests.txt";
    std::map<std::string, std::string> expected, found;
    std::ifstream in(fixture);
    // Each entry is a name and a digest separated by white space. If the fixture cannot be opened,
    // expected stays empty and the comparison at the end fails.
    for (std::string name, digest; in >> name >> digest;) expected[name] = digest;
    // Directory order is unspecified. Collecting into a sorted map makes the comparison
    // independent of it and keeps a rewritten fixture in name order.
    for (const auto& entry :
         std::filesystem::directory_iterator(HUNT_SOURCE_DIR "/assets/models")) {
        if (entry.path().extension() != ".glb") continue;
        std::string why;
        auto model = GltfFile::load(entry.path().string(), why);
        ASSERT_NE(model, nullptr) << why;
        // This has to come before digestOf, which reads the pixels and so needs them decoded.
        for (const auto& t : model->textures)
            EXPECT_FALSE(t->decoded()) << "pixels wait for a first draw";
        found[entry.path().stem().string()] = digestOf(*model);
    }
    const char* update = std::getenv("HUNT_UPDATE_REFERENCES");
    // Only the exact value 1 rewrites the fixture. The skip ends the test there, so such a run is
    // not reported as a passed comparison.
    if (update && std::strcmp(update, "1") == 0) {
        std::ofstream out(fixture);
        for (const auto& [name, digest] : found) out << name << " " << digest << "\n";
        GTEST_SKIP() << "rewrote " << fixture;
    }
    // Without a fixed count, an empty folder and an empty fixture would agree. Adding or removing
    // a model means changing this number as well as the digests.
    EXPECT_EQ(found.size(), 21u);
    EXPECT_EQ(found, expected)
        << "a shipped model reads differently; after a new import of the art, "
           "rewrite the digests with HUNT_UPDATE_REFERENCES=1";
}

}  // namespace
}  // namespace hunt::test
