#pragma once
// The main sheet on a simulated card of this process, with test pages in the
// slots a test names (the product pages join the set with their own issues),
// keys pressed as the message loop sees them, and the message boxes answered.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "CardFixture.h"
#include "SkinSheetProbes.h"
#include "app/QVP4Sheet.h"
#include "framework/Application.h"
#include "framework/MessageBox.h"
#include "framework/RegistryKey.h"
#include "skin/CoolSchemeRegistry.h"

// The sheet with its own pages and counting pages in the given slots of
// pages that are not built yet (each at its slot's tab position).
class TestSheet : public CQVP4Sheet {
public:
    TestSheet(const std::string& caption, CCardMixer& mixer, const std::vector<PageSlot>& slots)
        : CQVP4Sheet(caption, mixer) {
        for (PageSlot slot : slots) JoinPage(slot, std::make_unique<CountingPage>(template_.Get()));
    }
    CountingPage& Page(PageSlot slot) { return dynamic_cast<CountingPage&>(*PageIn(slot)); }

private:
    fw::DialogTemplate template_ = SkinnedPageTemplate("Test page");
};

// Records the keys that reach a window.
class KeyRecorder {
public:
    explicit KeyRecorder(HWND window) : window_(window) {
        ::SetWindowSubclass(window_, &KeyRecorder::Proc, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~KeyRecorder() { ::RemoveWindowSubclass(window_, &KeyRecorder::Proc, 1); }
    KeyRecorder(const KeyRecorder&) = delete;
    KeyRecorder& operator=(const KeyRecorder&) = delete;
    std::vector<WPARAM> keys;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
        if (msg == WM_KEYDOWN) reinterpret_cast<KeyRecorder*>(self)->keys.push_back(w);
        return ::DefSubclassProc(hwnd, msg, w, l);
    }
    HWND window_;
};

class MainSheetTest : public CardFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(SetCoolSchemeKey(panelKey_));
        ASSERT_TRUE(otherProgram_.CreateHidden("Main sheet test: another program"));
        previousObserver_ = fw::SetMessageBoxObserver([this](const fw::MessageBoxRequest& request) {
            boxes_.push_back(request);
            return IDOK;
        });
    }
    void TearDown() override {
        DestroySheet();
        HoldKeys({});
        for (int id = 0; id < 40; ++id) ::UnregisterHotKey(otherProgram_.Handle(), id);
        fw::SetMessageBoxObserver(previousObserver_);
        QuitPosted();
        app_.SetMainWindow(nullptr);
    }

    // The sheet as start-up makes it, with pages in `slots`, shown with `show`.
    bool CreateSheet(const std::vector<PageSlot>& slots, int show = SW_SHOWNORMAL) {
        const char* caption = Mixer().SixChannel() ? "Quintor 5.1+" : "Vox Brava 1024";
        sheet_ = std::make_unique<fw::Scoped<TestSheet>>(caption, Mixer(), slots);
        if (!sheet_->CreateModeless(IPanelSheet::kWindowStyle)) return false;
        ::ShowWindow(sheet_->Handle(), show);
        fw::Application::PumpPending();
        return true;
    }
    void DestroySheet() {
        sheet_.reset();
        fw::Application::PumpPending();
    }
    TestSheet& Rig() { return *sheet_; }
    CQVP4Sheet& Sheet() { return *sheet_; }

    // Exactly these keys held from now on, as the sheet reads them.
    static void HoldKeys(std::initializer_list<int> keys) {
        BYTE state[256] = {};
        for (int key : keys) state[key] = 0x80;
        if (state[VK_CONTROL] || state[VK_LCONTROL]) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        if (state[VK_SHIFT]) state[VK_LSHIFT] = 0x80;
        if (state[VK_MENU]) state[VK_LMENU] = 0x80;
        ::SetKeyboardState(state);
    }
    // A key pressed in the sheet: to `target`, by default the current page.
    void PressKey(UINT key, HWND target = nullptr) {
        if (target == nullptr) target = Sheet().ActivePage()->Handle();
        const bool alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
        ::PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000001 : 1);
        fw::Application::PumpPending();
    }
    // Alt + character, as the message loop hands it on after the key.
    void PressSystemCharacter(char character) {
        ::PostMessageA(Sheet().ActivePage()->Handle(), WM_SYSCHAR, static_cast<WPARAM>(character), 0x20000001);
        fw::Application::PumpPending();
    }
    // Whether another program could take the combination now.
    bool FreeForAnotherProgram(UINT modifiers, UINT key) {
        if (!::RegisterHotKey(otherProgram_.Handle(), 39, modifiers, key)) return false;
        ::UnregisterHotKey(otherProgram_.Handle(), 39);
        return true;
    }
    // The message loop was told to end (and is not any more).
    static bool QuitPosted() {
        MSG msg;
        return ::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }

    fw::Application app_;
    CRegistryKey panelKey_;  // the control panel's settings
    fw::Scoped<fw::Window> otherProgram_;
    std::vector<fw::MessageBoxRequest> boxes_;

private:
    fw::MessageBoxObserver previousObserver_;
    std::unique_ptr<fw::Scoped<TestSheet>> sheet_;
};
