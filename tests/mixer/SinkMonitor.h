#pragma once
// Measures what this process really plays: a sine tone through waveOut while
// PulseAudio's own recorder (parec, a Unix program started from the Wine
// process) records the null sink's monitor.
#include <string>

namespace peer {

struct ToneLevel {
    bool recorded = false;  // parec ran and produced samples
    double rms = 0;         // of the front-left channel, loudest 100 ms window
    std::string error;
};

// Plays a 1 kHz tone at half scale for about 1.5 s on the waveOut device named
// `device` and measures it on the monitor of the PulseAudio sink `sink`. The
// recording goes to a file in `unixDirectory`.
ToneLevel MeasureTone(const std::string& device, const std::string& sink, const std::string& unixDirectory);

}  // namespace peer
