#include "skin/CoolFace.h"

void FillFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme, COLORREF centre) {
    if (!scheme.HasStyle(COOL_REFLECTIONS)) {
        dc.FillSolidRect(rect, scheme.Color(clrFace));
        return;
    }
    POINT light = scheme.LightPoint();  // FillReflection clamps its copy
    dc.FillReflection(&rect, scheme.Color(clrFaceShadow), centre, &light, 0);
}

void FillContainerFace(CCoolDC& dc, const RECT& rect, const CCoolScheme& scheme) {
    FillFace(dc, rect, scheme, scheme.Color(clrFaceLight));
}

void DrawFaceLayer(CCoolDC& dc, const RECT& client, CCoolBitmap& layer, const CCoolScheme& scheme, COLORREF centre) {
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (layer.IsEmpty() && layer.CreateCompatible(dc.Handle(), width, height)) {
        CCoolMemoryDC memory;  // screen-compatible, as the layers are
        CCoolLayerScope into(memory, layer);
        if (into) {
            FillFace(memory, client, scheme, centre);
        } else {
            layer.Release();
        }
    }
    if (!layer.Draw(dc, 0, 0)) dc.FillSolidRect(client, scheme.Color(clrFace));
}
