#include "SequenceComponents.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"

#include <cmath>

using namespace analysis;

namespace {

// Unscaled one-cycle phasor of a phase less its running mean.
Phasor centredPhasor(const CycleBasis &basis, const double *x, const double *mean, int i)
{
    return basis.transform([x, mean](int t) { return x[t] - mean[t]; }, i);
}

// Re(x + a*y + a^2*z), summed term by term in this order: the positive
// sequence of phases x, y, z, and the negative one with y and z swapped.
double sequenceRe(Phasor x, Phasor y, Phasor z)
{
    return x.re - 0.5 * y.re - sqrt3Half * y.im - 0.5 * z.re + sqrt3Half * z.im;
}

} // namespace

void CalcSequenceComponentsDelay()
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    const CycleBasis basis(n, twoPi / n);

    for (int p = 0; p < 3; ++p)
        runningMean(rec.input[p], rec.result[p], n, count);
    for (int p = 0; p < 3; ++p)
        fundamentalFilter(rec.input[p], rec.result[p], rec.result[p + 3], basis, n, count);

    // A third of a cycle of delay turns a waveform's phasor by a^2, two thirds by a.
    const int d1 = n / 3;
    const int d2 = (2 * n) / 3;
    const double *fa = rec.result[3];
    const double *fb = rec.result[4];
    const double *fc = rec.result[5];
    for (int i = n; i < count; ++i) {
        rec.result[0][i] = (fa[i] + fb[i] + fc[i]) / 3.0;
        rec.result[1][i] = (fa[i] + fb[i - d2] + fc[i - d1]) / 3.0;
        rec.result[2][i] = (fa[i] + fb[i - d1] + fc[i - d2]) / 3.0;
    }
    for (int r = 0; r < 3; ++r)
        fillFirstCycle(rec.result[r], n, count);
}

void CalcSequenceComponentsDft()
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    const CycleBasis basis(n, twoPi / n);

    for (int p = 0; p < 3; ++p)
        runningMean(rec.input[p], rec.result[p + 3], n, count);

    for (int i = n; i < count; ++i) {
        const Phasor a = centredPhasor(basis, rec.input[0], rec.result[3], i);
        const Phasor b = centredPhasor(basis, rec.input[1], rec.result[4], i);
        const Phasor c = centredPhasor(basis, rec.input[2], rec.result[5], i);
        rec.result[0][i] = 2.0 * (a.re + b.re + c.re) / n / 3.0;
        rec.result[1][i] = 2.0 * sequenceRe(a, b, c) / n / 3.0;
        rec.result[2][i] = 2.0 * sequenceRe(a, c, b) / n / 3.0;
    }
    for (int r = 0; r < 3; ++r)
        fillFirstCycle(rec.result[r], n, count);
}

void CalcHarmonics(int signedOutput)
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    const double *x = rec.input[0];
    const double *dc = rec.result[0];

    runningMean(x, rec.result[0], n, count);

    const int orders = n <= 40 ? n / 2 : 20;
    for (int h = 1; h <= orders; ++h) {
        const CycleBasis basis(n, twoPi * h / n);
        // The order at half the sampling rate has no mirror term to share its
        // sum with (like the DC row): its peak is the sum / N, not 2 / N.
        const double scale = 2 * h == n ? 1.0 : 2.0;
        double *out = rec.result[h];
        for (int i = n; i < count; ++i) {
            const Phasor v = centredPhasor(basis, x, dc, i);
            out[i] = signedOutput != 0 ? scale * v.re / n
                                       : scale * std::sqrt(v.re * v.re + v.im * v.im) / n;
        }
        fillFirstCycle(out, n, count);
    }
}
