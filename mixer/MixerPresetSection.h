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

// Prints "<prefix>: <name>\t<driver version>\t<manufacturer> <product>\n";
// false when the stream refuses it.
bool WritePresetBoundary(const CMixerBase& mixer, FILE* file, const char* prefix);

// Writes the section in the control map's order. With notifyListeners each
// control's listeners hear of it (description changed) after its line. Stops
// at the first write the stream refuses and returns false.
bool WriteMixerSection(CMixerBase& mixer, FILE* file, bool notifyListeners);

// fprintf for preset files: false when the stream refuses the text or is in
// error from an earlier write (buffered text fails only when it is flushed).
bool PrintPresetText(FILE* file, const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

// After the last write: true when everything written so far reached the file
// (flushed, no error on the stream). A full disk shows only here.
bool PresetWriteComplete(FILE* file);

// Saves the mixer's preset file (its SaveSettings) to path, created or
// truncated in text mode; false when the file cannot be opened, written or
// closed.
bool SavePresetFile(CMixerBase& mixer, const char* path);

// Reads the section from the current position and applies each valid line
// to the device. When the section is not found after the current position and
// searchFromStart is set, the search runs once more from the start of the
// file. Returns true (unreadable lines are skipped, not reported).
bool ReadMixerSection(CMixerBase& mixer, CPresetReader& reader, bool searchFromStart);
