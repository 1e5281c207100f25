#pragma once
// Resource numbers of the applet's resource library (BravaRes.dll) that the
// program does not have. The library also carries the program's texts,
// menus, pictures and the Digital, EQ, MIDI and Misc templates under the
// numbers of resource.h. Plain #defines only.
#include "resources/resource.h"

// The Control Panel entry: icon, and name + "\n" + description (+ "\n" + help file)
#define IDI_APPLET 129
#define IDS_APPLET 129

// The tray icon's menu
#define IDR_APPLET_TRAY_MENU 135

// The applet's own page templates (the program uses 102 and 117 for others)
#define IDD_APPLET_SETTINGS 102
#define IDD_APPLET_RECORD 117
#define IDD_APPLET_PLAYBACK 118

// Strings of the applet's pages
#define IDS_SOFTWARE_DVD 4028
#define IDS_3D_ACCELERATION 4055
#define IDS_APPLET_ABOUT_FORMAT 4104  // product name, version, driver version
#define IDS_APPLET_MUTE 4134  // the caption of every mute switch
#define IDS_SAMPLE_SET_FAILED 4109  // the driver refused the custom sample set

// Texts without a number in the table: the applet's messages
#define IDS_PLAYBACK_TOPOLOGY_MISMATCH 6200
#define IDS_RECORD_TOPOLOGY_MISMATCH 6201
#define IDS_MIXER_OBJECT_FAILED 6202
#define IDS_APPLET_PRESET_FILTER 6203
