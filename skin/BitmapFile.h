#pragma once
// A look at a .bmp file before the system's loader reads it: the loader
// trusts the file's headers and reads past the end of a file whose pixel
// offset, palette or pixel rows lie beyond it. Only a file whose headers
// describe what it holds is handed on.

// True when the file at `path` is a bitmap file the loader can take without
// reading beyond it: "BM", a known header (core, info, version 2 to 5), one
// plane, a bit count of 1, 4, 8, 16, 24 or 32 with a compression that fits it
// (RGB; RLE8 and RLE4 bottom-up only; bit fields at 16 and 32 bits), at most
// 32767 pixels each way and 64 M pixels in all, the palette and masks between
// the header and the pixels, and the pixels within the file.
bool IsWellFormedBitmapFile(const char* path);
