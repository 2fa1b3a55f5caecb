/*
 * Keeps the given screens in a map by class for lookups and in a list, in the given order, for
 * start-up and name searches, beside the record of open kinds. Initialize sets the panels up and
 * seeds that record from their active state, so it belongs before the first Open. The pointers are
 * plain ones: the controller deletes no panel, and the panels have to outlive it.
 */
#include "screens/PanelsController.h"

#include "platform/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Screens {

PanelsController::PanelsController(const std::vector<Panel*>& panels) {
    for (Panel* panel : panels) {
        if (!panel) continue;
        // typeid of the dereferenced pointer is the most derived class, so a lookup by a base such
        // as Panel finds nothing and throws.
        auto [it, added] = _panels.emplace(typeid(*panel), panel);
        if (!added)
            throw std::logic_error("two screens of one kind in the interface: " + panel->Object().Name());
        _order.push_back(panel);
    }
}

void PanelsController::Initialize() {
    for (Panel* panel : _order) {
        panel->Setup();
        if (panel->Object().ActiveInHierarchy()) {
            panel->Open(0.0f, true);
            _openedPanels.emplace_back(typeid(*panel));
        } else {
            panel->Hide();
        }
    }
}

void PanelsController::Close(Panel* panel, float delayBefore) {
    if (!panel) return;
    panel->Close(delayBefore);
    // Removes one entry, the oldest of this kind; with none left the record stays as it is.
    auto it = std::find(_openedPanels.begin(), _openedPanels.end(), std::type_index(typeid(*panel)));
    if (it != _openedPanels.end()) _openedPanels.erase(it);
}

bool PanelsController::OpenByName(std::string_view objectName, float delayBefore) {
    for (Panel* panel : _order) {
        if (panel->Object().Name() != objectName) continue;
        panel->Open(delayBefore, false);
        _openedPanels.emplace_back(typeid(*panel));
        return true;
    }
    return false;
}

bool PanelsController::IsOpen(std::type_index kind) const {
    return std::find(_openedPanels.begin(), _openedPanels.end(), kind) != _openedPanels.end();
}

Panel& PanelsController::Lookup(std::type_index kind) const {
    auto it = _panels.find(kind);
    if (it == _panels.end()) throw std::logic_error(std::string("no screen of kind ") + kind.name());
    return *it->second;
}

} // namespace Screens
