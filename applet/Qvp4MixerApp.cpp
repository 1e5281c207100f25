#include "applet/Qvp4MixerApp.h"

#include <memory>

#include "applet/AppletSheet.h"

CQvp4MixerApp::CQvp4MixerApp(HMODULE module) : module_(module) {
    // Windows classes, texts and templates belong to the applet's module, not
    // to the program that loaded it.
    SetInstance(module);
}

CQvp4MixerApp::~CQvp4MixerApp() { FreeResourceModule(); }

std::string CQvp4MixerApp::ResourceLibraryPath() const {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(module_, path, sizeof path);
    if (length == 0 || length >= sizeof path) return kResourceLibrary;
    std::string folder(path, length);
    const std::size_t slash = folder.find_last_of("\\/");
    folder.erase(slash == std::string::npos ? 0 : slash + 1);
    return folder + kResourceLibrary;
}

LONG CQvp4MixerApp::OnInit() {
    // A host that starts the applet again after CPL_EXIT finds it as new.
    RemoveApplets();
    FreeResourceModule();
    // By its full path, from the applet's own folder, and as data only: no
    // library of that name elsewhere on the search path is taken, and nothing
    // of the library runs.
    resourceModule_ = ::LoadLibraryExA(ResourceLibraryPath().c_str(), nullptr,
                                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (resourceModule_ == nullptr)
        resourceModule_ = ::LoadLibraryExA(ResourceLibraryPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (resourceModule_ != nullptr) Resources().AddFirst(resourceModule_);
    AddApplet(std::make_unique<CCPApplet>(
        kAppletResourceId, []() -> std::unique_ptr<fw::Window> { return applet::CQVP4Sheet::Create(); }, true));
    settingsKey_.SetKey(HKEY_LOCAL_MACHINE, kSettingsKey);
    return CControlPanelApp::OnInit();
}

LONG CQvp4MixerApp::OnExit() {
    FreeResourceModule();
    return 0;
}

void CQvp4MixerApp::FreeResourceModule() {
    if (resourceModule_ == nullptr) return;
    // The chain forgets the library before it goes.
    SetInstance(module_);
    ::FreeLibrary(resourceModule_);
    resourceModule_ = nullptr;
}
