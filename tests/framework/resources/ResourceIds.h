#pragma once
// Ids of the test resources of the executable and of the resource library.
#define IDS_IN_BOTH 1
#define IDS_ONLY_EXECUTABLE 2
#define IDS_ONLY_LIBRARY 3
#define IDS_MISSING 4
#define IDS_SECOND_BLOCK 17
#define IDM_TRAY 136
#define IDM_SHOW 32773
#define IDM_EXIT 32772
#define IDB_PROBE 10
#define IDI_PROBE 20
#define IDD_PROBE 200
#define IDC_PROBE_EDIT 1000
