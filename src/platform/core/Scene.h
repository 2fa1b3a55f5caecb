#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class Engine;

// A named set of root objects. Scenes are loaded additively and stay loaded.
class Scene {
public:
    Scene(Engine& engine, std::string name) : _engine(engine), _name(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    Engine& GetEngine() const { return _engine; }
    const std::vector<SceneObject*>& RootObjects() const { return _rootView; }
    bool IsLoaded() const { return _loaded; }

private:
    friend class Engine;
    friend class SceneObject;
    void RebuildRootView();

    Engine& _engine;
    std::string _name;
    bool _loaded = false;
    std::vector<std::unique_ptr<SceneObject>> _roots;
    std::vector<SceneObject*> _rootView;
};

// Progress of an additive scene load; the game polls IsDone once per frame.
struct SceneLoadOperation {
    std::string sceneName;
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress = 0.0f;
    int framesLeft = 1; // frames until the scene is built
};

} // namespace Platform
