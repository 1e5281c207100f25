// skingallery OUTDIR: shows a skinned sheet with every skinned control in its
// states (normal, hover, focus, pressed or checked, disabled) in three colour
// presets, and saves what the screen shows of each as OUTDIR\gallery-NAME.bmp.
// scripts/gallery.sh runs it on a display of its own and makes PNGs of them.
// Exit code 0 when every picture was saved, 1 otherwise, 2 wrong use.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/Application.h"
#include "framework/DialogTemplate.h"
#include "framework/Gdi.h"
#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolPresets.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolPropertySheet.h"
#include "skin/CoolSliderCtrl.h"
#include "skin/CoolStatic.h"
#include "skin/CoolStatusBarCtrl.h"

namespace {

// Ids start at nextId_'s 200 and Make hands them out in creation order, so 203 is the fourth
// control made, the "Hover" button.
constexpr UINT kHoverButtonId = 203;  // the fourth push button

// Dispatches every pending message, sleeping 10 ms between rounds, until at least the given time
// has passed. It runs once even for 0. The unsigned difference of tick counts stays right when
// GetTickCount wraps.
void Pump(DWORD milliseconds) {
    const DWORD start = ::GetTickCount();
    do {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    } while (::GetTickCount() - start < milliseconds);
}

// The page with every control; the controls are made at its initialisation.
class ControlsPage : public CCoolPropertyPage {
public:
    explicit ControlsPage(const DLGTEMPLATE* dialog) : CCoolPropertyPage(dialog) {}

    CCoolSliderCtrl* FocusSlider() const { return focusSlider_; }
    CAudioSlider* Meter() const { return meter_; }

protected:
    // The controls are made before the base's OnInitDialog, when the page window already exists as
    // their parent, so they exist by the time the base initialisation runs.
    bool OnInitDialog() override {
        MakeControls();
        return CCoolPropertyPage::OnInitDialog();
    }

private:
    // Creates a control with the next id and the page's font, and hands ownership to controls_.
    // The returned reference stays valid when the vector grows, because unique_ptr keeps the
    // object at a fixed address. The reference lets callers chain setters.
    template <class T>
    T& Make(const char* className, const char* text, DWORD style, RECT rect) {
        auto control = std::make_unique<T>();
        T& made = *control;
        made.CreateControl(className, text, WS_CHILD | WS_VISIBLE | style, rect, Handle(), nextId_++);
        made.SetFont(Font(), false);
        controls_.push_back(std::move(control));
        return made;
    }
    // Turns position and size into edges: At(10, 10, 96, 26) gives {10, 10, 106, 36}.
    static RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

    void MakeControls() {
        // Push buttons: normal, default, pressed, hovered, disabled.
        const char* pushes[] = {"Normal", "Default", "Pressed", "Hover", "Disabled"};
        // Columns are 104 px apart with 96 px width, leaving 8 px gaps: x = 10, 114, 218, 322,
        // 426. BM_SETSTATE shows the third button pushed without clicking it.
        for (int i = 0; i < 5; ++i) {
            auto& button = Make<CCoolButton>("Button", pushes[i], i == 1 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                                             At(10 + 104 * i, 10, 96, 26));
            if (i == 2) button.Send(BM_SETSTATE, TRUE);
            if (i == 3) button.SetStatusText("The mouse rests on \"Hover\"");
            if (i == 4) button.Enable(false);
        }
        // Check boxes and radio buttons, off, on and disabled.
        struct Box {
            const char* text;
            DWORD style;
            bool checked;
            bool disabled;
        };
        const Box boxes[] = {{"Check", BS_AUTOCHECKBOX, false, false},  {"Checked", BS_AUTOCHECKBOX, true, false},
                             {"Disabled", BS_AUTOCHECKBOX, true, true}, {"Radio", BS_AUTORADIOBUTTON, false, false},
                             {"Radio on", BS_AUTORADIOBUTTON, true, false}};
        // Uses the same five columns as the push buttons, one row lower.
        for (int i = 0; i < 5; ++i) {
            auto& box = Make<CCoolButton>("Button", boxes[i].text, boxes[i].style, At(10 + 104 * i, 46, 96, 22));
            if (boxes[i].checked) box.SetCheck(BST_CHECKED);
            if (boxes[i].disabled) box.Enable(false);
        }
        // Push-like toggles and the colour buttons.
        Make<CCoolButton>("Button", "Toggle", BS_AUTOCHECKBOX | BS_PUSHLIKE, At(10, 78, 96, 24));
        Make<CCoolButton>("Button", "Toggle on", BS_AUTOCHECKBOX | BS_PUSHLIKE, At(114, 78, 96, 24))
            .SetCheck(BST_CHECKED);
        Make<CCoolButton>("Button", "Toggle off", BS_AUTOCHECKBOX | BS_PUSHLIKE, At(218, 78, 96, 24)).Enable(false);
        Make<CCoolColorButton>("Button", "Colour", BS_LEFT, At(322, 78, 96, 24)).SetColorValue(RGB(230, 160, 30));
        Make<CCoolColorButton>("Button", "Colour", BS_RIGHT, At(426, 78, 96, 24)).SetColorValue(RGB(40, 170, 220));

        // A group with statics, combo boxes and sliders beside it.
        Make<CCoolButton>("Button", "Group", BS_GROUPBOX, At(10, 112, 250, 150));
        Make<CCoolStatic>("Static", "Label", SS_LEFT, At(22, 134, 110, 20));
        Make<CCoolStatic>("Static", "Centred", SS_CENTER, At(138, 134, 110, 20));
        Make<CCoolStatic>("Static", "Disabled", SS_CENTER, At(22, 160, 110, 20)).Enable(false);
        Make<CCoolStatic>("Static", "Sunken", SS_CENTER | SS_SUNKEN, At(138, 160, 110, 20));
        // For a combo box the height given at creation includes the dropped list, so the 200 px is
        // the open list; closed, it shows only its selection field.
        auto& combo = Make<CCoolComboBox>("ComboBox", "", CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL,
                                          At(22, 190, 226, 200));
        for (const char* item : {"Line In", "Microphone", "CD Audio"}) combo.AddString(item);
        combo.SetCurSel(1);
        // Has no WS_VSCROLL; its single item needs no scrolling.
        auto& off = Make<CCoolComboBox>("ComboBox", "", CBS_DROPDOWNLIST | CBS_HASSTRINGS, At(22, 222, 226, 200));
        off.AddString("Disabled");
        off.SetCurSel(0);
        off.Enable(false);

        // Only this slider has WS_TABSTOP. It is kept in focusSlider_ so ShowPreset can give it
        // the focus once the sheet shows.
        auto& sliding = Make<CCoolSliderCtrl>(TRACKBAR_CLASSA, "", TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP,
                                              At(272, 116, 180, 32));
        sliding.SetRange(0, 10);
        sliding.SetPos(3);
        focusSlider_ = &sliding;
        auto& still = Make<CCoolSliderCtrl>(TRACKBAR_CLASSA, "", TBS_HORZ | TBS_AUTOTICKS, At(272, 156, 180, 32));
        still.SetRange(0, 10);
        still.SetPos(7);
        still.Enable(false);
        auto& selection = Make<CCoolSliderCtrl>(TRACKBAR_CLASSA, "", TBS_HORZ | TBS_ENABLESELRANGE | TBS_AUTOTICKS,
                                                At(272, 196, 180, 32));
        selection.SetRange(0, 100);
        selection.SetPos(60);
        // The selection covers the whole 0 to 100 range.
        selection.SetSelection(0, 100);

        auto& meter = Make<CAudioSlider>(TRACKBAR_CLASSA, "", TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE,
                                         At(466, 112, 24, 150));
        meter.SetRange(0, 100);
        meter.SetPos(30);
        // Kept so ShowPreset can set levels after the sheet is shown.
        meter_ = &meter;
        auto& split = Make<CAudioSlider>(TRACKBAR_CLASSA, "", TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE,
                                         At(500, 112, 24, 150));
        // The split meter's levels (35, 60) lie on either side of its position 50.
        split.SetOptions(CAudioSlider::kSplitMeter);
        split.SetRange(0, 100);
        split.SetPos(50);
        split.SetLevels(35, 60);
        auto& disabledMeter = Make<CAudioSlider>(TRACKBAR_CLASSA, "", TBS_VERT | TBS_BOTH | TBS_NOTICKS | TBS_ENABLESELRANGE,
                                                 At(534, 112, 24, 150));
        disabledMeter.SetRange(0, 100);
        disabledMeter.SetPos(80);
        disabledMeter.Enable(false);

        // A disabled tab shows no caption: say which one it is.
        Make<CCoolStatic>("Static", "The third tab is disabled: a disabled tab shows no caption.", SS_LEFT,
                          At(10, 272, 548, 20));
    }

    // Owns every control made in MakeControls for as long as the page lives.
    std::vector<std::unique_ptr<fw::Window>> controls_;
    UINT nextId_ = 200;
    // Non-owning pointers into controls_, null until OnInitDialog has run.
    CCoolSliderCtrl* focusSlider_ = nullptr;
    CAudioSlider* meter_ = nullptr;
};

// Saves the window as the screen shows it, as a 24-bpp BMP file.
bool SaveWindow(HWND window, const std::string& path) {
    // The window rectangle includes the frame, and GetWindowDC covers the whole window, so the
    // caption and border are captured too.
    RECT area{};
    ::GetWindowRect(window, &area);
    const int width = area.right - area.left, height = area.bottom - area.top;
    std::uint32_t* bits = nullptr;
    // A 32-bit DIB section gives direct access to the copied pixels through bits.
    fw::Bitmap dib = fw::MakeDibSection32(width, height, &bits);
    // Checked before any DC is taken, so nothing needs releasing on this path.
    if (!dib || bits == nullptr) return false;
    HDC screen = ::GetWindowDC(window);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ previous = ::SelectObject(memory, dib.Get());
    ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
    ::ReleaseDC(window, screen);

    // 24-bit rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, rounded to 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    // For example, 100 by 50 pixels gives stride 300 and 54 + 300 * 50 = 15054 bytes.
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::vector<unsigned char> row(static_cast<std::size_t>(stride), 0);
    // The file is bottom-up, so the rows of bits go out from last to first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            // The low three bytes go out in order blue, green, red, as a 24-bit BMP stores them;
            // the top byte is dropped.
            const std::uint32_t pixel = bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
            row[static_cast<std::size_t>(x * 3)] = static_cast<unsigned char>(pixel & 0xFF);
            row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<unsigned char>((pixel >> 8) & 0xFF);
            row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<unsigned char>((pixel >> 16) & 0xFF);
        }
        std::fwrite(row.data(), row.size(), 1, out);
    }
    return std::fclose(out) == 0;
}

// Builds a three-page skinned sheet for one preset, shows it, puts controls into focus, hover and
// level states, saves the picture and destroys the sheet. The pages live on this stack frame and
// outlive the sheet's Destroy. The second and third pages share one empty template.
bool ShowPreset(int preset, const char* title, const std::string& path) {
    fw::DialogTemplate controlsTemplate("Controls", WS_CHILD | DS_CONTROL, 0, 0, 380, 180, "MS Sans Serif");
    fw::DialogTemplate emptyTemplate("Second", WS_CHILD | DS_CONTROL, 0, 0, 380, 180, "MS Sans Serif");
    ControlsPage controls(controlsTemplate.Get());
    CCoolPropertyPage second(emptyTemplate.Get());
    CCoolPropertyPage third(emptyTemplate.Get());
    second.SetTitle("Second");
    third.SetTitle("Disabled tab");
    fw::Scoped<CCoolPropertySheet> sheet(std::string("Skin gallery: ") + title);
    sheet.AddPage(&controls);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    ApplyCoolPreset(sheet, preset);
    POINT light{120, 80};
    sheet.SetLightPoint(&light);
    // Created hidden, so the resize and the status bar are done before the first showing. The tab
    // control exists only now, so the third tab can be disabled only after this.
    if (!sheet.CreateModeless(nullptr, fw::PropertySheet::kDefaultStyle & ~WS_VISIBLE)) return false;
    sheet.Tab().DisableTab(2);

    // Room for a status bar under the buttons.
    RECT window = sheet.WindowRect();
    ::SetWindowPos(sheet.Handle(), HWND_TOP, 0, 0, window.right - window.left, window.bottom - window.top + 24,
                   SWP_NOACTIVATE);
    // Read after the resize, so the bar takes the bottom 22 px of the 24 px added.
    RECT client = sheet.ClientRect();
    fw::Scoped<CCoolStatusBarCtrl> bar;
    bar.CreateControl(STATUSCLASSNAMEA, "Ready", WS_CHILD | WS_VISIBLE,
                      RECT{0, client.bottom - 22, client.right, client.bottom}, sheet.Handle(), 0xE801);
    // Runs once the status bar exists, so the bar is among the sheet's children at this point.
    sheet.PropagateScheme(sheet.Handle());
    fw::Application app;
    app.SetMainWindow(sheet.Handle());
    sheet.Show(SW_SHOW);
    // Gives the sheet time to paint before the states are set.
    Pump(200);

    // Focus on a slider, the mouse over one button, levels on the meter.
    ::SetFocus(controls.FocusSlider()->Handle());
    if (CAudioSlider* meter = controls.Meter()) meter->SetLevels(30, 100);
    // Item looks the control up by id; with ids from 200, this is the fourth control made.
    HWND hover = controls.Item(kHoverButtonId);
    RECT over{};
    ::GetWindowRect(hover, &over);
    ::SetCursorPos((over.left + over.right) / 2, (over.top + over.bottom) / 2);
    ::SendMessageA(hover, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ::RedrawWindow(sheet.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Lets the redraw and hover painting finish before the screen is read.
    Pump(400);
    const bool saved = SaveWindow(sheet.Handle(), path);
    // The sheet stops being the main window before it is destroyed.
    app.SetMainWindow(nullptr);
    ::SetCursorPos(1000, 700);
    // The bar goes first, while its parent, the sheet, still exists.
    bar.Destroy();
    sheet.Destroy();
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skingallery OUTDIR\n");
        return 2;
    }
    // Done once, before any sheet or control is created.
    fw::Application::EnableCommonControls();
    struct Shown {
        int preset;
        const char* title;  // the preset's name without the list's decoration ("- Default -")
        const char* file;
    };
    // The first field is the preset's index in the preset table; the title only names it in the
    // sheet's caption.
    const Shown shown[] = {{0, "Default", "gallery-default.bmp"},
                           {7, "Hot Metal", "gallery-hot-metal.bmp"},
                           {5, "Black/White", "gallery-black-white.bmp"}};
    int failures = 0;
    for (const Shown& one : shown) {
        const std::string path = std::string(argv[1]) + "\\" + one.file;
        // A failed picture is counted and the remaining presets are still shown.
        if (ShowPreset(one.preset, one.title, path)) {
            std::printf("saved %s\n", path.c_str());
        } else {
            std::printf("could not save %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
