/*
 * Turns one text line into one JSON answer. run splits the line into words, looks the first one up
 * in commands_ and calls its handler with the rest; a handler returns its result or throws
 * ConsoleError, and run wraps either one in an object. Handlers that work on the scenes share a
 * path: splitTarget cuts up the selector, resolveObject and resolveComponent find the live object,
 * walkField reaches a field in it, and FieldCodec converts between that memory and JSON. No lookup
 * is kept from one line to the next.
 */
#include "app/Console.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/TypeRegistry.h"

namespace hunt {

using json = nlohmann::json;

namespace {

// Resolves references named in console values against the running scenes.
class LiveRefs : public RefResolver {
public:
    explicit LiveRefs(const Console& c) : console_(c) {}
    // resolveObject throws when nothing matches, but this interface answers with a pointer, so a
    // miss becomes null. The text may also be a name:, tag: or type: selector.
    GameObject* object(std::string_view path) override {
        try {
            return console_.resolveObject(std::string(path));
        } catch (const ConsoleError&) {
            return nullptr;
        }
    }
    Asset* asset(std::string_view kind, std::string_view name, std::string& error) override {
        return Engine::current().assets().find(kind, name, &error);
    }

private:
    const Console& console_;
};

// A console value: JSON when it parses as JSON, else the word itself as a text.
json parseValue(const std::string& text) {
    // The false argument turns off exceptions, so bad JSON comes back as a discarded value. Thus
    // 12 becomes a number and Hud a text. To pass 12 as a text, write "\"12\"": split leaves the
    // inner quotes, and "12" parses as a JSON string.
    json v = json::parse(text, nullptr, false);
    if (v.is_discarded()) return text;
    return v;
}

int parseInt(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        long v = std::stol(s, &used);
        // stol stops at the first character it can't use: for 12x it returns 12 with used 2, while
        // the size is 3. The throw lands in the catch below, so all bad words give the same
        // message.
        if (used != s.size()) throw std::invalid_argument(s);
        return static_cast<int>(v);
    } catch (const std::exception&) {
        throw ConsoleError(std::string(what) + " must be an integer: '" + s + "'");
    }
}

float parseFloat(const std::string& s, const char* what) {
    try {
        size_t used = 0;
        float v = std::stof(s, &used);
        // stof also accepts nan and inf, which would otherwise reach frame as a time step.
        if (used != s.size() || !std::isfinite(v)) throw std::invalid_argument(s);
        return v;
    } catch (const std::exception&) {
        throw ConsoleError(std::string(what) + " must be a number: '" + s + "'");
    }
}

// Takes the raw word, so on and 1 work here, while set OBJ.active goes through JSON and takes true
// or false alone.
bool parseBool(const std::string& s) {
    if (s == "true" || s == "1" || s == "on") return true;
    if (s == "false" || s == "0" || s == "off") return false;
    throw ConsoleError("expected true or false: '" + s + "'");
}

json vec3(Vector3 v) {
    return json::array({FieldCodec::floatJson(v.x), FieldCodec::floatJson(v.y), FieldCodec::floatJson(v.z)});
}

// Walks "a.b[2].c" through records and arrays from a field of a component.
struct FieldTarget {
    const FieldType* type;
    void* address;
};

// Replaces t with the type and address of one part after another until the path is used up. For
// a.b[2].c the first name is a and pos is 1; then b is read and pos is 3; the index 2 moves pos to
// 6, past the ']'; c ends at 8, the size of the path. The address points into the live component,
// so writing through it changes the component at once.
FieldTarget walkField(Component* comp, const std::string& path) {
    const TypeInfo* info = comp->typeInfo();
    size_t pos = 0;
    auto nextName = [&]() {
        size_t end = path.find_first_of(".[", pos);
        std::string n = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? path.size() : end;
        return n;
    };
    std::string name = nextName();
    const FieldInfo* f = info->findField(name);
    if (!f) throw ConsoleError(info->name + " has no field '" + name + "'");
    FieldTarget t{f->type, f->address(static_cast<Component*>(comp))};
    while (pos < path.size()) {
        if (path[pos] == '[') {
            size_t close = path.find(']', pos);
            if (close == std::string::npos || t.type->kind != FieldKind::Array)
                throw ConsoleError("'" + path + "': not an array element");
            int i = parseInt(path.substr(pos + 1, close - pos - 1), "index");
            // An index can't append: with 3 elements, 0 to 2 pass and 3 is refused.
            if (i < 0 || static_cast<size_t>(i) >= t.type->size(t.address))
                throw ConsoleError("'" + path + "': index out of range");
            t = {t.type->element, t.type->at(t.address, i)};
            pos = close + 1;
        } else if (path[pos] == '.') {
            ++pos;
            if (t.type->kind != FieldKind::Record) throw ConsoleError("'" + path + "': not a record");
            std::string sub = nextName();
            const FieldInfo* rf = t.type->type()->findField(sub);
            if (!rf) throw ConsoleError(t.type->type()->name + " has no field '" + sub + "'");
            t = {rf->type, rf->address(t.address)};
        } else {
            throw ConsoleError("bad field path '" + path + "'");
        }
    }
    return t;
}

// "OBJ#Component.field" or "OBJ.field" → parts. The object part may contain dots only before '#'.
struct Target {
    std::string object, component, field;
};

// With a '#', the first dot after it ends the component name: Hud#Timer.marks[0].x gives Hud,
// Timer and marks[0].x. Without one the last dot counts: Canvas/Hud.active gives Canvas/Hud and
// active. An empty component tells the caller that the field is a property of the object itself.
Target splitTarget(const std::string& selector, bool fieldRequired) {
    Target t;
    size_t hash = selector.find('#');
    if (hash != std::string::npos) {
        t.object = selector.substr(0, hash);
        std::string rest = selector.substr(hash + 1);
        size_t dot = rest.find('.');
        t.component = rest.substr(0, dot);
        if (dot != std::string::npos) t.field = rest.substr(dot + 1);
    } else {
        size_t dot = selector.rfind('.');
        if (dot == std::string::npos) {
            t.object = selector;
        } else {
            t.object = selector.substr(0, dot);
            t.field = selector.substr(dot + 1);
        }
    }
    if (fieldRequired && t.field.empty()) throw ConsoleError("expected OBJ#Component.field, got '" + selector + "'");
    return t;
}

// Rotations are answered as Euler angles. activeInHierarchy, path, childCount and components can't
// be written, since setObjectProperty has no branch for them.
json objectProperty(GameObject* o, const std::string& name) {
    Transform* t = o->transform();
    if (name == "name") return o->name();
    if (name == "tag") return o->tag();
    if (name == "layer") return o->layer();
    if (name == "active") return o->activeSelf();
    if (name == "activeInHierarchy") return o->activeInHierarchy();
    if (name == "path") return o->path();
    if (name == "position") return vec3(t->position());
    if (name == "localPosition") return vec3(t->localPosition());
    if (name == "rotation" || name == "eulerAngles") return vec3(t->eulerAngles());
    if (name == "localRotation" || name == "localEulerAngles") return vec3(t->localEulerAngles());
    if (name == "localScale") return vec3(t->localScale());
    if (name == "childCount") return t->childCount();
    if (name == "components") {
        json list = json::array();
        for (const auto& c : o->components()) list.push_back(c->typeInfo()->name);
        return list;
    }
    throw ConsoleError("objects have no property '" + name + "'");
}

void setObjectProperty(GameObject* o, const std::string& name, const json& v, RefResolver& refs) {
    Transform* t = o->transform();
    std::string error;
    // Fills a local vector and throws on bad input before a setter is called, so the transform
    // gets a complete value or none.
    auto readVec = [&](Vector3& out) {
        if (!FieldCodec::read(*FieldTypeOf<Vector3>::get(), &out, v, refs, error))
            throw ConsoleError(name + ": " + error);
    };
    Vector3 p;
    if (name == "active") {
        if (!v.is_boolean()) throw ConsoleError("active: expected true or false");
        o->setActive(v.get<bool>());
    } else if (name == "name" && v.is_string()) {
        o->setName(v.get<std::string>());
    } else if (name == "tag" && v.is_string()) {
        o->setTag(v.get<std::string>());
    } else if (name == "layer") {
        if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31 ||
            (v.is_number_unsigned() && v.get<uint64_t>() > 31))
            throw ConsoleError("layer: expected an integer 0..31");
        o->setLayer(v.get<int>());
    } else if (name == "position") {
        readVec(p);
        t->setPosition(p);
    } else if (name == "localPosition") {
        readVec(p);
        t->setLocalPosition(p);
    } else if (name == "rotation" || name == "eulerAngles") {
        readVec(p);
        t->setEulerAngles(p);
    } else if (name == "localRotation" || name == "localEulerAngles") {
        readVec(p);
        t->setLocalEulerAngles(p);
    } else if (name == "localScale") {
        readVec(p);
        t->setLocalScale(p);
    } else {
        throw ConsoleError("cannot set '" + name + "' of an object to that value");
    }
}

// Fits a parsed word to the kind of argument an operation declares. 2.0 is refused as an Int and 1
// as a Bool, but 2 is accepted as a Float.
Value toValue(const json& v, ParamKind kind, const Console& console) {
    switch (kind) {
        case ParamKind::None: return Value();
        case ParamKind::Int:
            if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX ||
                (v.is_number_unsigned() && v.get<uint64_t>() > INT32_MAX))
                throw ConsoleError("expected an integer argument");
            return Value(v.get<int>());
        case ParamKind::Float:
            if (!v.is_number()) throw ConsoleError("expected a number argument");
            return Value(v.get<float>());
        case ParamKind::Bool:
            if (!v.is_boolean()) throw ConsoleError("expected true or false");
            return Value(v.get<bool>());
        case ParamKind::Text:
            if (v.is_string()) return Value(v.get<std::string>());
            // parseValue has already turned a word like 12 or true into a number or boolean, so it
            // is written back as text. The spelling can change: 1.50 arrives as 1.5.
            if (v.is_number() || v.is_boolean()) return Value(v.dump());
            throw ConsoleError("expected a text argument");
        case ParamKind::Object: {
            if (!v.is_string()) throw ConsoleError("expected an object path argument");
            std::string s = v.get<std::string>();
            if (s.find('#') != std::string::npos) return Value(static_cast<Object*>(console.resolveComponent(s)));
            return Value(static_cast<Object*>(console.resolveObject(s)));
        }
    }
    return Value();
}

}  // namespace

std::vector<std::string> Console::split(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // have records that the word held quotes, so "" counts as an empty word although cur is empty.
    bool inQuote = false, have = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuote) {
            if (c == '\\' && i + 1 < line.size()) {
                cur += line[++i];
            } else if (c == '"') {
                inQuote = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            inQuote = true;
            have = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            if (have || !cur.empty()) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += c;
        }
    }
    if (inQuote) throw ConsoleError("unclosed quote");
    if (have || !cur.empty()) words.push_back(cur);
    return words;
}

// Prefixes are tried before paths. The tag:, name: and type: forms walk the running scenes in
// order and stop at the first match that is active in the hierarchy. An object that was switched
// off can't be found that way, so turning it on again needs its path. Use the pointer within the
// command and don't keep it, since a later load or step may destroy the object.
GameObject* Console::resolveObject(const std::string& selector) const {
    auto firstActive = [&](auto pred) -> GameObject* {
        for (Scene* s : engine_.runningScenes())
            for (const auto& o : s->objects())
                if (o->activeInHierarchy() && pred(o.get())) return o.get();
        return nullptr;
    };
    GameObject* found = nullptr;
    if (selector.rfind("tag:", 0) == 0) {
        std::string tag = selector.substr(4);
        found = firstActive([&](GameObject* o) { return o->tag() == tag; });
    } else if (selector.rfind("name:", 0) == 0) {
        std::string name = selector.substr(5);
        found = firstActive([&](GameObject* o) { return o->name() == name; });
    } else if (selector.rfind("type:", 0) == 0) {
        const TypeInfo* type = TypeRegistry::global().find(selector.substr(5));
        if (!type) throw ConsoleError("unknown component type '" + selector.substr(5) + "'");
        found = firstActive([&](GameObject* o) { return o->getComponent(*type) != nullptr; });
    } else {
        for (Scene* s : engine_.runningScenes())
            if ((found = s->findByPath(selector))) break;
    }
    if (!found) throw ConsoleError("no object '" + selector + "'");
    return found;
}

// Everything after the first '#' is taken as the type name, so a field must already be cut off;
// get, set and call do that with splitTarget and join the two parts again.
Component* Console::resolveComponent(const std::string& selector) const {
    size_t hash = selector.find('#');
    if (hash == std::string::npos) throw ConsoleError("expected OBJ#Component, got '" + selector + "'");
    GameObject* o = resolveObject(selector.substr(0, hash));
    std::string typeName = selector.substr(hash + 1);
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type) throw ConsoleError("unknown component type '" + typeName + "'");
    Component* c = o->getComponent(*type);
    if (!c) throw ConsoleError("'" + o->path() + "' has no " + typeName);
    return c;
}

// A second registration under the same name replaces the first, built-in commands included.
void Console::addCommand(const std::string& name, Handler handler, std::string usage) {
    commands_[name] = {std::move(handler), std::move(usage)};
}

// Registers the built-in commands. Most handlers capture this, so they depend on the Console
// staying alive at the same address.
Console::Console(Engine& engine) : engine_(engine) {
    addCommand("load", [this](const Args& a) -> json {
        if (a.size() != 1) throw ConsoleError("usage: load NAME|FILE");
        if (!engine_.scenes().loadNow(a[0])) throw ConsoleError("scene '" + a[0] + "' was not loaded; see log");
        return engine_.scenes().activeName();
    }, "load NAME|FILE");

    addCommand("step", [this](const Args& a) -> json {
        if (a.empty() || a.size() > 2) throw ConsoleError("usage: step N [DT]");
        int n = parseInt(a[0], "N");
        if (n < 0 || n > 1000000) throw ConsoleError("N must be 0..1000000");
        float dt = a.size() > 1 ? parseFloat(a[1], "DT") : defaultDt;
        if (dt < 0) throw ConsoleError("DT must not be negative");
        // Each frame gets the same dt: step 120 0.5 feeds in 60 seconds of frame time. The answer
        // is the engine's total frame count, not N, so step 0 just reads it.
        for (int i = 0; i < n; ++i) engine_.frame(dt);
        return static_cast<int64_t>(engine_.time().frameCount);
    }, "step N [DT]");

    addCommand("get", [this](const Args& a) -> json {
        if (a.size() != 1) throw ConsoleError("usage: get OBJ[#Component].field");
        Target t = splitTarget(a[0], true);
        if (t.component.empty()) return objectProperty(resolveObject(t.object), t.field);
        Component* c = resolveComponent(t.object + "#" + t.component);
        // enabled belongs to the component itself, so it is tested before walkField and hides a
        // field of that name.
        if (t.field == "enabled") return c->enabled();
        FieldTarget f = walkField(c, t.field);
        return FieldCodec::write(*f.type, f.address);
    }, "get OBJ[#Component].field");

    addCommand("set", [this](const Args& a) -> json {
        if (a.size() != 2) throw ConsoleError("usage: set OBJ[#Component].field VALUE");
        Target t = splitTarget(a[0], true);
        json v = parseValue(a[1]);
        LiveRefs refs(*this);
        if (t.component.empty()) {
            GameObject* o = resolveObject(t.object);
            setObjectProperty(o, t.field, v, refs);
            // Reads the property back, so the answer shows what the object holds now and not what
            // was asked for.
            return objectProperty(o, t.field == "eulerAngles" ? "rotation" : t.field);
        }
        Component* c = resolveComponent(t.object + "#" + t.component);
        if (t.field == "enabled") {
            if (!v.is_boolean()) throw ConsoleError("enabled: expected true or false");
            c->setEnabled(v.get<bool>());
            return c->enabled();
        }
        FieldTarget f = walkField(c, t.field);
        std::string error;
        // Must be taken before read, which writes straight into the component.
        const json before = FieldCodec::write(*f.type, f.address);
        if (!FieldCodec::read(*f.type, f.address, v, refs, error)) {
            // A half-read array or record goes back to what it was.
            std::string ignored;
            // Uses its own string so that the reason for the first failure is the one reported.
            FieldCodec::read(*f.type, f.address, before, refs, ignored);
            throw ConsoleError(t.field + ": " + error);
        }
        return FieldCodec::write(*f.type, f.address);
    }, "set OBJ[#Component].field VALUE");

    addCommand("call", [this](const Args& a) -> json {
        if (a.empty() || a.size() > 2) throw ConsoleError("usage: call OBJ#Component.Operation [ARG]");
        Target t = splitTarget(a[0], true);
        if (t.component.empty()) throw ConsoleError("usage: call OBJ#Component.Operation [ARG]");
        Component* c = resolveComponent(t.object + "#" + t.component);
        const OperationInfo* op = c->typeInfo()->findOperation(t.field);
        if (!op) throw ConsoleError(c->typeInfo()->name + " has no operation '" + t.field + "'");
        // Both counts are checked before the word is converted, so the operation gets an argument
        // exactly when it declares one.
        if (op->param == ParamKind::None && a.size() > 1) throw ConsoleError(t.field + " takes no argument");
        if (op->param != ParamKind::None && a.size() < 2) throw ConsoleError(t.field + " takes an argument");
        Value arg = a.size() > 1 ? toValue(parseValue(a[1]), op->param, *this) : Value();
        c->call(t.field, arg);
        return nullptr;
    }, "call OBJ#Component.Operation [ARG]");

    addCommand("static", [](const Args& a) -> json {
        // The middle test ties the word count to the verb: 2 words for get, 3 for set. For static
        // set A.b the left side is false and the right side true, so they differ and the usage is
        // shown.
        if (a.size() < 2 || (a[0] != "get" && a[0] != "set") || (a[0] == "get") != (a.size() == 2) ||
            a.size() > 3)
            throw ConsoleError("usage: static get|set Class.field [VALUE]");
        size_t dot = a[1].find('.');
        if (dot == std::string::npos) throw ConsoleError("expected Class.field");
        const Statics::Entry* e = Statics::global().find(a[1].substr(0, dot), a[1].substr(dot + 1));
        if (!e) throw ConsoleError("no static '" + a[1] + "'");
        if (a[0] == "set") {
            // Resolves nothing, so an object or asset named in the value of a static comes back as
            // null.
            struct NoRefs : RefResolver {
                GameObject* object(std::string_view) override { return nullptr; }
                Asset* asset(std::string_view, std::string_view, std::string&) override { return nullptr; }
            } refs;
            std::string error;
            if (!FieldCodec::read(*e->type, e->address, parseValue(a[2]), refs, error))
                throw ConsoleError(a[1] + ": " + error);
        }
        return FieldCodec::write(*e->type, e->address);
    }, "static get|set Class.field [VALUE]");

    addCommand("find", [this](const Args& a) -> json {
        if (a.size() != 2 || (a[0] != "tag" && a[0] != "name")) throw ConsoleError("usage: find tag|name X");
        json list = json::array();
        // Collects every active match, where resolveObject stops at the first. No match gives an
        // empty list and no error.
        for (Scene* s : engine_.runningScenes())
            for (const auto& o : s->objects())
                if (o->activeInHierarchy() && (a[0] == "tag" ? o->tag() : o->name()) == a[1])
                    list.push_back(o->path());
        return list;
    }, "find tag|name X");

    addCommand("active", [this](const Args& a) -> json {
        if (a.empty() || a.size() > 2) throw ConsoleError("usage: active OBJ [true|false]");
        GameObject* o = resolveObject(a[0]);
        if (a.size() == 2) o->setActive(parseBool(a[1]));
        // This is the object's own flag: it can be true while an inactive parent keeps the object
        // from being active in the hierarchy.
        return o->activeSelf();
    }, "active OBJ [true|false]");

    addCommand("log", [](const Args& a) -> json {
        if (!a.empty()) throw ConsoleError("usage: log");
        return Log::takeRecent();
    }, "log");

    addCommand("time", [this](const Args& a) -> json {
        if (!a.empty()) throw ConsoleError("usage: time");
        const TimeState& t = engine_.time();
        // time and realTime are narrowed to float, so small steps blur in long runs: from 131072
        // seconds on, neighbouring floats are 1/64 apart.
        return {{"timeScale", FieldCodec::floatJson(t.timeScale)},
                {"time", FieldCodec::floatJson(static_cast<float>(t.time))},
                {"realTime", FieldCodec::floatJson(static_cast<float>(t.realtimeSinceStartup))},
                {"frame", t.frameCount},
                {"deltaTime", FieldCodec::floatJson(t.deltaTime)},
                {"fixedDeltaTime", FieldCodec::floatJson(t.fixedDeltaTime)}};
    }, "time");

    addCommand("quit", [this](const Args&) -> json {
        // Only raises a flag. run goes on answering lines, so the loop that feeds the console has
        // to ask quitRequested.
        quit_ = true;
        return true;
    }, "quit");

    addCommand("help", [this](const Args&) -> json {
        json list = json::array();
        // commands_ is read when help runs, so commands added later by modules appear too, and the
        // map gives them in order of name.
        for (const auto& [name, cmd] : commands_) list.push_back(cmd.usage.empty() ? name : cmd.usage);
        return list;
    }, "help");
}

// Errors from split and from the handlers alike become an answer here. A blank line is an error
// too.
json Console::run(const std::string& line) {
    try {
        Args words = split(line);
        if (words.empty()) throw ConsoleError("empty command");
        auto it = commands_.find(words[0]);
        if (it == commands_.end()) throw ConsoleError("unknown command '" + words[0] + "'; try help");
        Args args(words.begin() + 1, words.end());
        return {{"value", it->second.handler(args)}};
    } catch (const ConsoleError& e) {
        // This catch must come first: ConsoleError is a std::runtime_error, so the one below would
        // take it and put "failed: " before its text.
        return {{"error", e.text}};
    } catch (const std::exception& e) {
        return {{"error", std::string("failed: ") + e.what()}};
    }
}

std::string Console::execute(const std::string& line) {
    // The replace handler swaps bytes that aren't valid UTF-8 for U+FFFD; by default dump would
    // throw, and this call is outside the try in run. Indent -1 keeps the answer on one line.
    return run(line).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace hunt
