#pragma once

#include "economy/presents/PresentGift.h"
#include "platform/core/ObjectTemplate.h"

#include <string>

namespace Platform {
class Engine;
class SceneObject;
} // namespace Platform

namespace Economy::Presents {

// A gift record of assets/records/presents/, found by its asset name (the file's name), which the
// remote present sequences list. The look of the gift on the present screens is a template the
// interface gives the record (it knows how crystals and balls are drawn); the record's label is
// written into every text of the copy.
class PresentBase {
public:
    PresentBase(std::string assetName, std::string text)
        : _assetName(std::move(assetName)), _text(std::move(text)) {}
    virtual ~PresentBase() = default;
    PresentBase(const PresentBase&) = delete;
    PresentBase& operator=(const PresentBase&) = delete;

    const std::string& Name() const { return _assetName; }
    const std::string& PresentText() const { return _text; }
    const Platform::ObjectTemplate& PresentImage() const { return _image; }
    void SetPresentImage(Platform::ObjectTemplate image) { _image = std::move(image); }

    // The copy shown on a present screen, under `root`, its texts set to the label; null while the
    // record has no template.
    Platform::SceneObject* InstantiatePrefab(Platform::Engine& engine, Platform::SceneObject& root) const;
    static void DestroyPrefab(Platform::Engine& engine, Platform::SceneObject*& copy);

    // Gives the gift and says what it gave. Paid at once and written to the store with the caller's
    // own record of it, so a restart can neither lose it nor pay it twice.
    virtual PresentGift ApplyPresent(bool immediate) = 0;
    // What the gift would give now, without giving it.
    virtual PresentGift Contents() const = 0;

private:
    std::string _assetName;
    std::string _text;
    Platform::ObjectTemplate _image;
};

} // namespace Economy::Presents
