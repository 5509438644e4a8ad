#pragma once
#include <string>

namespace hunt {

// Where the game reads its packaged data and writes its own (preferences, log, analytics).
struct DataFolders {
    // The packaged data folder: "<exe dir>/../assets" in the build tree, else
    // "<exe dir>/../share/hunt/assets" when installed, else the fallback given to resolve();
    // empty when none of them exists and no fallback was given.
    std::string packaged;
    // The writable data folder: --data-dir when given, else $XDG_DATA_HOME/hunt (an absolute
    // XDG_DATA_HOME only), else $HOME/.local/share/hunt. Created with its parents.
    std::string writable;
    // Empty when the writable folder exists; otherwise why it could not be made.
    std::string error;

    // exePath is the running program (argv[0], a bare name being looked up on PATH, or
    // /proc/self/exe); buildAssets is the assets
    // folder the build was configured with, used when neither layout is found beside the program.
    static DataFolders resolve(const std::string& dataDirOption, const std::string& exePath,
                               const std::string& buildAssets = "");

    std::string logFilePath() const { return writable + "/hunt.log"; }
    std::string prefsFilePath() const { return writable + "/prefs.sqlite"; }
};

}  // namespace hunt
