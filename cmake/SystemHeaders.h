// The system and standard headers nearly every translation unit includes,
// compiled once per target.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
