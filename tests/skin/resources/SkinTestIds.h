#pragma once
// String ids of the skin tests' resources.
#define IDS_TEST_HELP 7001
#define IDS_TEST_LONG 7002
