#pragma once
// A small frame for Control Panel applets: the application turns the Control
// Panel's messages (CPL_INIT ... CPL_STARTWPARMS) into virtual calls of
// itself and of the applet the message names. An applet is an icon, a text
// (name, description and help file, separated by newlines) and the window it
// runs modally when the user opens it.
#include <windows.h>
#include <cpl.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/Application.h"
#include "framework/Window.h"

class CControlPanelApp;

class CCPApplet {
public:
    // The window the applet runs: a property sheet or a dialog, run modally.
    // Null when it cannot be made.
    using UiFactory = std::function<std::unique_ptr<fw::Window>()>;

    // `resourceId` names both the icon and the text. With `newInquire` the
    // old inquiry is refused, so that the Control Panel asks the new one.
    CCPApplet(UINT resourceId, UiFactory uiFactory, bool newInquire);
    virtual ~CCPApplet();
    CCPApplet(const CCPApplet&) = delete;
    CCPApplet& operator=(const CCPApplet&) = delete;

    // NEWCPLINFO's size as the Control Panel of these systems knows it (ANSI):
    // 244 bytes on the 32-bit system.
    static constexpr DWORD kNewInquireSize = sizeof(NEWCPLINFOA);
    static_assert(sizeof(void*) != 4 || kNewInquireSize == 244, "the 32-bit record is 244 bytes");

    // Creates the applet's window and runs it modally on `parent`. A property
    // sheet opens on the page numbered by `parameters` (decimal; page 0
    // without a number). 0 when it ran, 1 when it could not be created or run.
    virtual LONG OnRun(HWND parent, const char* parameters);
    virtual LONG OnInquire(CPLINFO& info);
    virtual LONG OnNewInquire(NEWCPLINFOA& info);
    virtual LONG OnSelect() { return 0; }
    virtual LONG OnStop() { return 0; }

    UINT ResourceId() const { return resourceId_; }
    CControlPanelApp* Application() const { return application_; }
    // The window while it runs, null otherwise.
    fw::Window* Running() const { return running_; }

private:
    friend class CControlPanelApp;

    CControlPanelApp* application_ = nullptr;
    UiFactory uiFactory_;
    bool newInquire_;
    UINT resourceId_;
    fw::Window* running_ = nullptr;
};

class CControlPanelApp : public fw::Application {
public:
    CControlPanelApp();
    ~CControlPanelApp() override;

    // What CPlApplet hands on: the Control Panel's window, message and its two
    // parameters. Messages that name an applet (CPL_INQUIRE ... CPL_STARTWPARMS,
    // ANSI and wide) with no such applet answer 1.
    virtual LONG OnCplMessage(HWND controlPanel, UINT message, LPARAM first, LPARAM second);
    // CPL_INIT: nonzero when at least one applet is registered.
    virtual LONG OnInit();
    // CPL_EXIT.
    virtual LONG OnExit() { return 0; }

    // The application owns the applet from now on; its number is its place.
    void AddApplet(std::unique_ptr<CCPApplet> applet);
    int AppletCount() const { return static_cast<int>(applets_.size()); }
    CCPApplet* Applet(int index) const;

protected:
    // Deletes every applet (CPL_EXIT of a host that calls CPL_INIT again).
    void RemoveApplets() { applets_.clear(); }

private:
    std::vector<std::unique_ptr<CCPApplet>> applets_;
};
