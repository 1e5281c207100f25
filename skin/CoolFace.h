#pragma once
// How skinned windows fill a face: with the scheme's reflections the
// light-point gradient, otherwise one flat colour. Every control fills its
// faces, boxes, grooves, tabs and swatches through FillCoolFace.
#include <windows.h>

#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"
#include "skin/CoolScheme.h"

// The forms of the gradient (FillReflection's flags).
enum : int { kCoolFaceSpherical = 0, kCoolFaceSimple = 1 };

// One face: from `edge` at the rim to `centre` at `light` (in the target's
// coordinates) in `form` while reflections are on; `flat` while they are off.
struct CoolFaceLook {
    COLORREF edge;
    COLORREF centre;
    POINT light;
    COLORREF flat;
    int form = kCoolFaceSpherical;
};

// The centre of a rectangle: the light of an element lit on its own.
POINT CoolCentre(const RECT& rect);

// A face lit at the scheme's light point, flat clrFace without reflections.
CoolFaceLook SchemeFace(const CCoolScheme& scheme, COLORREF edge, COLORREF centre);
// An element lit at its own centre, flat `centre` without reflections.
CoolFaceLook CentredFace(const RECT& rect, COLORREF edge, COLORREF centre);

// Fills rect with the face as the scheme's COOL_REFLECTIONS bit asks.
void FillCoolFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme, const CoolFaceLook& look);

// The face of a container: clrFaceShadow at the rim, clrFaceLight at the light point.
void FillContainerFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme);

// Draws the face kept in `layer` at the client's origin, making the layer
// first when it is empty (scheme face from clrFaceShadow to `centre`);
// paints flat clrFace when no layer can be had.
void DrawFaceLayer(CCoolDC& dc, const RECT& client, CCoolBitmap& layer, const CCoolScheme& scheme, COLORREF centre);
