#pragma once
// The program's own short names for the card's mixer lines: which string goes
// to which line differs between the two editions' mixer topologies.
#include <windows.h>

#include <vector>

class CMixerBase;

struct LineNameRow {
    UINT stringId;
    int destination;  // 0 playback mix, 1 recording mix
    int source;       // -1: the destination itself
};

// The rows in the order they are applied.
const std::vector<LineNameRow>& LineNameTable(bool sixChannel);

// Copies each row's string (from the string table of module) into the short
// name of its line. A row whose string does not load, or whose line the
// opened device does not have, is skipped.
void ApplyLineNames(CMixerBase& mixer, bool sixChannel, HINSTANCE module);
