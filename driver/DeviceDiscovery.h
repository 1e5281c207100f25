#pragma once
// Finding the card's driver device: the first present interface of the
// driver's device interface class, opened for the private request channel.
#include <windows.h>

#include "driver/DriverIo.h"

// {C84710E0-F725-11D1-94BA-00C04FBF8E70}
extern const GUID kDriverInterfaceClass;

// The open device handle, or INVALID_HANDLE_VALUE when no interface is present
// or it cannot be opened.
HANDLE OpenDriverDevice(IDriverIo& io);
