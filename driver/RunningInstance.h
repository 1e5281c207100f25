#pragma once
// The single-instance test of start-up.

// Looks for the main window of a running copy, captioned with the running
// edition's product name. Brings it (and its last active popup) to the front,
// restored, and returns false; returns true when no other copy runs.
bool ActivateRunningInstance(bool sixChannel);
