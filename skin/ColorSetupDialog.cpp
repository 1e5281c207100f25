/*
 * Runs a modal colour dialog whose template holds only OK and Cancel. OnInitDialog creates the
 * other controls, lays them out in pixels, fills the preset list and then reads the current scheme
 * into working_. working_ is the state shared by every handler: each colour button, the
 * reflections toggle and each preset change it. ApplySchemeToWindow then sends the changed colours
 * and the style to the window slot by slot. LayOut must run before FillPresetList, because the
 * latter reads the combo box's placed width.
 */
#include "skin/ColorSetupDialog.h"

#include <commctrl.h>

#include "framework/ResourceChain.h"

namespace {

// Caption i is the fallback for texts_.captions[i]. Entry 0 names both the dialog and the settings
// group, entries 2 to 6 name the colour buttons, and 7 to 12 name the rest in creation order.
const char* const kEnglishCaptions[13] = {
    "Color Settings", "Color Presets",   "Background",      "Text",        "Static controls",
    "Peakmeter high", "Peakmeter low",   "Reflections off", "Demo Controls", "Demo Button",
    "Demo Checkbox",  "Demo Static",     "Demo Slider"};

// Colour button i shows scheme slot kButtonSlots[i].
constexpr int kButtonSlots[5] = {clrFace, clrText, clrCtrl, clrMeterHigh, clrMeterLow};
// The saved caption buffer is one char larger than this, so the copy stays terminated even when
// GetWindowTextA fills it.
constexpr int kCaptionCapacity = 256;

// The record's field that keeps colour button i's colour.
COLORREF& ButtonColour(CoolSchemeRecord& record, std::size_t index) {
    COLORREF* const fields[5] = {&record.face, &record.text, &record.ctrl, &record.meterHigh, &record.meterLow};
    // Any index of 5 or more yields the face field instead of reading past the array.
    return *fields[index < 5 ? index : 0];
}

}  // namespace

// The random slot is overwritten again on every selection of it (see OnCommand), so this first
// draw only fills the table.
CColorSetupDialog::CColorSetupDialog(HWND parent, const ColorSetupTexts& texts) : parent_(parent), texts_(texts) {
    for (int i = 0; i < kCoolPresetCount; ++i) presetTable_[static_cast<std::size_t>(i)] = CoolPresets()[i];
    presetTable_[kCoolPresetRandom] = MakeRandomPreset(Now());
    // A popup with caption, system menu and modal frame; only OK and Cancel
    // come from the template, everything else is made and placed at run time.
    template_ = std::make_unique<fw::DialogTemplate>(
        TextOf(texts_.captions[0], kEnglishCaptions[0]), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0,
        290, 175, "MS Sans Serif", 8);
    // These positions are dialog units from the template; LayOut later moves both buttons in
    // pixels.
    template_->AddControl("Button", TextOf(texts_.ok, "OK"), IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                          153, 153, 120, 13)
        .AddControl("Button", TextOf(texts_.cancel, "Cancel"), IDCANCEL,
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 153, 133, 120, 13);
    SetTemplate(template_->Get());
    BindControl(IDOK, ok_);
    BindControl(IDCANCEL, cancel_);
}

CColorSetupDialog::~CColorSetupDialog() = default;

INT_PTR CColorSetupDialog::DoModal() { return CCoolDialog::DoModal(parent_); }

// An id of 0, or one the resources lack, gives the English text: TextOf(0, "OK") is "OK".
std::string CColorSetupDialog::TextOf(UINT id, const char* english) const {
    if (id != 0 && fw::Resources().HasText(id)) return fw::Resources().Text(id);
    return english;
}

// Every control is created with an empty rectangle and gets its place in LayOut. Colour button i
// gets id kBackgroundColor + i, which OnCommand maps back to i.
void CColorSetupDialog::CreateControls() {
    HWND self = Handle();
    const RECT none{0, 0, 0, 0};
    auto caption = [this](int index) { return TextOf(texts_.captions[static_cast<std::size_t>(index)], kEnglishCaptions[index]); };
    const DWORD base = WS_CHILD | WS_VISIBLE;
    settingsGroup_.CreateControl("Button", caption(0).c_str(), base | BS_GROUPBOX | BS_CENTER, none, self,
                                 kSettingsGroup);
    presets_.CreateControl("ComboBox", caption(1).c_str(),
                           base | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT | CBS_HASSTRINGS, none, self,
                           kPresetList);
    for (std::size_t i = 0; i < colours_.size(); ++i) {
        colours_[i].CreateControl("Button", caption(static_cast<int>(i) + 2).c_str(), base | WS_TABSTOP | BS_LEFT,
                                  none, self, static_cast<UINT>(kBackgroundColor + static_cast<int>(i)));
    }
    reflectionsOff_.CreateControl("Button", caption(7).c_str(),
                                  base | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER, none, self,
                                  kReflectionsOff);
    demoGroup_.CreateControl("Button", caption(8).c_str(), base | BS_GROUPBOX | BS_CENTER, none, self, kDemoGroup);
    demoButton_.CreateControl("Button", caption(9).c_str(), base | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER, none, self,
                              kDemoButton);
    demoCheckbox_.CreateControl("Button", caption(10).c_str(),
                                base | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_CENTER, none, self,
                                kDemoCheckbox);
    demoStatic_.CreateControl("Static", caption(11).c_str(),
                              base | SS_NOTIFY | SS_CENTERIMAGE | SS_RIGHTJUST | SS_REALSIZEIMAGE, none, self,
                              kDemoStatic);
    slider_.CreateControl(TRACKBAR_CLASSA, caption(12).c_str(), base | WS_TABSTOP | TBS_AUTOTICKS | TBS_ENABLESELRANGE,
                          none, self, kDemoSlider);
    HFONT font = Font();
    // Created controls do not take the dialog's font on their own; false skips a redraw, since
    // LayOut moves them afterwards anyway.
    for (fw::Window* control : std::initializer_list<fw::Window*>{
             &settingsGroup_, &presets_, &colours_[0], &colours_[1], &colours_[2], &colours_[3], &colours_[4],
             &reflectionsOff_, &demoGroup_, &demoButton_, &demoCheckbox_, &demoStatic_, &slider_}) {
        control->SetFont(font, false);
    }
}

// Controls sit in two columns of 180-pixel rows, with each group box 10 pixels around its column.
void CColorSetupDialog::LayOut() {
    auto place = [](fw::Window& control, int x, int y, int width, int height) {
        ::SetWindowPos(control.Handle(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    // The presets and the colour buttons in one column, 30 pixels apart.
    place(presets_, 20, 30, 180, 20);
    for (std::size_t i = 0; i < colours_.size(); ++i) place(colours_[i], 20, 60 + 30 * static_cast<int>(i), 180, 20);
    place(reflectionsOff_, 20, 210, 180, 20);
    // The settings group ends 20 pixels below the toggle, at 250, so its height is 240. The demo
    // group ends at 170.
    const int settingsBottom = 210 + 20 + 20;
    place(settingsGroup_, 10, 10, 200, settingsBottom - 10);

    place(demoButton_, 230, 30, 180, 20);
    place(demoCheckbox_, 230, 60, 180, 20);
    place(demoStatic_, 230, 90, 180, 20);
    place(slider_, 230, 120, 180, 30);
    const int demoBottom = 120 + 30 + 20;
    place(demoGroup_, 220, 10, 200, demoBottom - 10);

    place(cancel_, 230, 200, 180, 20);
    place(ok_, 230, 230, 180, 20);

    // The client area ends 10 pixels beyond the demo group and below the settings group.
    RECT client{0, 0, 220 + 200 + 10, settingsBottom + 10};
    // The frame's extra size (window minus client) is added to the wanted 430 x 260 client. For
    // example, a 300-wide window with a 294-wide client gives a width of 436.
    RECT window = WindowRect(), current = ClientRect();
    const int width = client.right + (window.right - window.left) - current.right;
    const int height = client.bottom + (window.bottom - window.top) - current.bottom;
    ::SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A combo box's window height includes its list, so setting 200 pixels gives the drop-down its
// room. The width read from the placed rectangle is kept.
void CColorSetupDialog::FillPresetList() {
    // The drop-down height: a combo box's window height includes its list.
    RECT area = presets_.WindowRect();
    ::MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&area), 2);
    ::SetWindowPos(presets_.Handle(), nullptr, 0, 0, area.right - area.left, 200,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    presets_.ResetContent();
    for (int i = 0; i < kCoolPresetCount; ++i) {
        // CBS_SORT reorders the items by text, so each item stores its preset index as item data.
        // Items that fail to add get none.
        const int item = presets_.AddString(TextOf(texts_.presets[static_cast<std::size_t>(i)], CoolPresets()[i].name));
        if (item >= 0) presets_.SetItemData(item, i);
    }
    // The item for preset 0 is looked up by its data, since sorting can put it anywhere in the
    // list.
    for (int item = 0; item < presets_.Count(); ++item) {
        if (presets_.ItemData(item) == 0) presets_.SetCurSel(item);
    }
}

void CColorSetupDialog::UpdateControls() {
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i].SetColorValue(ButtonColour(working_, i));
    // The toggle means "reflections off", so it is checked when the COOL_REFLECTIONS bit is clear.
    reflectionsOff_.SetCheck((working_.style & COOL_REFLECTIONS) ? BST_UNCHECKED : BST_CHECKED);
}

bool CColorSetupDialog::OnInitDialog() {
    CCoolDialog::OnInitDialog();
    SetText(TextOf(texts_.captions[0], kEnglishCaptions[0]));
    CreateControls();
    LayOut();
    slider_.SetRange(0, 100);
    slider_.SetPos(60);
    slider_.SetSelection(0, 100);  // the meter shows its whole gradient
    demoCheckbox_.SetCheck(BST_CHECKED);
    FillPresetList();
    // working_ is read from the dialog's own scheme before it is propagated, so the buttons show
    // the colours the dialog opened with.
    working_ = CoolRecordOf(*this);
    PropagateScheme(Handle());
    UpdateControls();
    return true;
}

void CColorSetupDialog::ApplyPreset(const CoolSchemeRecord& preset) {
    // Of the preset's style only the reflections count; the rest of the
    // current style stays, and so it does in what the dialog hands back.
    ApplyCoolRecord(*this, preset);
    // working_ is read back from the dialog rather than copied from the preset, so the style keeps
    // the current bits as ApplyCoolRecord left them.
    working_ = CoolRecordOf(*this);
    ApplySchemeToWindow();
    UpdateControls();
}

// The caption grows by "..." per slot: "Working " ends with 15 dots after the five colours and 18
// after the style, and is then restored.
void CColorSetupDialog::ApplySchemeToWindow() {
    HWND self = Handle();
    char previous[kCaptionCapacity + 1] = {};
    ::GetWindowTextA(self, previous, kCaptionCapacity);
    std::string caption = TextOf(texts_.working, "Working ");
    SetText(caption);
    const COLORREF wantedColours[5] = {working_.face, working_.text, working_.ctrl, working_.meterHigh,
                                       working_.meterLow};
    for (std::size_t i = 0; i < 5; ++i) {
        const int slot = kButtonSlots[i];
        caption += "...";
        SetText(caption);
        COLORREF shown = 0;
        Send(WM_COOL_GETCOLOR, static_cast<WPARAM>(slot), reinterpret_cast<LPARAM>(&shown));
        const COLORREF wanted = wantedColours[i];
        // A colour is sent only when it differs from the shown one. LockWindowUpdate holds back
        // repainting while it is sent.
        if (shown != wanted) {
            ::LockWindowUpdate(self);
            Send(WM_COOL_SETCOLOR, static_cast<WPARAM>(slot), static_cast<LPARAM>(wanted));
            ::LockWindowUpdate(nullptr);
        }
    }
    caption += "...";
    SetText(caption);
    Send(WM_COOL_SETSTYLE, 0, Style());
    ::SetWindowTextA(self, previous);
}

bool CColorSetupDialog::OnCommand(UINT id, UINT code, HWND control) {
    const int item = static_cast<int>(id);
    // A colour button id maps to its slot: kStaticColor gives entry 2, and so slot clrCtrl. The
    // button's new value is stored in working_, then pushed to the scheme and the window.
    if (item >= kBackgroundColor && item <= kMeterLowColor && code == BN_CLICKED) {
        const std::size_t entry = static_cast<std::size_t>(item - kBackgroundColor);
        ButtonColour(working_, entry) = colours_[entry].GetColorValue();
        SetColor(kButtonSlots[entry], ButtonColour(working_, entry));
        UpdateControls();
        ApplySchemeToWindow();
        return true;
    }
    if (item == kReflectionsOff && code == BN_CLICKED) {
        // The style starts from the dialog's current style, so only the reflections bit changes.
        int style = Style();
        if (reflectionsOff_.Check() == BST_CHECKED) {
            style &= ~COOL_REFLECTIONS;
        } else {
            style |= COOL_REFLECTIONS;
        }
        working_.style = style;
        Send(WM_COOL_SETSTYLE, 0, style);
        return true;
    }
    if (item == kPresetList) {
        // Any other combo box notification is consumed here and never reaches the base class.
        if (code != CBN_SELCHANGE) return true;
        const int selected = presets_.CurSel();
        if (selected < 0) return true;
        const LPARAM index = presets_.ItemData(selected);
        // Item data outside the preset table, such as that of an item whose data was never set, is
        // ignored.
        if (index < 0 || index >= kCoolPresetCount) return true;
        // The Windows system preset takes the system's colours instead of a record from the table.
        if (index == kCoolPresetWindowsSystem) {
            UseWindowsColors();
            working_ = CoolRecordOf(*this);
            ApplySchemeToWindow();
            UpdateControls();
            return true;
        }
        // Drawn afresh each time: a new scheme in every new second.
        if (index == kCoolPresetRandom) presetTable_[kCoolPresetRandom] = MakeRandomPreset(Now());
        ApplyPreset(presetTable_[static_cast<std::size_t>(index)].Record());
        return true;
    }
    // Commands not handled above, OK and Cancel among them, go to the base dialog.
    return CCoolDialog::OnCommand(id, code, control);
}
