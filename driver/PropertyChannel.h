#pragma once
// The driver's private request channel: control codes, request blocks, and the
// one way a request is sent (status word preset to 34, done only when the
// driver sets it to 0).
#include <windows.h>

#include <cstddef>

#include "driver/DriverIo.h"

// CTL_CODE(FILE_DEVICE_SOUND, function, METHOD_NEITHER, FILE_ANY_ACCESS)
constexpr DWORD SfControlCode(DWORD function) { return 0x1Du << 16 | function << 2 | 3u; }

constexpr DWORD IOCTL_SF_INSTANCE = SfControlCode(0x809);     // 0x1D2027
constexpr DWORD IOCTL_SF_CAPS = SfControlCode(0x80A);         // 0x1D202B
constexpr DWORD IOCTL_SF_COMMAND = SfControlCode(0x80B);      // 0x1D202F
constexpr DWORD IOCTL_SF_SYNTH_PROBE = SfControlCode(0x824);  // 0x1D2093
constexpr DWORD IOCTL_SF_SYNTH_GET = SfControlCode(0x836);    // 0x1D20DB
constexpr DWORD IOCTL_SF_SYNTH_SET = SfControlCode(0x837);    // 0x1D20DF
constexpr DWORD IOCTL_SF_REG_WRITE = SfControlCode(0x891);    // 0x1D2247

// Route nodes.
constexpr DWORD SFNODE_SPDIF_IN = 3;
constexpr DWORD SFNODE_DVD = 4;
constexpr DWORD SFNODE_MIX = 0x1000;
constexpr DWORD SFNODE_SPDIF_OUT = 0x1013;

// Commands of IOCTL_SF_COMMAND; the high half groups them by feature.
constexpr DWORD SFCMD_CONNECT = 0x20000;
constexpr DWORD SFCMD_DISCONNECT = 0x20001;
constexpr DWORD SFCMD_AUTOSENSE = 0x20003;
constexpr DWORD SFCMD_AUTOSENSE_STOP = 0x20004;
constexpr DWORD SFCMD_CHANNEL_STATUS = 0x20006;
constexpr DWORD SFCMD_RX_STATUS = 0x20007;
constexpr DWORD SFCMD_STEREO_EXPAND_ON = 0x30100;
constexpr DWORD SFCMD_STEREO_EXPAND_OFF = 0x30101;
constexpr DWORD SFCMD_EQ_RELOAD = 0x30300;
constexpr DWORD SFCMD_EQ_ON = 0x30301;
constexpr DWORD SFCMD_EQ_OFF = 0x30302;
constexpr DWORD SFCMD_EQ_LEVELS = 0x30304;
constexpr DWORD SFCMD_AEC_MODE = 0x40007;
constexpr DWORD SFCMD_SPEAKER_CONFIG = 0x5010E;
constexpr DWORD SFCMD_SOURCE_POSITION = 0x5010F;
constexpr DWORD SFCMD_SAMPLE_RESIDENT = 0x70001;

// Synthesizer sub-codes.
constexpr DWORD SFSYNTH_PROBE_NEW = 0x120;
constexpr DWORD SFSYNTH_OLD = 0x101;
constexpr DWORD SFSYNTH_SET_NEW = 0x122;

// The status word's value before the driver answers; only 0 means done.
constexpr DWORD SF_STATUS_PENDING = 34;

// The blocks are sequences of 32-bit little-endian words; a pointer field
// carries a 32-bit address (see CLowBuffer).
struct SfCommandBlock {
    DWORD size;  // 24
    DWORD command;
    DWORD argument[4];
};
struct SfInstanceBlock {
    DWORD magic;  // 400
    DWORD reserved;
    DWORD instance;  // written by the driver
};
struct SfCapsBlock {
    DWORD size;  // 68
    DWORD instance;
    DWORD reserved[5];
    DWORD quad;        // offset 28
    DWORD sixChannel;  // offset 32
    DWORD rest[8];
};
struct SfSynthBlock {
    DWORD size;  // 20
    DWORD subCode;
    DWORD zero;
    DWORD value1;
    DWORD value2;
};
struct SfRegWriteBlock {
    DWORD operation;  // 1
    DWORD key;        // address of the key path below HKEY_LOCAL_MACHINE
    DWORD valueName;  // address of the value name
    DWORD kind;       // 1 number, 2 string
    DWORD data;       // address of the data
    DWORD dataSize;
};
static_assert(sizeof(SfCommandBlock) == 24 && offsetof(SfCommandBlock, argument) == 8, "block layout");
static_assert(sizeof(SfInstanceBlock) == 12 && offsetof(SfInstanceBlock, instance) == 8, "block layout");
static_assert(sizeof(SfCapsBlock) == 68 && offsetof(SfCapsBlock, quad) == 28 &&
                  offsetof(SfCapsBlock, sixChannel) == 32, "block layout");
static_assert(sizeof(SfSynthBlock) == 20, "block layout");
static_assert(sizeof(SfRegWriteBlock) == 24, "block layout");

// Memory whose address fits the blocks' 32-bit pointer fields, also in the
// 64-bit build. Owns its pages; zero-filled.
class CLowBuffer {
public:
    explicit CLowBuffer(size_t bytes);
    ~CLowBuffer();
    CLowBuffer(const CLowBuffer&) = delete;
    CLowBuffer& operator=(const CLowBuffer&) = delete;
    bool Valid() const { return data_ != nullptr; }
    void* Data() const { return data_; }
    DWORD Address() const;  // the 32-bit address of Data()
    size_t Size() const { return size_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// The channel to the driver device: one program-wide handle, opened once by the
// card mixer's creation and closed by its destructor.
class CPropertyChannel {
public:
    explicit CPropertyChannel(IDriverIo& io = DefaultDriverIo());
    ~CPropertyChannel();  // closes the handle if open

    IDriverIo& Io() const { return io_; }
    HANDLE Handle() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    void SetHandle(HANDLE handle) { handle_ = handle; }
    void Close();

    // Presets *status (when given, else an internal word) to 34, sends the
    // block and returns true only when the driver set the status to 0.
    bool Send(DWORD code, void* block, DWORD inputLength, DWORD* status = nullptr);
    // IOCTL_SF_COMMAND with a 24-byte block; unused arguments 0.
    bool Command(DWORD command, DWORD argument1 = 0, DWORD argument2 = 0, DWORD argument3 = 0,
                 DWORD argument4 = 0);
    // IOCTL_SF_REG_WRITE: the driver writes the value under HKEY_LOCAL_MACHINE.
    // The status word is neither preset nor read; returns DeviceIoControl's result.
    BOOL WriteRegistryString(const char* keyPath, const char* valueName, const char* text);
    BOOL WriteRegistryNumber(const char* keyPath, const char* valueName, DWORD value);

private:
    IDriverIo& io_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};
