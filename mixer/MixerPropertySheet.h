#pragma once
// The skinned property sheet that knows a mixer: it keeps the mixer for its
// pages, lets a derived sheet choose its pages (AddPages), sizes itself to
// its pages, drops the standard buttons and centres itself. By itself it
// shows a generic page for the playback and for the recording destination.
#include <windows.h>

#include <memory>
#include <string>

#include "framework/ResourceChain.h"
#include "skin/CoolPropertySheet.h"

class CMixerBase;
class CMixerPropertyPage;

// What tells the program's sheet from the control-panel applet's.
struct MixerSheetOptions {
    UINT iconId;          // the big window icon
    UINT minimizeTextId;  // the "Minimize" item of a modal sheet's system menu; 0: English

    static MixerSheetOptions Program();
    static MixerSheetOptions Applet();
};

class CMixerPropertySheet : public CCoolPropertySheet {
public:
    static constexpr int kModalHeightChange = -20;
    static constexpr int kModelessHeightChange = 20;

    explicit CMixerPropertySheet(MixerSheetOptions options = MixerSheetOptions::Program());
    ~CMixerPropertySheet() override;

    // The sheet's construction with caption, parent and first page; keeps
    // the mixer (not owned) and lets AddPages choose the pages.
    void Construct(const std::string& caption, CMixerBase* mixer, HWND parent = nullptr, UINT firstPage = 0);
    // The generic choice: a page for the destination named for playback and
    // one for the destination named for recording. False when a destination
    // cannot be read (no page is added then). Derived sheets replace it.
    virtual bool AddPages();

    CMixerBase* Mixer() const { return mixer_; }
    int PlaybackDestination() const { return playback_; }
    int RecordingDestination() const { return recording_; }
    bool PlaybackFound() const { return playbackFound_; }
    bool RecordingFound() const { return recordingFound_; }
    CMixerPropertyPage* PlaybackPage() const { return playbackPage_.get(); }
    CMixerPropertyPage* RecordingPage() const { return recordingPage_.get(); }

protected:
    bool OnInitDialog() override;
    bool OnCommand(UINT id, UINT code, HWND control) override;

    CMixerBase* mixer_ = nullptr;

private:
    // Tab and sheet sized to the largest page that reports a size.
    void SizeToPages();
    void AddMinimizeItem();
    void CentreOverOwner();

    MixerSheetOptions options_;
    int playback_ = 0;
    int recording_ = 1;
    bool playbackFound_ = false;
    bool recordingFound_ = false;
    std::unique_ptr<CMixerPropertyPage> playbackPage_;
    std::unique_ptr<CMixerPropertyPage> recordingPage_;
    fw::Icon icon_;
};
