#include "driver/PropertyChannel.h"

#include <cstring>

CPropertyChannel::CPropertyChannel(IDriverIo& io) : io_(io) {}

CPropertyChannel::~CPropertyChannel() { Close(); }

void CPropertyChannel::Close() {
    if (IsOpen()) io_.CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

bool CPropertyChannel::Send(DWORD code, void* block, DWORD inputLength, DWORD* status) {
    DWORD ownStatus = 0;
    DWORD* word = status ? status : &ownStatus;
    *word = SF_STATUS_PENDING;
    DWORD returned = 0;
    // The function result says only that the request reached the driver; the
    // status word says whether the driver did the work.
    io_.DeviceIoControl(handle_, code, block, inputLength, word, sizeof(DWORD), &returned);
    return *word == 0;
}

bool CPropertyChannel::Command(DWORD command, DWORD argument1, DWORD argument2, DWORD argument3,
                               DWORD argument4) {
    SfCommandBlock block = {sizeof(SfCommandBlock), command,
                            {argument1, argument2, argument3, argument4}};
    return Send(IOCTL_SF_COMMAND, &block, sizeof(block));
}

namespace {

enum : DWORD { kRegWriteNumber = 1, kRegWriteString = 2 };

// The driver reads the key, name and data through 32-bit addresses, so each
// goes into memory below 4 GiB for the duration of the call.
BOOL SendRegistryWrite(CPropertyChannel& channel, const char* keyPath, const char* valueName,
                       DWORD kind, const void* data, DWORD dataSize) {
    if (!keyPath) keyPath = "";
    if (!valueName) valueName = "";
    CLowBuffer key(std::strlen(keyPath) + 1);
    CLowBuffer name(std::strlen(valueName) + 1);
    CLowBuffer value(dataSize);
    if (!key.Valid() || !name.Valid() || !value.Valid()) return FALSE;
    std::memcpy(key.Data(), keyPath, key.Size());
    std::memcpy(name.Data(), valueName, name.Size());
    std::memcpy(value.Data(), data, dataSize);

    SfRegWriteBlock block = {1, key.Address(), name.Address(), kind, value.Address(), dataSize};
    DWORD status = 0;  // not preset: the answer to this request is the function result
    DWORD returned = 0;
    return channel.Io().DeviceIoControl(channel.Handle(), IOCTL_SF_REG_WRITE, &block,
                                        sizeof(block), &status, sizeof(status), &returned);
}

}  // namespace

BOOL CPropertyChannel::WriteRegistryString(const char* keyPath, const char* valueName,
                                           const char* text) {
    if (!text) text = "";
    return SendRegistryWrite(*this, keyPath, valueName, kRegWriteString, text,
                             static_cast<DWORD>(std::strlen(text) + 1));
}

BOOL CPropertyChannel::WriteRegistryNumber(const char* keyPath, const char* valueName,
                                           DWORD value) {
    return SendRegistryWrite(*this, keyPath, valueName, kRegWriteNumber, &value, sizeof(value));
}
