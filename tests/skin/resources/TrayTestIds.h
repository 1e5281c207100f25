#pragma once
// Ids of the notification-area tests' menu.
#define IDR_TEST_TRAY 7100
#define ID_TEST_SHOW 7101
#define ID_TEST_EXIT 7102
