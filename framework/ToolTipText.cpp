/*
 * Tells a tooltip's text request apart from other notifications, finds which tool it is about, and
 * fills in its answer. The answer is written in the form the request came in. The text is
 * converted to wide characters for TTN_GETDISPINFOW and copied as it is for the ANSI form. It
 * always goes into the request's own szText buffer.
 */
#include "framework/ToolTipText.h"

#include "framework/Format.h"

namespace fw {

bool IsToolTipTextRequest(const NMHDR& header) {
    return header.code == TTN_GETDISPINFOA || header.code == TTN_GETDISPINFOW;
}

UINT_PTR ToolTipToolId(const NMHDR& header) {
    UINT flags = header.code == TTN_GETDISPINFOW ? reinterpret_cast<const NMTTDISPINFOW&>(header).uFlags
                                                 : reinterpret_cast<const NMTTDISPINFOA&>(header).uFlags;
    if ((flags & TTF_IDISHWND) != 0 && header.idFrom != 0) {
        return static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(header.idFrom)));
    }
    return header.idFrom;
}

bool AnswerToolTipText(NMHDR& header, const std::string& text) {
    if (header.code == TTN_GETDISPINFOA) {
        auto& request = reinterpret_cast<NMTTDISPINFOA&>(header);
        CopyInto(request.szText, sizeof request.szText, text);
        request.lpszText = request.szText;
        // With hinst null, the tooltip reads lpszText as a string pointer rather than a resource
        // id.
        request.hinst = nullptr;
        return true;
    }
    if (header.code == TTN_GETDISPINFOW) {
        auto& request = reinterpret_cast<NMTTDISPINFOW&>(header);
        // The first call, with no buffer, returns the length needed in wide characters. Empty text
        // gives 0, which skips the second call.
        std::wstring wide(static_cast<std::size_t>(
            ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)), L'\0');
        if (!wide.empty()) {
            ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                                  static_cast<int>(wide.size()));
        }
        const std::size_t capacity = sizeof request.szText / sizeof request.szText[0];
        // Leaves room for the terminator. With an 80-character buffer, a 100-character text keeps
        // 79 characters and szText[79] becomes 0.
        std::size_t length = wide.size() < capacity - 1 ? wide.size() : capacity - 1;
        wide.copy(request.szText, length);
        request.szText[length] = L'\0';
        request.lpszText = request.szText;
        request.hinst = nullptr;
        return true;
    }
    return false;
}

}  // namespace fw
