#pragma once
// One full page; exactly one is current per scene. It keeps the stack of what is drawn over
// it (itself first, then the popups opened on it), which lives from one Show() to the next.
#include "ui/BaseUI.h"

#include <span>
#include <vector>

namespace UISystem {

class Module;

class Screen : public BaseUI {
public:
    Module* currentModule = nullptr;
    std::vector<BaseUI*> visibleBaseUI;  ///< bottom first; index 0 is the screen itself

    void OnCreate() override;
    using BaseUI::Show;
    /// Forgets the popups stacked on it, then shows itself with its orientation.
    void Show() override;
    virtual void Back() {}

    void ChangeModule(Module* targetModule);
    void HideModule(std::span<Module* const> modules);
    void AddPopup(BaseUI* popup);
    void HideUnncessoryBaseUI(BaseUI* baseUI);
    void ShowNcessoryBaseUI(BaseUI* baseUI);
    void RemoveFromVisibleList(BaseUI* baseUI);
    /// The draw order of the topmost entry of the stack.
    int GetSortingOrder() const;
};

}  // namespace UISystem
