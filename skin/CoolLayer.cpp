/*
 * Makes a cached layer on demand. An existing layer is kept as it is. Otherwise a bitmap
 * compatible with the reference is created and selected into a fresh memory DC together with the
 * reference's font, then handed to the painter.
 */
#include "skin/CoolLayer.h"

bool EnsureCoolLayer(CCoolBitmap& layer, HDC reference, int width, int height,
                     const std::function<void(CCoolDC&)>& paint, bool* made) {
    if (made != nullptr) *made = false;
    if (!layer.IsEmpty()) return true;
    // On any failure the layer is released, so a half-made bitmap is never reported as present.
    if (width <= 0 || height <= 0 || !layer.CreateCompatible(reference, width, height)) {
        layer.Release();
        return false;
    }
    CCoolMemoryDC memory;  // screen-compatible, as the layers are
    CCoolLayerScope into(memory, layer);
    if (!into) {
        layer.Release();
        return false;
    }
    // The reference's font, for what the painter measures.
    auto font = reference != nullptr ? memory.Select(::GetCurrentObject(reference, OBJ_FONT))
                                     : memory.Select(::GetStockObject(SYSTEM_FONT));
    // The layer and the font stay selected until the scopes end, after the painter returns.
    paint(memory);
    if (made != nullptr) *made = true;
    return true;
}
