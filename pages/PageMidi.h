#pragma once
// The MIDI tab: the wavetable synthesizer's voice allocation, its hardware
// and software voice limits, whether the sample set stays in memory, and the
// sample set itself (the driver's default set or a custom DLS file chosen
// with a file dialog). Every setting is the wavetable store's; the page only
// shows it and passes the user's choices on.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "pages/MidiPageStore.h"

#include "skin/CoolButton.h"
#include "skin/CoolComboBox.h"
#include "skin/CoolPropertyPage.h"
#include "skin/CoolStatic.h"

class CCardMixer;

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

    // How the page behaves beyond its controls. The program's page offers a
    // fixed list of software voice counts and asks for a file when "Custom
    // Set" is chosen without one; the applet's lists the store's range in
    // steps and leaves choosing the file to Browse.
    struct Behaviour {
        bool softwareCountsFromRange;  // minimum, +8 ... maximum, then unlimited
        bool customSetAsksForFile;
        bool browseRefreshesRadios;    // a file the store refused shows as the default set at once
        static Behaviour Program() { return {false, true, false}; }
        static Behaviour Applet() { return {true, false, true}; }
    };

    // The software list's counts after "disabled": fixed steps, then the
    // store's value for unlimited voices.
    static std::vector<int> SoftwareVoiceCounts();
    // The same from a store's range: minimum to maximum in steps of 8, then unlimited.
    static std::vector<int> SoftwareVoiceCounts(int minimum, int maximum);

    explicit CQVP4PageMidi(CCardMixer* device, const Ids& ids = kProgramIds);
    CQVP4PageMidi(std::unique_ptr<IMidiPageStore> store, const Ids& ids, const Behaviour& behaviour);
    ~CQVP4PageMidi() override;

    // Lists, radios, check box and file name, from the store. A count
    // outside the store's current range is first set back to the nearest bound.
    void Refresh() override;

protected:
    void DoDataExchange() override;
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

private:
    IMidiPageStore& Store() const { return *store_; }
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

    std::unique_ptr<IMidiPageStore> store_;
    const Ids& ids_;
    Behaviour behaviour_;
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
};

namespace pages {

// "name.ext" of a path: what follows its last "\", "/" or ":".
std::string FileNameOf(const std::string& path);
// The folder part of a path, without the last separator; empty without one.
std::string FolderOf(const std::string& path);

}  // namespace pages
