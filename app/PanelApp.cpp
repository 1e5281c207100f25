#include "app/PanelApp.h"

#include "driver/Autostart.h"
#include "app/CurveHandOver.h"
#include "app/PresetFiles.h"
#include "driver/CardMixer.h"
#include "driver/Edition.h"
#include "driver/RunningInstance.h"
#include "framework/ErrorText.h"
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
    if (useProcessArguments_)
        commandLine_.ParseProcessCommandLine();
    else
        commandLine_.Parse(arguments_);
    // After the mixer: a second copy opens the devices too before it ends.
    // An equalizer curve it was given goes to the copy that runs ("Open
    // with" on a second file), which imports it; a preset file does not.
    const std::string& file = commandLine_.FileName();
    const bool curve = !file.empty() && IsCurveFile(file);
    if (!NoOtherCopyRuns(sixChannel, [&](HWND running) {
            if (curve) HandOverCurveFile(running, file);
        }))
        return false;

    const bool minimize = commandLine_.HasSwitch("minimize");

    if (!sheetFactory_) return Failed();
    fw::StartTrace::Mark("instance test, command line");
    sheet_ = sheetFactory_(ProductName(sixChannel), *mixer_);
    fw::StartTrace::Mark("sheet constructed");
    if (sheet_ == nullptr || !sheet_->CreateModeless(IPanelSheet::kWindowStyle)) return Failed();
    fw::StartTrace::Mark("sheet created");

    const StartPictures pictures = ApplyPictureOptions(commandLine_, *sheet_);
    speakerPicturePath_ = pictures.speakerPicture;
    sheet_->SetSpeakerPicturePath(speakerPicturePath_);
    SetMainWindow(sheet_->Handle());
    if (AutostartValueExists(sixChannel))
        sheet_->SetTrayIcon(::LoadIconA(Instance(), MAKEINTRESOURCEA(IDI_PROGRAM)), IDR_TRAY_MENU);
    ::ShowWindow(sheet_->Handle(), StartShowCommand(minimize, sheet_->TrayFlag()));
    fw::StartTrace::Mark("shown");
    if (fw::StartTrace::On()) ::SetTimer(nullptr, 0, 0, FirstPaintDone);
    // A file the user named and the program cannot read is reported, once the
    // sheet shows; start-up goes on as without it.
    if (!pictures.unreadableBackground.empty())
        ReportUnreadableFile(IDS_PICTURE_LOAD_FAILED, pictures.unreadableBackground, IDS_PICTURE_NOT_BITMAP);
    // An equalizer curve is imported on the EQ page, which tells the outcome.
    // The controls follow a preset through the mixer's change notifications.
    if (curve)
        sheet_->ImportCurveFile(file);
    else if (!file.empty() && LoadPresetFile(*mixer_, file) == PresetLoad::kNotOpened)
        ReportUnreadableFile(IDS_PRESET_LOAD_FAILED, file, 0);
    return true;
}

void CPanelApp::ReportUnreadableFile(UINT formatId, const std::string& path, UINT contentReasonId) {
    const DWORD error = fw::OpenForReadingError(path);
    std::string reason;
    if (error != 0)
        reason = fw::SystemErrorText(error);
    else if (contentReasonId != 0)
        reason = Resources().Text(contentReasonId);
    else
        reason = fw::SystemErrorText(ERROR_OPEN_FAILED);
    // Owned by the sheet when it shows; a sheet hidden in the tray or
    // minimized would hide its box too.
    HWND sheet = sheet_ != nullptr ? sheet_->Handle() : nullptr;
    HWND owner = sheet != nullptr && ::IsWindowVisible(sheet) && !::IsIconic(sheet) ? sheet : nullptr;
    fw::ShowMessageBox(owner, fw::FileMessageText(Resources(), formatId, path, reason),
                       Resources().Text(IDS_ERROR_CAPTION), MB_OK | MB_ICONWARNING);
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
