#pragma once
// The faces skinned windows paint under everything else.
#include <windows.h>

#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolScheme.h"

// Flat clrFace without reflections, otherwise the spherical reflection from
// clrFaceShadow at the rim to `centre` at the scheme's light point.
void FillFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme, COLORREF centre);

// The face of a container: the reflection's centre is clrFaceLight.
void FillContainerFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme);

// Draws the face kept in `layer` at the client's origin, composing it first
// when the layer is empty (of the client's size, compatible with dc); paints
// flat clrFace when no layer can be had.
void DrawFaceLayer(CCoolDC& dc, const RECT& client, CCoolBitmap& layer, const CCoolScheme& scheme, COLORREF centre);
