#pragma once
// Answers a tooltip's request for a tool's text (TTN_GETDISPINFOA/W, which are
// also TTN_NEEDTEXTA/W), in the ANSI or the wide-character form.
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace fw {

bool IsToolTipTextRequest(const NMHDR& header);
// The tool the request is about: its control id when the tool is identified
// by its window handle (TTF_IDISHWND), otherwise the tool id itself.
UINT_PTR ToolTipToolId(const NMHDR& header);
// Copies `text` into the request's own 80-character buffer, cut to fit; false
// (and nothing written) when `header` is no text request.
bool AnswerToolTipText(NMHDR& header, const std::string& text);

}  // namespace fw
