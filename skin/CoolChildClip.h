#pragma once
// Skinned windows paint their whole client area; those with child windows
// (a group static, an editable combo box) leave the children's places out of
// their own paint, so that a child is never painted over and then again.
#include <windows.h>

// Excludes every visible child window of `parent` from the clipping region
// of `dc`, a DC of parent's client area. False when there is none.
bool ExcludeChildWindows(HDC dc, HWND parent);
