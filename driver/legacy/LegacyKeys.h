#pragma once
// Registry keys of the legacy driver's settings and of the components that
// read them beside it. Below HKEY_LOCAL_MACHINE unless said otherwise.

namespace legacy_keys {

constexpr char kRoot[] = "SOFTWARE\\Crystal Semiconductor\\CS461x";
constexpr char kControlPanel[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\ControlPanel";
constexpr char kSpdif[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\ControlPanel\\SPDIF";
constexpr char kSpdifIn[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\ControlPanel\\SPDIF\\IN";
constexpr char kSpdifOut[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\ControlPanel\\SPDIF\\OUT";
constexpr char kDSound[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\ControlPanel\\DSound";
constexpr char kAlgorithms[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\Algorithms";
constexpr char kNarsilization[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\Algorithms\\Narsilization";
constexpr char kAec[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\Algorithms\\AEC";
constexpr char kEqualization[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\Algorithms\\Equalization";
constexpr char kWaveTable[] = "SOFTWARE\\Crystal Semiconductor\\CS461x\\Algorithms\\WaveTable";

// Read by the Aureal A3D engine.
constexpr char kA3d[] = "Software\\Aureal\\A3D";
// Below HKEY_CURRENT_USER, read by the Sensaura engine.
constexpr char kSensaura[] = "Software\\Sensaura";
constexpr char kSensauraMacroFx[] = "Software\\Sensaura\\crlds3d";

// Below the device's registry path (the "DevNode" value of the control-panel key).
constexpr char kDirectSoundSpeakerConfiguration[] = "\\DirectSound\\Speaker Configuration";
constexpr char kDirectSoundSpeakerType[] = "\\DirectSound\\Speaker Type";

}  // namespace legacy_keys
