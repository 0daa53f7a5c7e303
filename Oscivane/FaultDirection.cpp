#include "FaultDirection.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"
#include "FaultType.h"

#include <array>
#include <cmath>
#include <utility>

using namespace analysis;

namespace {

// Superimposed positive-sequence current and voltage: each row less its value
// two cycles earlier, over the cycle from half a cycle after the start.
bool superimposed(const AnalysisRecord &rec, int s, Phasor *current, Phasor *voltage)
{
    const int n = samplesPerCycle(rec);
    const int p = s + n / 2 + n;
    // p is one past the window. With n = 20 and s = 100 the window is 110..129 and its reference
    // 70..89. A start below 30 lacks a full reference, which FindFaultStart alone does not rule
    // out.
    if (p - n - 2 * n < 0)
        return false;
    const CycleBasis basis(n, twoPi / n);
    Phasor delta[6];
    for (int r = 0; r < 6; ++r) {
        const double *x = rec.input[r];
        const int back = 2 * n;
        delta[r] = basis.transform([x, back](int t) { return x[t] - x[t - back]; }, p);
    }
    *current = (1.0 / n) * positiveSequence(delta[0], delta[1], delta[2]);
    *voltage = (1.0 / n) * positiveSequence(delta[3], delta[4], delta[5]);
    if (rec.rotateEnabled == 1)
        *current = turnBack(*current, degreeFactor * rec.rotateAngle);
    return true;
}

// Every magnitude is a finite number (CalcFaultDirection writes no other),
// so the comparisons order them all.
void sortByMagnitude(int *list, int length, const std::array<double, analysisFeederCapacity> &mag)
{
    for (int a = 0; a + 1 < length; ++a) {
        for (int b = a + 1; b < length; ++b) {
            if (mag[list[b]] > mag[list[a]])
                std::swap(list[a], list[b]);
        }
    }
}

} // namespace

void CalcFaultDirection(int feederIndex, int *direction, double *magnitude)
{
    if (!direction)
        return;
    *direction = directionUndetermined;
    if (feederIndex < 0 || feederIndex >= analysisFeederCapacity || !FeederRecords[feederIndex])
        return;
    const AnalysisRecord &rec = *FeederRecords[feederIndex];
    int s = 0;
    Phasor di1;
    Phasor du1;
    if (!FindFaultStart(rec, &s) || !superimposed(rec, s, &di1, &du1))
        return;

    // V = conj(dU1) * dI1: its angle is the lead of the current over the voltage.
    const Phasor v = conj(du1) * di1;
    // Samples that are no numbers (or values that overflow) give no result:
    // the feeder ranks as one without a usable start, and no NaN reaches the
    // comparisons of the ranking.
    if (!std::isfinite(v.re) || !std::isfinite(v.im))
        return;
    if (v.im > 0.0 && std::fabs(v.re) < 2.0 * std::fabs(v.im))
        *direction = directionForward;
    else if (v.im < 0.0 && std::fabs(v.re) < 2.0 * std::fabs(v.im))
        *direction = directionReverse;
    if (magnitude)
        *magnitude = safeDivide(analysis::magnitude(di1) * v.im, analysis::magnitude(v));
}

bool RankFaultedFeeders(int feederCount, int *ranking)
{
    if (feederCount < 1 || feederCount > analysisFeederCapacity || !ranking)
        return false;
    std::array<int, analysisFeederCapacity> undetermined{};
    std::array<int, analysisFeederCapacity> reverse{};
    std::array<double, analysisFeederCapacity> magnitudes{};
    int forwardCount = 0;
    int undeterminedCount = 0;
    int reverseCount = 0;
    for (int l = 0; l < feederCount; ++l) {
        int direction = directionUndetermined;
        CalcFaultDirection(l, &direction, &magnitudes[l]);
        // Forward feeders lead the list, so they go straight into ranking, which needs room for
        // feederCount + 1 entries; the others wait until forwardCount is final.
        if (direction == directionForward)
            ranking[1 + forwardCount++] = l;
        else if (direction == directionReverse)
            reverse[reverseCount++] = l;
        else
            undetermined[undeterminedCount++] = l;
    }
    sortByMagnitude(ranking + 1, forwardCount, magnitudes);
    sortByMagnitude(undetermined.data(), undeterminedCount, magnitudes);
    // Magnitudes are signed and negative here, so -2 is placed ahead of -9.
    sortByMagnitude(reverse.data(), reverseCount, magnitudes);
    int next = 1 + forwardCount;
    for (int i = 0; i < undeterminedCount; ++i)
        ranking[next++] = undetermined[i];
    for (int i = 0; i < reverseCount; ++i)
        ranking[next++] = reverse[i];
    ranking[0] = feederCount;
    return true;
}
