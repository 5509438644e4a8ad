/*
 * Runs the game from its command line to its exit code. The options are parsed and checked, the
 * data folders found, the engine set up and the first scene loaded. Then one of four modes runs: a
 * console script, a picture written to a file, a headless run of some frames, or the interactive
 * window. Exit code 2 means bad usage, 1 a failure while starting or writing, and 0 a normal end.
 */
#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <thread>
#include <fstream>
#include <iostream>

#include "app/Console.h"
#include "app/ConsolePrefCommands.h"
#include "app/ConsoleAnimCommands.h"
#include "app/ConsoleAudioCommands.h"
#include "app/ConsoleInputCommands.h"
#include "app/ConsolePhysicsCommands.h"
#include "app/ConsoleRenderCommands.h"
#include "app/EngineSetup.h"
#include "app/FrameDrawer.h"
#include "app/ShotPath.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/gl/Window.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/prefs/Prefs.h"

#ifndef HUNT_BUILD_ASSETS
#define HUNT_BUILD_ASSETS ""
#endif

namespace hunt {
namespace {

struct Options {
    bool headless = false;
    std::string dataDir;
    uint32_t seed = 12345;
    // Negative means the option was not given, and each mode then picks its own count: one frame
    // for a picture, 60 for a headless run, no limit in a window.
    int frames = -1;
    float dt = 1.f / 60.f;
    std::string scene;
    std::string script;
    std::string screenshot;
    std::string audioOut;
    std::string shotsDir;
    bool touch = false;
};

const char* kUsage =
    "usage: hunt [--headless] [--data-dir DIR] [--seed N] [--frames N] [--dt SECONDS] "
    "[--scene NAME|FILE] [--script FILE|-] [--screenshot FILE.png] [--shots-dir DIR] "
    "[--audio-out FILE.wav] [--touch]\n";

int usageError(const std::string& what) {
    std::cerr << "hunt: " << what << "\n" << kUsage;
    return 2;
}

// Returns 0 whatever the replies say, so a caller has to read the output to learn that a command
// failed. Empty lines and lines starting with # get no reply.
int runScript(Console& console, std::istream& in) {
    std::string line;
    // Quit is tested before the read, so after a quit command the loop does not wait for another
    // line on standard input.
    while (!console.quitRequested() && std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Flushed after each reply, so a program driving the console through a pipe gets the
        // answer before it sends the next line.
        std::cout << console.execute(line) << "\n" << std::flush;
    }
    return 0;
}

// The interactive game: a window, drawing every frame at real frame time, until it is closed.
int runWindow(Engine& engine, int frames) {
    std::string error;
    std::unique_ptr<FrameDrawer> drawer = FrameDrawer::open(false, error);
    if (!drawer) {
        std::cerr << "hunt: cannot open a window: " << error << "\n";
        return 1;
    }
    // The engine owns the drawer from the next line on, and this plain pointer stays usable while
    // the engine keeps the system.
    FrameDrawer* d = drawer.get();
    engine.addSystem(std::move(drawer));
    InputSystem* input = engine.system<InputSystem>();
    // The source is built on the drawer's window and on the input system's state, so both must
    // exist before it and outlast it.
    auto* sdl = static_cast<SdlInputSource*>(
        input->addSource(std::make_unique<SdlInputSource>(d->window().sdlWindow(), &input->state())));
    sdl->onMinimized = [&engine](bool minimized) { AudioSystem::of(engine).setBackgroundPause(minimized); };
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (int i = 0; (frames < 0 || i < frames) && !sdl->quitRequested(); ++i) {
        auto now = clock::now();
        // Real time since the previous pass began, including any sleep. The first pass measures
        // almost zero, because last was set just before the loop.
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        try {
            engine.frame(dt);
        } catch (const std::exception& e) {
            // A fault in one frame (a damaged file, a component's bug) is logged; the game goes on.
            Log::error(std::string("frame ") + std::to_string(engine.time().frameCount) + ": " + e.what());
        }
        // Reached even when the frame threw, so the window is still swapped and the loop keeps its
        // pace.
        d->present();
        if (Input::getKeyDown("f11")) d->window().toggleFullscreen();
        if (engine.time().targetFrameRate > 0) {
            auto budget = std::chrono::duration<float>(1.f / engine.time().targetFrameRate);
            // The wait counts from the start of the pass, so the work already done is part of the
            // budget: at a target of 50 a pass lasts 20 ms, and 15 ms of work leaves 5 ms of
            // sleep. A pass that overruns does not sleep.
            std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(budget));
        }
    }
    // Taken out while the engine, and with it the window the source was built on, is still alive.
    input->removeSource(sdl);
    return 0;
}

}  // namespace

// args[0] is the program name, as in argv. Locals are destroyed in reverse order on return, so
// whatever refers to the engine has to be declared after it.
int runProgram(const std::vector<std::string>& args) {
    Options opt;
    CLI::App app{"Hunt: a first-person hunting game", "hunt"};
    app.add_flag("--headless", opt.headless, "Run with no window and no sound device");
    app.add_option("--data-dir", opt.dataDir, "Writable data folder (preferences, log)");
    app.add_option("--seed", opt.seed, "Seed of the random generator");
    app.add_option("--frames", opt.frames, "Run this many frames and exit")->check(CLI::Range(0, 100000000));
    app.add_option("--dt", opt.dt, "Fixed real frame time in seconds for headless runs")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // CLI::Range lets NaN through: every comparison with it is false.
                try {
                    // stod throws on text that is no number; the catch lets that fall through to
                    // the same message as a value out of range.
                    double v = std::stod(text);
                    if (std::isfinite(v) && v >= 0 && v <= 1) return {};
                } catch (const std::exception&) {
                }
                return "expected seconds from 0 to 1, got '" + text + "'";
            },
            "SECONDS in [0, 1]"));
    app.add_option("--scene", opt.scene, "Scene to start: a name of the build list or a scene file");
    app.add_option("--script", opt.script, "Run the automation console on FILE ('-' for standard input)");
    app.add_option("--screenshot", opt.screenshot, "Write a PNG of the last frame (with --frames) to FILE");
    app.add_option("--audio-out", opt.audioOut, "Render the sound mix to FILE.wav instead of a device");
    app.add_option("--shots-dir", opt.shotsDir, "Folder the console's screenshot command writes in (default: the data folder)");
    app.add_flag("--touch", opt.touch, "Show the on-screen touch controls, as on a touch screen");

    // CLI11 takes a vector of arguments last one first. The program name, last in reverse order,
    // is dropped: {hunt, --seed, 7} becomes {7, --seed}. With no arguments at all nothing is
    // subtracted, which keeps the range valid.
    std::vector<std::string> reversed(args.rbegin(), args.rend() - (args.empty() ? 0 : 1));
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return usageError(e.what());
    }
    // An empty value would look the same as an option that was not given in the tests below, so it
    // is refused while count can still tell them apart.
    for (const char* name : {"--data-dir", "--scene", "--script", "--screenshot", "--audio-out", "--shots-dir"}) {
        if (app.count(name) && app[name]->as<std::string>().empty())
            return usageError(std::string(name) + " needs a value, not an empty text");
    }
    if (!opt.screenshot.empty() && std::filesystem::path(opt.screenshot).extension() != ".png")
        return usageError("--screenshot: the picture is written as a .png file");
    // With an error code is_directory reports failure as false instead of throwing. A missing
    // script therefore passes here and is caught when it is opened.
    std::error_code ec;
    if (!opt.script.empty() && opt.script != "-" && std::filesystem::is_directory(opt.script, ec)) {
        std::cerr << "hunt: cannot read the script '" << opt.script << "': it is a folder\n";
        return 1;
    }
    if (!opt.shotsDir.empty() && !std::filesystem::is_directory(opt.shotsDir, ec)) {
        std::cerr << "hunt: --shots-dir: no folder " << opt.shotsDir << "\n";
        return 1;
    }
    // Past a file-size limit a write fails with EFBIG and takes the error path (as on a full
    // disk) instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);

    DataFolders folders = DataFolders::resolve(opt.dataDir, args.empty() ? "hunt" : args[0], HUNT_BUILD_ASSETS);
    if (!folders.error.empty()) {
        std::cerr << "hunt: " << folders.error << "\n";
        return 1;
    }
    if (folders.packaged.empty()) {
        std::cerr << "hunt: the packaged data folder (assets) was not found\n";
        return 1;
    }
    // Opened once the writable folder is known and before the engine is set up, so messages from
    // loading go to the log file.
    Log::openFile(folders.logFilePath());

    Engine engine;
    engine.random().seed(opt.seed);
    std::unique_ptr<PrefStore> store = PrefStore::open(folders.prefsFilePath());
    // Ownership moves through services into the engine, but the store itself stays where it is on
    // the heap, so this reference remains good for the console's pref command.
    PrefStore& prefs = *store;
    EngineServices services;
    services.prefs = std::move(store);
    services.analyticsFile = folders.writable + "/analytics.jsonl";
    services.navCacheFolder = folders.writable + "/navmesh";
    if (!opt.audioOut.empty()) {
        services.audio.output = AudioOutput::WavFile;
        services.audio.wavPath = opt.audioOut;
    } else if (!opt.headless && opt.script.empty() && opt.screenshot.empty()) {
        services.audio.output = AudioOutput::Device;
    }
    setUpEngine(engine, folders.packaged, std::move(services));
    // Setting up sound returns no error, so the device is asked what it became; anything but a WAV
    // file means the requested file could not be opened.
    if (!opt.audioOut.empty() && AudioSystem::of(engine).device().output() != AudioOutput::WavFile) {
        std::cerr << "hunt: cannot write the sound to " << opt.audioOut << " (see the log)\n";
        return 1;
    }
    if (opt.touch)
        if (auto* input = engine.system<InputSystem>()) input->state().touchScreen = true;

    std::string first = opt.scene;
    // With no --scene the first entry of the build list is started. If that list is empty too, the
    // engine runs with no scene loaded.
    if (first.empty() && !engine.scenes().buildList().empty()) first = engine.scenes().buildList().front().name;
    if (!first.empty() && !engine.scenes().loadNow(first)) {
        std::cerr << "hunt: the scene '" << first << "' could not be loaded (see the log)\n";
        return 1;
    }

    // Drawing: always with a window; headless only when a picture is asked for.
    FrameDrawer* drawer = nullptr;
    // Opens the drawer on first use and hands back the same one afterwards, so a script that takes
    // no picture needs no GL context. A failure is logged and leaves drawer null, so a later call
    // tries again.
    auto openDrawer = [&](bool headless) -> FrameDrawer* {
        if (drawer) return drawer;
        std::string error;
        std::unique_ptr<FrameDrawer> d = FrameDrawer::open(headless, error);
        if (!d) {
            Log::error("drawing: " + error);
            return nullptr;
        }
        drawer = d.get();
        engine.addSystem(std::move(d));
        return drawer;
    };

    // A script comes before the other modes and returns from here, so --screenshot and --frames
    // have no effect beside it.
    if (!opt.script.empty()) {
        Console console(engine);
        console.defaultDt = opt.dt;
        addPrefCommands(console, prefs);
        addInputCommands(console);
        addAudioCommands(console);
        addAnimCommands(console);
        addPhysicsCommands(console);
        addRenderCommands(console);
        // The handler captures locals of runProgram by reference. That holds because the console
        // lives only inside this block.
        console.addCommand("screenshot", [&](const Console::Args& a) -> nlohmann::json {
            if (a.size() != 1) throw ConsoleError("usage: screenshot FILE.png");
            std::string why;
            const std::string path = shotPath(opt.shotsDir.empty() ? folders.writable : opt.shotsDir, a[0], why);
            if (path.empty()) throw ConsoleError("screenshot: " + why);
            FrameDrawer* d = openDrawer(opt.headless);
            if (!d) throw ConsoleError("no drawing back end: see the log");
            // A frame of zero length draws the scene as it stands, with no time passing, so the
            // picture shows the present state even when the drawer was opened a moment ago.
            engine.frame(0);
            if (!d->screenshot(path)) throw ConsoleError("cannot write " + path + " (see the log)");
            return path;
        }, "screenshot FILE.png");
        if (opt.script == "-") return runScript(console, std::cin);
        std::ifstream in(opt.script);
        if (!in) {
            std::cerr << "hunt: cannot read the script '" << opt.script << "'\n";
            return 1;
        }
        return runScript(console, in);
    }

    if (!opt.screenshot.empty()) {
        // The picture is drawn offscreen even without --headless.
        if (!openDrawer(true)) {
            std::cerr << "hunt: no drawing back end (see the log)\n";
            return 1;
        }
        int frames = opt.frames >= 0 ? opt.frames : 1;
        // At least one frame runs, since there would be nothing to write otherwise: --frames 0
        // still gives one.
        for (int i = 0; i < std::max(frames, 1); ++i) engine.frame(opt.dt);
        if (!drawer->screenshot(opt.screenshot)) {
            std::cerr << "hunt: cannot write " << opt.screenshot << "\n";
            return 1;
        }
        return 0;
    }

    if (opt.headless) {
        // By default 60 frames of 1/60 s, one second of game time. Here --frames 0 does run none,
        // which only checks that the scene loads.
        int frames = opt.frames >= 0 ? opt.frames : 60;
        for (int i = 0; i < frames; ++i) engine.frame(opt.dt);
        return 0;
    }
    // The window measures real time, so --dt plays no part in it.
    return runWindow(engine, opt.frames);
}

}  // namespace hunt
