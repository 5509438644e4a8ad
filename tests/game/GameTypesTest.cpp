// The game's registration read against its own sources: every component class is a scene type
// and every static data member of a game class is a registered static (so Statics::reset() puts it
// back between tests and the console reaches it). C++ cannot list a class's statics, so the
// sources are read: a static data member is a line "static <type> <name>;" (or with "= value",
// or "inline") directly inside a class body, in any header or source under game/. Constants
// (static const, static constexpr) are not state and are left out; so are file-scope variables
// and statics declared through a macro, which this reading cannot see.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

struct StaticMember {
    std::string file, className, field;
    bool classIsTemplate = false;
};

struct GameSources {
    std::vector<StaticMember> statics;
    std::set<std::string> components;  // HUNT_COMPONENT(Name)
    // CRTP bases: "Wallet" -> the classes that derive from Wallet<Themselves>.
    std::vector<std::pair<std::string, std::string>> derivedFrom;  // (template, class)
};

// The text without comments, string literals and preprocessor lines, so braces and words in
// them do not count.
std::string codeOnly(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "//") == 0 || (text[i] == '#' && (i == 0 || text[i - 1] == '\n'))) {
            while (i < text.size() && text[i] != '\n') ++i;
            out += '\n';
        } else if (text.compare(i, 2, "/*") == 0) {
            size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 1;
            out += ' ';
        } else if (text[i] == '"' || text[i] == '\'') {
            const char q = text[i];
            for (++i; i < text.size() && text[i] != q; ++i)
                if (text[i] == '\\') ++i;
            out += "\"\"";
        } else {
            out += text[i];
        }
    }
    return out;
}

void scan(const fs::path& file, const std::string& rel, GameSources& found) {
    std::ifstream in(file);
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string raw = buf.str();

    static const std::regex component(R"(HUNT_COMPONENT\((\w+)\))");
    for (std::sregex_iterator m(raw.begin(), raw.end(), component), end; m != end; ++m)
        found.components.insert((*m)[1]);

    const std::string code = codeOnly(raw);
    static const std::regex classHead(R"(\b(class|struct)\s+(\w+))");
    static const std::regex templateParams(R"(\btemplate\s*<[^>]*>)");
    static const std::regex crtp(R"(public\s+(\w+)\s*<\s*(\w+)\s*>)");
    static const std::regex staticMember(
        R"((?:^|\W)static\s+(?:inline\s+)?(?!const\b|constexpr\b|void\b)[^;(){}=]*?\b(\w+)\s*(?:=[^;(){}]*)?;)");

    struct Scope {
        std::string className;  // empty: not a class body
        bool isTemplate = false;
    };
    std::vector<Scope> scopes;
    size_t headStart = 0;  // where the text before the next brace begins
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '{') {
            std::string head = code.substr(headStart, i - headStart);
            Scope s;
            s.isTemplate = std::regex_search(head, templateParams);
            head = std::regex_replace(head, templateParams, " ");
            std::smatch m;
            if (head.find("enum") == std::string::npos && head.find('(') == std::string::npos &&
                std::regex_search(head, m, classHead)) {
                s.className = m[2];
                std::smatch b;
                if (std::regex_search(head, b, crtp) && b[2] == s.className)
                    found.derivedFrom.emplace_back(b[1], s.className);
            }
            scopes.push_back(s);
            headStart = i + 1;
        } else if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
            headStart = i + 1;
        } else if (c == ';') {
            const std::string statement = code.substr(headStart, i + 1 - headStart);
            std::smatch m;
            if (!scopes.empty() && !scopes.back().className.empty() &&
                std::regex_search(statement, m, staticMember))
                found.statics.push_back({rel, scopes.back().className, m[1], scopes.back().isTemplate});
            headStart = i + 1;
        }
    }
}

GameSources readGameSources() {
    GameSources found;
    const fs::path root = fs::path(HUNT_SOURCE_DIR) / "game";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
            scan(entry.path(), fs::relative(entry.path(), HUNT_SOURCE_DIR).generic_string(), found);
    }
    return found;
}

TEST(GameTypesTest, EveryStaticOfAGameClassIsRegisteredUnderItsClass) {
    registerGameTypes();
    const GameSources src = readGameSources();

    // The reading finds the statics it must: if it found none it would pass whatever the game did.
    std::set<std::string> seen;
    for (const StaticMember& s : src.statics) seen.insert(s.className + "." + s.field);
    for (const char* known : {"GlobalScripts.CurrLevelIndex", "KQ_Game_Handle.Snow", "Timer.timemanager",
                              "DamageManager.KilledAnimal", "LevelSelection_PP.AnimalName", "Wallet.instance"})
        EXPECT_TRUE(seen.count(known)) << "the source reading missed " << known;

    for (const StaticMember& s : src.statics) {
        std::vector<std::string> owners;
        if (s.classIsTemplate) {
            // A static of a class template belongs to each class that derives from it as
            // Template<Itself>; any other use cannot be told from the sources.
            for (const auto& [base, derived] : src.derivedFrom)
                if (base == s.className) owners.push_back(derived);
            EXPECT_FALSE(owners.empty()) << s.file << ": no class derives from " << s.className
                                         << "<Itself>, so its static " << s.field << " has no owner";
        } else {
            owners.push_back(s.className);
        }
        for (const std::string& owner : owners)
            EXPECT_NE(hunt::Statics::global().find(owner, s.field), nullptr)
                << s.file << ": " << owner << "::" << s.field
                << " is not registered; declare it with t.staticField in the class's describe (or its "
                   "describeStatics) and add the class in its folder's <Folder>Types.cpp";
    }
}

TEST(GameTypesTest, EveryComponentOfTheGameIsASceneType) {
    registerGameTypes();
    const GameSources src = readGameSources();
    EXPECT_TRUE(src.components.count("KQ_GamePlay_Handler")) << "the source reading missed a component";
    for (const std::string& name : src.components)
        EXPECT_NE(hunt::TypeRegistry::global().find(name), nullptr)
            << name << " is not registered; add it in its folder's <Folder>Types.cpp";
}

}  // namespace
