#ifndef OSCIVANE_SEGMENTEXPANSION_H
#define OSCIVANE_SEGMENTEXPANSION_H

#include <QVector>

#include <algorithm>
#include <climits>

// Helpers of the low-rate segment expansion: the per-cycle RMS and phase
// estimate and the bulk splices of sample and time-stamp runs.

// Highest sampling rate (Hz) whose cycles are analysed (phase table of the
// expansion, fundamental phasors). A rate beyond it can only come from a
// corrupt file and would size the one-cycle windows by millions.
constexpr double MaxAnalysedRate = 1000000.0;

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
