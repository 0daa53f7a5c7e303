/*
 * Turns the sampled currents and voltages of CurrentAnalysis into the resistance and reactance of
 * one fault loop, sample by sample. The result rows serve as both workspace and output:
 * filterInputs fills rows 2 to 9, selectLoop combines them into loop current and voltage in rows 0
 * and 1, and the chosen method replaces those with R and X. Each stage overwrites rows that an
 * earlier one has finished with, so their order is fixed.
 */
#include "LoopImpedance.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace analysis;

namespace {

// Rows 2..9 := filtered Ia, Ib, Ic, Ua, Ub, Uc, 3I0, 3U0. Descending, so that
// the running mean in row r is read before the filter of input r-2 replaces it.
void filterInputs(AnalysisRecord &rec, const CycleBasis &basis, int n, int count)
{
    // The means of all eight inputs occupy rows 0 to 7 before any filter runs. The filter of input
    // 5, for example, writes row 7, which the filter of input 7 has already read.
    for (int m = 0; m < 8; ++m)
        runningMean(rec.input[m], rec.result[m], n, count);
    for (int r = 7; r >= 0; --r)
        fundamentalFilter(rec.input[r], rec.result[r], rec.result[r + 2], basis, n, count);
}

// Row 0 := loop current, row 1 := loop voltage, from the filtered rows.
void selectLoop(AnalysisRecord &rec, const LoopPhases &loop, int count)
{
    // The factor multiplies row 8, which is 3I0 and not I0, so it must be scaled to match. With
    // first 0 and second 1 the phase loop gives Ia-Ib from rows 2 and 3, and Ua-Ub from rows 5 and
    // 6.
    const double k = rec.kFactor;
    const double *current1 = rec.result[2 + loop.first];
    const double *voltage1 = rec.result[5 + loop.first];
    const double *residual = rec.result[8];
    for (int i = 0; i < count; ++i) {
        if (loop.ground()) {
            rec.result[0][i] = current1[i] + k * residual[i];
            rec.result[1][i] = voltage1[i];
        } else {
            rec.result[0][i] = current1[i] - rec.result[2 + loop.second][i];
            rec.result[1][i] = voltage1[i] - rec.result[5 + loop.second][i];
        }
    }
}

// Divides the phasors as U * conj(I) / |I|^2, which keeps the sign of the reactance. With U = 6 +
// j8 and I = 2, d is 4, R is 12 / 4 = 3 and X is 16 / 4 = 4. Results collect in rows 2 and 3
// because rowPhasor still reads rows 0 and 1; they are copied over after the loop.
void fourierMethod(AnalysisRecord &rec, const CycleBasis &basis, int n, int count)
{
    const bool rotate = rec.rotateEnabled == 1;
    const double theta = degreeFactor * rec.rotateAngle;
    const double *current = rec.result[0];
    const double *voltage = rec.result[1];
    for (int i = n; i < count; ++i) {
        Phasor c = basis.rowPhasor(current, i);
        const Phasor u = basis.rowPhasor(voltage, i);
        if (rotate)
            c = turnBack(c, theta);
        const double d = c.re * c.re + c.im * c.im;
        rec.result[2][i] = divideOrNan(u.re * c.re + u.im * c.im, d);
        rec.result[3][i] = divideOrNan(u.im * c.re - u.re * c.im, d);
    }
    fillFirstCycle(rec.result[2], n, count);
    fillFirstCycle(rec.result[3], n, count);
    std::copy(rec.result[2], rec.result[2] + count, rec.result[0]);
    std::copy(rec.result[3], rec.result[3] + count, rec.result[1]);
}

// sqrt(|Z|^2 - R^2), the magnitude of the reactance. A purely resistive
// loop leaves the difference a rounding error either side of 0, which reads
// 0; noise that makes R^2 exceed |Z|^2 by more gives no reactance (NaN).
double reactance(double zSquared, double r)
{
    // For zSquared 25, an r of 5.1 gives -1.01, far below the tolerance of -2.5e-8, hence NaN. A
    // NaN argument fails both comparisons and also ends as NaN.
    const double difference = zSquared - r * r;
    if (difference >= 0.0)
        return std::sqrt(difference);
    return difference >= -1e-9 * std::fabs(zSquared) ? 0.0
                                                     : std::numeric_limits<double>::quiet_NaN();
}

// For a sinusoid of peak U the combination auu equals 2 * U^2 * sin(omega)^2 at every sample, so
// the phase drops out and the quotients are |Z|^2 and R. With n = 12, c2 is 0.5, and the samples
// 0, 1, 1.732 of a peak of 2 give 0 + 3 - 1 = 2.
void threeSampleMethod(AnalysisRecord &rec, int n, int count)
{
    const double omega = twoPi / n;
    const double c2 = std::cos(2.0 * omega);
    const double *c = rec.result[0];
    const double *u = rec.result[1];
    double *zSquared = rec.result[2];
    double *resistance = rec.result[3];
    for (int i = 2; i < count; ++i) {
        const double auu = u[i - 2] * u[i - 2] + u[i] * u[i] - 2.0 * c2 * u[i - 1] * u[i - 1];
        const double acc = c[i - 2] * c[i - 2] + c[i] * c[i] - 2.0 * c2 * c[i - 1] * c[i - 1];
        const double auc = u[i - 2] * c[i - 2] + u[i] * c[i] - 2.0 * c2 * u[i - 1] * c[i - 1];
        zSquared[i] = divideOrNan(auu, acc);
        resistance[i] = divideOrNan(auc, acc);
    }
    const bool rotate = rec.rotateEnabled == 1;
    const double theta = degreeFactor * rec.rotateAngle;
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    // A second pass is needed because the first reads rows 0 and 1 up to two samples back.
    for (int i = 2; i < count; ++i) {
        const double r = resistance[i];
        const double x = reactance(zSquared[i], r);
        // Multiplies r + jx by e^(j theta): at 90 degrees, 3 + j4 becomes -4 + j3. The x before
        // this turn is a square root and so never negative.
        rec.result[0][i] = rotate ? r * cosT - x * sinT : r;
        rec.result[1][i] = rotate ? x * cosT + r * sinT : x;
    }
    for (int j = 0; j < 2 && j + 2 < count; ++j) {
        rec.result[0][j] = rec.result[0][j + 2];
        rec.result[1][j] = rec.result[1][j + 2];
    }
}

} // namespace

// Being unsigned, a negative fault type arrives as a huge value and is refused before the cast. A
// method other than 0 or 1 leaves the loop current and voltage in rows 0 and 1.
void CalcLoopImpedance(unsigned faultType, int method)
{
    AnalysisRecord &rec = CurrentAnalysis;
    LoopPhases loop;
    if (faultType > 10u || !loopPhases(static_cast<int>(faultType), &loop))
        return;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    const CycleBasis basis(n, twoPi / n);

    filterInputs(rec, basis, n, count);
    selectLoop(rec, loop, count);
    if (method == 0)
        fourierMethod(rec, basis, n, count);
    else if (method == 1)
        threeSampleMethod(rec, n, count);
}
