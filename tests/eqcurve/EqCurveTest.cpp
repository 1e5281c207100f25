// Equalizer curves from other programs' files: the example files in each of
// the three forms, what is refused and how the refusal names the line, the
// filters' response, the fit onto the card's ten bands against reading the
// curve at the band centres (the errors are printed), and the written curve
// read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FileContent.h"
#include "pages/EqCurveFile.h"
#include "pages/EqCurveFit.h"

using namespace eqcurve;

namespace {

// The card's ten bands as the driver's installation leaves them.
std::vector<Band> CardBands() {
    // Each band is built as a centre frequency and then a bandwidth, both in Hz.
    const int frequencies[] = {20, 75, 135, 250, 500, 1000, 2000, 4000, 8000, 16000};
    const int bandwidths[] = {15, 55, 95, 175, 350, 700, 1400, 2800, 5600, 11200};
    std::vector<Band> bands;
    for (int i = 0; i < 10; ++i) bands.push_back({double(frequencies[i]), double(bandwidths[i])});
    return bands;
}

// Reads a file from the eq-examples folder beside the test program.
std::string Example(const std::string& name) { return fwtest::ReadAll(fwtest::NextToProgram("eq-examples\\" + name)); }

// On a refused read, this reports the line number and text but still returns the curve as
// ReadCurve left it.
Curve Read(const std::string& text) {
    Curve curve;
    const ReadResult read = ReadCurve(text, curve);
    EXPECT_TRUE(read.ok()) << "line " << read.line << ": " << read.lineText;
    return curve;
}

std::function<double(double)> Of(const Curve& curve) {
    // Captures curve by reference, so the function must not outlive it; every use here passes it
    // straight into a call while the curve is alive.
    return [&curve](double f) { return curve.GainAt(f); };
}

}  // namespace

TEST(EqCurveFile, TheExamplesReadAndTheFitBeatsTheBandCentresOnEach) {
    struct Case {
        const char* file;
        std::size_t filters, graphics, notApplicable;
        // Expected counts of filters, graphic lines and not-applicable lines, then the filters
        // turned off and the indices of the bands whose fitted gain was clamped to the range.
        int off;
        std::vector<int> clamped;
    };
    const Case cases[] = {
        {"headphone-parametric.txt", 10, 0, 0, 0, {9}},
        {"room-graphic.txt", 0, 1, 0, 0, {}},
        {"beyond-range.txt", 3, 0, 0, 0, {0, 1, 6, 9}},
        {"off-and-comments.txt", 3, 0, 3, 2, {}},
        {"odd-spacing.txt", 4, 0, 0, 0, {}},
        {"fixed-band.txt", 10, 0, 0, 0, {}},
    };
    const std::vector<Band> bands = CardBands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = Example(c.file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(LooksLikeCurve(bytes));
        const Curve curve = Read(bytes);
        EXPECT_EQ(curve.filters.size(), c.filters);
        EXPECT_EQ(curve.graphics.size(), c.graphics);
        EXPECT_EQ(curve.notApplicable.size(), c.notApplicable);
        EXPECT_EQ(curve.filtersOff, c.off);

        // FitCurve returns both the fitted gains and the gains read at the band centres, with
        // their RMS errors. The test recomputes both errors with RmsError and checks that the fit
        // does better.
        const Fit fit = FitCurve(bands, Of(curve));
        std::printf("%-26s RMS error %.2f dB fitted, %.2f dB at the band centres; gains", c.file, fit.rmsError,
                    fit.centreRmsError);
        for (int g : fit.gains) std::printf(" %d", g);
        std::printf("\n");
        EXPECT_LT(fit.rmsError, fit.centreRmsError);
        EXPECT_NEAR(fit.rmsError, RmsError(bands, fit.gains, Of(curve)), 1e-9);
        EXPECT_NEAR(fit.centreRmsError, RmsError(bands, fit.centreGains, Of(curve)), 1e-9);
        EXPECT_EQ(fit.clamped, c.clamped);
        for (int g : fit.gains) {
            EXPECT_GE(g, kMinGain);
            EXPECT_LE(g, kMaxGain);
        }
        // No single whole-decibel step of one band comes closer.
        for (std::size_t b = 0; b < bands.size(); ++b) {
            for (int step : {-1, 1}) {
                std::vector<int> other = fit.gains;
                other[b] += step;
                // Steps that leave the gain range are skipped; the 1e-9 tolerance lets an equally
                // good step pass.
                if (other[b] < kMinGain || other[b] > kMaxGain) continue;
                EXPECT_GE(RmsError(bands, other, Of(curve)), fit.rmsError - 1e-9) << "band " << b;
            }
        }
    }
}

TEST(EqCurveFile, WhatTheLinesSay) {
    const Curve comments = Read(Example("off-and-comments.txt"));
    EXPECT_DOUBLE_EQ(comments.preamp, -3.0);
    ASSERT_EQ(comments.notApplicable.size(), 3u);
    EXPECT_EQ(comments.notApplicable[0].line, 7);
    EXPECT_EQ(comments.notApplicable[0].kind, "LP");
    EXPECT_EQ(comments.notApplicable[1].kind, "HP");
    EXPECT_EQ(comments.notApplicable[2].line, 12);
    EXPECT_EQ(comments.notApplicable[2].kind, "NO");

    const Curve odd = Read(Example("odd-spacing.txt"));
    EXPECT_DOUBLE_EQ(odd.preamp, -2.5);
    ASSERT_EQ(odd.filters.size(), 4u);
    EXPECT_DOUBLE_EQ(odd.filters[0].frequency, 90.0);
    EXPECT_DOUBLE_EQ(odd.filters[0].gain, 4.0);
    EXPECT_DOUBLE_EQ(odd.filters[1].frequency, 500.0);
    EXPECT_DOUBLE_EQ(odd.filters[1].q, 0.8);
    EXPECT_EQ(odd.filters[2].kind, FilterKind::kHighShelf);
    // One octave of bandwidth is Q = sqrt(2).
    EXPECT_NEAR(odd.filters[3].q, std::sqrt(2.0), 1e-12);

    // Stages add up: two preamps, a graphic line and a filter.
    const Curve sum = Read("Preamp: -1 dB\nPreamp: -2 dB\nGraphicEQ: 100 4; 1000 4\nFilter: ON PK Fc 1000 Hz Gain 6 dB Q 2\n");
    // The two preamps add to -3, the graphic line gives 4 at its own point 1000, and the peak
    // gives its full 6 at its centre, so the total is 7.
    EXPECT_NEAR(sum.GainAt(1000.0), -3.0 + 4.0 + 6.0, 1e-9);
    // A shelf with its slope: 12 dB per octave is Q = 1/sqrt(2).
    const Curve slope = Read("Filter 1: ON LS 12dB Fc 100 Hz Gain 5 dB\nFilter 2: ON HSC 12 dB Fc 5000 Hz Gain -5 dB\n");
    ASSERT_EQ(slope.filters.size(), 2u);
    EXPECT_NEAR(slope.filters[0].q, 1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(slope.filters[1].q, 1.0 / std::sqrt(2.0), 1e-12);
    // A filter of 0 dB is no filter, even at 0 Hz.
    EXPECT_TRUE(Read("Filter 10: ON PK Fc 0 Hz Gain 0.0 dB Q 0.00\n").filters.empty());
}

TEST(EqCurveFile, RefusedLinesAreNamedAndNothingIsHalfRead) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"Preamp: -4 dB\nFilter 1: ON PK Fc 1000 Hz Gain 3,5 dB Q 1,41\n", 2},  // a decimal comma
        {"GraphicEQ: 20 -1,5; 30 2\n", 1},
        {"Filter 1: ON PK Fc 1000 Hz Gain 3 dB\n", 1},       // a peak needs its Q
        {"Filter 1: ON XYZ Fc 1000 Hz Gain 3 dB Q 1\n", 1},  // no kind of the format
        {"Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1 Speed 5\n", 1},
        {"Filter 1: ON PK Fc 30000 Hz Gain 3 dB Q 1\n", 1},  // beyond the card's Nyquist frequency
        {"Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 0\n", 1},
        {"Filter 1: ON PK Fc 1000 Hz Gain 500 dB Q 1\n", 1},
        {"Filter 1: MAYBE PK Fc 1000 Hz Gain 3 dB Q 1\n", 1},
        {"Filter x: ON PK Fc 1000 Hz Gain 3 dB Q 1\n", 1},
        {"Preamp: -3 dB\n\n# fine so far\nChannel: L\n", 4},  // another command of the format
        {"Preamp: loud\n", 1},
        {"Preamp: 1e400 dB\n", 1},
        {"GraphicEQ: 20\n", 1},
        {"GraphicEQ: 0 1; 100 2\n", 1},
        {"GraphicEQ:\n", 1},
        {"Just some words\n", 1},
        {"Preamp: -3 dB\r\nFilter 1: ON PK Fc 100 Hz Gain 2 dB Q 1\r\nFilter 2: ON PK Fc 1e Hz Gain 2 dB Q 1\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Curve curve;
        // Preset so that any setting applied before the refusal would show as a changed preamp or
        // a filter.
        curve.preamp = 7.0;
        const ReadResult read = ReadCurve(c.text, curve);
        EXPECT_EQ(read.error, ReadError::kBadLine);
        EXPECT_EQ(read.line, c.line);
        EXPECT_DOUBLE_EQ(curve.preamp, 7.0);
        EXPECT_TRUE(curve.filters.empty());
    }
    Curve curve;
    const ReadResult comma = ReadCurve(Example("decimal-comma.txt"), curve);
    EXPECT_EQ(comma.line, 2);
    EXPECT_EQ(comma.lineText, "Filter 1: ON PK Fc 1000 Hz Gain 3,5 dB Q 1,41");

    // The line as shown: printable and cut.
    const ReadResult shown = ReadCurve("Bad\x01line" + std::string(200, 'x') + "\n", curve);
    EXPECT_EQ(shown.lineText.size(), kShownLineLength);
    EXPECT_EQ(shown.lineText.substr(0, 8), "Bad?line");
    EXPECT_EQ(shown.lineText.substr(kShownLineLength - 3), "...");

    // Empty text and text with only comments and blanks give kNoSettings, while one byte over
    // kMaxFileBytes gives kTooLarge.
    EXPECT_EQ(ReadCurve("", curve).error, ReadError::kNoSettings);
    EXPECT_EQ(ReadCurve("# only a comment\r\n\r\n   \r\n", curve).error, ReadError::kNoSettings);
    EXPECT_EQ(ReadCurve(std::string(kMaxFileBytes + 1, ' '), curve).error, ReadError::kTooLarge);
}

TEST(EqCurveFile, EncodingsAndLineEnds) {
    const std::string text = "Preamp: -2 dB\nFilter 1: ON PK Fc 1000 Hz Gain 4 dB Q 1\n";
    std::string utf16 = "\xFF\xFE";
    // Each ASCII byte is followed by a zero for UTF-16LE; the next loop puts the zero first for
    // UTF-16BE.
    for (char c : text) utf16 += std::string{c, '\0'};
    std::string utf16be = "\xFE\xFF";
    for (char c : text) utf16be += std::string{'\0', c};
    std::string crOnly = text;
    for (char& c : crOnly)
        if (c == '\n') c = '\r';
    // A UTF-8 mark, the two UTF-16 byte orders and CR-only line ends must all read to the same
    // curve.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + text, utf16, utf16be, crOnly}) {
        const Curve curve = Read(bytes);
        EXPECT_DOUBLE_EQ(curve.preamp, -2.0);
        ASSERT_EQ(curve.filters.size(), 1u);
        EXPECT_DOUBLE_EQ(curve.filters[0].gain, 4.0);
        EXPECT_TRUE(LooksLikeCurve(bytes));
    }
    // A preset file of the program, and a picture, are not curves.
    EXPECT_FALSE(LooksLikeCurve("[Mixer]\r\nMaster Volume=40000\r\n"));
    // Built with length 6 so the embedded zero bytes stay in the string.
    EXPECT_FALSE(LooksLikeCurve(std::string("BM\x36\x00\x00\x00", 6)));
    EXPECT_FALSE(LooksLikeCurve(""));
}

TEST(EqCurveFile, TheFiltersResponse) {
    // A peak reaches its gain at its centre; boost and cut mirror each other.
    for (double f0 : {20.0, 1000.0, 16000.0}) {
        Filter peak{FilterKind::kPeak, f0, 7.5, 1.4};
        EXPECT_NEAR(FilterGainAt(peak, f0), 7.5, 1e-6);
        const double up = FilterGainAt(peak, f0 * 1.3);
        peak.gain = -7.5;
        EXPECT_NEAR(FilterGainAt(peak, f0 * 1.3), -up, 1e-9);
    }
    // Shelves: the gain far on their side, nothing far on the other, half at the corner.
    const Filter low{FilterKind::kLowShelf, 200.0, 6.0, 0.7071};
    EXPECT_NEAR(FilterGainAt(low, 1.0), 6.0, 0.01);
    EXPECT_NEAR(FilterGainAt(low, 20000.0), 0.0, 0.01);
    EXPECT_NEAR(FilterGainAt(low, 200.0), 3.0, 1e-6);
    const Filter high{FilterKind::kHighShelf, 4000.0, -8.0, 0.7071};
    EXPECT_NEAR(FilterGainAt(high, 23990.0), -8.0, 0.05);
    EXPECT_NEAR(FilterGainAt(high, 20.0), 0.0, 0.01);
    EXPECT_NEAR(FilterGainAt(high, 4000.0), -4.0, 1e-6);

    // The graphic curve: straight on the logarithmic scale, flat beyond its ends, sorted.
    const Curve graphic = Read("GraphicEQ: 1000 6; 100 0; 10000 -6\n");
    // sqrt(100 * 1000) lies halfway between 100 and 1000 on the log scale, so the gain is halfway
    // from 0 to 6, which is 3. Likewise 3162.28 is sqrt(1000 * 10000), halfway from 6 to -6, which
    // is 0.
    EXPECT_NEAR(graphic.GainAt(std::sqrt(100.0 * 1000.0)), 3.0, 1e-9);
    EXPECT_NEAR(graphic.GainAt(3162.2776601683795), 0.0, 1e-9);
    // The points were given out of order, yet 20 Hz, below the lowest point at 100, takes that
    // point's 0, and 20000 Hz takes -6 from 10000.
    EXPECT_DOUBLE_EQ(graphic.GainAt(20.0), 0.0);
    EXPECT_DOUBLE_EQ(graphic.GainAt(20000.0), -6.0);
}

TEST(EqCurveFile, ExportThenImportGivesTheSameGains) {
    const std::vector<Band> bands = CardBands();
    const std::vector<std::vector<int>> sets = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {10, -10, 3, 0, -4, 7, -1, 2, -6, 10},
        {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10},
        {10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
        {5, 4, 2, -1, -2, 0, 2, 4, 5, 5},
        {1, -1, 1, -1, 1, -1, 1, -1, 1, -1},
    };
    for (const std::vector<int>& gains : sets) {
        // The curve written from the ten-band response must start at "GraphicEQ: 20 " and end with
        // CRLF, and must hold 127 rising points from 20 to 20000 Hz. Fitting it back must give
        // exactly the gains it came from.
        const std::string text = WriteGraphicEq([&](double f) { return EqualizerGainAt(bands, gains, f); });
        ASSERT_EQ(text.rfind("GraphicEQ: 20 ", 0), 0u) << text;
        ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
        const Curve curve = Read(text);
        ASSERT_EQ(curve.graphics.size(), 1u);
        const std::vector<Point>& points = curve.graphics[0];
        ASSERT_EQ(points.size(), 127u);
        EXPECT_DOUBLE_EQ(points.front().frequency, 20.0);
        EXPECT_DOUBLE_EQ(points.back().frequency, 20000.0);
        for (std::size_t k = 1; k < points.size(); ++k) EXPECT_GT(points[k].frequency, points[k - 1].frequency);
        EXPECT_EQ(FitCurve(bands, Of(curve)).gains, gains) << text;
    }
}

TEST(EqCurveFit, BandsThatCannotBeModelled) {
    EXPECT_TRUE(BandsUsable(CardBands()));
    // Refused: an empty list, a zero centre and width, a zero width, and a centre above the card's
    // range.
    EXPECT_FALSE(BandsUsable({}));
    EXPECT_FALSE(BandsUsable({{0.0, 0.0}}));           // a table never set
    EXPECT_FALSE(BandsUsable({{1000.0, 0.0}}));
    EXPECT_FALSE(BandsUsable({{30000.0, 1000.0}}));
    // Five bands fit too.
    const std::vector<Band> five = {{60, 45}, {250, 175}, {1000, 700}, {4000, 2800}, {16000, 11200}};
    // A curve that holds 6 dB up to 200 Hz and falls to 0 by 400 Hz must raise the 60 Hz band
    // above 3; with five bands the fit only has to match the centre error.
    const Curve curve = Read("GraphicEQ: 20 6; 200 6; 400 0; 20000 0\n");
    const Fit fit = FitCurve(five, Of(curve));
    ASSERT_EQ(fit.gains.size(), 5u);
    EXPECT_GT(fit.gains[0], 3);
    EXPECT_LE(fit.rmsError, fit.centreRmsError);
}
