#pragma once
// Resource numbers of the control panel program. Read by the resource
// compiler and by C++ alike: plain #defines only.
//
// Strings 4000-5019 are the program's table; strings from 6000 on are texts
// that have no number in that table (messages, dialog captions, key names),
// grouped by subject. Every IDS_ number exists in all six languages; the
// resource tests walk this file and check each of them.

// Icons
#define IDI_PROGRAM 130

// Bitmaps
#define IDB_LOGO 130               // Misc page, black is transparent
#define IDB_RESTART_PICTURE 132    // beside the restart button, magenta (0xFF00FF) is transparent
#define IDB_SPEAKER_REAR_LEFT 139  // speaker buttons: released, black is transparent
#define IDB_SPEAKER_REAR_RIGHT 140
#define IDB_SPEAKER_SUBWOOFER 141
#define IDB_SPEAKER_CENTER 142
#define IDB_SPEAKER_FRONT_LEFT 143
#define IDB_SPEAKER_FRONT_RIGHT 144
#define IDB_POSITIONER_SOURCES 146  // 19 images of 24 x 24, black is the mask colour
#define IDB_SPEAKER_SUBWOOFER_ON 148  // speaker buttons: pressed (playing)
#define IDB_SPEAKER_FRONT_LEFT_ON 149
#define IDB_SPEAKER_FRONT_RIGHT_ON 150
#define IDB_SPEAKER_REAR_LEFT_ON 151
#define IDB_SPEAKER_REAR_RIGHT_ON 152
#define IDB_SPEAKER_CENTER_ON 153

// Dialog templates of the pages (each comes with its page)
#define IDD_PAGE_SETTINGS 102
#define IDD_PAGE_DIGITAL 103
#define IDD_PAGE_EQ 104
#define IDD_PAGE_MIDI 105
#define IDD_PAGE_MISC 116
#define IDD_PAGE_RECORD_FIVE 117
#define IDD_PAGE_PLAYBACK_NINE 119
#define IDD_PAGE_PLAYBACK_SIX 120
#define IDD_PAGE_SOURCES 121
#define IDD_PAGE_RECORD_SIX 123

// Menus and their commands
#define IDR_TRAY_MENU 136
#define IDR_SOURCE_MENU 154
#define ID_TRAY_EXIT 32772
#define ID_TRAY_SHOW 32773
#define ID_SOURCE_2D 32775  // image index = command - ID_SOURCE_2D
#define ID_SOURCE_MIDI_1 32776
#define ID_SOURCE_MIDI_2 32777
#define ID_SOURCE_MIDI_3 32778
#define ID_SOURCE_MIDI_4 32779
#define ID_SOURCE_MIDI_5 32780
#define ID_SOURCE_MIDI_6 32781
#define ID_SOURCE_MIDI_7 32782
#define ID_SOURCE_MIDI_8 32783
#define ID_SOURCE_MIDI_9 32784
#define ID_SOURCE_MIDI_10 32785
#define ID_SOURCE_MIDI_11 32786
#define ID_SOURCE_MIDI_12 32787
#define ID_SOURCE_MIDI_13 32788
#define ID_SOURCE_MIDI_14 32789
#define ID_SOURCE_MIDI_15 32790
#define ID_SOURCE_MIDI_16 32791
#define ID_SOURCE_MIDI_ALL 32792
#define ID_SOURCE_FX 32793

// Strings: Playback, Record and Sources pages
#define IDS_PLAYBACK_FRAME 4000
#define IDS_RECORD_FRAME 4001
#define IDS_AEC_FRAME 4002
#define IDS_AEC_ALWAYS 4004
#define IDS_AEC_AUTO 4005
#define IDS_AEC_NEVER 4006
#define IDS_SOURCES_FRAME 4007  // not in the English table: the template's text stays there

// Strings: Digital page
#define IDS_DIGITAL_IN 4010
#define IDS_DIGITAL_IN_MUTE 4012
#define IDS_INPUT_ALWAYS_ON 4013
#define IDS_INPUT_AUTOMATIC 4014
#define IDS_INPUT_OFF 4015
#define IDS_SAMPLE_RATE 4016
#define IDS_COPYRIGHT 4017
#define IDS_PREEMPHASIS 4018
#define IDS_NO_INPUT 4020
#define IDS_DIGITAL_OUT 4021
#define IDS_DIGITAL_MIX 4022
#define IDS_COPYRIGHT_BIT 4025
#define IDS_OUTPUT_PREEMPHASIS 4026
#define IDS_DIRECT_SOURCE 4027
#define IDS_OUTPUT_OFF 4029
#define IDS_STATUS_ACTIVE 4123
#define IDS_STATUS_NONE 4124

// Strings: EQ page and the presets of the pages
#define IDS_EQUALIZER 4030
#define IDS_EQ_ENABLE 4031
#define IDS_PRESETS 4032
#define IDS_ADD 4033
#define IDS_SAVE 4034
#define IDS_DELETE 4035
#define IDS_RESTORE 4110
#define IDS_CONFIRM_DELETE_PRESET 4120

// Strings: MIDI page
#define IDS_MIDI_CONFIGURATION 4040
#define IDS_VOICE_PROCESSING 4041
#define IDS_CUSTOM_SET 4046
#define IDS_DEFAULT_SET 4047
#define IDS_MEMORY_RESIDENT 4048
#define IDS_SAMPLE_SET 4049
#define IDS_VOICE_ALLOCATION 4050
#define IDS_ALLOCATION_DYNAMIC 4051
#define IDS_ALLOCATION_DLS 4052
#define IDS_BROWSE 4053
#define IDS_VOICES_DISABLED 4106
#define IDS_SAMPLE_SET_FILTER 4108
#define IDS_HW_VOICES 4132
#define IDS_SW_VOICES 4133

// Strings: 3D Settings page
#define IDS_3D_AUDIO 4054
#define IDS_SENSAURA 4056
#define IDS_MACROFX 4057
#define IDS_A3D_SPLASH 4058
#define IDS_STEREO_ENHANCEMENT 4059
#define IDS_SPEAKER_CONFIGURATION 4060
#define IDS_STEREO_REVERB 4062
#define IDS_MP3_ACCELERATION 4063
#define IDS_SPEAKERS_QUAD 4070
#define IDS_SPEAKERS_SIX 4071
#define IDS_SPEAKERS_STEREO 4080
#define IDS_RESTART_TO_APPLY 5015
#define IDS_CONFIRM_RESTART 5016
#define IDS_SPEAKER_TEST 5018
#define IDS_SOURCE_POSITIONING 5019

// Strings: Misc page
#define IDS_MISC_LOAD 4100
#define IDS_MISC_SAVE 4101
#define IDS_MISC_PRESETS 4102
#define IDS_ABOUT 4103
#define IDS_SHOW_TASKBAR_ICON 4105
#define IDS_ABOUT_FORMAT 4111  // product name, program version, driver version
#define IDS_GLOBAL_HOTKEYS 4135
#define IDS_COLOR_SETUP 5017

// Strings: tab captions, in tab order
#define IDS_TAB_PLAYBACK 4125
#define IDS_TAB_SOURCES 4134
#define IDS_TAB_RECORD 4126
#define IDS_TAB_DIGITAL 4127
#define IDS_TAB_EQ 4128
#define IDS_TAB_MIDI 4129
#define IDS_TAB_SETTINGS 4130
#define IDS_TAB_MISC 4131

// Strings: the program's names for the mixer lines (at most 11 characters)
#define IDS_LINE_PHONES 4090  // also the headphones speaker mode
#define IDS_LINE_FRONT 5000
#define IDS_LINE_MASTER 5001
#define IDS_LINE_REAR 5002
#define IDS_LINE_WAVE 5003
#define IDS_LINE_SYNTH 5004
#define IDS_LINE_MIC 5005
#define IDS_LINE_LINE 5006
#define IDS_LINE_AUX 5007
#define IDS_LINE_MIX 5008
#define IDS_LINE_CD 5014
#define IDS_BOOST 5012  // also a control's short name: at most 15 characters
#define IDS_MUTE 5013

// Texts without a number in the table, from 6000 on.

// Start-up and the main sheet
#define IDS_ERROR_CAPTION 6000
#define IDS_MIXER_CREATE_FAILED 6001
#define IDS_HOTKEYS_NOT_SET 6002
#define IDS_HOTKEYS_NOT_UNREGISTERED 6003
#define IDS_HOTKEYS_FAILED_KEYS 6004  // %s: the key combinations, e.g. "Ctrl+Alt+D, Ctrl+S"
#define IDS_KEY_CTRL 6005
#define IDS_KEY_ALT 6006
#define IDS_KEY_SHIFT 6007
#define IDS_KEY_SPACE 6008
#define IDS_PRESET_FILTER 6009
#define IDS_PRESET_SAVE_FAILED 6010  // %s: the file, %s: the reason
#define IDS_TOOLTIP_CONTROL_ID 6011  // %d: the control id
#define IDS_SYSMENU_MINIMIZE 6012
#define IDS_PANEL_CAPTION 6013  // %s: the product name; the caption of the program's own message boxes
#define IDS_PICTURE_LOAD_FAILED 6014  // %s: the file, %s: the reason
#define IDS_PICTURE_NOT_BITMAP 6015
#define IDS_PRESET_LOAD_FAILED 6017  // %s: the file, %s: the reason

// The mixer pages
#define IDS_LINE_SPDIF 6016  // the Record page's sixth source switch

// The mixer device
#define IDS_MIXER_WINDOW_FAILED 6032
#define IDS_MIXER_OPEN_FAILED 6033  // %s: the device name

// Misc page: versions that cannot be read
#define IDS_VERSION_NOT_INSTALLED 6048
#define IDS_DRIVER_VERSION_NOT_AVAILABLE 6049
#define IDS_PROGRAM_VERSION_NOT_AVAILABLE 6050
// Misc page: the on-screen display switch and what could not be stored
#define IDS_SHOW_OSD 6051
#define IDS_AUTOSTART_WRITE_FAILED 6052
#define IDS_AUTOSTART_DELETE_FAILED 6053
#define IDS_OSD_WRITE_FAILED 6054
#define IDS_COLORS_NOT_SAVED 6055

// 3D Settings page
#define IDS_RESTART_FAILED 6064  // %i: the Windows error code of the failed step

// Colour setup dialog: captions, in creation order, then its presets
#define IDS_COLOR_SETTINGS 6080
#define IDS_COLOR_PRESETS 6081
#define IDS_COLOR_BACKGROUND 6082
#define IDS_COLOR_TEXT 6083
#define IDS_COLOR_STATIC_CONTROLS 6084
#define IDS_COLOR_METER_HIGH 6085
#define IDS_COLOR_METER_LOW 6086
#define IDS_REFLECTIONS_OFF 6087
#define IDS_DEMO_CONTROLS 6088
#define IDS_DEMO_BUTTON 6089
#define IDS_DEMO_CHECKBOX 6090
#define IDS_DEMO_STATIC 6091
#define IDS_DEMO_SLIDER 6092
#define IDS_OK 6093
#define IDS_CANCEL 6094
#define IDS_COLOR_WORKING 6095
#define IDS_SCHEME_DEFAULT 6096  // the presets in preset-table order
#define IDS_SCHEME_RANDOM 6097
#define IDS_SCHEME_WINDOWS 6098
#define IDS_SCHEME_GREEN 6099
#define IDS_SCHEME_GREY_1 6100
#define IDS_SCHEME_BLACK_WHITE 6101
#define IDS_SCHEME_GREY_2 6102
#define IDS_SCHEME_HOT_METAL 6103

// EQ page: importing and exporting equalizer curves (a block of its own)
#define IDS_EQ_IMPORT 6112
#define IDS_EQ_EXPORT 6113
#define IDS_EQ_FILE_FILTER 6114
#define IDS_EQ_IMPORTED 6115  // %s: the new preset, %s: the file
#define IDS_EQ_FIT 6116  // %s: RMS error of the fit, %s: RMS error of reading the band centres (dB)
#define IDS_EQ_CLAMPED 6117  // %s: the bands, e.g. "20 Hz, 16 kHz"
#define IDS_EQ_NOT_APPLICABLE 6118  // %s: the filters, each as IDS_EQ_LINE_KIND
#define IDS_EQ_LINE_KIND 6119  // %s: the line number, %s: the filter's kind
#define IDS_EQ_IMPORT_FAILED 6120  // %s: the file, %s: the reason
#define IDS_EQ_BAD_LINE 6121  // %s: the line number, %s: the line
#define IDS_EQ_NO_SETTINGS 6122
#define IDS_EQ_TOO_LARGE 6123
#define IDS_EQ_NO_BANDS 6124
#define IDS_EQ_EXPORT_FAILED 6125  // %s: the file, %s: the reason

// On-screen display after a hot key (a block of its own)
#define IDS_OSD_MUTED 6400
#define IDS_OSD_SOUND_ON 6401
#define IDS_OSD_ON 6402
#define IDS_OSD_OFF 6403
#define IDS_OSD_RECORD_SOURCE 6404
#define IDS_OSD_MIC_BOOST 6405
#define IDS_OSD_PERCENT 6406  // %d: the volume in percent; %% the sign
#define IDS_OSD_EQUALIZER 6407
#define IDS_OSD_SPEAKERS 6408
#define IDS_OSD_HEADPHONES 6409
#define IDS_OSD_TWO_SPEAKERS 6410
#define IDS_OSD_FOUR_SPEAKERS 6411
#define IDS_OSD_SIX_SPEAKERS 6412
