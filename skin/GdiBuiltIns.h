#pragma once
// Replacements for the msimg32.dll functions, for systems that lack the library
// (and, for the transparent blit, systems outside the NT family). Signatures are
// those of the library so that either can sit behind the same pointer.
#include <windows.h>

namespace skin {

// Rectangle meshes only (horizontal and vertical), one line at a time; triangle
// meshes draw nothing. Always returns TRUE.
BOOL WINAPI BuiltInGradientFill(HDC dc, PTRIVERTEX vertices, ULONG vertexCount, PVOID mesh,
                                ULONG meshCount, ULONG mode);
// An opaque copy at the destination size: no blending, no stretching.
BOOL WINAPI BuiltInAlphaBlend(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC source,
                              int xSrc, int ySrc, int wSrc, int hSrc, BLENDFUNCTION blend);
// Mask and XOR/AND/XOR; the source size is the destination size.
BOOL WINAPI BuiltInTransparentBlt(HDC dest, int xDest, int yDest, int wDest, int hDest, HDC source,
                                  int xSrc, int ySrc, int wSrc, int hSrc, UINT transparent);

}  // namespace skin
