#pragma once
// The single-instance test of start-up.

// Looks for the main window of a running copy, captioned with the running
// edition's product name: true when there is none. A copy that runs is
// brought to the front (with its last active popup), restored.
bool NoOtherCopyRuns(bool sixChannel);
