#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hunt {

class Engine;
class GameObject;
class Component;

// A bad command, path or value: the console answers {"error": text} and goes on. The text is
// kept whole: what() would end at a NUL byte of a name the line carried.
struct ConsoleError : std::runtime_error {
    explicit ConsoleError(const std::string& message) : std::runtime_error(message), text(message) {}
    std::string text;
};

// The automation console: one command a line, one JSON answer a line. Successes carry their
// result under "value". Modules add their own commands with addCommand.
class Console {
public:
    // Words after the command name; quoted words ("a b") keep their spaces.
    using Args = std::vector<std::string>;
    using Handler = std::function<nlohmann::json(const Args& args)>;

    explicit Console(Engine& engine);

    void addCommand(const std::string& name, Handler handler, std::string usage = {});
    // One command line in, one JSON object out (as text, no newline).
    std::string execute(const std::string& line);
    nlohmann::json run(const std::string& line);
    bool quitRequested() const { return quit_; }

    Engine& engine() { return engine_; }
    // OBJ: a path from the root ("Canvas/Hud/Timer"), name:NAME, tag:NAME or type:Component
    // (the first active object that matches). Throws ConsoleError when nothing matches.
    GameObject* resolveObject(const std::string& selector) const;
    // OBJ#Component; the first component of that type (or derived) on the object.
    Component* resolveComponent(const std::string& selector) const;

    static std::vector<std::string> split(const std::string& line);
    // Real frame time of `step` when none is given (the --dt option).
    float defaultDt = 1.f / 60.f;

private:
    Engine& engine_;
    struct Command {
        Handler handler;
        std::string usage;
    };
    std::map<std::string, Command> commands_;
    bool quit_ = false;
};

}  // namespace hunt
