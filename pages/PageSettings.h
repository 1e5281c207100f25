#pragma once
// The 3D Settings tab: the speaker mode the card offers, the 3D options kept
// by the driver layer (one of them needs a restart of Windows), and a panel
// with either the speaker test (the current mode's speakers, each button
// plays the test sound while it is pressed in) or the source positioner with
// its named position presets.
#include <windows.h>

#include <array>
#include <string>

#include "pages/2dPositioner.h"
#include "pages/SystemRestart.h"
#include "pages/TestTonePlayer.h"
#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolStatic.h"

class CCardMixer;

class CQVP51PageSettings : public CCoolPropertyPage {
public:
    static constexpr int kSources = 19;
    static constexpr int kMidiGroup = 17;
    // The position flags of the store: the MIDI group, or the channels one by one.
    static constexpr DWORD kFlagsMidiGroup = 96;
    static constexpr DWORD kFlagsChannels = 64;

    explicit CQVP51PageSettings(CCardMixer* device);

    // The picture drawn over the positioner (the "spbmp" start option), read
    // when the page's window is made; empty for none.
    void SetSpeakerPicture(const std::string& path) { speakerPicture_ = path; }

    void Refresh() override;

    // Moves positions between the positioner, the page's tables, the store
    // and the driver: load (every source, from the named preset or the
    // current scheme) or store (one source, or all with index -1).
    void SyncSourcePositions(int index, bool load, const char* name);

    bool TestMode() const { return testMode_ != 0; }
    bool Modified() const { return modified_ != 0; }
    bool NamePending() const { return namePending_ != 0; }
    DWORD Sensaura3DAtStart() const { return sensauraAtStart_; }
    C2dPositioner& Positioner() { return positioner_; }
    CTestTonePlayer& Player() { return player_; }

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override;

private:
    void FillSpeakerModes();
    void ArrangeOptions();
    void SetUpSpeakerButtons();
    void StartPlayer();
    void OnOptionClicked();
    void OnSpeakerClicked(int index);
    void OnRestart();
    // Presets.
    void FillPresetList(bool firstWhenNone);
    void OnPresetTextChanged();
    void OnAddPreset();
    void OnSavePreset();
    void OnDeletePreset();
    void OnRestorePreset();
    void EnableDelete();
    void ShowPositioning(bool show);
    // Which images the positioner shows: the MIDI group or the sixteen channels.
    void ShowMidiGroup(bool group);
    std::string SelectedPreset() const;
    std::string Caption() const;

    CCardMixer* device_;
    C2dPositioner positioner_;
    CCoolButton save_;
    CCoolButton restore_;
    CCoolButton delete_;
    CCoolButton add_;
    CCoolComboBox presets_;
    CCoolComboBox modes_;
    CCoolButton speakerTest_;
    CCoolButton positioning_;
    CCoolButton testAll_;
    CCoolButton restart_;
    CCoolStatic picture_;
    // Front left, front right, centre, subwoofer, rear left, rear right.
    std::array<CCoolButton, 6> speakers_;
    CCoolStatic frame3d_;
    CCoolStatic speakerFrame_;
    std::array<CCoolButton, 6> options_;  // 1021 to 1026
    DWORD sensauraAtStart_ = 0;
    int testMode_ = 0;
    BYTE x_[kSources] = {};
    BYTE y_[kSources] = {};
    int modified_ = 0;
    int namePending_ = 0;
    CTestTonePlayer player_;
    std::string speakerPicture_;
};
