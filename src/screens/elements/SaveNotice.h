#pragma once

#include "platform/core/Component.h"

namespace Platform {
class CanvasGroup;
class Engine;
class ILocalisation;
class KeyValueStore;
class SceneObject;
} // namespace Platform

namespace Screens::Elements {

// A small card over every screen that tells the player, once, that the progress could not be saved
// (the data folder cannot be written, the disk is full). It shows when saving starts failing, stays
// SHOWN_SECONDS and fades; it fades at once when saving works again, and shows again should saving
// fail anew. It never catches the pointer. The store keeps trying at every flush by itself.
class SaveNotice : public Platform::Component {
public:
    static constexpr float SHOWN_SECONDS = 6.0f;
    static constexpr float FADE_SECONDS = 0.4f;

    explicit SaveNotice(const Platform::KeyValueStore* store) : _store(store) {}

    void Layout(Platform::Engine& engine, Platform::ILocalisation* localisation);
    bool Showing() const;

    void Update() override;

private:
    const Platform::KeyValueStore* _store;
    Platform::SceneObject* _card = nullptr;
    Platform::CanvasGroup* _group = nullptr;
    bool _wasFailing = false;
    float _shownFor = 0.0f; // seconds since it began to show
    bool _fading = false;
    float _alpha = 0.0f;
};

} // namespace Screens::Elements
