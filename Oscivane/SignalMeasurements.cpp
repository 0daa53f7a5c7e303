/*
 * Measures input row 0 of the shared CurrentAnalysis record and writes the results back into the
 * same record. Each routine checks the record first, so a rejected one keeps its old results. RMS,
 * phase and frequency look one cycle of n samples back, so their loops start at n and
 * fillFirstCycle supplies the samples before it. The frequency routine works in passes that share
 * crossingGap: mark the crossings, turn each gap into a frequency, then interpolate between them.
 */
#include "SignalMeasurements.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"

#include <cmath>

using namespace analysis;

namespace {

// Offset j (0..n-1) of the first sign change x[i-j] * x[i-j-1] <= 0 going
// back from i, or -1 when the window has none. A plain int: no 8-bit wrap at
// high sampling rates.
int crossingOffset(const double *x, int i, int n)
{
    // Reads back as far as x[i - n], so i must be at least n.
    for (int j = 0; j < n; ++j) {
        if (x[i - j] * x[i - j - 1] <= 0.0)
            return j;
    }
    return -1;
}

double crossingAngle(const double *x, int i, int n, int offset)
{
    const double after = x[i - offset];
    const double before = x[i - offset - 1];
    const double a = std::fabs(after);
    const double b = std::fabs(before);
    // Share of a sample step between the zero and the later sample, by linear interpolation; two
    // zero samples would give 0 / 0. With n = 20, offset 3, before = -3 and after = 1 it is 0.25,
    // so back is 3.25 and the angle 58.5 degrees.
    const double fraction = (a + b == 0.0) ? 0.0 : a / (a + b);
    const double back = offset + fraction;
    double angle = back / n * 360.0;
    // A falling crossing that lands exactly on a sample has after == 0.
    const bool falling = after < 0.0 || (after == 0.0 && before > 0.0);
    if (falling)
        angle += 180.0;
    // back is at most n, so the angle is at most 540 here and one subtraction is enough.
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

// A sign change between i-1 and i. A sample exactly on zero makes two
// neighbouring products zero; it counts once, at the sample itself (a zero at
// i-1 was already seen at i-1).
bool isCrossing(const double *y, int i)
{
    if (y[i] * y[i - 1] > 0.0)
        return false;
    // At i = 1 a zero in y[0] still counts, because the scan starts at 1 and has not seen it
    // before.
    return !(i >= 2 && y[i - 1] == 0.0);
}

void markCrossings(AnalysisRecord &rec, const double *y, int count)
{
    // Samples since the last crossing. Crossings at 5 and 15 store gaps 4 and 10: the first gap
    // counts from sample 1, so that y[i - c - 1] in halfPeriodFrequencies stays at index 0 or
    // above.
    uint32_t run = 0;
    for (int i = 1; i < count; ++i) {
        if (isCrossing(y, i)) {
            rec.crossingGap[i] = run;
            run = 0;
        }
        ++run;
    }
}

void halfPeriodFrequencies(const AnalysisRecord &rec, const double *y, double *f, int count)
{
    for (int i = 1; i < count; ++i) {
        const int c = static_cast<int>(rec.crossingGap[i]);
        if (c <= 0)
            continue;
        const double previous = std::fabs(y[i - c]);
        const double last = std::fabs(y[i - 1]);
        const double f1 = safeDivide(previous, std::fabs(y[i - c - 1]) + previous);
        const double f2 = safeDivide(last, last + std::fabs(y[i]));
        // Whole steps between the two crossings plus the part step at either end. With c = 10 and
        // both parts 0.5 the half period is 10 samples, which at 1000 Hz gives 1000 / 20 = 50 Hz.
        const double half = (c - 1) + f1 + f2;
        f[i] = safeDivide(rec.sampleRate, 2.0 * half);
    }
}

void interpolateBetweenCrossings(const AnalysisRecord &rec, double *f, int count)
{
    for (int j = count - 1; j >= 1; --j) {
        const int c = static_cast<int>(rec.crossingGap[j]);
        // Linear blend from the crossing at j back to the one at j - c; a gap of 0 or 1 has no
        // samples in between.
        for (int k = 1; k < c; ++k)
            f[j - k] = (static_cast<double>(c - k) * f[j] + static_cast<double>(k) * f[j - c]) / c;
    }
}

} // namespace

void CalcRmsAndPhaseAngle()
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    const double *x = rec.input[0];
    double *rms = rec.result[0];
    double *angle = rec.result[1];
    for (int i = n; i < count; ++i) {
        rms[i] = cycleRms(x, i, n);
        const int offset = crossingOffset(x, i, n);
        if (offset >= 0)
            angle[i] = crossingAngle(x, i, n, offset);
    }
    fillFirstCycle(rms, n, count);
    fillFirstCycle(angle, n, count);
}

void CalcFrequency()
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    const double *x = rec.input[0];
    double *f = rec.result[0];
    double *y = rec.result[1];

    for (int i = n; i < count; ++i) {
        y[i] = x[i] - cycleMean(x, i, n);
        f[i] = 0.0;
        rec.crossingGap[i] = 0;
    }
    // The crossing scan starts at sample 1, so the first cycle of y must be filled before it.
    fillFirstCycle(y, n, count);
    // markCrossings writes gaps at crossings only, so gaps left by an earlier analysis have to be
    // cleared.
    for (int j = 0; j < n && j < analysisSampleCapacity; ++j) {
        f[j] = 0.0;
        rec.crossingGap[j] = 0;
    }

    markCrossings(rec, y, count);
    halfPeriodFrequencies(rec, y, f, count);

    // The first stored gap starts at sample 1, not at a real crossing, so its frequency means
    // nothing. Setting both its ends to 50 makes the interpolation flat up to that crossing.
    f[0] = 50.0;
    f[1] = 50.0;
    for (int i = 0; i < count; ++i) {
        if (rec.crossingGap[i] != 0) {
            f[i] = 50.0;
            break;
        }
    }
    interpolateBetweenCrossings(rec, f, count);
}

void CalcMovingAverage(int windowLength)
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!hasValidCount(rec))
        return;
    const double *x = rec.input[0];
    double *out = rec.result[0];
    for (int i = 0; i < rec.sampleCount; ++i) {
        double sum = 0.0;
        int taken = 0;
        // Summed afresh for each sample, so rounding errors do not build up, at a cost of
        // windowLength additions per sample.
        for (int m = i; m >= 0 && taken < windowLength; --m) {
            sum += x[m];
            ++taken;
        }
        out[i] = taken > 0 ? sum / taken : 0.0;
    }
}

void FindExtremes()
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!hasValidCount(rec))
        return;
    const double *x = rec.input[0];
    // Start values that ordinary samples replace at once; with no samples they remain, with both
    // indices 0. The strict comparisons keep the first index among equal extremes.
    rec.extremeMax = -1e100;
    rec.extremeMin = 1e100;
    rec.extremeMaxIndex = 0;
    rec.extremeMinIndex = 0;
    for (int i = 0; i < rec.sampleCount && i < analysisSampleCapacity; ++i) {
        if (x[i] < rec.extremeMin) {
            rec.extremeMin = x[i];
            rec.extremeMinIndex = static_cast<uint32_t>(i);
        }
        if (x[i] > rec.extremeMax) {
            rec.extremeMax = x[i];
            rec.extremeMaxIndex = static_cast<uint32_t>(i);
        }
    }
}
