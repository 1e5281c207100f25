#pragma once
// Measures what this process really plays: PulseAudio's own recorder (parec,
// a Unix program started from the Wine process) records the 5.1 null sink's
// monitor into a file while the test plays, and the test reads the samples.
#include <array>
#include <string>
#include <vector>

namespace peer {

constexpr int kMonitorRate = 44100;
constexpr int kMonitorChannels = 6;  // the null sink is 5.1: FL FR FC LFE RL RR

// The recorder of one sink's monitor; it stops when destroyed.
class SinkRecorder {
public:
    SinkRecorder(const std::string& sink, const std::string& unixDirectory);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    // Starts parec and waits until its first samples are in the file.
    bool Start(std::string& error);
    // Every sample recorded so far, interleaved by channel.
    std::vector<short> Samples() const;
    // The samples of the frames from `frame` on.
    std::vector<short> SamplesFrom(std::size_t frame) const;
    // How many frames are recorded so far (the file's size).
    std::size_t FramesRecorded() const;
    // Ends the recording and waits until parec is gone.
    bool Stop(std::string& error);

private:
    std::string sink_;
    std::string raw_;
    std::string stopFile_;
    std::string doneFile_;
    bool running_ = false;
};

// The RMS of each channel in its loudest 100 ms window, from frame `from` on.
std::array<double, kMonitorChannels> LoudestWindowRms(const std::vector<short>& samples, std::size_t from = 0);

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
