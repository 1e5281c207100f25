#pragma once
// The MIDI tab: the wavetable synthesizer's voice allocation, its hardware
// and software voice limits, whether the sample set stays in memory, and the
// sample set itself (the driver's default set or a custom DLS file chosen
// with a file dialog). Every setting is the wavetable store's; the page only
// shows it and passes the user's choices on.
#include <windows.h>

#include <string>
#include <vector>

#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolStatic.h"

class CCardMixer;
class CSynthStore;

class CQVP4PageMidi : public CCoolPropertyPage {
public:
    // The template and the numbers of its controls. The program's are the
    // default; a page built from another resource set names its own.
    struct Ids {
        UINT page;
        int softwareLabel, hardwareLabel, customSet, defaultSet, setFile, resident;
        int midiFrame, allocationFrame, sampleSetFrame, processingFrame;
        int softwareVoices, hardwareVoices, dls, dynamic, browse;
    };
    static const Ids kProgramIds;

    // The software list's counts after "disabled": fixed steps, then the
    // store's value for unlimited voices.
    static std::vector<int> SoftwareVoiceCounts();

    explicit CQVP4PageMidi(CCardMixer* device, const Ids& ids = kProgramIds);

    // Lists, radios, check box and file name, from the store. A count
    // outside the store's current range is first set back to the nearest bound.
    void Refresh() override;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    CSynthStore& Store() const;
    void SetCaptions();
    void FillLists();
    void RefreshHardware();
    void RefreshSoftware();
    void RefreshSampleSet();
    // The file dialog; true when the user chose a file (which the store keeps
    // when its path fits).
    bool Browse();
    void ChooseCustomSet();
    void ShowSetFile();

    const Ids& ids_;
    CCoolStatic softwareLabel_;
    CCoolStatic hardwareLabel_;
    CCoolButton customSet_;
    CCoolButton defaultSet_;
    CCoolStatic setFile_;
    CCoolButton resident_;
    CCoolStatic midiFrame_;
    CCoolStatic allocationFrame_;
    CCoolStatic sampleSetFrame_;
    CCoolStatic processingFrame_;
    CCoolComboBox softwareVoices_;
    CCoolComboBox hardwareVoices_;
    CCoolButton dls_;
    CCoolButton dynamic_;
    CCoolButton browse_;
    CCardMixer* device_;
};

namespace pages {

// "name.ext" of a path: what follows its last "\", "/" or ":".
std::string FileNameOf(const std::string& path);
// The folder part of a path, without the last separator; empty without one.
std::string FolderOf(const std::string& path);

}  // namespace pages
