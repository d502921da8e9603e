// The fit of a record's rise: for each time constant (or pair of them) on a logarithmic grid the
// plateau and amplitudes are a linear least-squares problem; the best grid point is refined, and
// the plateau's 95 % interval is the profile of the squared error over every grid point.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "common/steady/steady.h"

namespace calorimon {
namespace {

constexpr std::size_t kLeastFitPoints = 10;
constexpr double kLeastRise = 0.1;  // degrees Celsius: anything flatter is no rise
constexpr double kShortestTau = 2.0;
constexpr double kLongestTau = 4000.0;
constexpr int kTauSteps = 48;
constexpr double kFirstMinute = 60.0;  // s, left out by the one-exponential shape
constexpr double kChiSquare95 = 3.84;  // one parameter's 95 % interval of the squared error
constexpr double kInf = std::numeric_limits<double>::infinity();

// The points fitted, the temperatures taken relative to their mean.
struct Points {
    std::vector<double> t;
    std::vector<double> y;
    double offset = 0.0;
};

Points points_of(const Series& temperatures, double interval, double from) {
    Points p;
    for (std::size_t i = 0; i < temperatures.size(); ++i) {
        const double t = (static_cast<double>(i) + 0.5) * interval;
        if (t >= from && temperatures[i] && std::isfinite(*temperatures[i])) {
            p.t.push_back(t);
            p.y.push_back(*temperatures[i]);
        }
    }
    if (!p.y.empty()) {
        double sum = 0.0;
        for (const double y : p.y) {
            sum += y;
        }
        p.offset = sum / static_cast<double>(p.y.size());
        for (double& y : p.y) {
            y -= p.offset;
        }
    }
    return p;
}

// A linear solution for one choice of time constants: the coefficients of [1, -e^(-t/tau)...],
// the squared error and the variance factor of the plateau, [(X'X)^-1]_00.
struct Solution {
    std::array<double, 3> beta{};
    double error = kInf;
    double variance = 0.0;
};

// One column -e^(-t/tau) of the least squares, with its sums over the points.
struct Column {
    std::vector<double> x;  // e^(-t/tau)
    double sx = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
};

Column column_of(const Points& p, double tau) {
    Column c;
    c.x.resize(p.t.size());
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        c.x[i] = std::exp(-p.t[i] / tau);
        c.sx += c.x[i];
        c.sxx += c.x[i] * c.x[i];
        c.sxy += c.x[i] * p.y[i];
    }
    return c;
}

double sum_of_squares(const std::vector<double>& y) {
    double sum = 0.0;
    for (const double v : y) {
        sum += v * v;
    }
    return sum;
}

// Solves the least squares over the columns [1, -x1(, -x2)]; the temperatures sum to zero.
template <std::size_t N>
Solution solve(const Points& p, double yy, const std::array<const Column*, N - 1>& columns) {
    std::array<std::array<double, N>, N> a{};
    std::array<double, N> b{};
    a[0][0] = static_cast<double>(p.t.size());
    for (std::size_t k = 1; k < N; ++k) {
        const Column& c = *columns[k - 1];
        a[0][k] = a[k][0] = -c.sx;
        a[k][k] = c.sxx;
        b[k] = -c.sxy;
    }
    if constexpr (N == 3) {
        double cross = 0.0;
        const std::vector<double>& x1 = columns[0]->x;
        const std::vector<double>& x2 = columns[1]->x;
        for (std::size_t i = 0; i < x1.size(); ++i) {
            cross += x1[i] * x2[i];
        }
        a[1][2] = a[2][1] = cross;
    }
    // Gauss-Jordan on [A | I].
    std::array<std::array<double, 2 * N>, N> m{};
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t c = 0; c < N; ++c) {
            m[r][c] = a[r][c];
        }
        m[r][N + r] = 1.0;
    }
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r) {
            if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) {
                pivot = r;
            }
        }
        if (!(std::fabs(m[pivot][col]) > 1e-12)) {
            return {};
        }
        std::swap(m[pivot], m[col]);
        const double scale = m[col][col];
        for (double& v : m[col]) {
            v /= scale;
        }
        for (std::size_t r = 0; r < N; ++r) {
            if (r != col) {
                const double f = m[r][col];
                for (std::size_t c = 0; c < 2 * N; ++c) {
                    m[r][c] -= f * m[col][c];
                }
            }
        }
    }
    Solution s;
    double explained = 0.0;
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t c = 0; c < N; ++c) {
            s.beta[r] += m[r][N + c] * b[c];
        }
        explained += s.beta[r] * b[r];
    }
    s.error = std::max(0.0, yy - explained);
    s.variance = m[0][N];
    return s;
}

double tau_at(double step_index) {
    return kShortestTau * std::exp(step_index * std::log(kLongestTau / kShortestTau) / kTauSteps);
}

// One fitted grid point: its time constants and solution.
struct Candidate {
    double fast_tau = 0.0;
    double slow_tau = 0.0;  // 0 for one exponential
    Solution solution;
};

bool rising(const Candidate& c) {
    const auto& beta = c.solution.beta;
    const bool two = c.slow_tau > 0.0;
    return beta[1] >= 0.0 && (!two || beta[2] >= 0.0) &&
           beta[1] + (two ? beta[2] : 0.0) >= kLeastRise;
}

// Every grid point of the shape, solved.
std::vector<Candidate> grid(const Points& p, double yy, RiseShape shape) {
    std::vector<Column> columns;
    for (int s = 0; s <= kTauSteps; ++s) {
        columns.push_back(column_of(p, tau_at(s)));
    }
    std::vector<Candidate> out;
    for (int i = 0; i <= kTauSteps; ++i) {
        if (shape == RiseShape::OneAfterFirstMinute) {
            out.push_back({tau_at(i), 0.0, solve<2>(p, yy, {&columns[i]})});
            continue;
        }
        for (int j = i + 1; j <= kTauSteps; ++j) {
            out.push_back({tau_at(i), tau_at(j), solve<3>(p, yy, {&columns[i], &columns[j]})});
        }
    }
    return out;
}

Candidate solve_at(const Points& p, double yy, double fast_tau, double slow_tau) {
    const Column fast = column_of(p, fast_tau);
    if (slow_tau <= 0.0) {
        return {fast_tau, 0.0, solve<2>(p, yy, {&fast})};
    }
    const Column slow = column_of(p, slow_tau);
    return {fast_tau, slow_tau, solve<3>(p, yy, {&fast, &slow})};
}

// Refines the best grid point by shrinking steps in log space around it.
Candidate refine(const Points& p, double yy, Candidate best) {
    double step = std::log(kLongestTau / kShortestTau) / kTauSteps;
    for (int round = 0; round < 6; ++round) {
        step /= 2.0;
        const Candidate centre = best;
        for (const int df : {-1, 0, 1}) {
            for (const int ds : {-1, 0, 1}) {
                if ((df == 0 && ds == 0) || (centre.slow_tau <= 0.0 && ds != 0)) {
                    continue;
                }
                const double fast = centre.fast_tau * std::exp(df * step);
                const double slow =
                    centre.slow_tau > 0.0 ? centre.slow_tau * std::exp(ds * step) : 0.0;
                if (fast < kShortestTau || (slow > 0.0 && (slow <= fast || slow > kLongestTau))) {
                    continue;
                }
                const Candidate c = solve_at(p, yy, fast, slow);
                if (rising(c) && c.solution.error < best.solution.error) {
                    best = c;
                }
            }
        }
    }
    return best;
}

// Returns the correlation of each residual of the fit with the next one.
double residual_correlation(const Points& p, const Candidate& c) {
    const auto& beta = c.solution.beta;
    std::vector<double> r(p.t.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        double fitted = beta[0] - beta[1] * std::exp(-p.t[i] / c.fast_tau);
        if (c.slow_tau > 0.0) {
            fitted -= beta[2] * std::exp(-p.t[i] / c.slow_tau);
        }
        r[i] = p.y[i] - fitted;
    }
    double same = 0.0, next = 0.0;
    for (std::size_t i = 0; i < r.size(); ++i) {
        same += r[i] * r[i];
        if (i + 1 < r.size()) {
            next += r[i] * r[i + 1];
        }
    }
    return same > 0.0 ? next / same : 0.0;
}

}  // namespace

double RiseFit::at(double t) const {
    return t_inf - fast.amplitude * std::exp(-t / fast.tau) -
           slow.amplitude * std::exp(-t / slow.tau);
}

std::optional<RiseFit> fit_rise(const Series& temperatures, double interval, RiseShape shape) {
    const Points p = points_of(temperatures, interval,
                               shape == RiseShape::OneAfterFirstMinute ? kFirstMinute : 0.0);
    const std::size_t parameters = shape == RiseShape::OneAfterFirstMinute ? 3 : 5;
    if (p.t.size() < std::max(kLeastFitPoints, parameters + 2)) {
        return std::nullopt;
    }
    const double yy = sum_of_squares(p.y);
    std::vector<Candidate> candidates = grid(p, yy, shape);
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates) {
        if (rising(c) && (!best || c.solution.error < best->solution.error)) {
            best = &c;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    const Candidate top = refine(p, yy, *best);
    candidates.push_back(top);
    // The plateau's profile: every grid point whose error leaves room within the 95 % bound
    // adds the plateaus its own linear solution allows there. Readings that stray together (a fan
    // stepping, a shape the fit lacks) count as fewer readings.
    const double sigma2 = top.solution.error / static_cast<double>(p.t.size() - parameters);
    const double rho = std::clamp(residual_correlation(p, top), 0.0, 0.95);
    const double bound = top.solution.error + kChiSquare95 * sigma2 * (1.0 + rho) / (1.0 - rho);
    double low = top.solution.beta[0];
    double high = low;
    for (const Candidate& c : candidates) {
        if (!rising(c) || !(c.solution.error <= bound)) {
            continue;
        }
        const double reach =
            std::sqrt((bound - c.solution.error) * std::max(0.0, c.solution.variance));
        low = std::min(low, c.solution.beta[0] - reach);
        high = std::max(high, c.solution.beta[0] + reach);
    }
    RiseFit fit;
    fit.t_inf = top.solution.beta[0] + p.offset;
    fit.uncertainty = std::max(top.solution.beta[0] - low, high - top.solution.beta[0]);
    fit.fast = {top.solution.beta[1], top.fast_tau};
    if (top.slow_tau > 0.0) {
        fit.slow = {top.solution.beta[2], top.slow_tau};
    }
    return fit;
}

double steady_margin(const RiseFit& fit) {
    return std::min(kSteadyRiseToCome,
                    kSteadyRiseShare * (fit.fast.amplitude + fit.slow.amplitude));
}

std::optional<double> steady_from(const RiseFit& fit) {
    // The rise still to come only falls: step on by the longer time constant's tenth, then halve.
    const double longest = std::max(fit.fast.tau, fit.slow.amplitude > 0.0 ? fit.slow.tau : 0.0);
    const auto to_come = [&](double t) { return fit.t_inf - fit.at(t); };
    const double margin = steady_margin(fit);
    constexpr double kDay = 86400.0;
    double t = 0.0;
    const double stride = std::max(1.0, longest / 10.0);
    while (to_come(t) >= margin) {
        t += stride;
        if (t > kDay) {
            return std::nullopt;
        }
    }
    double low = std::max(0.0, t - stride);
    for (int k = 0; k < 30 && t - low > 0.5; ++k) {
        const double mid = 0.5 * (low + t);
        (to_come(mid) >= margin ? low : t) = mid;
    }
    return t;
}

}  // namespace calorimon
