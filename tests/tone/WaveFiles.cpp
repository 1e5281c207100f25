/*
 * Builds RIFF WAVE files byte by byte in memory, and every number goes through Put in
 * little-endian order. Chunk, FormatBody and ExtensibleExtra make the pieces, Riff wraps the
 * chunks in the RIFF header, and PcmWave puts them together with RampData into a whole PCM file
 * whose data tests can compare byte for byte.
 */
#include "WaveFiles.h"

namespace tone {
namespace {

// Appends the low `bytes` bytes of value, lowest first.
void Put(Bytes& to, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) to.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

Bytes Chunk(const char* id, const Bytes& body, int64_t sizeField) {
    Bytes chunk(id, 4);
    // A negative sizeField writes the body's length; any other value is written as given, which
    // lets tests claim more data than actually follows.
    Put(chunk, static_cast<uint32_t>(sizeField < 0 ? body.size() : static_cast<uint64_t>(sizeField)), 4);
    chunk += body;
    // The pad byte is not counted in the size field.
    if (body.size() % 2 != 0) chunk.push_back('\0');
    return chunk;
}

Bytes FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& extra,
                 bool withExtraSize) {
    Bytes body;
    // Example: 2 channels of 16 bits give an align of 4, and the byte rate is then rate * 4.
    const uint16_t align = static_cast<uint16_t>(channels * (bits / 8));
    Put(body, tag, 2);
    Put(body, channels, 2);
    Put(body, rate, 4);
    Put(body, rate * align, 4);
    Put(body, align, 2);
    Put(body, bits, 2);
    // PCM (tag 1) stops at 16 bytes, with no extra-size field.
    if (tag != 1 && withExtraSize) {
        Put(body, static_cast<uint32_t>(extra.size()), 2);
        body += extra;
    }
    return body;
}

Bytes ExtensibleExtra(uint16_t validBits, uint32_t channelMask) {
    Bytes extra;
    Put(extra, validBits, 2);
    Put(extra, channelMask, 4);
    const unsigned char pcm[16] = {0x01, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    extra.append(reinterpret_cast<const char*>(pcm), sizeof pcm);
    return extra;
}

Bytes Riff(const Bytes& chunks, const char* form) {
    Bytes file("RIFF");
    // The size covers the four-byte form plus the chunks.
    Put(file, static_cast<uint32_t>(chunks.size() + 4), 4);
    file.append(form, 4);
    return file + chunks;
}

Bytes RampData(uint16_t channels, uint16_t bits, uint32_t frames) {
    Bytes data;
    const uint32_t bytes = frames * channels * (bits / 8);
    // Adding i / 251 shifts the pattern so it does not repeat every 256 bytes; byte 251, for
    // example, is (1757 + 1) & 0xFF = 222.
    for (uint32_t i = 0; i < bytes; ++i) data.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
    return data;
}

Bytes PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames) {
    return Riff(Chunk("fmt ", FormatBody(1, channels, rate, bits)) + Chunk("data", RampData(channels, bits, frames)));
}

}  // namespace tone
