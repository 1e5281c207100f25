#include "pages/SystemRestart.h"

namespace {

class SystemSteps final : public ISystemRestart {
public:
    bool NtFamily() override {
        OSVERSIONINFOA version{};
        version.dwOSVersionInfoSize = sizeof version;
        // A failed GetVersionExA counts as not NT, so RestartWindows skips the privilege step and
        // goes straight to the reboot.
        return ::GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    }
    DWORD EnableShutdownPrivilege() override {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
            return ErrorOr(::GetLastError());
        }
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        DWORD error = 0;
        if (!::LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
            error = ErrorOr(::GetLastError());
        } else {
            // Success leaves an error code when the privilege was not assigned.
            ::SetLastError(ERROR_SUCCESS);
            ::AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
            // GetLastError is read whatever AdjustTokenPrivileges returned, so an error from the
            // call and a privilege that was not assigned both give a nonzero result.
            error = ::GetLastError();
        }
        ::CloseHandle(token);
        return error;
    }
    DWORD Reboot() override {
        if (::ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0)) return 0;
        return ErrorOr(::GetLastError());
    }

private:
    // A failure that reports no code still counts as one.
    static DWORD ErrorOr(DWORD error) { return error != 0 ? error : ERROR_GEN_FAILURE; }
};

// Null selects the SystemSteps instance in SystemRestart(); SetSystemRestart changes it for every
// later call.
ISystemRestart* installed = nullptr;

}  // namespace

ISystemRestart& SystemRestart() {
    static SystemSteps system;
    return installed != nullptr ? *installed : system;
}

void SetSystemRestart(ISystemRestart* restart) { installed = restart; }

DWORD RestartWindows(ISystemRestart& restart) {
    // Only NT needs the privilege; elsewhere Reboot runs at once, and on NT it runs only if the
    // privilege step returned 0.
    if (restart.NtFamily()) {
        const DWORD error = restart.EnableShutdownPrivilege();
        if (error != 0) return error;
    }
    return restart.Reboot();
}
