#pragma once

#include "screens/Panel.h"
#include "util/IInitializable.h"

#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Screens {

// Opens and closes the screens of the "UI" scene by kind (the panel's class) and keeps the record of
// open requests: one entry per Open, one removed per Close, so a screen asked for twice stays counted
// open until both askers have closed it.
class PanelsController : public Util::IInitializable {
public:
    // Every panel of the scene, inactive ones included. Two panels of one class are a composition error.
    explicit PanelsController(const std::vector<Panel*>& panels);

    // Sets every panel up; those active as authored count as open at once, the others are hidden.
    void Initialize() override;

    template <class T>
    T& Open(float delayBefore = 0.0f) {
        T& panel = GetPanel<T>();
        panel.Open(delayBefore, false);
        _openedPanels.emplace_back(typeid(T));
        return panel;
    }
    template <class T>
    void Close(float delayBefore = 0.0f) {
        Close(&GetPanel<T>(), delayBefore);
    }
    void Close(Panel* panel, float delayBefore = 0.0f);

    template <class T>
    T& GetPanel() const {
        return static_cast<T&>(Lookup(typeid(T)));
    }
    template <class T>
    bool IsOpen() const {
        return IsOpen(typeid(T));
    }
    template <class T>
    bool Contains() const {
        return _panels.contains(typeid(T));
    }
    bool IsOpen(std::type_index kind) const;
    // Opens the panel whose object has this name (developer options and tools); false when none has.
    bool OpenByName(std::string_view objectName, float delayBefore = 0.0f);

    const std::vector<std::type_index>& OpenedPanels() const { return _openedPanels; }

private:
    Panel& Lookup(std::type_index kind) const;

    std::unordered_map<std::type_index, Panel*> _panels;
    std::vector<Panel*> _order; // composition order, so Initialize is repeatable
    std::vector<std::type_index> _openedPanels;
};

} // namespace Screens
