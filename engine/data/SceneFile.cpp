/*
 * Turns JSON text into a scene in two passes. Builder::object first creates the whole hierarchy,
 * depth first, and queues each component's fields; Builder::fields then decodes the queue, so a
 * reference can name an object that comes later in the file. Builder is also the resolver that
 * FieldCodec gets for object paths and asset names. The first fault throws a LoadError, which
 * parse turns into the result's error text without a scene. SceneFile::load only puts a
 * size-limited file read in front of parse.
 */
#include "engine/data/SceneFile.h"


#include <nlohmann/json.hpp>

#include "engine/core/AssetRegistry.h"
#include "engine/core/Cloner.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Prefab.h"

namespace hunt {
namespace {

using json = nlohmann::json;

// Deeper hierarchies than this are refused: the loader and the engine walk them recursively.
constexpr int maxDepth = 512;

// Carries the finished message from fail up through the recursion to parse. It is not a
// std::exception, so parse needs a catch of its own for it.
struct LoadError {
    std::string message;
};

// Neither pointer owns anything: `fields` points into the parsed document, which must stay alive
// and unchanged until Builder::fields() is done.
struct PendingFields {
    Component* component;
    const json* fields;
    std::string objectPath;
};

class Builder : public RefResolver {
public:
    Builder(const std::string& file, Scene& scene) : file_(file), scene_(scene) {}

    // Empty parts are left out. File "a.json", path "Canvas", component "Text" and field "size"
    // give "a.json: object 'Canvas', component 'Text', field 'size': " and then the reason.
    [[noreturn]] void fail(const std::string& path, const std::string& comp, const std::string& field,
                           const std::string& what) const {
        std::string m = file_ + ":";
        if (!path.empty()) m += " object '" + path + "'";
        if (!comp.empty()) m += (path.empty() ? " " : ", ") + std::string("component '") + comp + "'";
        if (!field.empty()) m += ", field '" + field + "'";
        m += ": " + what;
        throw LoadError{m};
    }

    // Builds one entry and, through recursion, its children. `where` names the entry in messages
    // until the object exists; it is a copy because the name replaces it.
    void object(const json& j, Transform* parent, std::string where) {
        if (!j.is_object()) fail(where, "", "", "expected an object");
        if (depth_ >= maxDepth)
            fail(where, "", "", "objects nested too deep (more than " + std::to_string(maxDepth) + " levels)");
        std::string name;
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) fail(where, "", "", "'name' must be a text");
            name = it->get<std::string>();
            // A child labelled "Canvas/[2]" becomes "Canvas/Hud" here once its name "Hud" is
            // known.
            if (!name.empty()) where = parent ? parent->gameObject()->path() + "/" + name : name;
        }
        GameObject* obj = nullptr;
        if (auto it = j.find("prefab"); it != j.end()) {
            if (!it->is_string()) fail(where, "", "", "'prefab' must be the name of a template");
            Engine* engine = Engine::currentOrNull();
            std::string why;
            Prefab* prefab = engine ? engine->assets().get<Prefab>(it->get<std::string>(), &why) : nullptr;
            // Without a running engine there is no registry to ask, so `why` stays empty and the
            // message says "not found".
            if (!prefab || !prefab->root())
                fail(where, "", "", "template '" + it->get<std::string>() + "': " +
                                        (why.empty() ? "not found" : why));
            // The copy comes first and the entry's own keys, components and children are then
            // applied on top of it. The name is optional here, unlike for a plain object.
            obj = Cloner::cloneInto(*prefab->root(), scene_, parent);
            if (!name.empty()) obj->setName(name);
        } else {
            if (name.empty()) fail(where, "", "", "every object needs a 'name'");
            obj = scene_.createObjectInternal(name, parent);
        }
        // Taken after the naming, so later messages show the object's final path.
        const std::string path = obj->path();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            // These four are handled before or after the loop. They are listed so that the last
            // branch can refuse whatever else it meets, such as a misspelt key.
            if (key == "name" || key == "prefab" || key == "components" || key == "children") continue;
            if (key == "tag") {
                if (!v.is_string()) fail(path, "", "tag", "expected a text");
                obj->setTag(v.get<std::string>());
            } else if (key == "layer") {
                // The range is checked on 64 bits before the value is narrowed to int, so
                // 4294967297 is refused instead of possibly turning into layer 1.
                if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 31)
                    fail(path, "", "layer", "expected an integer 0..31");
                obj->setLayer(v.get<int>());
            } else if (key == "active") {
                if (!v.is_boolean()) fail(path, "", "active", "expected true or false");
                obj->setActiveInternal(v.get<bool>());
            } else if (key == "position" || key == "rotation" || key == "scale") {
                transformField(obj, key, v, path);
            } else {
                fail(path, "", key, "unknown key of an object");
            }
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) fail(path, "", "components", "expected an array");
            for (const json& c : *it) component(obj, c, path);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) fail(path, "", "children", "expected an array");
            int i = 0;
            // Roots are built at depth 0 and their children at 1, so 512 levels pass and the next
            // is refused. A throw skips the decrement, which does not matter because parse then
            // drops the builder.
            ++depth_;
            for (const json& c : *it) object(c, obj->transform(), path + "/[" + std::to_string(i++) + "]");
            --depth_;
        }
    }

    // Decodes into a local value first, so the transform is only set after a successful read.
    // Messages name the component "Transform" although the key stands on the object itself.
    void transformField(GameObject* obj, const std::string& key, const json& v, const std::string& path) {
        std::string error;
        Transform* t = obj->transform();
        if (key == "rotation") {
            Quaternion q;
            if (!FieldCodec::read(*FieldTypeOf<Quaternion>::get(), &q, v, *this, error))
                fail(path, "Transform", key, error);
            t->setLocalRotation(q);
            return;
        }
        Vector3 p;
        if (!FieldCodec::read(*FieldTypeOf<Vector3>::get(), &p, v, *this, error))
            fail(path, "Transform", key, error);
        if (key == "position") t->setLocalPosition(p);
        else t->setLocalScale(p);
    }

    // Creates the component and sets its enabled state at once, but leaves its other fields to
    // fields(), when the objects they may refer to exist.
    void component(GameObject* obj, const json& c, const std::string& path) {
        if (!c.is_object()) fail(path, "", "", "a component must be an object");
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) fail(path, "", "", "a component needs a 'type'");
        const std::string typeName = type->get<std::string>();
        const TypeInfo* info = TypeRegistry::global().find(typeName);
        if (!info) fail(path, typeName, "", "unknown component type");
        if (typeName == "Transform") fail(path, typeName, "", "use the object's position, rotation and scale");
        if (!info->create) fail(path, typeName, "", "this type cannot be placed in a scene");
        Component* comp = obj->addComponentInternal(info->create());
        if (auto e = c.find("enabled"); e != c.end()) {
            if (!e->is_boolean()) fail(path, typeName, "enabled", "expected true or false");
            comp->setEnabledInternal(e->get<bool>());
        }
        pending_.push_back({comp, &c, path});
    }

    // Second pass, in the order the components were created. An unknown field name stops the load
    // just as a bad value does.
    void fields() {
        for (const PendingFields& p : pending_) {
            const TypeInfo* info = p.component->typeInfo();
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                if (it.key() == "type" || it.key() == "enabled") continue;
                const FieldInfo* f = info->findField(it.key());
                if (!f) fail(p.objectPath, info->name, it.key(), "unknown field");
                std::string error;
                if (!FieldCodec::read(*f->type, f->address(static_cast<Component*>(p.component)),
                                      it.value(), *this, error)) {
                    // Array and record errors start with the element: "[3]: ..." or "'x': ...".
                    if (!error.empty() && error[0] == '[') {
                        // For field "items", the error "[3]: expected a number" is reported as
                        // field 'items[3]' with the text "expected a number". Without a ": " after
                        // the bracket the whole error is kept.
                        size_t close = error.find(']');
                        size_t colon = error.find(": ", close);
                        std::string element = error.substr(0, close + 1);
                        fail(p.objectPath, info->name, it.key() + element,
                             colon == std::string::npos ? error : error.substr(colon + 2));
                    }
                    fail(p.objectPath, info->name, it.key(), error);
                }
            }
        }
    }

    // Paths are looked up in the scene being built, so a file can refer only to its own objects,
    // copies of templates included.
    GameObject* object(std::string_view path) override { return scene_.findByPath(path); }
    Asset* asset(std::string_view kind, std::string_view name, std::string& error) override {
        Engine* engine = Engine::currentOrNull();
        if (!engine) {
            error = "no engine to load assets";
            return nullptr;
        }
        return engine->assets().find(kind, name, &error);
    }

private:
    std::string file_;
    Scene& scene_;
    std::vector<PendingFields> pending_;
    int depth_ = 0;
};

}  // namespace

SceneLoadResult SceneFile::parse(const std::string& text, const std::string& fileLabel,
                                 const std::string& sceneName) {
    SceneLoadResult result;
    // With exceptions off, a parse failure comes back as a discarded value instead of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        // Parse again with exceptions for the position of the fault.
        try {
            json again = json::parse(text);
            (void)again;
        } catch (const json::exception& e) {
            // A syntax fault or a number beyond the range of a double (1e400).
            result.error = fileLabel + ": not valid JSON (" + e.what() + ")";
            return result;
        }
        result.error = fileLabel + ": not valid JSON";
        return result;
    }
    auto scene = std::make_unique<Scene>(sceneName, false);
    scene->setPath(fileLabel);
    Builder builder(fileLabel, *scene);
    try {
        if (!doc.is_object()) builder.fail("", "", "", "expected an object with 'objects'");
        // Checked before 'objects' is looked for, so a file with "object" by mistake is told about
        // that key and not about a missing array.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") builder.fail("", "", it.key(), "unknown key of a scene file");
        auto objects = doc.find("objects");
        if (objects == doc.end() || !objects->is_array())
            builder.fail("", "", "objects", "expected an array of objects");
        int i = 0;
        for (const json& o : *objects) builder.object(o, nullptr, "[" + std::to_string(i++) + "]");
        // Must follow the loop over all roots: a field of the first root may refer to the last
        // one.
        builder.fields();
    } catch (const LoadError& e) {
        result.error = e.message;
        // The half-built scene is still owned by the local pointer and is destroyed on return, so
        // a caller gets either a complete scene or an error.
        return result;
    } catch (const std::exception& e) {
        result.error = fileLabel + ": " + e.what();
        return result;
    }
    result.scene = std::move(scene);
    return result;
}

// The file path doubles as the label, so messages about the content start with it too.
SceneLoadResult SceneFile::load(const std::string& file, const std::string& sceneName) {
    std::string text, error;
    if (!readRegularFile(file, maxFileBytes, text, error))
        return {nullptr, file + ": cannot be read as a scene file (" + error + ")"};
    return parse(text, file, sceneName);
}

}  // namespace hunt
