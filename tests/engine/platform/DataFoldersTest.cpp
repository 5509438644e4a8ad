/*
 * Runs DataFolders::resolve on small directory trees built in a scratch folder and compares the
 * packaged and writable paths it returns with the expected ones. The fixture makes the scratch
 * root and remembers three environment variables before each test, then restores them, because the
 * tests change them for the whole process. Tables give paths relative to the root, and each test
 * joins them to it before the call. The last test covers failure, which must come back in the
 * error field and not as an exception.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/platform/DataFolders.h"

using hunt::DataFolders;
namespace fs = std::filesystem;

namespace {

// A scratch folder, and HOME / XDG_DATA_HOME put back as they were afterwards.
class DataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hunt-folders-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a mutable
        // string, and it holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = fs::canonical(pattern);  // links in the temporary path would hide the one tested
        for (const char* name : {"HOME", "XDG_DATA_HOME", "PATH"}) {
            const char* value = getenv(name);
            // The value is copied at once, since a later setenv may invalidate the pointer from
            // getenv. nullopt keeps a variable that was unset apart from one set to an empty
            // string.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::error_code ec;
        // With an error code a failed removal does not throw, so leftovers cannot fail a test that
        // passed.
        fs::remove_all(root, ec);
    }
    // An empty value means unset, so a case cannot use this to set a variable to the empty string.
    static void setOrClear(const char* name, const std::string& value) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }

    fs::path root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(DataFoldersTest, PackagedFolderPrefersBuildTreeThenInstalledThenFallback) {
    struct Case {
        const char* name;
        bool buildTree;
        bool installed;
        bool assetsIsFile;
        const char* fallback;
        const char* expected;  // relative to the scratch root; "" for none
    };
    const Case cases[] = {
        {"both layouts", true, true, false, "fb", "assets"},
        {"installed only", false, true, false, "fb", "share/hunt/assets"},
        {"neither", false, false, false, "fb", "fb"},
        {"neither, no fallback", false, false, false, "", ""},
        {"assets is a plain file", false, false, true, "fb", "fb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one root, so what the last one left must go first. remove_all takes away
        // assets whether it was a folder or a plain file.
        fs::remove_all(root / "assets");
        fs::remove_all(root / "share");
        fs::create_directories(root / "bin");
        if (c.buildTree) fs::create_directories(root / "assets");
        if (c.assetsIsFile) std::ofstream(root / "assets") << "x";
        if (c.installed) fs::create_directories(root / "share/hunt/assets");
        // An empty fallback has to stay empty: joining "" to the root would give the root with a
        // trailing slash, which is a real path.
        std::string fallback = *c.fallback ? (root / c.fallback).string() : "";

        DataFolders folders =
            DataFolders::resolve((root / "data").string(), (root / "bin/hunt").string(), fallback);
        // Nothing here creates fb, so the cases that fall back expect its path though no such
        // folder exists.
        EXPECT_EQ(folders.packaged, *c.expected ? (root / c.expected).string() : "");
    }
}

TEST_F(DataFoldersTest, PackagedFolderIsFoundBesideTheRealProgramBehindALinkOrOnPath) {
    fs::create_directories(root / "opt/hunt/bin");
    fs::create_directories(root / "opt/hunt/share/hunt/assets");
    std::ofstream(root / "opt/hunt/bin/hunt") << "";
    fs::create_directories(root / "usr/bin");
    fs::create_symlink(root / "opt/hunt/bin/hunt", root / "usr/bin/hunt");

    // No assets lie beside the link under usr, so this path can only be found by following the
    // link to opt/hunt/bin/hunt and looking from there.
    const std::string installed = (root / "opt/hunt/share/hunt/assets").string();
    EXPECT_EQ(
        DataFolders::resolve((root / "data").string(), (root / "usr/bin/hunt").string()).packaged,
        installed);
    // Started by bare name through PATH, as a shell does.
    setenv(
        "PATH",
        ("relative/bin:" + (root / "nothing").string() + ":" + (root / "usr/bin").string()).c_str(),
        1);
    // The search must get past a relative entry and a folder that does not exist, find the link in
    // usr/bin, and then follow it as above.
    EXPECT_EQ(DataFolders::resolve((root / "data").string(), "hunt").packaged, installed);
}

TEST_F(DataFoldersTest, WritableFolderOrderAndCreation) {
    struct Case {
        const char* name;
        const char* option;  // relative to the scratch root; "" for none
        const char* xdg;     // "" unsets; a leading '/' means under the scratch root
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"option wins", "opt/deep/dir", "/xdg", "/home", "opt/deep/dir"},
        {"XDG_DATA_HOME", "", "/xdg", "/home", "xdg/hunt"},
        {"relative XDG_DATA_HOME is ignored", "", "relative/xdg", "/home",
         "home/.local/share/hunt"},
        {"HOME", "", "", "/home", "home/.local/share/hunt"},
    };
    auto envValue = [&](const char* v) -> std::string {
        // The leading slash is dropped before joining, because joining an absolute path would
        // replace the root: "/xdg" becomes xdg under the root, while "relative/xdg" is passed on
        // unchanged.
        return *v == '/' ? (root / (v + 1)).string() : std::string(v);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setOrClear("XDG_DATA_HOME", envValue(c.xdg));
        setOrClear("HOME", envValue(c.home));
        std::string option = *c.option ? (root / c.option).string() : "";

        DataFolders folders = DataFolders::resolve(option, (root / "bin/hunt").string());
        EXPECT_EQ(folders.writable, (root / c.expected).string());
        EXPECT_TRUE(folders.error.empty()) << folders.error;
        // For opt/deep/dir no parent exists beforehand, so this shows that the whole chain was
        // created. The last case finds its folder already made by the one before it.
        EXPECT_TRUE(fs::is_directory(folders.writable));
        EXPECT_EQ(folders.prefsFilePath(), (root / c.expected / "prefs.sqlite").string());
        EXPECT_EQ(folders.logFilePath(), (root / c.expected / "hunt.log").string());
    }
}

TEST_F(DataFoldersTest, UncreatableWritableFolderIsReportedNotThrown) {
    std::ofstream(root / "plain-file") << "x";
    struct Case {
        const char* name;
        std::string option;
        bool noEnvironment;
    };
    const Case cases[] = {
        {"under a regular file", (root / "plain-file/data").string(), false},
        {"is a regular file", (root / "plain-file").string(), false},
        {"no option, no HOME, no XDG_DATA_HOME", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The variables stay unset until TearDown, so a case added after this one would run
        // without them too.
        if (c.noEnvironment) {
            unsetenv("HOME");
            unsetenv("XDG_DATA_HOME");
        }
        DataFolders folders;
        // Declared outside the macro, which runs its statement in a scope of its own, so that the
        // result can be checked below.
        ASSERT_NO_THROW(folders = DataFolders::resolve(c.option, (root / "bin/hunt").string()));
        EXPECT_FALSE(folders.error.empty());
        // The message must name the path that failed; without an option there is no path to look
        // for.
        if (!c.option.empty()) {
            EXPECT_NE(folders.error.find(c.option), std::string::npos) << folders.error;
        }
    }
}

}  // namespace
