#include "SinkMonitor.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace peer {
namespace {

constexpr int kRate = kMonitorRate;
constexpr int kSinkChannels = kMonitorChannels;
constexpr double kPi = 3.14159265358979323846;

std::string WindowsPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool WaitForFile(const std::string& windowsPath, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        if (GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

// Waits until the file exists and is not empty.
bool WaitForContent(const std::string& windowsPath, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 10) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data) &&
            (data.nFileSizeHigh != 0 || data.nFileSizeLow != 0)) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

// Starts parec through the shell; Wine runs Unix programs given by their Unix
// path. It records until the stop file appears (at most `limit` seconds, should
// this process be gone); the done file marks the end of the recording. Small
// fragments: the samples reach the file as they are recorded.
bool StartRecorder(const std::string& sink, const std::string& raw, const std::string& stop, const std::string& done,
                   double limit) {
    char server[512] = {};
    GetEnvironmentVariableA("PULSE_SERVER", server, sizeof server);
    char command[2048];
    std::snprintf(command, sizeof command,
                  "/bin/sh -c \"rm -f '%s' '%s' '%s'; timeout %.1f parec --server='%s' -d '%s.monitor' --raw "
                  "--latency-msec=20 --format=s16le --rate=%d --channels=%d > '%s' & recorder=$!; "
                  "while [ ! -e '%s' ] && kill -0 $recorder 2>/dev/null; do sleep 0.02; done; "
                  "kill $recorder 2>/dev/null; wait $recorder; touch '%s'\"",
                  raw.c_str(), stop.c_str(), done.c_str(), limit, server, sink.c_str(), kRate, kSinkChannels,
                  raw.c_str(), stop.c_str(), done.c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // Wine starts a Unix program without a Windows thread and may leave
    // whatever its stack held in hThread: closing that could close another
    // part's handle (seen: winmm's device event). Only handles of the right
    // kind are closed.
    if (process.hProcess != nullptr && GetProcessId(process.hProcess) != 0) CloseHandle(process.hProcess);
    if (process.hThread != nullptr && GetThreadId(process.hThread) != 0) CloseHandle(process.hThread);
    return true;
}

// The waveOut device of that name: Wine numbers its mixer and wave devices
// alike, and a mixer device's volume applies to the streams of its own device.
UINT WaveOutDevice(const std::string& name) {
    for (UINT i = 0, count = waveOutGetNumDevs(); i < count; ++i) {
        WAVEOUTCAPSA caps{};
        if (waveOutGetDevCapsA(i, &caps, sizeof caps) == MMSYSERR_NOERROR && name == caps.szPname) return i;
    }
    return WAVE_MAPPER;
}

// Plays a stereo 16-bit tone and waits until it ends.
bool PlayTone(UINT device, double seconds) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = kRate * 4;
    HWAVEOUT out = nullptr;
    if (waveOutOpen(&out, device, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
    const int frames = static_cast<int>(seconds * kRate);
    std::vector<short> samples(frames * 2);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = samples[2 * i + 1] = static_cast<short>(16384 * std::sin(2 * kPi * 1000 * i / kRate));
    }
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(short));
    bool played = waveOutPrepareHeader(out, &header, sizeof header) == MMSYSERR_NOERROR &&
                  waveOutWrite(out, &header, sizeof header) == MMSYSERR_NOERROR;
    if (played) {
        const DWORD limit = static_cast<DWORD>(seconds * 1000) + 3000;
        for (DWORD waited = 0; !(header.dwFlags & WHDR_DONE) && waited < limit; waited += 20) Sleep(20);
        played = (header.dwFlags & WHDR_DONE) != 0;
    }
    waveOutReset(out);
    waveOutUnprepareHeader(out, &header, sizeof header);
    waveOutClose(out);
    return played;
}

}  // namespace

SinkRecorder::SinkRecorder(const std::string& sink, const std::string& unixDirectory)
    : sink_(sink),
      raw_(unixDirectory + "/monitor.raw"),
      stopFile_(unixDirectory + "/monitor.stop"),
      doneFile_(unixDirectory + "/monitor.done") {}

SinkRecorder::~SinkRecorder() {
    std::string ignored;
    if (running_) Stop(ignored);
}

bool SinkRecorder::Start(std::string& error) {
    DeleteFileA(WindowsPath(doneFile_).c_str());
    DeleteFileA(WindowsPath(raw_).c_str());
    if (!StartRecorder(sink_, raw_, stopFile_, doneFile_, 60.0)) {
        error = "parec could not be started";
        return false;
    }
    running_ = true;
    // The monitor delivers silence from the moment the recorder is connected:
    // the sound starts once the first samples are in the file.
    if (!WaitForContent(WindowsPath(raw_), 5000)) {
        error = "parec recorded nothing";
        return false;
    }
    return true;
}

std::vector<short> SinkRecorder::Samples() const {
    std::ifstream file(WindowsPath(raw_), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<short> samples(bytes.size() / sizeof(short));
    std::copy_n(bytes.data(), samples.size() * sizeof(short), reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<short> SinkRecorder::SamplesFrom(std::size_t frame) const {
    std::ifstream file(WindowsPath(raw_), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(frame * sizeof(short) * kSinkChannels));
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<short> samples(bytes.size() / sizeof(short));
    std::copy_n(bytes.data(), samples.size() * sizeof(short), reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::size_t SinkRecorder::FramesRecorded() const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(WindowsPath(raw_).c_str(), GetFileExInfoStandard, &data)) return 0;
    return data.nFileSizeLow / (sizeof(short) * kSinkChannels);
}

bool SinkRecorder::Stop(std::string& error) {
    if (!running_) return true;
    running_ = false;
    std::ofstream(WindowsPath(stopFile_)).put('\n');
    const bool done = WaitForFile(WindowsPath(doneFile_), 6000);
    DeleteFileA(WindowsPath(stopFile_).c_str());
    if (!done) error = "parec did not finish";
    return done;
}

std::array<double, kMonitorChannels> LoudestWindowRms(const std::vector<short>& samples, std::size_t from) {
    const size_t window = kRate / 10;
    const size_t frames = samples.size() / kSinkChannels;
    std::array<double, kMonitorChannels> best{};
    for (size_t start = from; start + window <= frames; start += window / 2) {
        for (int channel = 0; channel < kSinkChannels; ++channel) {
            double sum = 0;
            for (size_t f = start; f < start + window; ++f) {
                const double v = samples[f * kSinkChannels + channel];
                sum += v * v;
            }
            best[channel] = std::max(best[channel], std::sqrt(sum / window));
        }
    }
    return best;
}

ToneLevel MeasureTone(const std::string& device, const std::string& sink, const std::string& unixDirectory) {
    ToneLevel level;
    SinkRecorder recorder(sink, unixDirectory);
    if (!recorder.Start(level.error)) return level;
    const bool played = PlayTone(WaveOutDevice(device), 1.5);
    if (!recorder.Stop(level.error)) return level;
    if (!played) {
        level.error = "waveOut could not play the tone";
        return level;
    }
    const std::vector<short> samples = recorder.Samples();
    if (samples.size() < static_cast<size_t>(kRate / 2 * kSinkChannels)) {
        level.error = "parec recorded " + std::to_string(samples.size()) + " samples";
        return level;
    }
    level.recorded = true;
    level.rms = LoudestWindowRms(samples)[0];  // front left
    return level;
}

}  // namespace peer
