#pragma once
// String ids of the skin tests' resources.
#define IDS_TEST_HELP 7001
#define IDS_TEST_LONG 7002
#define IDS_TEST_COLOR_CAPTION 7003
#define IDS_TEST_WORKING 7004
#define IDS_TEST_MISSING 7005
