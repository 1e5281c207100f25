/*
 * Paints the status bar in the skin's look. Render lays down the face, selects the bar's font, and
 * asks the bar itself, through own_, for its parts. In simple mode it draws one part; otherwise it
 * walks the part edges left to right and calls DrawPart for each. DrawPart draws a part's text and
 * then its frame according to its kind.
 */
#include "skin/CoolStatusBarCtrl.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "skin/CoolFace.h"

// The skin's set and get messages are answered with 0 instead of the default 1.
CCoolStatusBarCtrl::CCoolStatusBarCtrl() { SetSchemeAnswer(0); }

LRESULT CCoolStatusBarCtrl::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_DESTROY) InvalidateCache();
    return CCoolWindow<fw::StatusBar>::WindowProc(msg, w, l);
}

void CCoolStatusBarCtrl::DrawPart(CCoolDC& dc, const RECT& area, int index) {
    HWND window = Handle();
    const LRESULT length = own_.Call(window, SB_GETTEXTLENGTHA, static_cast<WPARAM>(index));
    // SB_GETTEXTLENGTH returns the part's drawing type in the high word and its text length in the
    // low word.
    const UINT kind = HIWORD(length);
    // An owner-drawn part's "text" is its owner's data.
    if (kind & SBT_OWNERDRAW) return;
    // The extra character holds the terminator, and the resize to strlen drops it again.
    std::string text(static_cast<std::size_t>(LOWORD(length)) + 1, '\0');
    own_.Call(window, SB_GETTEXTA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    if (!text.empty()) {
        const bool disabled = (::GetWindowLongA(Handle(), GWL_STYLE) & WS_DISABLED) != 0;
        const RECT place{area.left + 3, area.top + 2, area.right - 2, area.bottom - 3};
        dc.DrawText(text, place, DT_SINGLELINE | DT_VCENTER, Color(disabled ? clrTextDim : clrText));
    }
    if (kind & SBT_NOBORDERS) return;
    const RECT edge{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    // An ordinary part is sunken; every other kind (pop-out, right-to-left,
    // no tab parsing) stands out.
    if (kind == 0) {
        dc.Draw3dRect(edge, Color(clrFaceShadow), Color(clrFaceLight));
    } else {
        dc.Draw3dRect(edge, Color(clrFaceLight), Color(clrFaceShadow));
    }
}

void CCoolStatusBarCtrl::Render(CCoolDC& dc, const RECT& client) {
    DrawFaceLayer(dc, client, background_, *this, Color(clrFace));

    HWND window = Handle();
    const HFONT font = own_.Font(window);
    // When own_ reports no font, the stock GUI font is used instead.
    auto selected = dc.Select(font != nullptr ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    if (own_.Call(window, SB_ISSIMPLE) != 0) {
        // The simple mode shows one text over the whole bar; the bar answers
        // for that one part at index 0.
        DrawPart(dc, client, 0);
        return;
    }
    LONG left = client.left;
    const int count = static_cast<int>(own_.Call(window, SB_GETPARTS, 0, 0));
    // A negative count gives an empty vector, so only the face is drawn.
    std::vector<int> edges(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) own_.Call(window, SB_GETPARTS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // An edge of -1 runs to the client's right border. For example, edges {100, -1} on a
        // 300-pixel bar give parts 0..100 and 100..300.
        const LONG right = edges[i] < 0 ? client.right : edges[i];
        DrawPart(dc, RECT{left, client.top, right, client.bottom}, static_cast<int>(i));
        left = right;
    }
}
