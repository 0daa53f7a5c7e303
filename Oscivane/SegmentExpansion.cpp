#include "SegmentExpansion.h"

#include <cmath>

namespace {

// Phase at sample i from the latest sign change among the N samples at or
// before it; false when the cycle holds none.
bool crossingPhase(const double *values, int n, int i, double *phase)
{
    for (int j = 0; j < n; ++j) {
        const double later = values[i - j];
        const double earlier = values[i - j - 1];
        if (later * earlier > 0.0)
            continue;
        const double a = std::fabs(later);
        const double b = std::fabs(earlier);
        const double f = (a + b == 0.0) ? double(j) : j + a / (a + b);
        double p = f / n * 360.0;
        if (later < 0.0)
            p += 180.0; // a falling crossing
        if (p >= 360.0 && p < 720.0)
            p -= 360.0;
        if (p < 0.0)
            p = std::fabs(p);
        *phase = p;
        return true;
    }
    return false;
}

} // namespace

void CalcRmsAndPhase(const double *values, int count, int rate, double *rms, double *phase)
{
    const int n = rate / 50;
    if (n <= 0 || count <= 0 || !values || !rms || !phase)
        return;
    for (int i = n; i < count; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            const double v = values[i - n + j];
            sum += v * v;
        }
        rms[i] = std::sqrt(sum / n);
        crossingPhase(values, n, i, &phase[i]);
    }
    for (int i = 0; i < n && qint64(i) + n < count; ++i) {
        rms[i] = rms[i + n];
        phase[i] = phase[i + n];
    }
}
