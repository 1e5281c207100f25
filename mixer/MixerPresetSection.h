#pragma once
// The mixer section of a preset file: one line per saved control, between
// "Begin settings" and "End settings" lines that carry the device's identity.
#include <cstdio>

#include "mixer/PresetReader.h"

class CMixerBase;

// Controls that are saved: not meters, and with a boolean, signed or unsigned
// reading (list controls read as boolean, the equalizer as unsigned).
struct MixerControlRecord;
bool IsSavedInPresets(const MixerControlRecord& record);

// Prints "<prefix>: <name>\t<driver version>\t<manufacturer> <product>\n".
void WritePresetBoundary(const CMixerBase& mixer, FILE* file, const char* prefix);

// Writes the section in the control map's order. With notifyListeners each
// control's listeners hear of it (description changed) after its line.
void WriteMixerSection(CMixerBase& mixer, FILE* file, bool notifyListeners);

// Reads the section from the current position and applies each valid line
// to the device. When the section is not found after the current position and
// searchFromStart is set, the search runs once more from the start of the
// file. Returns true (unreadable lines are skipped, not reported).
bool ReadMixerSection(CMixerBase& mixer, CPresetReader& reader, bool searchFromStart);
