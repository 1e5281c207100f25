/*
 * Fits whole-decibel gains for a set of peaking bands to a target curve. Problem fills a table of
 * every band's response, at each gain from one below the minimum to one above the maximum, at 240
 * log-spaced points. Any set of gains is then scored by adding table rows and comparing the sum
 * with the target sampled once. FitCurve runs coordinate descent from two starts, the curve read
 * at the band centres and a rounded least-squares solution. It keeps the lower error and then
 * lists bands pinned at a limit. EqualizerGainAt and RmsError compute the filters directly,
 * without the table.
 */
#include "pages/EqCurveFit.h"

#include <algorithm>
#include <cmath>

#include "pages/EqCurveFile.h"

namespace eqcurve {

namespace {

// The grid's tables reach one step past the limits, to tell a clamped band.
constexpr int kLow = kMinGain - 1;
constexpr int kHigh = kMaxGain + 1;
// That gives 23 rows per band: gain -11 sits at offset 0 and +11 at offset 22.
constexpr int kLevels = kHigh - kLow + 1;

std::vector<double> Grid() {
    std::vector<double> grid(kGridPoints);
    // Point k is 20 * 1000^(k/239), so k = 0 gives 20 Hz, k = 239 gives 20 kHz, and the points are
    // evenly spaced in log frequency.
    for (int k = 0; k < kGridPoints; ++k) grid[k] = 20.0 * std::pow(1000.0, k / double(kGridPoints - 1));
    return grid;
}

Filter BandFilter(const Band& band, int gain) {
    Filter filter;
    filter.kind = FilterKind::kPeak;
    filter.frequency = band.frequency;
    filter.gain = gain;
    // Q is centre over bandwidth: a 1000 Hz band 500 Hz wide gives Q 2.
    filter.q = band.frequency / band.bandwidth;
    return filter;
}

int Clamp(int gain) { return gain < kMinGain ? kMinGain : gain > kMaxGain ? kMaxGain : gain; }

// Each band's response at each gain on the grid, and the curve there: the
// error of any set of gains is then a sum over table rows.
class Problem {
public:
    // The bands must pass BandsUsable. The curve is sampled once here, so later scoring never
    // calls it again.
    Problem(const std::vector<Band>& bands, const std::function<double(double)>& curve)
        : bands_(bands.size()), grid_(Grid()), target_(grid_.size()),
          table_(bands_ * kLevels * grid_.size(), 0.0) {
        std::vector<double> phi(grid_.size());
        for (std::size_t k = 0; k < grid_.size(); ++k) {
            target_[k] = curve(grid_[k]);
            phi[k] = PhiOf(grid_[k]);
        }
        for (std::size_t b = 0; b < bands_; ++b) {
            for (int g = kLow; g <= kHigh; ++g) {
                // A 0 dB cookbook peak is flat, with matching numerator and denominator, so the
                // zero-filled row already holds it and no filter is built.
                if (g == 0) continue;
                const Biquad biquad = BiquadOf(BandFilter(bands[b], g));
                // phi is computed once per grid point and reused for every band and gain.
                for (std::size_t k = 0; k < grid_.size(); ++k) table_[Row(b, g) + k] = BiquadGainAt(biquad, phi[k]);
            }
        }
    }

    // Returns the mean square, not its root; FitCurve takes the square root itself.
    double Error(const std::vector<int>& gains) const {
        std::vector<double> residual;
        return Residual(gains, residual);
    }

    // Coordinate descent over whole decibels: each band in turn takes its best
    // gain with the others held, then pairs of neighbours move together (one
    // up, one down, or both the same way) where single steps are stuck. The
    // residual (response less curve) is kept, so a trial costs one pass.
    void Improve(std::vector<int>& gains, double& error) const {
        std::vector<double> residual;
        error = Residual(gains, residual);
        const std::size_t n = grid_.size();
        for (int round = 0; round < 100; ++round) {
            bool better = false;
            for (std::size_t b = 0; b < bands_; ++b) {
                // residual - now + trial is the residual with only this band changed, so each
                // trial gain costs one pass over the 240 points.
                const double* now = &table_[Row(b, gains[b])];
                int best = gains[b];
                for (int g = kMinGain; g <= kMaxGain; ++g) {
                    if (g == gains[b]) continue;
                    const double* trial = &table_[Row(b, g)];
                    double sum = 0.0;
                    for (std::size_t k = 0; k < n; ++k) {
                        const double d = residual[k] - now[k] + trial[k];
                        sum += d * d;
                    }
                    // The 1e-12 margin keeps an equal error from counting as a gain. Ties then
                    // never flip a band back and forth, and the round can end.
                    if (sum / n < error - 1e-12) {
                        error = sum / n;
                        best = g;
                    }
                }
                if (best != gains[b]) {
                    const double* chosen = &table_[Row(b, best)];
                    for (std::size_t k = 0; k < n; ++k) residual[k] += chosen[k] - now[k];
                    gains[b] = best;
                    better = true;
                }
            }
            // Moves see gains already changed by earlier moves in the same round, because was1 and
            // was2 are re-read for each move.
            for (std::size_t b = 0; b + 1 < bands_; ++b) {
                static const int kMoves[4][2] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}};
                for (const auto& move : kMoves) {
                    const int first = gains[b] + move[0], second = gains[b + 1] + move[1];
                    // A move that takes either band outside -10..+10 is skipped, so neither start
                    // nor descent ever uses the ±11 rows.
                    if (first != Clamp(first) || second != Clamp(second)) continue;
                    const double* was1 = &table_[Row(b, gains[b])];
                    const double* was2 = &table_[Row(b + 1, gains[b + 1])];
                    const double* to1 = &table_[Row(b, first)];
                    const double* to2 = &table_[Row(b + 1, second)];
                    double sum = 0.0;
                    for (std::size_t k = 0; k < n; ++k) {
                        const double d = residual[k] - was1[k] - was2[k] + to1[k] + to2[k];
                        sum += d * d;
                    }
                    if (sum / n < error - 1e-12) {
                        error = sum / n;
                        for (std::size_t k = 0; k < n; ++k) residual[k] += to1[k] - was1[k] + to2[k] - was2[k];
                        gains[b] = first;
                        gains[b + 1] = second;
                        better = true;
                    }
                }
            }
            // The descent stops after a round with no change, or after 100 rounds.
            if (!better) break;
        }
        // The sums kept along the way drift a little: the error afresh.
        error = Residual(gains, residual);
    }

    // The continuous least-squares gains of a model linear in each band's
    // gain (its response at +10 dB, scaled), rounded and clamped: a start
    // near the answer for the descent.
    std::vector<int> LinearStart() const {
        const std::size_t n = bands_;
        std::vector<double> matrix(n * n, 0.0), right(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t k = 0; k < grid_.size(); ++k) {
                // u is the band's +10 dB response divided by 10, a per-decibel shape. The model
                // takes each band as its gain times this shape; matrix and right are the normal
                // equations U^T U and U^T target.
                const double u = table_[Row(i, kMaxGain) + k] / kMaxGain;
                right[i] += u * target_[k];
                for (std::size_t j = 0; j < n; ++j) matrix[i * n + j] += u * table_[Row(j, kMaxGain) + k] / kMaxGain;
            }
            matrix[i * n + i] += 1e-6 * grid_.size();  // keeps the system solvable
        }
        // Gaussian elimination with partial pivoting.
        for (std::size_t c = 0; c < n; ++c) {
            std::size_t pivot = c;
            for (std::size_t r = c + 1; r < n; ++r)
                if (std::fabs(matrix[r * n + c]) > std::fabs(matrix[pivot * n + c])) pivot = r;
            // A near-zero pivot column is passed over, and back substitution then sets that
            // unknown to 0.
            if (std::fabs(matrix[pivot * n + c]) < 1e-300) continue;
            if (pivot != c) {
                for (std::size_t j = 0; j < n; ++j) std::swap(matrix[c * n + j], matrix[pivot * n + j]);
                std::swap(right[c], right[pivot]);
            }
            for (std::size_t r = c + 1; r < n; ++r) {
                const double f = matrix[r * n + c] / matrix[c * n + c];
                for (std::size_t j = c; j < n; ++j) matrix[r * n + j] -= f * matrix[c * n + j];
                right[r] -= f * right[c];
            }
        }
        std::vector<double> x(n, 0.0);
        for (std::size_t c = n; c-- > 0;) {
            double sum = right[c];
            for (std::size_t j = c + 1; j < n; ++j) sum -= matrix[c * n + j] * x[j];
            x[c] = std::fabs(matrix[c * n + c]) < 1e-300 ? 0.0 : sum / matrix[c * n + c];
        }
        std::vector<int> gains(n, 0);
        // Non-finite values become 0. The rest are limited to ±100 before lround so the conversion
        // to int stays in range, then clamped: 13.6 gives 14, which becomes 10.
        for (std::size_t i = 0; i < n; ++i)
            gains[i] = std::isfinite(x[i]) ? Clamp(static_cast<int>(std::lround(std::max(-100.0, std::min(100.0, x[i]))))) : 0;
        return gains;
    }

private:
    // The mean square of the response less the curve; `residual` per grid point.
    double Residual(const std::vector<int>& gains, std::vector<double>& residual) const {
        // The caller's vector is resized to the grid, so Improve can pass an empty one.
        residual.assign(grid_.size(), 0.0);
        double sum = 0.0;
        for (std::size_t k = 0; k < grid_.size(); ++k) {
            double response = 0.0;
            for (std::size_t b = 0; b < bands_; ++b) response += table_[Row(b, gains[b]) + k];
            residual[k] = response - target_[k];
            sum += residual[k] * residual[k];
        }
        return sum / grid_.size();
    }

    std::size_t Row(std::size_t band, int gain) const {
        // Band 2 at gain -11 starts at (2 * 23 + 0) * 240 = 11040. A gain outside -11..+11 would
        // index another band's rows or past the table.
        return (band * kLevels + static_cast<std::size_t>(gain - kLow)) * grid_.size();
    }

    std::size_t bands_;
    std::vector<double> grid_;
    std::vector<double> target_;
    std::vector<double> table_;
};

}  // namespace

bool BandsUsable(const std::vector<Band>& bands) {
    if (bands.empty()) return false;
    for (const Band& band : bands) {
        // !(x > 0) also rejects NaN. Frequencies at or above 24 kHz, half of 48 kHz, are refused,
        // and so is a Q above 100: 1000 Hz with 5 Hz bandwidth gives Q 200.
        if (!(band.frequency > 0.0) || band.frequency >= kSampleRate / 2.0) return false;
        if (!(band.bandwidth > 0.0) || band.frequency / band.bandwidth > 100.0) return false;
    }
    return true;
}

double EqualizerGainAt(const std::vector<Band>& bands, const std::vector<int>& gains, double frequency) {
    // Adds up to the shorter of the two lists and skips zero gains as flat.
    double gain = 0.0;
    for (std::size_t b = 0; b < bands.size() && b < gains.size(); ++b)
        if (gains[b] != 0) gain += FilterGainAt(BandFilter(bands[b], gains[b]), frequency);
    return gain;
}

double RmsError(const std::vector<Band>& bands, const std::vector<int>& gains,
                const std::function<double(double)>& curve) {
    double sum = 0.0;
    // This is the same grid as Problem's, but the error here comes from the filters themselves and
    // is returned as a root mean square.
    const std::vector<double> grid = Grid();
    for (double f : grid) {
        const double d = EqualizerGainAt(bands, gains, f) - curve(f);
        sum += d * d;
    }
    return std::sqrt(sum / grid.size());
}

Fit FitCurve(const std::vector<Band>& bands, const std::function<double(double)>& curve) {
    Fit fit;
    const Problem problem(bands, curve);
    for (const Band& band : bands) {
        const double at = curve(band.frequency);
        // Same limiting as LinearStart: the curve at the band centre is held to ±100, rounded,
        // then clamped, and a NaN or infinite reading gives 0.
        fit.centreGains.push_back(std::isfinite(at) ? Clamp(static_cast<int>(std::lround(std::max(-100.0, std::min(100.0, at))))) : 0);
    }
    const double centreError = problem.Error(fit.centreGains);
    fit.centreRmsError = std::sqrt(centreError);

    // Two starts, the better end wins: the centre reading and the linear fit.
    std::vector<int> fromCentre = fit.centreGains;
    double centreEnd = centreError;
    problem.Improve(fromCentre, centreEnd);
    std::vector<int> fromLinear = problem.LinearStart();
    double linearEnd = problem.Error(fromLinear);
    problem.Improve(fromLinear, linearEnd);
    // The comparison is strict, so on a tie the centre start's gains are kept.
    const bool linearWins = linearEnd < centreEnd;
    fit.gains = linearWins ? fromLinear : fromCentre;
    const double error = linearWins ? linearEnd : centreEnd;
    fit.rmsError = std::sqrt(error);

    for (std::size_t b = 0; b < bands.size(); ++b) {
        const int gain = fit.gains[b];
        // Only bands at -10 or +10 are tested. The table's extra ±11 row lets the step one dB
        // further be scored without a new filter, and the band's index is listed when that step
        // lowers the error.
        if (gain != kMinGain && gain != kMaxGain) continue;
        std::vector<int> beyond = fit.gains;
        beyond[b] = gain + (gain > 0 ? 1 : -1);
        if (problem.Error(beyond) < error) fit.clamped.push_back(static_cast<int>(b));
    }
    return fit;
}

}  // namespace eqcurve
