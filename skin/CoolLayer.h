#pragma once
// The cached layers of skinned windows: made once, drawn once, kept until the
// window drops its cache.
#include <windows.h>

#include <functional>

#include "skin/CoolBitmap.h"
#include "skin/CoolDC.h"

// When `layer` is empty: creates it (width × height, of the colour depth of
// `reference`) and draws it with `paint`, in a memory DC that holds the
// reference's font. True when the layer holds an image; false, and the layer
// empty, when none can be had (no size, no bitmap, no DC). `made` (optional)
// tells whether it was made by this call.
bool EnsureCoolLayer(CCoolBitmap& layer, HDC reference, int width, int height,
                     const std::function<void(CCoolDC&)>& paint, bool* made = nullptr);
