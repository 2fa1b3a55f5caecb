/*
 * Assembles interface objects from a scene object and its components, each helper building on a
 * simpler one: images and texts start from CreateNode, and a button starts from CreateImage. The
 * RectTransform is added before the graphic. The helpers return the component the caller is most
 * likely to configure, and its object is reached through Object().
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Platform {

Canvas& UiFactory::CreateCanvas(Engine& engine, std::string name, int sortOrder, Scene* scene) {
    // The null parent puts the canvas object at the top of its scene.
    SceneObject& o = engine.CreateObject(std::move(name), nullptr, scene);
    o.AddComponent<RectTransform>();
    o.AddComponent<CanvasScaler>();
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.SetSortOrder(sortOrder);
    return canvas;
}

RectTransform& UiFactory::CreateNode(Engine& engine, std::string name, SceneObject& parent) {
    return engine.CreateObject(std::move(name), &parent).AddComponent<RectTransform>();
}

Image& UiFactory::CreateImage(Engine& engine, std::string name, SceneObject& parent, Color color) {
    Image& image = CreateNode(engine, std::move(name), parent).Object().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Text& UiFactory::CreateText(Engine& engine, std::string name, SceneObject& parent, std::string text) {
    Text& t = CreateNode(engine, std::move(name), parent).Object().AddComponent<Text>();
    t.SetText(text);
    return t;
}

Button& UiFactory::CreateButton(Engine& engine, std::string name, SceneObject& parent, Color color) {
    Image& image = CreateImage(engine, std::move(name), parent, color);
    // The image is already on the object, with its colour set, when the Button is added.
    return image.Object().AddComponent<Button>();
}

} // namespace Platform
