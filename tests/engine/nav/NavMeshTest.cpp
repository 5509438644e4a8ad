/*
 * Checks that a navigation mesh is baked correctly from test geometry, that unusable geometry or
 * data is refused, and that bakes are cached on disk under a name derived from their input. The
 * cache tests share a pattern: bake into a scratch folder, change the file or the input, load
 * again, then ask the mesh where it came from. Log quieting is global state, so a test that
 * expects complaints turns it on and has to turn it off again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "NavTestTerrain.h"
#include "engine/core/Log.h"
#include "engine/nav/NavHash.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"

using namespace hunt;
namespace fs = std::filesystem;

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        // A random number in the name keeps runs at the same time out of each other's files.
        path_ = fs::temp_directory_path() / ("hunt-nav-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error_code overload reports failure instead of throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

float pathLength(const std::vector<Vector3>& corners) {
    float d = 0;
    // Starts at the second corner, so an empty path or a single point has length 0.
    for (size_t i = 1; i < corners.size(); ++i) d += Vector3::distance(corners[i - 1], corners[i]);
    return d;
}

}  // namespace

TEST(NavMesh, BakedMeshFollowsTheGroundAndGoesRoundTheBlock) {
    auto nav = NavMesh::bake(navtest::terrain(), {});
    ASSERT_TRUE(nav);
    EXPECT_GT(nav->polygonCount(), 0);

    for (Vector3 p : {Vector3{5, 0, 5}, Vector3{33.5f, 0, 12.2f}, Vector3{10, 0, 36}}) {
        // The search box is narrow sideways but tall, so the ground is found from y = 5. The point
        // found may still shift a little, which is why the height is compared at its own x and z.
        auto on = nav->nearestPoint({p.x, 5, p.z}, {0.5f, 10, 0.5f});
        ASSERT_TRUE(on);
        EXPECT_NEAR(on->y, navtest::groundHeight(on->x, on->z), 0.3f);
    }

    auto path = nav->findPath({10, 0, 10}, {30, 0, 10});
    // A straight walk would need just a start and an end; a third corner proves a bend.
    ASSERT_GE(path.size(), 3u);
    EXPECT_NEAR(path.back().x, 30, 0.1f);
    // The straight line is 20, so the path has to be longer than 40.5.
    EXPECT_GT(pathLength(path), 2 * (30 - 10) + 0.5f);  // up past the block's end and back
    for (const Vector3& c : path) EXPECT_FALSE(navtest::insideBlock(c, 0.3f)) << c.x << "," << c.z;

    // The block top is walkable but cannot be climbed onto: the path ends below it.
    auto up = nav->findPath({10, 0, 10}, {20, navtest::kBlockTop, 10});
    ASSERT_FALSE(up.empty());
    EXPECT_LT(up.back().y, 1.0f);
    EXPECT_LT(std::abs(up.back().x - 20), 3.0f);
}

TEST(NavMesh, RefusesGeometryAndDataItCannotUse) {
    // The refusals below are expected, so their messages are kept out of the test output.
    Log::setQuiet(true);
    NavGeometry wall;  // a vertical quad only: nothing to walk on
    navtest::addQuad(wall, {0, 0, 0}, {0, 3, 0}, {5, 3, 0}, {5, 0, 0});
    NavGeometry badIndex = navtest::terrain(false, 4);
    // Points past the end of this small grid's vertices.
    badIndex.indices.back() = 9999;
    NavBakeSettings badSettings;
    badSettings.cellSize = 0;
    EXPECT_FALSE(NavMesh::bake(wall, {}));
    EXPECT_FALSE(NavMesh::bake(badIndex, {}));
    EXPECT_FALSE(NavMesh::bake(NavGeometry{}, {}));
    EXPECT_FALSE(NavMesh::bake(navtest::terrain(false, 4), badSettings));
    Log::setQuiet(false);

    std::vector<uint8_t> good = NavMeshBuilder::bake(navtest::terrain(false, 8), {});
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> overCounted = good;
    // Seven 32-bit words come before the count. Flipping this bit in its first byte changes the
    // count by 64 on a little-endian machine, while the data keeps its length.
    overCounted[7 * 4] ^= 0x40;  // the vertex count of the header
    std::vector<uint8_t> noise(good.size());
    // The fixed seed gives the same noise on every run.
    std::mt19937 rng(7);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    // The untouched bytes must load, or the refusals below would prove nothing.
    EXPECT_TRUE(NavMesh::fromData(good));
    EXPECT_FALSE(NavMesh::fromData({}));
    EXPECT_FALSE(NavMesh::fromData(truncated));
    EXPECT_FALSE(NavMesh::fromData(overCounted));
    EXPECT_FALSE(NavMesh::fromData(noise));
}

TEST(NavMesh, AGridOfTooManyCellsIsRefusedBeforeAnyWork) {
    // 900 x 900 m at 0.3 m: 3000 x 3000 cells, each side within a tile's limit, the product not.
    NavGeometry square;
    navtest::addQuad(square, {0, 0, 0}, {0, 0, 900}, {900, 0, 900}, {900, 0, 0});
    // Empties the log's recent lines, so that the later call returns only what this bake wrote.
    // Quieting does not stop lines from being collected there.
    Log::takeRecent();
    Log::setQuiet(true);
    EXPECT_TRUE(NavMeshBuilder::bake(square, {}).empty());
    Log::setQuiet(false);
    const std::vector<std::string> lines = Log::takeRecent();
    // Exactly one line: the bake gives up at the first complaint.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cells"), std::string::npos) << lines[0];
    // A long thin strip of the same length still bakes.
    NavGeometry strip;
    // 3000 x 20 cells make 60,000 against the square's 9 million, so it is the product that was
    // refused and not the length.
    navtest::addQuad(strip, {0, 0, 0}, {0, 0, 6}, {900, 0, 6}, {900, 0, 0});
    EXPECT_FALSE(NavMeshBuilder::bake(strip, {}).empty());
}

TEST(NavMesh, BakeIsCachedByItsInput) {
    ScratchFolder dir;
    const NavGeometry geom = navtest::terrain();
    const NavBakeSettings settings;

    auto first = NavMesh::loadOrBake(geom, settings, dir.path());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->loadedFromCache());
    // The name is worked out from the input and folder alone, so the test can find the file that
    // loadOrBake wrote.
    const fs::path file = NavMesh::cacheFile(geom, settings, dir.path());
    EXPECT_TRUE(fs::exists(file));

    auto second = NavMesh::loadOrBake(geom, settings, dir.path());
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->loadedFromCache());
    // The cached copy must hold the very bytes of the bake.
    EXPECT_EQ(second->data(), first->data());

    // Other settings or other geometry are other bakes, in other files.
    NavBakeSettings wider = settings;
    wider.agentRadius = 0.8f;
    NavGeometry moved = geom;
    // Moving one vertex by half a metre has to be enough to change the name and the hash.
    moved.vertices.back().y += 0.5f;
    EXPECT_NE(NavMesh::cacheFile(geom, wider, dir.path()), file);
    EXPECT_NE(NavMesh::cacheFile(moved, settings, dir.path()), file);
    // The folder already holds the bake for the default radius, which must not be served for the
    // wider one.
    EXPECT_FALSE(NavMesh::loadOrBake(geom, wider, dir.path())->loadedFromCache());
    EXPECT_NE(NavHash::of(geom, settings), NavHash::of(moved, settings));
}

TEST(NavMesh, DamagedCacheIsBakedAgain) {
    ScratchFolder dir;
    const NavGeometry geom = navtest::terrain(true, 24);
    const NavBakeSettings settings;
    const fs::path file = NavMesh::cacheFile(geom, settings, dir.path());
    ASSERT_TRUE(NavMesh::loadOrBake(geom, settings, dir.path()));
    // Serves twice: it tells the damage functions where to strike, and it is the size expected
    // once the file is rewritten.
    const auto size = fs::file_size(file);

    using Damage = void (*)(const fs::path&, uintmax_t);
    // The lambdas capture nothing, so they convert to plain function pointers; what they need
    // comes in as arguments.
    const std::pair<const char*, Damage> damages[] = {
        {"one byte flipped",
         [](const fs::path& f, uintmax_t n) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(static_cast<std::streamoff>(n / 2));
             char c;
             io.read(&c, 1);
             // Reading moved the position on by one. The seek goes back to the same byte, and a
             // file stream also needs one between reading and writing.
             io.seekp(static_cast<std::streamoff>(n / 2));
             // XOR with a non-zero value always changes the byte, whatever it was.
             c = static_cast<char>(c ^ 0x5a);
             io.write(&c, 1);
         }},
        {"truncated", [](const fs::path& f, uintmax_t n) { fs::resize_file(f, n - 100); }},
        {"emptied", [](const fs::path& f, uintmax_t) { fs::resize_file(f, 0); }},
        {"other content", [](const fs::path& f, uintmax_t) { std::ofstream(f, std::ios::binary) << "not a mesh"; }},
    };
    Log::setQuiet(true);
    for (const auto& [name, damage] : damages) {
        // Each round spoils the file that the round before had rewritten, so no separate restore
        // is needed.
        damage(file, size);
        auto nav = NavMesh::loadOrBake(geom, settings, dir.path());
        ASSERT_TRUE(nav) << name;
        EXPECT_FALSE(nav->loadedFromCache()) << name;
        EXPECT_EQ(fs::file_size(file), size) << name << ": the cache is written afresh";
        // A second load shows that the rewritten file is itself usable, and not merely of the
        // right size.
        EXPECT_TRUE(NavMesh::loadOrBake(geom, settings, dir.path())->loadedFromCache()) << name;
    }
    Log::setQuiet(false);
}

// The caches shipped with the game are read first and never written; one that is damaged or
// belongs to other input under the right name is refused, and the bake goes to the writable cache.
TEST(NavMesh, ShippedCacheIsReadFirstAndRefusedWhenItDoesNotHold) {
    ScratchFolder shipped, writable;
    const NavGeometry geom = navtest::terrain(true, 24);
    const NavBakeSettings settings;
    const fs::path file = NavMesh::cacheFile(geom, settings, shipped.path());
    ASSERT_TRUE(NavMesh::loadOrBake(geom, settings, shipped.path()));  // the maintainer's bake
    std::ifstream in(file, std::ios::binary);
    // Kept in memory so that every round can put the shipped file back before damaging it anew.
    const std::vector<char> good{std::istreambuf_iterator<char>(in), {}};
    in.close();

    // The writable folder is the third argument and the shipped one the fourth; swapping them
    // would turn the test round.
    auto nav = NavMesh::loadOrBake(geom, settings, writable.path(), shipped.path());
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->loadedFromShippedCache());
    EXPECT_TRUE(fs::is_empty(writable.path())) << "nothing baked, nothing written";

    NavGeometry other = geom;
    other.vertices.back().y += 0.5f;
    // Only the file name is used later, so the folder is left empty.
    const fs::path otherFile = NavMesh::cacheFile(other, settings, {});
    using Damage = void (*)(const fs::path&);
    const std::pair<const char*, Damage> damages[] = {
        {"one byte flipped",
         [](const fs::path& f) {
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(200);
             io.put('\x5a');
         }},
        {"truncated", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
        {"another input's cache under this name", [](const fs::path& f) {
             // The rename replaces the good file with a well-formed cache made from other
             // geometry, so a check that the file is intact is not enough to catch it.
             fs::path from = f.parent_path() / "other.bin";
             fs::rename(from, f);
         }},
    };
    Log::setQuiet(true);
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // Otherwise the bake saved by the round before would be served, and the damaged shipped
        // file would go untested.
        fs::remove_all(writable.path());
        std::ofstream(file, std::ios::binary)
            .write(good.data(), static_cast<std::streamsize>(good.size()));
        // The other geometry is baked in a subfolder and its file moved beside the shipped one,
        // ready for the swap. The move empties the subfolder, so each round bakes it again.
        ASSERT_TRUE(NavMesh::loadOrBake(other, settings, shipped.path() / "baked"));
        fs::rename(shipped.path() / "baked" / otherFile.filename(), shipped.path() / "other.bin");
        damage(file);
        // Taken after the damage, so the later comparison shows whether loadOrBake rewrote the
        // shipped file.
        const auto damagedSize = fs::file_size(file);
        auto baked = NavMesh::loadOrBake(geom, settings, writable.path(), shipped.path());
        ASSERT_TRUE(baked);
        EXPECT_FALSE(baked->loadedFromCache());
        EXPECT_EQ(fs::file_size(file), damagedSize) << "the shipped file is left as it is";
        EXPECT_TRUE(fs::exists(NavMesh::cacheFile(geom, settings, writable.path())));
        auto again = NavMesh::loadOrBake(geom, settings, writable.path(), shipped.path());
        // loadedFromCache() alone would not tell which folder served the mesh, so both flags are
        // needed.
        EXPECT_TRUE(again->loadedFromCache() && !again->loadedFromShippedCache())
            << "the writable cache serves";
        // The new bake must match, byte for byte, the mesh read earlier from the undamaged shipped
        // file.
        EXPECT_EQ(again->data(), nav->data());
    }
    Log::setQuiet(false);
}
