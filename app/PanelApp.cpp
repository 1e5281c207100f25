#include "app/PanelApp.h"

#include "app/Autostart.h"
#include "app/PresetFiles.h"
#include "driver/CardMixer.h"
#include "driver/Edition.h"
#include "driver/RunningInstance.h"
#include "framework/MessageBox.h"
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

bool CPanelApp::InitInstance() {
    mixer_ = std::make_unique<CCardMixer>();
    if (!mixer_->CreateMixer()) {
        fw::ShowMessageBox(nullptr, Resources().Text(IDS_MIXER_CREATE_FAILED), Resources().Text(IDS_ERROR_CAPTION),
                           MB_OK | MB_ICONWARNING);
        DeleteAutostartValues();
        return false;
    }
    const bool sixChannel = mixer_->SixChannel() != 0;
    // After the mixer: a second copy opens the devices too before it ends.
    if (!ActivateRunningInstance(sixChannel)) return false;

    if (useProcessArguments_)
        commandLine_.ParseProcessCommandLine();
    else
        commandLine_.Parse(arguments_);
    const bool minimize = commandLine_.HasSwitch("minimize");

    if (!sheetFactory_) return false;
    sheet_ = sheetFactory_(ProductName(sixChannel), *mixer_);
    if (sheet_ == nullptr || !sheet_->CreateModeless(IPanelSheet::kWindowStyle)) return false;

    speakerPicturePath_ = ApplyPictureOptions(commandLine_, *sheet_);
    SetMainWindow(sheet_->Handle());
    if (AutostartValueExists(sixChannel))
        sheet_->SetTrayIcon(::LoadIconA(Instance(), MAKEINTRESOURCEA(IDI_PROGRAM)), IDR_TRAY_MENU);
    ::ShowWindow(sheet_->Handle(), StartShowCommand(minimize, sheet_->TrayFlag()));
    // The controls follow the preset through the mixer's change notifications;
    // a file that cannot be opened is ignored.
    if (!commandLine_.FileName().empty()) LoadPresetFile(*mixer_, commandLine_.FileName());
    return true;
}

int CPanelApp::ExitInstance(int exitCode) {
    sheet_.reset();
    // Saves the S/PDIF settings, closes the driver and the mixer device.
    mixer_.reset();
    SetMainWindow(nullptr);
    return exitCode;
}
