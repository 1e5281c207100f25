#pragma once
// The control panel program's application object: creates the card's mixer,
// lets only one copy run, reads the command line, builds and shows the main
// sheet with the start options, and takes everything down again at exit.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/PanelCommandLine.h"
#include "framework/Application.h"

class CCardMixer;

// What start-up needs of the main sheet; the sheet implements it.
class IPanelSheet : public IStartOptionTarget {
public:
    // Modeless, no parent, caption + system menu + minimize box.
    static constexpr DWORD kWindowStyle = 0x00CA0000;
    virtual bool CreateModeless(DWORD style) = 0;
    virtual HWND Handle() const = 0;
    // Stores the icon and menu, sets the tray flag and adds the icon when the
    // window exists.
    virtual void SetTrayIcon(HICON icon, UINT menuId) = 0;
    // The "spbmp" picture, for the page that shows the speakers.
    virtual void SetSpeakerPicturePath(const std::string& /*path*/) {}
    // An equalizer curve file named on the command line: imported as a new
    // preset on the EQ page, which is shown. False when not imported.
    virtual bool ImportCurveFile(const std::string& /*path*/) { return false; }
};

// Builds the main sheet for the caption and mixer (its constructor builds the
// page set); null when there is no sheet to build.
using SheetFactory = std::function<std::unique_ptr<IPanelSheet>(const std::string& caption, CCardMixer& mixer)>;

class CPanelApp : public fw::Application {
public:
    explicit CPanelApp(SheetFactory sheetFactory);
    ~CPanelApp() override;

    // Arguments to parse instead of the process's own (tests).
    void SetArguments(std::vector<std::string> arguments);

    CCardMixer* Mixer() const { return mixer_.get(); }
    IPanelSheet* Sheet() const { return sheet_.get(); }
    const CPanelCommandLine& CommandLine() const { return commandLine_; }
    // The "spbmp" picture for the 3D Settings page, empty when not given.
    const std::string& SpeakerPicturePath() const { return speakerPicturePath_; }

    bool InitInstance() override;
    // 1 after a start that failed (no mixer, no sheet); a second copy that
    // handed over to the running one ends with 0.
    int ExitInstance(int exitCode) override;
    bool StartFailed() const { return startFailed_; }

private:
    // Tells the user that a file named on the command line could not be read:
    // string `formatId` with the file and the system's reason for not opening
    // it, or, when it opens, string `contentReasonId` (0: none).
    void ReportUnreadableFile(UINT formatId, const std::string& path, UINT contentReasonId);

    SheetFactory sheetFactory_;
    bool useProcessArguments_ = true;
    std::vector<std::string> arguments_;
    CPanelCommandLine commandLine_;
    std::unique_ptr<CCardMixer> mixer_;
    std::unique_ptr<IPanelSheet> sheet_;
    std::string speakerPicturePath_;
    bool startFailed_ = false;

    bool Failed() {
        startFailed_ = true;
        return false;
    }
};
