#pragma once

#include "platform/core/Component.h"
#include "platform/services/IPurchasing.h"

#include <functional>

namespace Platform {
class Button;
class Engine;
class ILocalisation;
class SceneObject;
class Text;
} // namespace Platform

namespace Screens {

// The store's sheet over every screen: the product, its price and Buy or Cancel, under a header that
// names the store; or a notice with one close button. While it is up it takes every press.
class PurchaseSheet : public Platform::Component, public Platform::IPurchaseSheet {
public:
    // The buttons' labels follow the game's language; the store's own texts are the store's.
    void Layout(Platform::Engine& engine, Platform::ILocalisation* localisation);

    void ShowOffer(const Offer& offer, std::function<void(bool buy)> answer) override;
    void ShowNotice(const std::string& title, const std::string& text) override;
    void Hide() override;
    bool IsShown() const override;
    bool IsOffer() const { return static_cast<bool>(_answer); }

    Platform::Button& BuyButton() const { return *_buy; }
    Platform::Button& CancelButton() const { return *_cancel; }
    Platform::Button& CloseButton() const { return *_close; }
    Platform::Text& Title() const { return *_title; }
    Platform::Text& Price() const { return *_price; }
    Platform::Text& Store() const { return *_store; }

private:
    void Answer(bool buy);

    Platform::SceneObject* _sheet = nullptr;
    Platform::Text* _store = nullptr;
    Platform::Text* _title = nullptr;
    Platform::Text* _price = nullptr;
    Platform::Text* _note = nullptr;
    Platform::Button* _buy = nullptr;
    Platform::Button* _cancel = nullptr;
    Platform::Button* _close = nullptr;
    std::function<void(bool)> _answer;
};

} // namespace Screens
