#pragma once
// The colour setup dialog: the five base colours, a preset and the
// reflections switch, with demonstration controls that show the result at
// once. After OK its owner reads the working record and applies it.
#include <windows.h>

#include <array>
#include <ctime>
#include <memory>
#include <string>

#include "framework/DialogTemplate.h"
#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolDialog.h"
#include "skin/CoolPresets.h"
#include "skin/CoolSliderCtrl.h"
#include "skin/CoolStatic.h"

// The dialog's texts as string ids of the program's resources; an id of 0,
// or one the resources lack, shows the English text. The program's ids are
// the application's to give (the skin knows no string table); ColorSetupTexts()
// is English throughout.
struct ColorSetupTexts {
    // The thirteen controls' captions in creation order ("Color Settings"
    // ... "Demo Slider"); the first is also the dialog's caption.
    std::array<UINT, 13> captions{};
    UINT ok = 0;
    UINT cancel = 0;
    UINT working = 0;  // "Working "
    std::array<UINT, kCoolPresetCount> presets{};  // in preset-table order
};

class CColorSetupDialog : public CCoolDialog {
public:
    using ComboBox = CCoolComboBox;
    using Static = CCoolStatic;

    // Control ids, in creation order.
    enum : int {
        kSettingsGroup = 0x5566,
        kPresetList,
        kBackgroundColor,
        kTextColor,
        kStaticColor,
        kMeterHighColor,
        kMeterLowColor,
        kReflectionsOff,
        kDemoGroup,
        kDemoButton,
        kDemoCheckbox,
        kDemoStatic,
        kDemoSlider,
    };
    // The working record: the five base colours and the dialog's whole style.
    using Record = CoolSchemeRecord;

    CColorSetupDialog(HWND parent, const ColorSetupTexts& texts);
    ~CColorSetupDialog() override;

    // Runs the dialog over the parent given at construction.
    INT_PTR DoModal();
    // What the user chose (valid after IDOK): the colours shown and the
    // style the scheme had when the dialog opened, with the reflection bit
    // as the user last set it (by a preset or the toggle).
    const Record& WorkingRecord() const { return working_; }

    // The controls, for the owner's and the tests' eyes.
    ComboBox& PresetList() { return presets_; }
    CCoolColorButton& ColorButton(int index) { return colours_[static_cast<std::size_t>(index)]; }
    CCoolButton& ReflectionsToggle() { return reflectionsOff_; }
    CCoolSliderCtrl& DemoSlider() { return slider_; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    // The seconds the random preset is drawn from.
    virtual std::time_t Now() const { return std::time(nullptr); }

private:
    std::string TextOf(UINT id, const char* english) const;
    void CreateControls();
    void LayOut();
    void FillPresetList();
    void UpdateControls();
    void ApplyPreset(const CoolSchemeRecord& preset);
    // Passes the scheme to the window and its controls, with the caption
    // showing the progress.
    void ApplySchemeToWindow();

    HWND parent_;
    ColorSetupTexts texts_;
    std::unique_ptr<fw::DialogTemplate> template_;
    Record working_{};
    std::array<CoolPreset, kCoolPresetCount> presetTable_;

    CCoolButton settingsGroup_;
    ComboBox presets_;
    std::array<CCoolColorButton, 5> colours_;
    CCoolButton reflectionsOff_;
    CCoolButton demoGroup_;
    CCoolButton demoButton_;
    CCoolButton demoCheckbox_;
    Static demoStatic_;
    CCoolSliderCtrl slider_;
    CCoolButton ok_;
    CCoolButton cancel_;
};
