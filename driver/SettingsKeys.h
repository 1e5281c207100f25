#pragma once
// Registry keys of the driver's single settings (S/PDIF, wavetable, speakers,
// 3D, echo cancellation) and of the components that read them beside the
// driver. Every key lies below HKEY_LOCAL_MACHINE.

namespace settings_keys {

constexpr char kSpdif[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\SPDIF";
constexpr char kWaveTable[] =
    "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\WaveTable";
constexpr char kBasics[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\Basics";
constexpr char kAec[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\Algorithms\\AEC";
constexpr char kControlPanel[] = "SYSTEM\\CurrentControlSet\\Services\\vodeduv\\CS461x\\ControlPanel";

// Read and written by the Sensaura 3D engine.
constexpr char kSensauraSettings[] = "Software\\Sensaura\\Audio3D\\Settings";
constexpr char kSensauraMacroFx[] = "Software\\Sensaura\\crlds3d";

// Below the driver key (the path in the Basics value "DriverKey").
constexpr char kDirectSoundSpeakerConfiguration[] = "DirectSound\\Speaker Configuration";
constexpr char kDirectSoundSpeakerType[] = "DirectSound\\Speaker Type";

}  // namespace settings_keys
