#pragma once
// The restart of Windows that a change of the 3D engine needs, in its two
// system steps. Tests install a stand-in, so that nothing ever restarts.
#include <windows.h>

class ISystemRestart {
public:
    virtual ~ISystemRestart() = default;
    // Windows of the NT family, where the process needs the shutdown privilege.
    virtual bool NtFamily() = 0;
    // Enables "SeShutdownPrivilege" in the process's token: 0, or the
    // Windows error code of the failure.
    virtual DWORD EnableShutdownPrivilege() = 0;
    // A forced reboot: 0 when it was started, or the Windows error code.
    virtual DWORD Reboot() = 0;
};

// The installed stand-in, or the system's.
ISystemRestart& SystemRestart();
// Installs a stand-in (null: back to the system's).
void SetSystemRestart(ISystemRestart* restart);

// The whole restart: the privilege where needed, then the reboot. 0, or the
// error code of the step that failed.
DWORD RestartWindows(ISystemRestart& restart);
