#pragma once

#include "platform/core/Color.h"

#include <string>

namespace Platform {

class Engine;
class SceneObject;
class Scene;
class Canvas;
class RectTransform;
class Image;
class Text;
class Button;

// Shorthands for building interface trees in code: each makes a scene object with a RectTransform
// and the named parts.
class UiFactory {
public:
    // A root canvas with a scaler for the 1080 x 1920 reference (match width), in `scene` (else the first).
    static Canvas& CreateCanvas(Engine& engine, std::string name, int sortOrder = 0, Scene* scene = nullptr);
    static RectTransform& CreateNode(Engine& engine, std::string name, SceneObject& parent);
    static Image& CreateImage(Engine& engine, std::string name, SceneObject& parent,
                              Color color = Color::White());
    static Text& CreateText(Engine& engine, std::string name, SceneObject& parent, std::string text);
    // A node with an image (its target graphic) and a button.
    static Button& CreateButton(Engine& engine, std::string name, SceneObject& parent,
                                Color color = Color::White());
};

} // namespace Platform
