// The light-point gradient of skinned faces.
#include <algorithm>
#include <cmath>

#include "skin/CoolDC.h"

namespace {

// The colour at distance fraction t from the light point (0 at the light, 1 at
// half the diagonal and beyond).
COLORREF Mix(COLORREF edge, COLORREF centre, double t) {
    auto channel = [t](BYTE e, BYTE c) {
        return static_cast<BYTE>(static_cast<int>(t * e + (1.0 - t) * c));
    };
    return RGB(channel(GetRValue(edge), GetRValue(centre)), channel(GetGValue(edge), GetGValue(centre)),
               channel(GetBValue(edge), GetBValue(centre)));
}

}  // namespace

TRIVERTEX CCoolDC::Vertex(LONG x, LONG y, COLORREF colour) {
    TRIVERTEX v{};
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
    v.Alpha = 0;
    return v;
}

int CCoolDC::FillReflection(const RECT* rect, COLORREF edge, COLORREF centre, POINT* light, int flags) {
    if (rect == nullptr || ::IsRectEmpty(rect)) return 0;
    const RECT& r = *rect;
    const LONG width = r.right - r.left, height = r.bottom - r.top;

    if (UsesBuiltInGradientFill()) {
        // Without the library only rectangle gradients exist: two vertical bands,
        // edge - centre - edge, and the light point plays no part.
        const LONG middle = r.top + height / 2;
        TRIVERTEX v[4] = {Vertex(r.left, r.top, edge), Vertex(r.right, middle, centre),
                          Vertex(r.left, middle, centre), Vertex(r.right, r.bottom, edge)};
        GRADIENT_RECT bands[2] = {{0, 1}, {2, 3}};
        return GradientFill(v, 4, bands, 2, GRADIENT_FILL_RECT_V);
    }

    POINT at{r.left + width / 16 + 1, r.top + height / 16 + 1};
    if (light != nullptr) {
        light->x = std::min(std::max(light->x, r.left + 2), r.right - 2);
        light->y = std::min(std::max(light->y, r.top + 2), r.bottom - 2);
        // A face one pixel wide or high would put the point outside it, and the
        // triangles would paint beside the face.
        light->x = std::max(light->x, r.left);
        light->y = std::max(light->y, r.top);
        at = *light;
    }

    if (flags & 1) {
        TRIVERTEX v[5] = {Vertex(r.left, r.top, edge), Vertex(r.right, r.top, edge),
                          Vertex(r.right, r.bottom, edge), Vertex(r.left, r.bottom, edge),
                          Vertex(at.x, at.y, centre)};
        GRADIENT_TRIANGLE t[4] = {{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}};
        return GradientFill(v, 5, t, 4, GRADIENT_FILL_TRIANGLE);
    }

    const LONG midX = r.left + width / 2, midY = r.top + height / 2;
    const POINT perimeter[8] = {{r.left, r.top},     {midX, r.top},       {r.right, r.top},
                                {r.right, midY},     {r.right, r.bottom}, {midX, r.bottom},
                                {r.left, r.bottom},  {r.left, midY}};
    const double halfDiagonal = std::sqrt(double(width) * width + double(height) * height) / 2.0;
    TRIVERTEX v[9];
    for (int i = 0; i < 8; ++i) {
        const double dx = perimeter[i].x - at.x, dy = perimeter[i].y - at.y;
        const double t = std::min(std::sqrt(dx * dx + dy * dy) / halfDiagonal, 1.0);
        v[i] = Vertex(perimeter[i].x, perimeter[i].y, Mix(edge, centre, t));
    }
    v[8] = Vertex(at.x, at.y, centre);
    GRADIENT_TRIANGLE t[8];
    for (ULONG i = 0; i < 8; ++i) t[i] = {8, i, (i + 1) % 8};
    return GradientFill(v, 9, t, 8, GRADIENT_FILL_TRIANGLE);
}
