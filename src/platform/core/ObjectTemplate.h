#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Platform {

class Engine;
class SceneObject;

// A named builder of an object hierarchy: what an editor would call a prefab. Instantiating runs the
// builder under the parent, then the Awake hooks of everything it built.
class ObjectTemplate {
public:
    using Builder = std::function<SceneObject&(Engine&, SceneObject* parent)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : _name(std::move(name)), _builder(std::move(builder)) {}

    const std::string& Name() const { return _name; }
    bool Valid() const { return static_cast<bool>(_builder); }
    // The new object keeps the template's own local placement under `parent`.
    SceneObject& Instantiate(Engine& engine, SceneObject* parent = nullptr) const;

private:
    std::string _name;
    Builder _builder;
};

// Templates by exact name.
class TemplateRegistry {
public:
    const ObjectTemplate& Register(ObjectTemplate t);
    const ObjectTemplate* Find(const std::string& name) const;
    std::vector<const ObjectTemplate*> All() const;

private:
    std::map<std::string, ObjectTemplate, std::less<>> _templates;
    std::vector<std::string> _order;
};

} // namespace Platform
