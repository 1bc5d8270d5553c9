#pragma once
// Scenes: the build list, scenes built by functions from content, asynchronous loading by index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& rootObjects() const { return roots_; }

private:
    friend class World;
    friend class GameObject;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress runs from 0 to 0.9 while activation is held; activation needs allowSceneActivation.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class World;
    int buildIndex_ = 0;
    float progress_ = 0.f;
    bool done_ = false;
};

// One entry of the build list: a name and the content function that fills the scene.
struct SceneEntry {
    std::string name;
    std::function<void(World&)> build;
};

}  // namespace engine
