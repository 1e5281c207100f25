#pragma once
// The skin's tab control: the system's tab strip (also a property sheet's)
// drawn by the skin, with tabs its owner can disable. A selection change is
// guarded: a click that hits no tab, a disabled tab, or a sheet page that
// will not be left keeps the current tab.
#include <windows.h>

#include <vector>

#include "framework/TabControl.h"
#include "skin/CoolBitmap.h"
#include "skin/CoolClassProcedure.h"
#include "skin/CoolWindow.h"

class CCoolTabCtrl : public CCoolWindow<fw::TabControl> {
public:
    // Disabled tabs show no caption and cannot be selected.
    void DisableTab(int index);
    void EnableTab(int index);
    bool IsTabDisabled(int index) const;
    const std::vector<int>& DisabledTabs() const { return disabled_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
    bool OnReflected(UINT msg, WPARAM w, LPARAM l, LRESULT& result) override;
    void Render(CCoolDC& dc, const RECT& client) override;
    void DropCache() override { face_.Release(); }

private:
    // The tab an arrow key moves to, the tab under the mouse; -1 for none.
    int KeyTarget(WPARAM key) const;
    int ClickTarget() const;
    // An enabled tab, and in a property sheet a page that lets itself be left.
    bool AllowsChangeTo(int target);
    bool SheetPageLetsGo();

    CCoolClassProcedure own_;  // reads of its own tabs during a paint
    std::vector<int> disabled_;
    CCoolBitmap face_;
    // While the default handles a key: whether the guard approved the change
    // it makes (a key the guard cannot foresee changes nothing).
    enum class KeyChange { None, Approved, Unknown };
    KeyChange keyChange_ = KeyChange::None;
};
