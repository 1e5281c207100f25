/*
 * Reads a text equaliser description of preamp, parametric filter and GraphicEQ lines into a
 * Curve, gives that curve's gain at any frequency, and writes a response back out as one GraphicEQ
 * line. ReadCurve turns the bytes into single-byte text, splits it into lines, strips comments and
 * passes each command to its parser. The first bad line ends the read and is reported by number
 * with a printable excerpt. Filters become cookbook biquads whose magnitude is evaluated with
 * sin²(w/2). Graphic points are interpolated on a logarithmic frequency scale, and numbers are
 * parsed without the C locale.
 */
#include "pages/EqCurveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eqcurve {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Bounds of what a line may ask for: beyond them a number is a typing error,
// not a curve (and would only overflow the sums).
constexpr double kMaxGain = 100.0;    // dB, of a filter, a point or the preamp
// A Q key above this is refused, and so is a Q derived for a shelf.
constexpr double kMaxQ = 100.0;
constexpr double kMaxPointFrequency = 1000000.0;
// The limit is counted across all GraphicEQ lines of one file, by way of ParseGraphic's
// pointsBefore argument.
constexpr std::size_t kMaxPoints = 20000;    // of all GraphicEQ lines together
constexpr std::size_t kMaxFilters = 10000;
// Longer number tokens are refused before any digit is read.
constexpr std::size_t kMaxNumberLength = 40;

// '\r' and '\n' are not blanks here because Lines has already split on them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive equality of whole strings: both must end together, so "db" matches "dB" but
// "dBs" does not.
bool SameWord(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return i == a.size() && b[i] == '\0';
}

// Splits a token such as "12dB" into head "12" when it ends with the suffix in any case. A token
// that is only the suffix, or is shorter, fails, so the head is never empty.
bool EndsWithWord(const std::string& a, const char* suffix, std::string& head) {
    const std::string s(suffix);
    if (a.size() <= s.size()) return false;
    if (!SameWord(a.substr(a.size() - s.size()), suffix)) return false;
    head = a.substr(0, a.size() - s.size());
    return true;
}

std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Splits on runs of spaces and tabs, so leading, trailing or repeated blanks give no empty tokens:
// "  a  b " gives {"a", "b"}.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// A decimal number with a point ("-4.7", ".5", "3e2"), read the same in every
// locale. A comma, a second point or anything after the digits refuses it.
bool ParseNumber(const std::string& token, double& value) {
    if (token.empty() || token.size() > kMaxNumberLength) return false;
    std::size_t i = 0;
    bool negative = false;
    // A lone sign leaves digits at zero, so "-" and "+." are refused at the check below.
    if (token[i] == '+' || token[i] == '-') negative = token[i++] == '-';
    double mantissa = 0.0;
    int scale = 0;
    int digits = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
        // The digits build up one integer mantissa and each digit after the point lowers scale, so
        // "-4.7" gives mantissa 47, scale -1 and value -4.7.
        mantissa = mantissa * 10.0 + (token[i++] - '0');
        ++digits;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            mantissa = mantissa * 10.0 + (token[i++] - '0');
            --scale;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) negativeExponent = token[i++] == '-';
        int exponent = 0;
        int exponentDigits = 0;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            // The exponent stops growing at 1000 so a long run of digits cannot overflow the int.
            // pow then yields infinity, which isfinite refuses, or zero.
            if (exponent < 1000) exponent = exponent * 10 + (token[i] - '0');
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
        scale += negativeExponent ? -exponent : exponent;
    }
    if (i != token.size()) return false;
    // One pow call applies point and exponent together: "3e2" is mantissa 3, scale 2, value 300.
    value = mantissa * std::pow(10.0, scale);
    if (negative) value = -value;
    return std::isfinite(value);
}

bool InRange(double value, double low, double high) { return value >= low && value <= high; }

// Accepts "-6", "-6dB" and "-6 dB" in any case. An empty rest or extra tokens are refused, as is a
// gain outside ±kMaxGain.
bool ParsePreamp(const std::string& rest, double& gain) {
    const std::vector<std::string> tokens = Tokens(rest);
    std::string number;
    bool parsed = false;
    if (tokens.size() == 1 && EndsWithWord(tokens[0], "dB", number))
        parsed = ParseNumber(number, gain);
    else if (tokens.size() == 1 || (tokens.size() == 2 && SameWord(tokens[1], "dB")))
        parsed = ParseNumber(tokens[0], gain);
    return parsed && InRange(gain, -kMaxGain, kMaxGain);
}

// Reads "f g; f g; ..." pairs, skipping empty pieces. The loop runs while start is at most
// rest.size(), so the last piece is read even without a trailing ';'. The sort is stable, so
// points of equal frequency keep their written order.
bool ParseGraphic(const std::string& rest, std::vector<Point>& points, std::size_t pointsBefore) {
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find(';', start);
        if (end == std::string::npos) end = rest.size();
        const std::vector<std::string> pair = Tokens(rest.substr(start, end - start));
        start = end + 1;
        // An empty piece: a ";" at the end, or two in a row.
        if (pair.empty()) continue;
        Point point;
        if (pair.size() != 2 || !ParseNumber(pair[0], point.frequency) || !ParseNumber(pair[1], point.gain))
            return false;
        // Only positive frequencies pass, which the logarithmic interpolation in GainAt needs.
        if (!(point.frequency > 0.0) || point.frequency > kMaxPointFrequency) return false;
        if (!InRange(point.gain, -kMaxGain, kMaxGain)) return false;
        if (points.size() + pointsBefore >= kMaxPoints) return false;
        points.push_back(point);
    }
    // A line of nothing but separators and blanks is refused.
    if (points.empty()) return false;
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a.frequency < b.frequency; });
    return true;
}

// The kinds of the format that are no peak or shelf: recognised, not applied.
bool NotApplicableKind(const std::string& kind) {
    static const char* const kKinds[] = {"LP", "LPQ", "HP", "HPQ", "BP", "NO", "AP", "BWLP", "BWHP", "LR", "IIR", "LPS", "HPS"};
    for (const char* k : kKinds)
        if (SameWord(kind, k)) return true;
    return false;
}

// A shelf's slope in dB per octave ("12dB", "6 dB") as the cookbook's Q.
double ShelfQ(double gain, double slope) {
    // A is the amplitude from gain/40, and the slope is normalised so that 12 dB per octave is S =
    // 1, with 1/Q² = (A + 1/A)(1/S − 1) + 2. For example, 6 dB with a 12 dB slope gives S = 1,
    // 1/Q² = 2 and Q ≈ 0.707.
    const double a = std::pow(10.0, gain / 40.0);
    const double s = slope / 12.0;
    const double inverse = (a + 1.0 / a) * (1.0 / s - 1.0) + 2.0;
    // A non-positive 1/Q², from a steep slope with a large gain, gives 0, which ParseFilter then
    // refuses.
    return inverse > 0.0 ? 1.0 / std::sqrt(inverse) : 0.0;
}

// kBad fails the read, kOff is counted, kNotApplicable records an enabled kind that is recognised
// but not supported, kFlat is an enabled 0 dB filter that is dropped, and kApplied is kept.
enum class FilterLine { kBad, kApplied, kOff, kNotApplicable, kFlat };

// Parses "ON|OFF kind [slope] key value ...", where Fc, Gain, Q and BW may come in any order, each
// at most once. kindText keeps the kind as written, cut to 8 characters, for the not-applicable
// report.
FilterLine ParseFilter(const std::string& rest, Filter& filter, std::string& kindText) {
    const std::vector<std::string> tokens = Tokens(rest);
    if (tokens.size() < 2) return FilterLine::kBad;
    bool on = false;
    if (SameWord(tokens[0], "ON"))
        on = true;
    else if (!SameWord(tokens[0], "OFF"))
        return FilterLine::kBad;
    kindText = tokens[1];
    if (kindText.size() > 8) kindText.resize(8);
    if (SameWord(tokens[1], "PK") || SameWord(tokens[1], "PEQ"))
        filter.kind = FilterKind::kPeak;
    else if (SameWord(tokens[1], "LS") || SameWord(tokens[1], "LSC"))
        filter.kind = FilterKind::kLowShelf;
    else if (SameWord(tokens[1], "HS") || SameWord(tokens[1], "HSC"))
        filter.kind = FilterKind::kHighShelf;
    else if (NotApplicableKind(tokens[1]))
        return on ? FilterLine::kNotApplicable : FilterLine::kOff;
    else
        return FilterLine::kBad;

    // The parameters start after the on/off word and the kind.
    std::size_t i = 2;
    double slope = 0.0;
    bool haveSlope = false;
    // A shelf may name its slope first: "LS 6dB Fc ...", "HSC 12 dB Fc ...".
    if (filter.kind != FilterKind::kPeak && i < tokens.size()) {
        std::string number;
        if (EndsWithWord(tokens[i], "dB", number) && ParseNumber(number, slope)) {
            haveSlope = true;
            ++i;
        } else if (i + 1 < tokens.size() && SameWord(tokens[i + 1], "dB") && ParseNumber(tokens[i], slope)) {
            haveSlope = true;
            i += 2;
        }
        // A slope outside (0, 48] dB per octave is refused.
        if (haveSlope && !(slope > 0.0 && slope <= 48.0)) return FilterLine::kBad;
    }
    bool haveFrequency = false, haveGain = false, haveQ = false;
    while (i < tokens.size()) {
        const std::string& key = tokens[i++];
        // Every key needs a value token after it, so an odd trailing key is a bad line.
        if (i >= tokens.size()) return FilterLine::kBad;
        std::string value = tokens[i++];
        const char* unit = nullptr;
        double number = 0.0;
        if (SameWord(key, "Fc")) {
            unit = "Hz";
        } else if (SameWord(key, "Gain")) {
            unit = "dB";
        } else if (SameWord(key, "Q")) {
        } else if (SameWord(key, "BW")) {
            // "BW Oct 1.5": a bandwidth in octaves.
            if (!SameWord(value, "Oct") || i >= tokens.size()) return FilterLine::kBad;
            value = tokens[i++];
        } else {
            return FilterLine::kBad;
        }
        std::string head;
        // A unit may be glued to the value ("1000Hz") or follow it as its own token ("1000 Hz").
        // With neither, the bare number is taken.
        if (unit != nullptr && EndsWithWord(value, unit, head)) {
            value = head;
        } else if (unit != nullptr && i < tokens.size() && SameWord(tokens[i], unit)) {
            ++i;
        }
        if (!ParseNumber(value, number)) return FilterLine::kBad;
        if (SameWord(key, "Fc")) {
            if (haveFrequency) return FilterLine::kBad;
            filter.frequency = number;
            haveFrequency = true;
        } else if (SameWord(key, "Gain")) {
            if (haveGain || !InRange(number, -kMaxGain, kMaxGain)) return FilterLine::kBad;
            filter.gain = number;
            haveGain = true;
        } else if (SameWord(key, "Q")) {
            if (haveQ || number < 0.0 || number > kMaxQ) return FilterLine::kBad;
            filter.q = number;
            haveQ = true;
        } else {
            // N octaves become Q = sqrt(2^N)/(2^N − 1): 1 octave gives about 1.414 and 2 octaves
            // 2/3 ≈ 0.667. N must lie in (0, 10].
            if (haveQ || !(number > 0.0) || number > 10.0) return FilterLine::kBad;
            const double ratio = std::pow(2.0, number);
            filter.q = std::sqrt(ratio) / (ratio - 1.0);
            haveQ = true;
        }
    }
    // Fc and Gain are needed for every kind, and a peak also needs Q or BW. A shelf without them
    // falls back below.
    if (!haveFrequency || !haveGain) return FilterLine::kBad;
    if (filter.kind == FilterKind::kPeak && !haveQ) return FilterLine::kBad;
    // An OFF filter returns after the syntax checks only, so its frequency is never compared with
    // the Nyquist limit.
    if (!on) return FilterLine::kOff;
    // A filter of 0 dB changes nothing, wherever it sits.
    if (filter.gain == 0.0) return FilterLine::kFlat;
    // Below the Nyquist frequency of the card's rate, or it is no filter of it.
    if (!(filter.frequency > 0.0) || filter.frequency >= kSampleRate / 2.0) return FilterLine::kBad;
    // A Q of 0 passes the key check above but is refused here for an enabled filter.
    if (haveQ && !(filter.q > 0.0)) return FilterLine::kBad;
    if (filter.kind != FilterKind::kPeak && !haveQ) {
        // 0.7071… is what ShelfQ gives for a 12 dB per octave slope at any gain, since S = 1
        // cancels the A term.
        filter.q = haveSlope ? ShelfQ(filter.gain, slope) : 0.7071067811865476;
        if (!(filter.q > 0.0) || filter.q > kMaxQ) return FilterLine::kBad;
    }
    return FilterLine::kApplied;
}

// The file's bytes as single-byte text: UTF-16 (by its byte-order mark)
// keeps its ASCII characters, others become '?'; a UTF-8 mark is dropped.
std::string SingleByteText(const std::string& bytes) {
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        std::string text;
        text.reserve(bytes.size() / 2);
        // Whole 16-bit units are read after the mark. An odd trailing byte is dropped, and each
        // unit of a surrogate pair becomes its own '?'.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned unit = little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
            text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
        return text;
    }
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return bytes.substr(3);
    return bytes;
}

// Splits on CR, LF or CRLF, each ending one line. Empty lines between breaks are kept, so line
// numbers count as an editor does, and a last line without a break is kept only if it is not
// empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Copies at most kShownLineLength characters, turning control characters into '?'. A line that was
// cut has its last three characters overwritten by "...".
std::string Shown(const std::string& line) {
    std::string shown;
    for (char c : line) {
        if (shown.size() >= kShownLineLength) break;
        const unsigned char u = static_cast<unsigned char>(c);
        shown.push_back(u < 0x20 || u == 0x7F ? '?' : c);
    }
    if (line.size() > kShownLineLength && shown.size() >= 3) shown.replace(shown.size() - 3, 3, "...");
    return shown;
}

// The line without its comment, and its command ("preamp", "filter 3", ...)
// before the first colon.
bool SplitLine(const std::string& raw, std::string& command, std::string& rest, bool& empty) {
    // Everything from the first '#' is dropped, and a line left empty succeeds with empty set. A
    // non-empty line without ':' fails and becomes a bad line. rest keeps its blanks for the
    // parsers to tokenise.
    std::string line = raw;
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = Trim(line);
    empty = line.empty();
    if (empty) return true;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    command = Trim(line.substr(0, colon));
    rest = line.substr(colon + 1);
    return true;
}

// Accepts "Filter" in any case followed by up to nine digits, with or without blanks between:
// "Filter 3", "filter12", and "Filter" alone, whose empty number passes the loop. "Filter 1 2"
// fails on the inner space.
bool IsFilterCommand(const std::string& command) {
    if (command.size() < 6 || !SameWord(command.substr(0, 6), "Filter")) return false;
    const std::string number = Trim(command.substr(6));
    if (number.size() > 9) return false;
    for (char c : number)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Builds the cookbook peaking or shelving coefficients from A = 10^(gain/40), w0 = 2πf/rate and
// alpha = sin(w0)/(2Q). They are not divided by a0, because BiquadGainAt uses only the ratio of
// numerator to denominator, which that scaling leaves unchanged.
Biquad BiquadOf(const Filter& filter, double sampleRate) {
    const double a = std::pow(10.0, filter.gain / 40.0);
    const double w0 = 2.0 * kPi * filter.frequency / sampleRate;
    const double halfW0 = std::sin(w0 / 2.0);
    // cos(w0) is taken as 1 − 2·sin²(w0/2), which keeps its small distance from 1 accurate at low
    // frequencies.
    const double cosw0 = 1.0 - 2.0 * halfW0 * halfW0;
    const double alpha = std::sin(w0) / (2.0 * filter.q);
    Biquad c;
    if (filter.kind == FilterKind::kPeak) {
        c.b0 = 1.0 + alpha * a;
        c.b1 = -2.0 * cosw0;
        c.b2 = 1.0 - alpha * a;
        c.a0 = 1.0 + alpha / a;
        c.a1 = -2.0 * cosw0;
        c.a2 = 1.0 - alpha / a;
    } else {
        const double root = 2.0 * std::sqrt(a) * alpha;
        // A sign of +1 gives the low-shelf formulas and -1 the high-shelf ones, folding the two
        // sets into one.
        const double sign = filter.kind == FilterKind::kLowShelf ? 1.0 : -1.0;
        c.b0 = a * ((a + 1.0) - sign * (a - 1.0) * cosw0 + root);
        c.b1 = sign * 2.0 * a * ((a - 1.0) - sign * (a + 1.0) * cosw0);
        c.b2 = a * ((a + 1.0) - sign * (a - 1.0) * cosw0 - root);
        c.a0 = (a + 1.0) + sign * (a - 1.0) * cosw0 + root;
        c.a1 = -sign * 2.0 * ((a - 1.0) + sign * (a + 1.0) * cosw0);
        c.a2 = (a + 1.0) + sign * (a - 1.0) * cosw0 - root;
    }
    return c;
}

// Gives phi = sin²(πf/rate) = sin²(w/2), the variable BiquadGainAt expects; f = rate/4 gives 0.5.
double PhiOf(double frequency, double sampleRate) {
    const double half = std::sin(kPi * frequency / sampleRate);
    return half * half;
}

double BiquadGainAt(const Biquad& c, double phi) {
    // |B(e^jw)|^2 / |A(e^jw)|^2 of the two quadratics, written with
    // phi = sin^2(w/2): the form with cos(w) loses its digits at low frequencies.
    const auto squared = [phi](double c0, double c1, double c2) {
        const double sum = c0 + c1 + c2;
        return sum * sum - 4.0 * phi * (c0 * c1 + c1 * c2 + 4.0 * c0 * c2) + 16.0 * phi * phi * c0 * c2;
    };
    const double numerator = squared(c.b0, c.b1, c.b2);
    const double denominator = squared(c.a0, c.a1, c.a2);
    // A non-positive or NaN square gives 0 dB instead of a logarithm error.
    if (!(numerator > 0.0) || !(denominator > 0.0)) return 0.0;
    return 10.0 * std::log10(numerator / denominator);
}

double FilterGainAt(const Filter& filter, double frequency, double sampleRate) {
    return BiquadGainAt(BiquadOf(filter, sampleRate), PhiOf(frequency, sampleRate));
}

// Adds the preamp, each filter's response in dB and each GraphicEQ line's interpolated gain, so
// several GraphicEQ lines add up rather than replace each other.
double Curve::GainAt(double frequency) const {
    double gain = preamp;
    for (const Filter& filter : filters) gain += FilterGainAt(filter, frequency);
    for (const std::vector<Point>& points : graphics) {
        if (points.empty()) continue;
        // Flat beyond the first and last point; between two points a straight
        // line on the logarithmic frequency scale.
        const auto above = std::upper_bound(points.begin(), points.end(), frequency,
                                            [](double f, const Point& p) { return f < p.frequency; });
        if (above == points.begin()) {
            gain += points.front().gain;
        } else if (above == points.end()) {
            gain += points.back().gain;
        } else {
            const Point& low = *(above - 1);
            const Point& high = *above;
            const double span = std::log(high.frequency / low.frequency);
            // t is the fraction of the way from low to high on a log scale. Points at 100 Hz and 0
            // dB and at 1000 Hz and 6 dB give 3 dB at about 316 Hz.
            const double t = span > 0.0 ? std::log(frequency / low.frequency) / span : 1.0;
            gain += low.gain + t * (high.gain - low.gain);
        }
    }
    return gain;
}

// result is assigned only after every line is accepted, so on any error the caller's curve stays
// as it was. A kBadLine result also carries the 1-based line number and the shown line text.
ReadResult ReadCurve(const std::string& bytes, Curve& result) {
    ReadResult read;
    if (bytes.size() > kMaxFileBytes) {
        read.error = ReadError::kTooLarge;
        return read;
    }
    const std::vector<std::string> lines = Lines(SingleByteText(bytes));
    Curve curve;
    std::size_t points = 0;
    bool anything = false;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const int number = static_cast<int>(n + 1);
        std::string command, rest;
        bool empty = false;
        bool good = SplitLine(lines[n], command, rest, empty);
        if (good && empty) continue;
        if (good && SameWord(command, "Preamp")) {
            double gain = 0.0;
            good = ParsePreamp(rest, gain);
            // Several Preamp lines add up, and their running total must also stay within
            // ±kMaxGain.
            curve.preamp += gain;
            good = good && InRange(curve.preamp, -kMaxGain, kMaxGain);
        } else if (good && SameWord(command, "GraphicEQ")) {
            std::vector<Point> list;
            good = ParseGraphic(rest, list, points);
            points += list.size();
            if (good) curve.graphics.push_back(std::move(list));
        } else if (good && IsFilterCommand(command)) {
            Filter filter;
            std::string kind;
            switch (ParseFilter(rest, filter, kind)) {
            case FilterLine::kBad: good = false; break;
            case FilterLine::kOff: ++curve.filtersOff; break;
            case FilterLine::kFlat: break;
            case FilterLine::kNotApplicable: curve.notApplicable.push_back({number, kind}); break;
            case FilterLine::kApplied:
                if (curve.filters.size() >= kMaxFilters) good = false;
                else curve.filters.push_back(filter);
                break;
            }
        } else {
            good = false;
        }
        if (!good) {
            read.error = ReadError::kBadLine;
            read.line = number;
            read.lineText = Shown(lines[n]);
            return read;
        }
        // Any accepted non-empty line counts, an OFF or flat filter included. A file of blank or
        // comment lines only is reported as kNoSettings.
        anything = true;
    }
    if (!anything) {
        read.error = ReadError::kNoSettings;
        return read;
    }
    result = std::move(curve);
    return read;
}

// The first non-empty line alone decides: true for Preamp, GraphicEQ or a Filter command. A line
// without ':', or a file of blank lines, gives false.
bool LooksLikeCurve(const std::string& bytes) {
    // The first few kilobytes decide; a preset file begins with a section.
    const std::vector<std::string> lines = Lines(SingleByteText(bytes.substr(0, 64 * 1024)));
    for (const std::string& line : lines) {
        std::string command, rest;
        bool empty = false;
        if (!SplitLine(line, command, rest, empty)) return false;
        if (empty) continue;
        return SameWord(command, "Preamp") || SameWord(command, "GraphicEQ") || IsFilterCommand(command);
    }
    return false;
}

// 127 frequencies from 20 Hz to 20 kHz, evenly spaced on a log scale (a ratio of 1000 over 126
// steps) and rounded to whole hertz. The list is built on the first call; k = 63 gives 20·√1000 ≈
// 632.
const std::vector<double>& GraphicFrequencies() {
    static const std::vector<double> frequencies = [] {
        std::vector<double> list;
        for (int k = 0; k < 127; ++k) list.push_back(std::round(20.0 * std::pow(1000.0, k / 126.0)));
        return list;
    }();
    return frequencies;
}

// Calls response once per graphic frequency and writes "GraphicEQ: f g; f g; ..." ending in CRLF,
// with the ';' placed before every entry but the first.
std::string WriteGraphicEq(const std::function<double(double)>& response) {
    std::string text = "GraphicEQ:";
    const std::vector<double>& frequencies = GraphicFrequencies();
    for (std::size_t k = 0; k < frequencies.size(); ++k) {
        // Tenths of a decibel, written without the C library's locale.
        const long tenths = std::lround(response(frequencies[k]) * 10.0);
        const long whole = std::labs(tenths);
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s %ld %s%ld.%ld", k == 0 ? "" : ";", std::lround(frequencies[k]),
                      tenths < 0 ? "-" : "", whole / 10, whole % 10);
        text += entry;
    }
    text += "\r\n";
    return text;
}

}  // namespace eqcurve
