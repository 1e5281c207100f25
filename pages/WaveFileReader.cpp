/*
 * Open descends from the RIFF chunk into "fmt ", copies the format into a heap block of the
 * WAVEFORMATEX size plus its extra bytes, and ends with SeekToData. SeekToData finds "data" again
 * from the start of the RIFF form each time it runs and trims the chunk size to the bytes the file
 * really holds. Read copies straight out of mmio's own buffer and counts data_.cksize down, so
 * Read and SeekToData share that count.
 */
#include "pages/WaveFileReader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFormat = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr DWORD kHeaderSize = sizeof(WAVEFORMATEX);  // the 16 PCM bytes and the extra size

// A short read and an mmioRead error (-1) both give false.
bool ReadExactly(HMMIO file, void* to, LONG count) {
    return ::mmioRead(file, static_cast<HPSTR>(to), count) == count;
}

}  // namespace

CWaveFileReader::~CWaveFileReader() {
    Close();
    FreeFormat();
}

void CWaveFileReader::FreeFormat() { format_.reset(); }

HRESULT CWaveFileReader::Open(const char* fileName) {
    FreeFormat();
    Close();
    if (fileName == nullptr) return E_FAIL;
    // mmioOpen takes a writable name of at most a path's length.
    char name[MAX_PATH];
    const std::size_t length = std::strlen(fileName);
    if (length >= sizeof name) return E_FAIL;
    std::memcpy(name, fileName, length + 1);
    file_ = ::mmioOpenA(name, nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (file_ == nullptr) return E_FAIL;

    riff_ = MMCKINFO{};
    if (::mmioDescend(file_, &riff_, nullptr, 0) != MMSYSERR_NOERROR || riff_.ckid != FOURCC_RIFF ||
        riff_.fccType != kWave) {
        return E_FAIL;
    }
    MMCKINFO chunk{};
    chunk.ckid = kFormat;
    if (::mmioDescend(file_, &chunk, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR || chunk.cksize < 16) return E_FAIL;
    PCMWAVEFORMAT pcm{};
    // Only the 16 PCM bytes are read here; mmioAscend later skips whatever else the chunk holds.
    if (!ReadExactly(file_, &pcm, 16)) return E_FAIL;

    WORD extra = 0;
    // A PCM format has no extra-size word, so extra stays 0; any other tag reads the word that
    // follows the 16 bytes.
    if (pcm.wf.wFormatTag != WAVE_FORMAT_PCM && !ReadExactly(file_, &extra, sizeof extra)) return E_FAIL;
    // An extra size of 22 gives 18 + 22 = 40 bytes.
    format_.reset(new (std::nothrow) BYTE[kHeaderSize + extra]);
    if (format_ == nullptr) return E_FAIL;
    std::memcpy(format_.get(), &pcm, 16);
    Format()->cbSize = extra;
    if (extra != 0 && !ReadExactly(file_, format_.get() + kHeaderSize, extra)) {
        FreeFormat();
        return E_FAIL;
    }
    if (::mmioAscend(file_, &chunk, 0) != MMSYSERR_NOERROR) {
        FreeFormat();
        return E_FAIL;
    }
    return SeekToData();
}

HRESULT CWaveFileReader::SeekToData() {
    dataSize_ = 0;
    data_ = MMCKINFO{};
    if (file_ == nullptr) return E_FAIL;
    // The file's length, so that a chunk claiming more is held to what is there.
    const LONG end = ::mmioSeek(file_, 0, SEEK_END);
    // The extra 4 bytes skip the "WAVE" form type, so the descent searches the subchunks.
    if (end < 0 || ::mmioSeek(file_, static_cast<LONG>(riff_.dwDataOffset + 4), SEEK_SET) < 0) return E_FAIL;
    data_.ckid = kData;
    if (::mmioDescend(file_, &data_, &riff_, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return E_FAIL;
    // For a 1000-byte file whose data starts at offset 44 and claims 5000 bytes, present is 956
    // and the size becomes 956.
    const DWORD present = static_cast<DWORD>(end) > data_.dwDataOffset ? static_cast<DWORD>(end) - data_.dwDataOffset : 0;
    data_.cksize = std::min(data_.cksize, present);
    dataSize_ = data_.cksize;
    return 0;
}

HRESULT CWaveFileReader::Read(UINT count, BYTE* buffer, UINT* bytesRead) {
    if (bytesRead != nullptr) *bytesRead = 0;
    if (file_ == nullptr || (buffer == nullptr && count != 0)) return E_FAIL;
    MMIOINFO info{};
    if (::mmioGetInfo(file_, &info, 0) != MMSYSERR_NOERROR) return E_FAIL;
    // With 100 bytes unread, a count of 300 copies 100 bytes and leaves 0 unread.
    count = std::min<UINT>(count, data_.cksize);
    data_.cksize -= count;
    HRESULT result = 0;
    for (UINT done = 0; done < count;) {
        if (info.pchNext >= info.pchEndRead) {
            if (::mmioAdvance(file_, &info, MMIO_READ) != MMSYSERR_NOERROR || info.pchNext >= info.pchEndRead) {
                result = E_FAIL;
                break;
            }
        }
        const UINT piece = std::min<UINT>(count - done, static_cast<UINT>(info.pchEndRead - info.pchNext));
        std::memcpy(buffer + done, info.pchNext, piece);
        info.pchNext += piece;
        done += piece;
    }
    ::mmioSetInfo(file_, &info, 0);
    // On failure bytesRead stays 0.
    if (result == 0 && bytesRead != nullptr) *bytesRead = count;
    return result;
}

HRESULT CWaveFileReader::Close() {
    if (file_ != nullptr) ::mmioClose(file_, 0);
    file_ = nullptr;
    return 0;
}
