/*
 * Builds face descriptions and fills them. FillCoolFace chooses between the flat colour and the
 * light-point gradient by the scheme's COOL_REFLECTIONS bit. The container and layer helpers go
 * through it, so every face follows the same switch.
 */
#include "skin/CoolFace.h"

#include "skin/CoolLayer.h"

// Integer halves: rect (10,20,31,41) gives (20,30).
POINT CoolCentre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

CoolFaceLook SchemeFace(const CCoolScheme& scheme, COLORREF edge, COLORREF centre) {
    // The light point is the scheme's, and the flat colour is clrFace whatever edge and centre
    // are.
    return CoolFaceLook{edge, centre, scheme.LightPoint(), scheme.Color(clrFace)};
}

CoolFaceLook CentredFace(const RECT& rect, COLORREF edge, COLORREF centre) {
    // The flat colour is the centre colour, so a centred element keeps its own tint without
    // reflections.
    return CoolFaceLook{edge, centre, CoolCentre(rect), centre};
}

void FillCoolFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme, const CoolFaceLook& look) {
    if (!scheme.HasStyle(COOL_REFLECTIONS)) {
        dc.FillSolidRect(rect, look.flat);
        return;
    }
    POINT light = look.light;  // FillReflection clamps its copy
    dc.FillReflection(&rect, look.edge, look.centre, &light, look.form);
}

void FillContainerFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme) {
    FillCoolFace(dc, rect, scheme, SchemeFace(scheme, scheme.Color(clrFaceShadow), scheme.Color(clrFaceLight)));
}

void DrawFaceLayer(CCoolDC& dc, const RECT& client, CCoolBitmap& layer, const CCoolScheme& scheme, COLORREF centre) {
    EnsureCoolLayer(layer, dc.Handle(), client.right - client.left, client.bottom - client.top, [&](CCoolDC& into) {
        FillCoolFace(into, client, scheme, SchemeFace(scheme, scheme.Color(clrFaceShadow), centre));
    });
    // If the layer cannot be drawn, flat clrFace still paints the area.
    if (!layer.Draw(dc, 0, 0)) dc.FillSolidRect(client, scheme.Color(clrFace));
}
