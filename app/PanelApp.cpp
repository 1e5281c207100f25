#include "app/PanelApp.h"

#include "app/Autostart.h"
#include "app/PresetFiles.h"
#include "driver/CardMixer.h"
#include "driver/Edition.h"
#include "driver/RunningInstance.h"
#include "framework/MessageBox.h"
#include "framework/StartTrace.h"
#include "resources/resource.h"

CPanelApp::CPanelApp(SheetFactory sheetFactory) : sheetFactory_(std::move(sheetFactory)) {}

CPanelApp::~CPanelApp() {
    // The sheet's pages hold plain pointers to the mixer: the sheet goes first.
    sheet_.reset();
    mixer_.reset();
}

void CPanelApp::SetArguments(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
    useProcessArguments_ = false;
}

namespace {

// The first timer message comes once the queue holds no paint any more.
void CALLBACK FirstPaintDone(HWND, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(nullptr, timer);
    fw::StartTrace::Mark("first paint done");
    fw::StartTrace::End();
}

}  // namespace

bool CPanelApp::InitInstance() {
    fw::StartTrace::Mark("start-up");
    mixer_ = std::make_unique<CCardMixer>();
    if (!mixer_->CreateMixer()) {
        fw::ShowMessageBox(nullptr, Resources().Text(IDS_MIXER_CREATE_FAILED), Resources().Text(IDS_ERROR_CAPTION),
                           MB_OK | MB_ICONWARNING);
        DeleteAutostartValues();
        startFailed_ = true;
        return false;
    }
    fw::StartTrace::Mark("mixer created");
    const bool sixChannel = mixer_->SixChannel() != 0;
    // After the mixer: a second copy opens the devices too before it ends.
    if (!NoOtherCopyRuns(sixChannel)) return false;

    if (useProcessArguments_)
        commandLine_.ParseProcessCommandLine();
    else
        commandLine_.Parse(arguments_);
    const bool minimize = commandLine_.HasSwitch("minimize");

    if (!sheetFactory_) return Failed();
    fw::StartTrace::Mark("instance test, command line");
    sheet_ = sheetFactory_(ProductName(sixChannel), *mixer_);
    fw::StartTrace::Mark("sheet constructed");
    if (sheet_ == nullptr || !sheet_->CreateModeless(IPanelSheet::kWindowStyle)) return Failed();
    fw::StartTrace::Mark("sheet created");

    speakerPicturePath_ = ApplyPictureOptions(commandLine_, *sheet_);
    SetMainWindow(sheet_->Handle());
    if (AutostartValueExists(sixChannel))
        sheet_->SetTrayIcon(::LoadIconA(Instance(), MAKEINTRESOURCEA(IDI_PROGRAM)), IDR_TRAY_MENU);
    ::ShowWindow(sheet_->Handle(), StartShowCommand(minimize, sheet_->TrayFlag()));
    fw::StartTrace::Mark("shown");
    if (fw::StartTrace::On()) ::SetTimer(nullptr, 0, 0, FirstPaintDone);
    // The controls follow the preset through the mixer's change notifications;
    // a file that cannot be opened is ignored.
    if (!commandLine_.FileName().empty()) LoadPresetFile(*mixer_, commandLine_.FileName());
    return true;
}

int CPanelApp::ExitInstance(int exitCode) {
    fw::StartTrace::Mark("ended before the first paint was done");
    fw::StartTrace::End();
    sheet_.reset();
    // Saves the S/PDIF settings, closes the driver and the mixer device.
    mixer_.reset();
    SetMainWindow(nullptr);
    // A start that failed is no success for whoever started the program.
    return startFailed_ && exitCode == 0 ? 1 : exitCode;
}
