#include "driver/legacy/LegacyChannel.h"

namespace {

// The Windows 9x way of loading a dynamic VxD: no access, no sharing, no
// creation disposition, unloaded again when its last handle closes.
HANDLE OpenVxd(ILegacyDeviceIo& io, const char* path) {
    return io.CreateFile(path, 0, 0, 0, FILE_FLAG_DELETE_ON_CLOSE);
}

}  // namespace

CLegacyChannel::CLegacyChannel(ILegacyDeviceIo& io) : io_(io) {}

CLegacyChannel::~CLegacyChannel() { Close(); }

void CLegacyChannel::Open() {
    Close();
    // The proxy only has to be loaded for the other two to find it. Its
    // handle is held until the others close: dropped unclosed, every start
    // of the applet in one Control Panel process would leave one behind.
    proxy_ = OpenVxd(io_, legacy::kProxyDevicePath);
    engine_ = OpenVxd(io_, legacy::kEngineDevicePath);
    message_ = OpenVxd(io_, legacy::kMessageDevicePath);
}

void CLegacyChannel::Close() {
    if (engine_ != INVALID_HANDLE_VALUE) io_.CloseHandle(engine_);
    if (message_ != INVALID_HANDLE_VALUE) io_.CloseHandle(message_);
    if (proxy_ != INVALID_HANDLE_VALUE) io_.CloseHandle(proxy_);
    proxy_ = INVALID_HANDLE_VALUE;
    engine_ = INVALID_HANDLE_VALUE;
    message_ = INVALID_HANDLE_VALUE;
}

legacy::Answer CLegacyChannel::Send(HANDLE device, DWORD code, void* block, DWORD bytes) {
    legacy::Answer answer;
    if (device == INVALID_HANDLE_VALUE) return answer;
    answer.sent = true;
    DWORD returned = 0;
    // The function's own result is not used: only the status word tells.
    io_.DeviceIoControl(device, code, block, bytes, &answer.status, sizeof answer.status, &returned);
    return answer;
}

legacy::Answer CLegacyChannel::Message(DWORD property, DWORD parameter1, DWORD parameter2, DWORD parameter3,
                                       DWORD parameter4) {
    DWORD block[6] = {24, property, parameter1, parameter2, parameter3, parameter4};
    return Send(message_, legacy::kMessageCode, block, sizeof block);
}

legacy::Answer CLegacyChannel::Engine(DWORD code, DWORD* block, DWORD bytes) {
    return Send(engine_, code, block, bytes);
}
