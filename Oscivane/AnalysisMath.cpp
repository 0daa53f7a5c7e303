/*
 * Reduces sampled waveforms to one-cycle means, RMS values and fundamental components, with the
 * complex arithmetic to combine phasors. The order matters: runningMean must fill its row before
 * fundamentalFilter subtracts it, and the CycleBasis passed there must be built for the same cycle
 * length. The functions keep no state between calls and write only to buffers the caller supplies.
 */
#include "AnalysisMath.h"

#include <cmath>
#include <limits>

namespace analysis {

int samplesPerCycle(const AnalysisRecord &record)
{
    // The remainder is dropped: 1230 Hz gives 24 samples, and a rate below 50 Hz gives 0.
    return static_cast<int>(record.sampleRate / 50u);
}

bool hasValidCount(const AnalysisRecord &record)
{
    return record.sampleCount >= 0 && record.sampleCount <= analysisSampleCapacity;
}

bool acceptsRecord(const AnalysisRecord &record, int minimumPerCycle)
{
    return hasValidCount(record) && samplesPerCycle(record) >= minimumPerCycle;
}

double safeDivide(double x, double d)
{
    if (d == 0.0)
        return 0.0;
    const double q = x / d;
    return std::isfinite(q) ? q : 0.0;
}

double divideOrNan(double x, double d)
{
    if (d == 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    const double q = x / d;
    return std::isfinite(q) ? q : std::numeric_limits<double>::quiet_NaN();
}

// Needs n > 0 and i >= n, since the window starts at x[i - n]; x[i] itself is left out.
double cycleMean(const double *x, int i, int n)
{
    double sum = 0.0;
    for (int k = i - n; k < i; ++k)
        sum += x[k];
    return sum / n;
}

double cycleRms(const double *x, int i, int n)
{
    double sum = 0.0;
    for (int k = i - n; k < i; ++k)
        sum += x[k] * x[k];
    return std::sqrt(sum / n);
}

void fillFirstCycle(double *row, int n, int count)
{
    // With n = 4 and count = 6 only rows 0 and 1 are filled, from 4 and 5; rows 2 and 3 keep their
    // contents.
    for (int j = 0; j < n && j + n < count; ++j)
        row[j] = row[j + n];
}

void runningMean(const double *x, double *mean, int n, int count)
{
    // Each window is summed afresh, so rounding errors do not build up along the row. mean must
    // not overlap x, because later windows still read the earlier samples.
    for (int i = n; i < count; ++i)
        mean[i] = cycleMean(x, i, n);
    fillFirstCycle(mean, n, count);
}

Phasor operator+(Phasor a, Phasor b)
{
    return {a.re + b.re, a.im + b.im};
}

Phasor operator-(Phasor a, Phasor b)
{
    return {a.re - b.re, a.im - b.im};
}

Phasor operator*(Phasor a, Phasor b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Phasor operator*(double s, Phasor a)
{
    return {s * a.re, s * a.im};
}

Phasor conj(Phasor a)
{
    return {a.re, -a.im};
}

double norm(Phasor a)
{
    return a.re * a.re + a.im * a.im;
}

double magnitude(Phasor a)
{
    return std::sqrt(norm(a));
}

bool divide(Phasor p, Phasor q, Phasor *out)
{
    const double d = norm(q);
    if (d == 0.0)
        return false;
    const Phasor n = p * conj(q);
    const Phasor r{n.re / d, n.im / d};
    if (!std::isfinite(r.re) || !std::isfinite(r.im))
        return false;
    *out = r;
    return true;
}

Phasor turnBack(Phasor p, double theta)
{
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    return {p.re * c + p.im * s, p.im * c - p.re * s};
}

Phasor opA()
{
    return {-0.5, sqrt3Half};
}

Phasor opA2()
{
    return {-0.5, -sqrt3Half};
}

Phasor positiveSequence(Phasor x, Phasor y, Phasor z)
{
    // Not divided by 3: a balanced set x = 1, y = a^2, z = a gives about 3.
    return x + opA() * y + opA2() * z;
}

CycleBasis::CycleBasis(int samples, double omega)
{
    // Only a cycle that fits a record is ever summed.
    if (samples <= 0 || samples > analysisSampleCapacity)
        return;
    // n stays 0 for a rejected length, so every sum over the basis is then zero.
    n = samples;
    cosines.resize(static_cast<size_t>(n));
    sines.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        cosines[k] = std::cos(omega * k);
        sines[k] = std::sin(omega * k);
    }
}

void fundamentalFilter(const double *x, const double *mean, double *out, const CycleBasis &basis,
                       int n, int count)
{
    const auto centred = [x, mean](int t) { return x[t] - mean[t]; };
    // The first window already reads mean[0] to mean[n-1], the filled part. A cosine of amplitude
    // A sums to A * n / 2 over a whole cycle, which 2 / n scales back to A.
    for (int i = n; i < count; ++i)
        out[i] = (2.0 / n) * basis.cosineSum(centred, i);
    fillFirstCycle(out, n, count);
}

bool loopPhases(int faultType, LoopPhases *loop)
{
    // Types 4, 7 and 10 share one loop; type 6 or 9 gives phase 2 minus phase 0. An unknown code
    // leaves loop untouched.
    switch (faultType) {
    case 1:
    case 2:
    case 3:
        *loop = {faultType - 1, -1};
        return true;
    case 4:
    case 7:
    case 10:
        *loop = {0, 1};
        return true;
    case 5:
    case 8:
        *loop = {1, 2};
        return true;
    case 6:
    case 9:
        *loop = {2, 0};
        return true;
    default:
        return false;
    }
}

} // namespace analysis
