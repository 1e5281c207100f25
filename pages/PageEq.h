#pragma once
// The EQ tab: the equalizer's on/off switch, ten band sliders from -10 to
// +10 dB with their values, the preset box with Add, Save, Delete and
// Restore, and peak meters that show the driver's level of each band inside
// its slider, read every 50 ms while the page is in sight.
//
// What differs between the program's page and a later variant (its control
// ids, template, kind of band slider and store) sits in EqPageVariant and
// IEqPageStore.
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pages/EqCurveFit.h"
#include "pages/EqPageStore.h"
#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolSliderCtrl.h"
#include "skin/CoolStatic.h"

class CCardMixer;

// The preset box's edit field: its context menu is the page's.
class CPresetNameField : public fw::Window {
protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;
};

struct EqPageVariant {
    UINT templateId;
    // Control ids.
    int firstSlider;          // ten band sliders, band 0 first
    int firstValueLabel;      // ten value labels
    int firstFrequencyLabel;  // ten frequency labels
    int firstScaleLabel;      // the scale labels, first to last
    int lastScaleLabel;
    int enable, meters, add, remove, save, restore, presetBox, presetFrame, equalizerFrame;
    // The band sliders: audio sliders with meters, or plain skinned sliders;
    // range -range...+range, position = -positionPerDecibel x gain.
    bool audioSliders;
    int range;
    int tickFrequency;
    int positionPerDecibel;
    // A page without audio sliders has no meters: their switch is hidden.
    // Without Restore, the button is hidden too.
    bool restoreButton = true;
};

class CQVP4PageEQ : public CCoolPropertyPage {
public:
    static constexpr int kBands = 10;
    static constexpr UINT_PTR kMeterTimer = 678;
    static constexpr UINT kMeterPeriod = 50;  // milliseconds
    static constexpr int kMaxPresetName = 99;  // characters, as the store keeps names

    // The program's page on the card's equalizer store.
    explicit CQVP4PageEQ(CCardMixer* device);
    CQVP4PageEQ(std::unique_ptr<IEqPageStore> store, const EqPageVariant& variant);
    ~CQVP4PageEQ() override;

    static const EqPageVariant& ProgramVariant();

    // Re-reads the switch, the preset and the sliders (after a preset file
    // load or a hot key that switched the equalizer).
    void Refresh() override;

    // For the sheet's and the tests' eyes.
    CCoolSliderCtrl& Slider(int band) { return *sliders_[static_cast<std::size_t>(band)]; }
    // The band's slider as an audio slider, or null for plain sliders.
    CAudioSlider* AudioSlider(int band);
    CCoolComboBox& PresetBox() { return presets_; }
    bool Modified() const { return modified_ != 0; }
    bool NamePending() const { return namePending_ != 0; }
    bool MetersRunning() const { return meterTimer_ != 0; }
    // One meter tick, as the timer runs it.
    void MeterTick();

    // The meter level (slider units) of a driver level word.
    static int MeterLevel(DWORD word);

    // Equalizer curves of other programs (Equalizer APO and AutoEq files).
    // An import makes a new preset named after the file, unique among the
    // presets, selects and applies it, and tells the user how close it came
    // to the file's curve (or why the file could not be read: nothing is
    // changed then). True when imported.
    bool ImportCurveFile(const std::string& path);
    // Writes the equalizer's own response as "GraphicEQ:" text; a failure is
    // told. True when written.
    bool ExportCurveFile(const std::string& path);
    // The fit of the last import, for the tests' eyes.
    const eqcurve::Fit& LastFit() const { return lastFit_; }
    // The "Import..." and "Export..." menu at a screen point.
    void ShowFileMenu(POINT screen);
    static constexpr UINT kImportCommand = 1;
    static constexpr UINT kExportCommand = 2;
    // A preset name for a file: its name without folder and extension, at
    // most kMaxPresetName characters, made unique with " (2)", " (3)", ...
    // against the names `taken` says exist (in any letter case).
    static std::string PresetNameForFile(const std::string& path,
                                         const std::function<bool(const std::string&)>& taken);

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnSeen(bool seen) override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    bool OnTimer(UINT_PTR id) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

private:
    void EnableControls(bool on);
    void SwitchMeters();
    void StopMeters();
    void BandChanged(int band);
    void NameEdited();
    void LoadSelectedPreset();
    void AddPreset();
    void DeletePreset();
    void SavePreset();
    // Refills the box with the store's names and selects the current preset;
    // the index selected, or -1.
    int FillPresetBox();
    int FindCurrentPreset() const;
    void ShowBands();
    void ShowGain(int band, int gain);
    void EnableDelete();
    void EnableItem(int id, bool enable) const;
    int GainOfPosition(int position) const;
    bool OnContextMenu(HWND target, LPARAM where);
    void ImportDroppedFile(HDROP drop);
    void ImportWithDialog();
    void ExportWithDialog();
    // The bands as the fit sees them; empty when the store has no usable table.
    std::vector<eqcurve::Band> CurveBands() const;
    std::string MessageCaption() const;
    void TellFailure(UINT formatId, const std::string& path, const std::string& reason);

    std::unique_ptr<IEqPageStore> store_;
    const EqPageVariant& variant_;
    CCoolButton metersSwitch_;
    CCoolButton save_;
    CCoolButton delete_;
    CCoolButton add_;
    CCoolButton restore_;
    CCoolStatic presetFrame_;
    CCoolComboBox presets_;
    CCoolStatic equalizerFrame_;
    CCoolButton enable_;
    std::array<CCoolStatic, 6> scaleLabels_;
    std::array<CCoolStatic, kBands> valueLabels_;
    std::array<CCoolStatic, kBands> frequencyLabels_;
    std::array<std::unique_ptr<CCoolSliderCtrl>, kBands> sliders_;
    CPresetNameField presetNameField_;
    eqcurve::Fit lastFit_;
    int modified_ = 0;
    int namePending_ = 0;
    UINT_PTR meterTimer_ = 0;
    bool seen_ = false;
};
