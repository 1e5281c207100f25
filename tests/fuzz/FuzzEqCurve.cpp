// Fuzzes the reader of equalizer curve files (Equalizer APO and AutoEq text)
// and what follows a successful read: the curve's response, the fit onto the
// card's ten bands and the written curve read back. Mutated example files and
// the program's own exports; no window, no registry, no file but the dump.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "FileContent.h"
#include "FuzzEngine.h"
#include "pages/EqCurveFile.h"
#include "pages/EqCurveFit.h"

namespace {

std::unique_ptr<fuzz::Mutator> mutator;
std::vector<eqcurve::Band> bands;
// How far the inputs of this worker got: refused by line, without settings,
// too large, read and fitted.
int reached[4] = {};

void SetUp() {
    const int frequencies[] = {20, 75, 135, 250, 500, 1000, 2000, 4000, 8000, 16000};
    const int widths[] = {15, 55, 95, 175, 350, 700, 1400, 2800, 5600, 11200};
    bands.clear();
    for (int i = 0; i < 10; ++i) bands.push_back({double(frequencies[i]), double(widths[i])});

    std::vector<fuzz::Bytes> seeds;
    const char* const files[] = {"headphone-parametric.txt", "room-graphic.txt", "beyond-range.txt",
                                 "off-and-comments.txt", "odd-spacing.txt", "fixed-band.txt", "decimal-comma.txt"};
    for (const char* name : files) {
        std::string bytes = fwtest::ReadAll(fwtest::NextToProgram(std::string("eq-examples\\") + name));
        if (bytes.empty()) fuzz::Fail(std::string("example file missing: ") + name);
        seeds.push_back(std::move(bytes));
    }
    // What the program writes itself, and the other kinds and forms of lines.
    const std::vector<int> gains = {10, -10, 3, 0, -4, 7, -1, 2, -6, 10};
    seeds.push_back(eqcurve::WriteGraphicEq([&](double f) { return eqcurve::EqualizerGainAt(bands, gains, f); }));
    seeds.push_back("Filter 1: ON LS 6dB Fc 80 Hz Gain 4 dB\nFilter 2: ON HSC 12 dB Fc 9000 Hz Gain -3 dB Q 0.5\n"
                    "Filter 3: ON PK Fc 700 Hz Gain 2 dB BW Oct 0.7\nFilter 4: ON BP Fc 400 Hz\nFilter: OFF AP Fc 1 Hz\n");
    seeds.push_back(std::string("\xFF\xFE", 2) + std::string("P\0r\0e\0a\0m\0p\0:\0 \0-\0003\0\n\0", 22));
    seeds.push_back("\xEF\xBB\xBFGraphicEQ: 10 1e1; 100 -1E-1;; 1000 .5; 23999.9 -0.0;\r\nPreamp: +1dB\r");
    mutator = std::make_unique<fuzz::Mutator>(std::move(seeds), 16 * 1024);
}

bool Finite(double value) { return std::isfinite(value); }

// Checks a refusal, or a curve that was read and what follows from it.
eqcurve::ReadResult Check(const std::string& input) {
    const bool looks = eqcurve::LooksLikeCurve(input);
    eqcurve::Curve curve;
    const eqcurve::ReadResult read = eqcurve::ReadCurve(input, curve);
    if (!read.ok()) {
        if (!curve.filters.empty() || !curve.graphics.empty() || curve.preamp != 0.0)
            fuzz::Fail("a refused file left part of its curve");
        if (read.error == eqcurve::ReadError::kBadLine) {
            ++reached[0];
            if (read.line < 1 || read.lineText.size() > eqcurve::kShownLineLength)
                fuzz::Fail("refusal names line " + std::to_string(read.line) + " shown in " +
                           std::to_string(read.lineText.size()) + " characters");
            for (char c : read.lineText)
                if (static_cast<unsigned char>(c) < 0x20) fuzz::Fail("the refused line is shown with a control character");
        } else {
            ++reached[read.error == eqcurve::ReadError::kNoSettings ? 1 : 2];
        }
        return read;
    }
    ++reached[3];
    if (!looks) fuzz::Fail("a file read as a curve is not recognised as one");
    for (const eqcurve::Filter& filter : curve.filters) {
        if (!(filter.frequency > 0.0 && filter.frequency < eqcurve::kSampleRate / 2) || !(filter.q > 0.0) ||
            !Finite(filter.gain))
            fuzz::Fail("a filter the reader took cannot be computed");
    }
    const eqcurve::Fit fit = eqcurve::FitCurve(bands, [&](double f) { return curve.GainAt(f); });
    if (!Finite(fit.rmsError) || !Finite(fit.centreRmsError)) fuzz::Fail("the fit's error is not a number");
    if (fit.rmsError > fit.centreRmsError + 1e-9) fuzz::Fail("the fit is worse than the band centres");
    if (fit.gains.size() != bands.size()) fuzz::Fail("the fit has the wrong number of bands");
    for (int g : fit.gains)
        if (g < eqcurve::kMinGain || g > eqcurve::kMaxGain) fuzz::Fail("a gain beyond the equalizer's range");

    // The fitted gains written out and read back give the same gains.
    const std::string text =
        eqcurve::WriteGraphicEq([&](double f) { return eqcurve::EqualizerGainAt(bands, fit.gains, f); });
    eqcurve::Curve again;
    if (!eqcurve::ReadCurve(text, again).ok()) fuzz::Fail("the written curve is refused");
    if (eqcurve::FitCurve(bands, [&](double f) { return again.GainAt(f); }).gains != fit.gains)
        fuzz::Fail("the written curve reads back as other gains");
    return read;
}

// The line `number` (1-based) taken out, with the reader's idea of line ends.
std::string WithoutLine(const std::string& text, int number) {
    int line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || text[i] == '\r' || text[i] == '\n';
        if (!end) continue;
        std::size_t next = i + 1;
        if (i < text.size() && text[i] == '\r' && next < text.size() && text[next] == '\n') ++next;
        if (line == number) return text.substr(0, start) + (next <= text.size() ? text.substr(next) : "");
        ++line;
        start = next;
        i = next - 1;
    }
    return text;
}

void Run(uint64_t seed) {
    fuzz::Rng rng(seed);
    std::string input = mutator->Generate(rng);
    // Mutations mostly break a line: what the rest of the file says is read
    // and fitted too, one refused line after another taken out.
    for (int round = 0; round < 20; ++round) {
        const eqcurve::ReadResult read = Check(input);
        if (read.error != eqcurve::ReadError::kBadLine) break;
        const std::string shorter = WithoutLine(input, read.line);
        if (shorter.size() >= input.size()) break;
        input = shorter;
    }
}

}  // namespace

int main(int argc, char** argv) {
    fuzz::Target target;
    target.name = "fuzz_eq_curve";
    target.setUp = SetUp;
    target.run = Run;
    target.describe = [](uint64_t seed) {
        SetUp();
        fuzz::Rng rng(seed);
        return mutator->Generate(rng);
    };
    target.tearDown = [] {
        std::printf("fuzz_eq_curve: this worker's inputs: %d refused by a line, %d without settings, %d too large, "
                    "%d read and fitted\n",
                    reached[0], reached[1], reached[2], reached[3]);
        mutator.reset();
    };
    return fuzz::Main(argc, argv, target);
}
