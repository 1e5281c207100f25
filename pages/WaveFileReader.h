#pragma once
// Reads a RIFF WAVE file through the multimedia file functions: the format
// record of its "fmt " chunk and the bytes of its "data" chunk. The file is
// opened by name, so a bare name is found by the system's file search.
#include <windows.h>
#include <mmsystem.h>

#include <memory>

class CWaveFileReader {
public:
    CWaveFileReader() = default;
    ~CWaveFileReader();
    CWaveFileReader(const CWaveFileReader&) = delete;
    CWaveFileReader& operator=(const CWaveFileReader&) = delete;

    // Opens the file, reads its format and stands at the start of its data:
    // 0, or E_FAIL for anything that is no RIFF WAVE file with "fmt " and "data".
    HRESULT Open(const char* fileName);
    // Back to the first byte of the data; the unread count is the chunk size again.
    HRESULT SeekToData();
    // Up to `count` bytes, never more than are left unread.
    HRESULT Read(UINT count, BYTE* buffer, UINT* bytesRead);
    HRESULT Close();

    // The file's format (the 18-byte header and its extra bytes), or null.
    WAVEFORMATEX* Format() { return reinterpret_cast<WAVEFORMATEX*>(format_.get()); }
    // Bytes of the "data" chunk; never more than the file holds after its start.
    DWORD DataSize() const { return dataSize_; }
    // Bytes of the data not read yet.
    DWORD Unread() const { return data_.cksize; }

private:
    void FreeFormat();

    std::unique_ptr<BYTE[]> format_;
    HMMIO file_ = nullptr;
    MMCKINFO data_{};
    MMCKINFO riff_{};
    DWORD dataSize_ = 0;
};
