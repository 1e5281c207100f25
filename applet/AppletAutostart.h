#pragma once
// The applet's autostart value "Brava" under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Windows\CurrentVersion\Run": Windows starts the
// Control Panel applet through the shell's runner at log-on.
#include <string>

#include "driver/Autostart.h"

// "<windows>\rundll32 shell32.dll,Control_RunDLL <system>\Brava.cpl". A
// folder with a space in it is quoted, so that the command cannot be read as
// a shorter path followed by arguments.
AutostartEntry AppletAutostartEntry(const std::string& windowsDirectory, const std::string& systemDirectory);
// With the system's folders; the edition does not matter (one value for both).
AutostartEntry AppletAutostartEntry(bool sixChannel = false);
