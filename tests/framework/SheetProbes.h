/*
 * Probe objects for the dialog and property sheet tests: controls, a page and a sheet that record
 * what reaches them. Each control overrides OnReflected, returning true to claim a reflected
 * notification with the result it sets, or false to let the parent handle it. ProbePage logs its
 * init, setactive and killactive events into a shared EventLog and binds the slider and bound
 * button to the ids in PageTemplate. ProbeSheet logs around its own initialisation and attaches
 * its tab object once the tab control exists. OwnerDrawnList answers the owner-draw messages of a
 * combo box.
 */
#pragma once
// Control, page and sheet objects that record what reaches them, for the
// dialog and property sheet tests.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "framework/Button.h"
#include "framework/ComboBox.h"
#include "framework/DialogTemplate.h"
#include "framework/PropertyPage.h"
#include "framework/PropertySheet.h"
#include "framework/TabControl.h"
#include "framework/Trackbar.h"

namespace fwtest {

using EventLog = std::vector<std::string>;

// These ids are shared by PageTemplate and ProbePage's bindings, so the two must agree.
constexpr WORD kSliderId = 100;
constexpr WORD kBoundButtonId = 101;
constexpr WORD kPlainButtonId = 102;

// A page template with a trackbar, a button bound to an object and one that is not.
inline fw::DialogTemplate PageTemplate(const std::string& caption) {
    // A child, DS_CONTROL template sized in dialog units.
    fw::DialogTemplate page(caption, WS_CHILD | DS_CONTROL, 0, 0, 200, 120, "MS Sans Serif");
    page.AddControl(TRACKBAR_CLASSA, "", kSliderId, WS_VISIBLE | WS_TABSTOP | TBS_HORZ, 10, 10, 120, 20)
        .AddControl("Button", "Bound", kBoundButtonId, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 40, 50, 14)
        .AddControl("Button", "Plain", kPlainButtonId, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 70, 40, 50, 14);
    return page;
}

class ProbeTrackbar : public fw::Trackbar {
public:
    std::vector<int> scrollCodes;

protected:
    // Claims only scroll messages. Each scroll code is recorded and answered with 0.
    bool OnReflected(UINT msg, WPARAM w, LPARAM, LRESULT& result) override {
        if (msg != WM_HSCROLL && msg != WM_VSCROLL) return false;
        scrollCodes.push_back(LOWORD(w));
        result = 0;
        return true;
    }
};

// Takes its reflected click; with `passOn` it lets the parent see it too.
class ProbeButton : public fw::Button {
public:
    int clicks = 0;
    bool passOn = false;

protected:
    // Clicks are counted even when passed on. Returning false leaves the click unclaimed, so the
    // parent also receives its WM_COMMAND.
    bool OnReflected(UINT msg, WPARAM w, LPARAM, LRESULT& result) override {
        if (msg != WM_COMMAND || HIWORD(w) != BN_CLICKED) return false;
        ++clicks;
        result = 0;
        return !passOn;
    }
};

// Refuses tab changes while `refuse` is set, as a selection guard would.
class ProbeTab : public fw::TabControl {
public:
    int changing = 0;
    bool refuse = false;

protected:
    bool OnReflected(UINT msg, WPARAM, LPARAM l, LRESULT& result) override {
        // TCN_SELCHANGING is negative, so it is cast to UINT to compare with the code field. Every
        // other message stays unclaimed.
        if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != static_cast<UINT>(TCN_SELCHANGING)) return false;
        ++changing;
        // An unrefused change is counted but not claimed, so the notification goes on to the
        // sheet, which switches pages.
        if (!refuse) return false;
        // An answer of 1 cancels the selection change.
        result = 1;
        return true;
    }
};

class ProbePage : public fw::PropertyPage {
public:
    ProbePage(const std::string& name, EventLog& log, const DLGTEMPLATE* dialog)
        : fw::PropertyPage(dialog), name_(name), log_(log) {}

    ProbeTrackbar slider;
    ProbeButton button;
    std::vector<UINT> commands;
    bool refuseKill = false;
    // Messages the object saw before its WM_INITDIALOG.
    int messagesBeforeInit = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        // Counts every message until OnInitDialog sets initialised_.
        if (!initialised_) ++messagesBeforeInit;
        return fw::PropertyPage::WindowProc(msg, w, l);
    }
    void DoDataExchange() override {
        // Attaches the slider and bound button objects to their template controls by id. The plain
        // button stays unbound, so its clicks reach OnCommand.
        BindControl(kSliderId, slider);
        BindControl(kBoundButtonId, button);
    }
    bool OnInitDialog() override {
        initialised_ = true;
        // Logged before the base runs, so init appears ahead of anything the base may trigger.
        log_.push_back("init " + name_);
        return fw::PropertyPage::OnInitDialog();
    }
    bool OnSetActive() override {
        log_.push_back("setactive " + name_);
        return true;
    }
    bool OnKillActive() override {
        log_.push_back("killactive " + name_);
        // Returning false refuses to let the page be left.
        return !refuseKill;
    }
    bool OnCommand(UINT id, UINT code, HWND control) override {
        commands.push_back(id);
        // Records every command the page sees, then passes it to the base.
        return fw::PropertyPage::OnCommand(id, code, control);
    }

private:
    std::string name_;
    // Held by reference, so the log must outlive the page. The fixtures declare the log before the
    // pages for this reason.
    EventLog& log_;
    bool initialised_ = false;
};

class ProbeSheet : public fw::PropertySheet {
public:
    explicit ProbeSheet(EventLog& log) : fw::PropertySheet("Probe sheet"), log_(log) {}

    ProbeTab tab;

protected:
    bool OnInitDialog() override {
        log_.push_back("sheet init");
        // The start page is created inside the base initialisation, so its init and setactive
        // entries fall between the two sheet entries. The tab is attached afterwards, once the tab
        // control exists.
        bool result = fw::PropertySheet::OnInitDialog();
        tab.Attach(TabControl());
        log_.push_back("sheet init done");
        return result;
    }
    void OnDestroy() override { log_.push_back("sheet destroy"); }

private:
    EventLog& log_;
};

// An owner-drawn combo box: measures its items, orders them by item data
// (largest first) and notes every item it has to let go.
class OwnerDrawnList : public fw::ComboBox {
public:
    static constexpr UINT kItemHeight = 23;
    std::vector<int> measured;  // item ids; -1 is the selection field
    std::vector<LPARAM> deleted;
    int compared = 0;

protected:
    bool OnReflected(UINT msg, WPARAM, LPARAM l, LRESULT& result) override {
        switch (msg) {
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
            measured.push_back(static_cast<int>(item->itemID));
            // Every item gets the same fixed height of 23.
            item->itemHeight = kItemHeight;
            result = TRUE;
            return true;
        }
        case WM_COMPAREITEM: {
            auto* pair = reinterpret_cast<COMPAREITEMSTRUCT*>(l);
            ++compared;
            // Returns -1 when the first item data is larger, so larger data sorts first. Comparing
            // 5 with 3 gives -1, which puts 5 before 3.
            result = pair->itemData1 > pair->itemData2 ? -1 : pair->itemData1 < pair->itemData2 ? 1 : 0;
            return true;
        }
        case WM_DELETEITEM:
            // Records the item data of each deleted item.
            deleted.push_back(static_cast<LPARAM>(reinterpret_cast<DELETEITEMSTRUCT*>(l)->itemData));
            result = TRUE;
            return true;
        // Drawing is claimed and answered without painting anything.
        case WM_DRAWITEM:
            result = TRUE;
            return true;
        default:
            return false;
        }
    }
};

}  // namespace fwtest
