#pragma once
// Equalizer curves as other equalizers pass them around in small text files:
// "GraphicEQ: f g; f g; ..." (frequency in Hz, gain in dB), and the filter
// form with an optional "Preamp: -4.7 dB" line and lines such as
// "Filter 1: ON PK Fc 3495 Hz Gain 5.8 dB Q 3.09" (the same lines at fixed
// frequencies make the fixed-band form). Reading them, and writing a curve
// back as "GraphicEQ:" text. No window and no file here: bytes in, bytes out.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace eqcurve {

// The sample rate the filters' response is computed at: the card's.
constexpr double kSampleRate = 48000.0;
// Larger files are refused unread: a curve is a few kilobytes.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

enum class FilterKind { kPeak, kLowShelf, kHighShelf };

struct Filter {
    FilterKind kind = FilterKind::kPeak;
    double frequency = 1000.0;  // Hz
    double gain = 0.0;          // dB
    double q = 0.7071067811865476;
};

struct Point {
    double frequency = 0.0;  // Hz
    double gain = 0.0;       // dB
};

// A filter of a kind this equalizer cannot follow (a low pass, a notch, ...):
// left out, and named to the user.
struct Skipped {
    int line = 0;
    std::string kind;
};

// Everything a file asks for; its stages add up in decibels.
struct Curve {
    double preamp = 0.0;
    std::vector<Filter> filters;
    // One list per "GraphicEQ:" line, sorted by frequency.
    std::vector<std::vector<Point>> graphics;
    std::vector<Skipped> notApplicable;
    int filtersOff = 0;

    // The whole curve at `frequency`, in dB.
    double GainAt(double frequency) const;
};

enum class ReadError {
    kNone,
    kTooLarge,    // more than kMaxFileBytes
    kBadLine,     // `line` could not be read
    kNoSettings,  // no Preamp, Filter or GraphicEQ line at all
};

struct ReadResult {
    ReadError error = ReadError::kNone;
    int line = 0;          // 1-based, for kBadLine
    std::string lineText;  // that line, printable and at most kShownLineLength characters
    bool ok() const { return error == ReadError::kNone; }
};
constexpr std::size_t kShownLineLength = 80;

// Reads a whole file's bytes: UTF-8 or the ANSI code page, UTF-16 with its
// byte-order mark, any line ends. Numbers take a decimal point whatever the
// user's locale; "2,5" is not a number. `curve` is only filled on success.
ReadResult ReadCurve(const std::string& bytes, Curve& curve);

// True when the first line that says something is a Preamp, Filter or
// GraphicEQ line: the file is meant for the equalizer, not a preset file.
bool LooksLikeCurve(const std::string& bytes);

// The 127 frequencies, log-spaced from 20 Hz to 20 kHz in whole hertz, at
// which a curve is written.
const std::vector<double>& GraphicFrequencies();

// "GraphicEQ: 20 -1.2; 21 -1.2; ...; 20000 3.4" and a line end: `response`
// (dB) at the 127 frequencies, to a tenth of a decibel.
std::string WriteGraphicEq(const std::function<double(double)>& response);

// A filter's coefficients, and their response (dB) at phi = sin^2(pi f / rate):
// for responses at many frequencies, computed once each.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};
Biquad BiquadOf(const Filter& filter, double sampleRate = kSampleRate);
double PhiOf(double frequency, double sampleRate = kSampleRate);
double BiquadGainAt(const Biquad& biquad, double phi);

// The response of one standard digital biquad (peaking or shelving, after
// the audio EQ cookbook) at `frequency`, in dB.
double FilterGainAt(const Filter& filter, double frequency, double sampleRate = kSampleRate);

}  // namespace eqcurve
