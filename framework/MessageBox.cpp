/*
 * Sends every message box through one observer slot; while that slot holds a function, the
 * function answers and no box appears.
 */
#include "framework/MessageBox.h"

#include <utility>

namespace fw {
namespace {
MessageBoxObserver& Observer() {
    static MessageBoxObserver observer;
    return observer;
}
}  // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    if (Observer()) return Observer()(MessageBoxRequest{owner, text, caption, type});
    // An empty caption is passed as null, so the system's default caption shows.
    return ::MessageBoxA(owner, text.c_str(), caption.empty() ? nullptr : caption.c_str(), type);
}

MessageBoxObserver SetMessageBoxObserver(MessageBoxObserver observer) {
    return std::exchange(Observer(), std::move(observer));
}

}  // namespace fw
