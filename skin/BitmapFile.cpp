/*
 * Decides whether a file is a BMP whose headers agree with its own size, reading only the size and
 * the first 138 bytes (the 14-byte file header plus the largest info header). Describes checks the
 * signature, header size, dimensions, and bit depth against compression, then that the palette and
 * masks fit before the pixel offset, and that the pixel data the headers imply lies within the
 * file. IsWellFormedBitmapFile rejects empty files and files over 256 MiB, and closes the handle
 * on every path.
 */
#include "skin/BitmapFile.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr uint64_t kMaxFileSize = 256ull << 20;
constexpr int64_t kMaxSide = 32767;
// A 32767 by 32767 image passes the side checks but is refused here at about 1.07 billion pixels.
constexpr int64_t kMaxPixels = 64ll << 20;

// Little-endian reads, independent of the host's byte order.
uint32_t Read16(const BYTE* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
uint32_t Read32(const BYTE* p) { return Read16(p) | (Read16(p + 2) << 16); }

// What the headers describe, checked against the file's size.
bool Describes(const BYTE* head, uint64_t headSize, uint64_t fileSize) {
    // At least the file header and a 12-byte core header must have been read.
    if (headSize < 14 + 12 || head[0] != 'B' || head[1] != 'M') return false;
    const uint64_t offset = Read32(head + 10);
    const uint32_t headerSize = Read32(head + 14);
    // A core header stores width and height as unsigned 16-bit values, so a core bitmap is never
    // top-down.
    const bool core = headerSize == 12;
    if (!core && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
        headerSize != 108 && headerSize != 124)
        return false;
    const uint64_t headerEnd = 14ull + headerSize;
    // The pixel offset must lie past the headers and inside the file.
    if (headerEnd > headSize || offset < headerEnd || offset >= fileSize) return false;

    int64_t width, height;
    uint32_t planes, bits, compression = BI_RGB, colours = 0;
    if (core) {
        width = Read16(head + 18);
        height = Read16(head + 20);
        planes = Read16(head + 22);
        bits = Read16(head + 24);
    } else {
        width = static_cast<int32_t>(Read32(head + 18));
        height = static_cast<int32_t>(Read32(head + 22));
        planes = Read16(head + 26);
        bits = Read16(head + 28);
        compression = Read32(head + 30);
        colours = Read32(head + 46);
    }
    const bool topDown = height < 0;
    const int64_t rows = topDown ? -height : height;
    // Both sides are at most 32767 here, so the product cannot overflow.
    if (planes != 1 || width <= 0 || rows <= 0 || width > kMaxSide || rows > kMaxSide || width * rows > kMaxPixels)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (core && (bits == 16 || bits == 32)) return false;
    switch (compression) {
    case BI_RGB:
        break;
    case BI_RLE8:
    case BI_RLE4:
        // Run-length data must be bottom-up, at 8 bits for BI_RLE8 and 4 bits for BI_RLE4.
        if (topDown || bits != (compression == BI_RLE8 ? 8u : 4u)) return false;
        break;
    case BI_BITFIELDS:
        if (bits != 16 && bits != 32) return false;
        break;
    default:
        return false;  // JPEG, PNG and anything else
    }

    // The palette (and, with an info header, the three masks after it) lie
    // between the header and the pixels.
    const uint64_t maxColours = bits <= 8 ? (1ull << bits) : 0;
    if (bits <= 8 && colours > maxColours) return false;
    if (bits > 8 && colours > 256) return false;
    // A count of 0 means a full palette up to 8 bits and none above: an 8-bit info bitmap with 0
    // colours needs 256 times 4 = 1024 bytes.
    const uint64_t paletteEntries = colours != 0 ? colours : maxColours;
    uint64_t tables = paletteEntries * (core ? 3u : 4u);
    // With a 40-byte header, the three 4-byte masks follow the header; larger headers hold them
    // inside.
    if (compression == BI_BITFIELDS && headerSize == 40) tables += 12;
    if (headerEnd + tables > offset) return false;

    // The pixels: whole rows for the uncompressed forms, the stated size for RLE.
    const uint64_t available = fileSize - offset;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        const uint64_t stated = Read32(head + 34);
        // The stated image size must hold at least one two-byte RLE code and fit in the file.
        return stated >= 2 && stated <= available;
    }
    // Rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, which gives (72+31)/32 = 3 words,
    // or 12 bytes.
    const uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    return stride * static_cast<uint64_t>(rows) <= available;
}

}  // namespace

bool IsWellFormedBitmapFile(const char* path) {
    if (path == nullptr) return false;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    BYTE head[14 + 124] = {};
    DWORD read = 0;
    // A file shorter than 138 bytes is read short, and Describes checks the headers against the
    // count actually read.
    const bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
                    static_cast<uint64_t>(size.QuadPart) <= kMaxFileSize &&
                    ::ReadFile(file, head, sizeof head, &read, nullptr) &&
                    Describes(head, read, static_cast<uint64_t>(size.QuadPart));
    ::CloseHandle(file);
    return ok;
}
