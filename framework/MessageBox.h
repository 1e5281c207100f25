#pragma once
// Every message box of the system goes through here, so that tests can see the
// text and answer without a person.
#include <windows.h>

#include <functional>
#include <string>

namespace fw {

struct MessageBoxRequest {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// Shows a message box (MessageBoxA) and returns the button pressed, or, while
// an observer is installed, returns what the observer answers instead.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

using MessageBoxObserver = std::function<int(const MessageBoxRequest&)>;
// Installs (or, with an empty function, removes) the observer; returns the previous one.
MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer);

}  // namespace fw
