#ifndef OSCIVANE_SEGMENTEXPANSION_H
#define OSCIVANE_SEGMENTEXPANSION_H

#include <QVector>

#include <algorithm>
#include <climits>
#include <cmath>

// Helpers of the low-rate segment expansion: the per-cycle RMS and phase
// estimate and the bulk splices of sample and time-stamp runs.

class CComtradeFile;

// One low-rate segment as the expansion replaces it: n stored values at
// position (in the series as stored) become count samples at 600 Hz from
// time t0 on.
struct ExpansionRun
{
    int segment = 0;
    int position = 0;
    int n = 0;
    int count = 0;
    qint64 t0 = 0;
};

// The runs of the recording's low-rate expansion in order, and in total the
// sample count after it (the time stamps' count when nothing expands).
QVector<ExpansionRun> PlanExpansion(const CComtradeFile &file, qint64 &total);

// What the expansion holds at its peak, in bytes: the series of the
// recording before or after it, whichever is larger, one series rebuilt
// beside them and the phase table; 0 when nothing expands.
qint64 ExpansionPeakBytes(const CComtradeFile &file);

// Highest sampling rate (Hz) whose cycles are analysed (phase table of the
// expansion, fundamental phasors). A rate beyond it can only come from a
// corrupt file and would size the one-cycle windows by millions.
constexpr double MaxAnalysedRate = 1000000.0;

// Segments of this many samples or fewer hold too little for a cycle window:
// the phasor pass leaves them out.
constexpr int MinPhasorSamples = 12;

// Whether the phasor pass analyses a segment of n samples at rate Hz.
inline bool IsAnalysedSegment(int n, double rate)
{
    return n > MinPhasorSamples && std::isfinite(rate) && rate > 0.0 && rate <= MaxAnalysedRate;
}

// One-cycle RMS and phase (degrees, 0 to 360) of every sample of count
// values sampled at rate Hz, N = rate / 50 samples per cycle: rms[i] over
// the N samples before i, phase[i] from the latest zero crossing at or
// before i (left unwritten when the cycle has none). The first N samples
// take the values one cycle later. Nothing is written when N or count is
// not positive.
void CalcRmsAndPhase(const double *values, int count, int rate, double *rms, double *phase);

// Inserts all of insert after element position of target: at the front for
// a negative position, at the end for position size - 1 or beyond.
// Always true.
template <typename T>
bool InsertVector(QVector<T> &target, const QVector<T> &insert, int position)
{
    const QVector<T> source = insert; // target may be insert itself
    const int oldSize = target.size();
    const int added = source.size();
    if (added == 0 || qint64(oldSize) + added > INT_MAX / qint64(sizeof(T)))
        return true;
    int at = oldSize;
    if (position < 0)
        at = 0;
    else if (position < oldSize - 1)
        at = position + 1;
    target.insert(at, added, T());
    std::copy(source.cbegin(), source.cend(), target.begin() + at);
    return true;
}

// Removes count elements at position; a run that reaches the end cuts the
// vector to position elements. A count of 0 or below, or a position outside
// the vector, changes nothing. Always true.
template <typename T>
bool RemoveVector(QVector<T> &target, int position, int count)
{
    if (count <= 0 || position < 0 || position >= target.size())
        return true;
    if (qint64(position) + count < target.size())
        target.remove(position, count);
    else
        target.resize(position);
    return true;
}

#endif
