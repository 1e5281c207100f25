#pragma once
// String numbers of the program's own names for the mixer lines.
#define IDS_LINE_PHONES 4090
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
