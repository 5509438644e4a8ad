// The folder rules of the engine layer, read from the sources: each back end library is included
// only from its own folder, core stands on math alone, engine never includes game, and game
// includes no library header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace hunt {
namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  // relative to the source root
    int line;
    std::string target;  // as written, with its <> or ""
};

// Scans text line by line without preprocessing, so an include inside a disabled #if block counts
// as well. A folder that does not exist makes the directory iterator throw, so a mistyped name
// cannot pass as a folder with no offences.
std::vector<Include> includesUnder(const std::string& folder) {
    // The captured group keeps the opening and closing marks, which lets the rules tell a
    // library's <...> from the project's own "..." form.
    static const std::regex include(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
    std::vector<Include> out;
    const fs::path root(HUNT_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        // Counts every line from 1, matching or not, so the reported number is the one an editor
        // shows.
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include))
                out.push_back({fs::relative(entry.path(), root).generic_string(), n, m[1].str()});
        }
    }
    return out;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::string where(const Include& i) { return i.file + ":" + std::to_string(i.line) + " includes " + i.target; }

TEST(EngineFolders, EachBackEndIsIncludedOnlyFromItsOwnFolder) {
    struct Rule {
        std::regex header;
        std::vector<std::string> folders;
    };
    // Each pattern is anchored at the opening bracket, so quoted includes match none of them. The
    // folders end in a slash so that a sibling whose name merely begins the same way is not let
    // in.
    const std::vector<Rule> rules = {
        {std::regex("^<SDL"), {"engine/render/gl/", "engine/input/"}},
        {std::regex("^<(epoxy/|GL/|GLES)"), {"engine/render/gl/"}},
        {std::regex("^<(bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/)"), {"engine/physics/world/"}},
        {std::regex("^<AL/"), {"engine/audio/"}},
        {std::regex("^<(sqlite3|zlib)"), {"engine/prefs/"}},
        {std::regex("^<(Recast|Detour)"), {"engine/nav/"}},
        {std::regex("^<curl/"), {"engine/net/"}},
        {std::regex("^<(openssl/|mcrypt)"), {"engine/crypto/"}},
        {std::regex("^<tiny_gltf"), {"engine/model/"}},
        {std::regex("^<meshoptimizer"), {"engine/render/content/"}},
    };
    // Offences are gathered and reported together, so one run lists them all.
    std::vector<std::string> wrong;
    for (const char* top : {"engine", "game", "app"})
        for (const Include& i : includesUnder(top))
            for (const Rule& r : rules) {
                // For example, <AL/al.h> in a file under engine/nav/ matches the audio rule, finds
                // no allowed folder as its prefix, and is recorded.
                if (!std::regex_search(i.target, r.header)) continue;
                bool inside = false;
                for (const std::string& f : r.folders) inside = inside || startsWith(i.file, f);
                if (!inside) wrong.push_back(where(i));
            }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(EngineFolders, CoreStandsOnMathAloneAndEngineNeverIncludesGame) {
    std::vector<std::string> wrong;
    for (const Include& i : includesUnder("engine")) {
        if (startsWith(i.target, "\"game/")) wrong.push_back(where(i));
        const bool engineHeader = startsWith(i.target, "\"engine/");
        // Math may include only its own engine headers, while core may use its own and math's.
        // Bracketed includes are not judged here, since only targets beginning with "engine/ set
        // the flag.
        if (startsWith(i.file, "engine/math/") && engineHeader && !startsWith(i.target, "\"engine/math/"))
            wrong.push_back(where(i));
        if (startsWith(i.file, "engine/core/") && engineHeader && !startsWith(i.target, "\"engine/core/") &&
            !startsWith(i.target, "\"engine/math/"))
            wrong.push_back(where(i));
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(EngineFolders, GameIncludesNoLibraryHeader) {
    // Standard headers have neither a dot nor a slash in their names; every library header has one.
    std::vector<std::string> wrong;
    // So <vector> passes, while <zlib.h> and <AL/al> would be reported. Quoted includes are
    // skipped because they are the project's own headers.
    for (const Include& i : includesUnder("game"))
        if (i.target[0] == '<' && i.target.find_first_of("./") != std::string::npos) wrong.push_back(where(i));
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
}  // namespace hunt
