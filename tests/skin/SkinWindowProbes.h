#pragma once
// What the tests of skinned windows share: a main window that records the
// status texts hovered controls send it, and a capture of a window's client
// area through WM_PRINTCLIENT.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "PixelCanvas.h"
#include "framework/Application.h"
#include "framework/Window.h"

// One WM_SETMESSAGESTRING as the main window received it.
struct StatusMessage {
    WPARAM id;
    std::string text;  // lParam's text, empty for none
    bool hasText;
    bool operator==(const StatusMessage& o) const { return id == o.id && text == o.text && hasText == o.hasText; }
};

inline StatusMessage StatusId(WPARAM id) { return StatusMessage{id, std::string(), false}; }
inline StatusMessage StatusText(const char* text) { return StatusMessage{0, text, true}; }
inline StatusMessage StatusCleared() { return StatusMessage{0, std::string(), false}; }

class StatusRecorder : public fw::Window {
public:
    std::vector<StatusMessage> received;

protected:
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == fw::kSetMessageString) {
            const char* text = reinterpret_cast<const char*>(l);
            received.push_back(StatusMessage{w, text != nullptr ? text : "", text != nullptr});
            return 0;
        }
        return fw::Window::WindowProc(msg, w, l);
    }
};

// An application whose main window records status texts; the main window is
// let go before it is destroyed, so that no WM_QUIT is left for later cases.
class RecordingApplication {
public:
    RecordingApplication() {
        fw::Application::EnableCommonControls();
        recorder_.CreateHidden("status recorder");
        app_.SetMainWindow(recorder_.Handle());
    }
    ~RecordingApplication() { app_.SetMainWindow(nullptr); }
    RecordingApplication(const RecordingApplication&) = delete;
    RecordingApplication& operator=(const RecordingApplication&) = delete;

    std::vector<StatusMessage>& Received() { return recorder_.received; }

private:
    fw::Application app_;
    fw::Scoped<StatusRecorder> recorder_;
};

// The client area rendered through WM_PRINTCLIENT into a 32-bpp canvas.
inline std::unique_ptr<PixelCanvas> PrintClient(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    auto canvas = std::make_unique<PixelCanvas>(client.right, client.bottom);
    ::SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->DC()), PRF_CLIENT);
    return canvas;
}

// What the screen shows of a window (its whole window rectangle).
inline std::unique_ptr<PixelCanvas> ScreenShot(HWND window) {
    RECT area{};
    ::GetWindowRect(window, &area);
    auto canvas = std::make_unique<PixelCanvas>(area.right - area.left, area.bottom - area.top);
    HDC dc = ::GetWindowDC(window);
    ::BitBlt(canvas->DC(), 0, 0, canvas->Width(), canvas->Height(), dc, 0, 0, SRCCOPY);
    ::ReleaseDC(window, dc);
    return canvas;
}

using fwtest::PumpFor;
