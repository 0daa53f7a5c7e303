/*
 * Finds the sample at which a fault begins and names the phases involved by comparing currents
 * with their values one cycle earlier. SelectFaultType needs a usable start from FindFaultStart,
 * then has fillSelectionRows write the result rows of CurrentAnalysis that the pattern tests read.
 * Ground involvement is settled first and selects which tests follow. The tests vote sample by
 * sample through DecisionCounter, so a single noisy sample does not decide the type.
 */
#include "FaultType.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"

#include <cmath>

using namespace analysis;

namespace {

// Rows of the one-cycle RMS values in the result.
constexpr int rmsIa = 0;
constexpr int rms3I0 = 4;
constexpr int rms3U0 = 5;
constexpr int deltaAB = 6;

struct Thresholds
{
    double t0;  // rise of the residual current within a cycle
    double t1;  // level of the residual current
    double t2;  // level of the residual voltage
    double t3;  // RMS change of every phase in a three-phase fault
};

struct Window
{
    // Four votes are needed for a start, so s - 3 is the earliest sample that can have voted. With
    // N = 20 and s = 100 the window is 97..139.
    int first;  // s - 3
    int last;   // s + 2N - 1
    int n;
};

void fillSelectionRows(AnalysisRecord &rec, int n, int last)
{
    // Result row r is computed from input rmsInputs[r]: rms3I0 (4) reads input row 6 and rms3U0
    // (5) row 7.
    static const int rmsInputs[6] = {0, 1, 2, 3, 6, 7};
    for (int i = n; i <= last; ++i) {
        for (int r = 0; r < 6; ++r)
            rec.result[r][i] = cycleRms(rec.input[rmsInputs[r]], i, n);
        double change[3];
        for (int p = 0; p < 3; ++p)
            change[p] = rec.input[p][i] - rec.input[p][i - n];
        rec.result[deltaAB][i] = change[0] - change[1];
        rec.result[deltaAB + 1][i] = change[1] - change[2];
        rec.result[deltaAB + 2][i] = change[2] - change[0];
    }
    // rmsChange looks back one cycle from as early as sample n, so the first cycle needs values
    // too.
    for (int r = 0; r < 9; ++r)
        fillFirstCycle(rec.result[r], n, last + 1);
}

double rmsChange(const AnalysisRecord &rec, int row, int i, int n)
{
    return std::fabs(rec.result[row][i] - rec.result[row][i - n]);
}

bool groundInvolved(const AnalysisRecord &rec, const Window &w, const Thresholds &t)
{
    DecisionCounter c3;
    for (int i = w.first; i <= w.last; ++i) {
        c3.count(rmsChange(rec, rms3I0, i, w.n) > t.t0 && rec.result[rms3I0][i] > t.t1
                 && rec.result[rms3U0][i] > t.t2);
        if (c3.decided())
            return true;
    }
    return false;
}

// For a sinusoid q[i-1]^2 - q[i-2]*q[i] is its squared amplitude times
// sin^2(omega): it compares the sizes of the phase-pair current changes.
double changeSize(const AnalysisRecord &rec, int row, int i)
{
    // With four samples per cycle and amplitude 2, both 0, 2, 0 and 2, 0, -2 give 4, whatever the
    // phase.
    const double *q = rec.result[row];
    return q[i - 1] * q[i - 1] - q[i - 2] * q[i];
}

int singlePhaseToGround(const AnalysisRecord &rec, const Window &w)
{
    DecisionCounter c[3];
    for (int i = w.first; i <= w.last; ++i) {
        const double ab = changeSize(rec, deltaAB, i);
        const double bc = changeSize(rec, deltaAB + 1, i);
        const double ca = changeSize(rec, deltaAB + 2, i);
        // A change in phase A alone moves ab and ca but leaves bc still. The sizes are squared, so
        // 25 means five times the amplitude.
        c[0].count(ab > 25.0 * bc && ca > 25.0 * bc);
        c[1].count(bc > 25.0 * ca && ab > 25.0 * ca);
        c[2].count(ca > 25.0 * ab && bc > 25.0 * ab);
        for (int p = 0; p < 3; ++p) {
            if (c[p].decided())
                return faultAG + p;
        }
    }
    return faultNone;
}

// The phase whose RMS changes least is the sound one; returns base (A and B
// faulted), base + 1 (B and C) or base + 2 (C and A), or 0.
int twoPhaseByRms(const AnalysisRecord &rec, const Window &w, int base)
{
    DecisionCounter c[3];
    for (int i = w.first; i <= w.last; ++i) {
        const double wa = rmsChange(rec, rmsIa, i, w.n);
        const double wb = rmsChange(rec, rmsIa + 1, i, w.n);
        const double wc = rmsChange(rec, rmsIa + 2, i, w.n);
        c[0].count(wa > wc && wb > wc);
        c[1].count(wb > wa && wc > wa);
        c[2].count(wc > wb && wa > wb);
        for (int p = 0; p < 3; ++p) {
            // Relies on the order of the codes: base faultABG (7) with p = 1 gives 8, faultBCG.
            if (c[p].decided())
                return base + p;
        }
    }
    return faultNone;
}

bool threePhase(const AnalysisRecord &rec, const Window &w, double t3)
{
    DecisionCounter c0;
    for (int i = w.first; i <= w.last; ++i) {
        c0.count(rmsChange(rec, rmsIa, i, w.n) > t3 && rmsChange(rec, rmsIa + 1, i, w.n) > t3
                 && rmsChange(rec, rmsIa + 2, i, w.n) > t3);
        if (c0.decided())
            return true;
    }
    return false;
}

} // namespace

bool FindFaultStart(const AnalysisRecord &record, int *start)
{
    int s = 0;
    bool usable = false;
    if (acceptsRecord(record, 2)) {
        const int n = samplesPerCycle(record);
        const int count = record.sampleCount;
        DecisionCounter counters[3];
        // s == 0 can mean "not found yet" because i starts at n, which is at least 2.
        for (int i = n; i < count && s == 0; ++i) {
            bool decided = false;
            for (int p = 0; p < 3; ++p) {
                const double *x = record.input[p];
                counters[p].count(std::fabs(x[i] - x[i - n]) > record.startThreshold);
                decided = decided || counters[p].decided();
            }
            if (decided)
                s = i;
        }
        // These bounds keep SelectFaultType's window and its look-back of one cycle inside the
        // record: for n = 20, s must be at least 23 and count at least s + 41. *start is written
        // even when they fail.
        usable = s >= n + 3 && s + 2 * n < count;
    }
    if (start)
        *start = s;
    return usable;
}

int SelectFaultType()
{
    AnalysisRecord &rec = CurrentAnalysis;
    int s = 0;
    if (!FindFaultStart(rec, &s))
        return faultNone;
    const int n = samplesPerCycle(rec);
    const Window w{s - 3, s + 2 * n - 1, n};
    fillSelectionRows(rec, n, w.last);

    const Thresholds t{rec.thresholdFactor[0] * rec.ratedCurrent,
                       rec.thresholdFactor[1] * rec.ratedCurrent,
                       rec.thresholdFactor[2] * rec.ratedVoltage,
                       rec.thresholdFactor[3] * rec.ratedCurrent};
    if (groundInvolved(rec, w, t)) {
        const int single = singlePhaseToGround(rec, w);
        if (single != faultNone)
            return single;
        return twoPhaseByRms(rec, w, faultABG);
    }
    // Must precede the two-phase test, which names a pair as soon as one phase steadily changes
    // least, as slight unbalance in a three-phase fault would cause.
    if (threePhase(rec, w, t.t3))
        return faultABC;
    return twoPhaseByRms(rec, w, faultAB);
}
