#pragma once
// RIFF WAVE files made in memory for the reader's and the player's tests and
// the fuzz program's seeds: chunks in any order, with any sizes.
#include <cstdint>
#include <string>
#include <vector>

namespace tone {

using Bytes = std::string;

// A chunk: four-letter identifier, its size field (the body's length unless
// given) and body, padded to an even length.
Bytes Chunk(const char* id, const Bytes& body, int64_t sizeField = -1);
// The "fmt " body of a PCM format (16 bytes), or with an extra-size field
// and extra bytes for any other tag.
Bytes FormatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& extra = {},
                 bool withExtraSize = true);
// The extensible format's 22 extra bytes.
Bytes ExtensibleExtra(uint16_t validBits, uint32_t channelMask);
// "RIFF" size "WAVE" followed by the chunks.
Bytes Riff(const Bytes& chunks, const char* form = "WAVE");
// A PCM file: `frames` frames of a ramp, so every byte can be checked.
Bytes PcmWave(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t frames);
// The data of PcmWave.
Bytes RampData(uint16_t channels, uint16_t bits, uint32_t frames);

}  // namespace tone
