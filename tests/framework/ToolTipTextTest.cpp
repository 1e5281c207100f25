/*
 * Tests the helpers that recognise a tooltip text request, name the tool it asks about and write
 * the answer into the request's inline buffer, in both ANSI and wide form. The tests check that an
 * answer lands in szText with lpszText pointing at it, and that long text is cut to 79 characters
 * with guard bytes proving nothing is written past the buffer. They also check that a tool given
 * by handle is named by its control id and that other notifications are left untouched.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/Format.h"
#include "framework/ToolTipText.h"

namespace {

TEST(ToolTipText, AnswersTheAnsiRequestInItsOwnBuffer) {
    NMTTDISPINFOA request{};
    request.hdr.code = TTN_GETDISPINFOA;
    request.hdr.idFrom = 1128;
    ASSERT_TRUE(fw::IsToolTipTextRequest(request.hdr));
    // Without TTF_IDISHWND, idFrom is already the tool id.
    EXPECT_EQ(fw::ToolTipToolId(request.hdr), 1128u);
    ASSERT_TRUE(fw::AnswerToolTipText(request.hdr, fw::Format("Control ID = %d", 1128)));
    // The answer goes into the request's own buffer, and lpszText is pointed at it.
    EXPECT_EQ(request.lpszText, request.szText);
    EXPECT_STREQ(request.szText, "Control ID = 1128");
}

TEST(ToolTipText, CutsLongTextToTheEightyCharacterBuffersOfBothForms) {
    std::string longText(200, 'w');
    struct {
        NMTTDISPINFOA request;
        char guard[8];
    } ansi{};
    // The guard follows the request directly, so any write past the end of szText would change its
    // fill byte.
    memset(ansi.guard, 0x5A, sizeof ansi.guard);
    ansi.request.hdr.code = TTN_GETDISPINFOA;
    ASSERT_TRUE(fw::AnswerToolTipText(ansi.request.hdr, longText));
    // The 200 characters are cut to 79, leaving room for the terminator in the 80-character
    // buffer.
    EXPECT_EQ(std::string(ansi.request.szText), std::string(79, 'w'));
    for (char c : ansi.guard) EXPECT_EQ(c, 0x5A);

    struct {
        NMTTDISPINFOW request;
        char guard[8];
    } wide{};
    memset(wide.guard, 0x5A, sizeof wide.guard);
    wide.request.hdr.code = TTN_GETDISPINFOW;
    ASSERT_TRUE(fw::AnswerToolTipText(wide.request.hdr, longText));
    // The wide form keeps the same 79-character limit after conversion.
    EXPECT_EQ(std::wstring(wide.request.szText), std::wstring(79, L'w'));
    EXPECT_EQ(wide.request.lpszText, wide.request.szText);
    for (char c : wide.guard) EXPECT_EQ(c, 0x5A);
}

TEST(ToolTipText, ToolGivenByHandleIsNamedByItsControlId) {
    // The windows are created only to give a handle whose control id is 1064.
    HWND parent = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND tool = CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, parent,
                                reinterpret_cast<HMENU>(1064), nullptr, nullptr);
    NMTTDISPINFOW request{};
    request.hdr.code = TTN_GETDISPINFOW;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(tool);
    // With TTF_IDISHWND, idFrom holds the tool's window handle, and the helper returns that
    // window's control id.
    request.uFlags = TTF_IDISHWND;
    EXPECT_EQ(fw::ToolTipToolId(request.hdr), 1064u);
    DestroyWindow(parent);
}

TEST(ToolTipText, OtherNotificationsAreLeftAlone) {
    NMTTDISPINFOA request{};
    request.hdr.code = TTN_SHOW;
    strcpy(request.szText, "kept");
    EXPECT_FALSE(fw::IsToolTipTextRequest(request.hdr));
    // Another notification code makes the helper return false without writing to the buffer.
    EXPECT_FALSE(fw::AnswerToolTipText(request.hdr, "new"));
    EXPECT_STREQ(request.szText, "kept");
}

}  // namespace
