/*
 * Runs object builders and keeps templates by name, listed in order of first registration. The map
 * and the name list must change together, because All looks up each listed name with at(), which
 * throws if it is missing.
 */
#include "platform/core/ObjectTemplate.h"

#include "platform/core/Engine.h"

namespace Platform {

SceneObject& ObjectTemplate::Instantiate(Engine& engine, SceneObject* parent) const {
    Engine::InstantiationScope scope(engine);
    SceneObject& obj = _builder(engine, parent);
    if (obj.Name().empty()) obj.SetName(_name);
    return obj;
}

const ObjectTemplate& TemplateRegistry::Register(ObjectTemplate t) {
    std::string name = t.Name();
    // Registering a name again replaces the template in place, so pointers given out earlier stay
    // valid and show the new one, and its position in the order is kept.
    auto [it, inserted] = _templates.insert_or_assign(name, std::move(t));
    if (inserted) _order.push_back(name);
    return it->second;
}

const ObjectTemplate* TemplateRegistry::Find(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

std::vector<const ObjectTemplate*> TemplateRegistry::All() const {
    std::vector<const ObjectTemplate*> out;
    for (auto& n : _order)
        out.push_back(&_templates.at(n));
    return out;
}

} // namespace Platform
