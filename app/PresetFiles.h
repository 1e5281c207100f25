#pragma once
// Preset files from the main sheet: loading one, and saving one so that a
// failed save never costs the user the file that was there before.
#include <windows.h>

#include <functional>
#include <string>

class CMixerBase;
namespace fw {
class ResourceChain;
}

enum class PresetLoad {
    kNotOpened,   // nothing happened
    kNotApplied,  // the mixer refused the file: no page refresh
    kApplied,     // the pages must re-read their controls
};
// Opens the file as text, hands it to the mixer's LoadSettings and closes it.
PresetLoad LoadPresetFile(CMixerBase& mixer, const std::string& path);

// Writes a new version of `path` through `write` (given a temporary file's
// path in the same folder, true when every write succeeded), then puts it in
// the old file's place in one step. On any failure the temporary file is
// removed, the old file stays as it was, and the Windows error code that
// explains it is returned; 0 when the file was replaced.
DWORD ReplaceFileContents(const std::string& path, const std::function<bool(const std::string& tempPath)>& write);

// The mixer's preset saved to `path` that way. Empty when saved, otherwise
// the message for the user: the file and why it could not be saved.
std::string SavePresetFileSafely(CMixerBase& mixer, const std::string& path, const fw::ResourceChain& resources);

// The message of a failed save: "The preset could not be saved", the file, and
// the system's text for the error in the user's language.
std::string PresetSaveFailedText(const std::string& path, DWORD error, const fw::ResourceChain& resources);

// The kind of preset file a dialog offers: its extension and the string with
// its filter ("name|*.ext||").
struct PresetFileKind {
    const char* extension;
    UINT filterId;
    // The program's "msp" files; the applet's are "vox" files.
    static PresetFileKind Program();
};

// The preset dialogs. Loading: true when the pages must refresh. Saving shows
// the reason in a message box owned by `owner` when it fails.
bool LoadPresetWithDialog(HWND owner, CMixerBase& mixer, const PresetFileKind& kind = PresetFileKind::Program());
void SavePresetWithDialog(HWND owner, CMixerBase& mixer, const PresetFileKind& kind = PresetFileKind::Program());
