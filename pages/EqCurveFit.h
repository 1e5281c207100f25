#pragma once
// Turning a curve into the card's equalizer gains: whole decibels from -10 to
// +10, chosen so that the equalizer's own response comes as close to the
// curve as it can over 20 Hz to 20 kHz on a logarithmic scale.
//
// The model of the card's equalizer: band i is a peaking biquad (the same
// cookbook filter as the files' "PK") at the card's 48 kHz, centred on the
// band's frequency with Q = frequency / bandwidth (the store keeps both in
// Hz), and the bands' responses add up in decibels, as filters in series do.
#include <functional>
#include <vector>

namespace eqcurve {

constexpr int kMinGain = -10;
constexpr int kMaxGain = 10;
// Points of the logarithmic grid from 20 Hz to 20 kHz the error is taken over.
constexpr int kGridPoints = 240;

struct Band {
    double frequency = 0.0;  // Hz
    double bandwidth = 0.0;  // Hz
};

struct Fit {
    std::vector<int> gains;        // one per band
    double rmsError = 0.0;         // dB, the equalizer's response against the curve
    std::vector<int> centreGains;  // the curve read at each band's centre, rounded and clamped
    double centreRmsError = 0.0;   // dB, of those gains
    // Bands held at -10 or +10 dB where going beyond would have come closer.
    std::vector<int> clamped;
};

// False when a band cannot be modelled (no frequency, no bandwidth, or a
// frequency beyond the card's Nyquist frequency): its table was never set.
bool BandsUsable(const std::vector<Band>& bands);

// The equalizer's response with these gains at `frequency`, in dB.
double EqualizerGainAt(const std::vector<Band>& bands, const std::vector<int>& gains, double frequency);

// The RMS difference (dB) between the equalizer's response and the curve.
double RmsError(const std::vector<Band>& bands, const std::vector<int>& gains,
                const std::function<double(double)>& curve);

// The best whole-decibel gains for the curve (the bands must be usable).
Fit FitCurve(const std::vector<Band>& bands, const std::function<double(double)>& curve);

}  // namespace eqcurve
