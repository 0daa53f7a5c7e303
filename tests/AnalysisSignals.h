#ifndef OSCIVANE_TESTS_ANALYSISSIGNALS_H
#define OSCIVANE_TESTS_ANALYSISSIGNALS_H

#include "AnalysisRecord.h"

#include <cmath>
#include <complex>
#include <cstring>
#include <memory>

// Synthetic signals for the fault analysis tests. Waves are built from the
// sample's position within its 50 Hz cycle, so that one cycle later the value
// is bit-for-bit the same: a steady signal has no one-cycle change at all.
namespace synth {

using Cx = std::complex<double>;

constexpr double pi = 3.14159265358979323846;

inline double radians(double degrees)
{
    return degrees * pi / 180.0;
}

// Peak-value phasor of the given peak and angle in degrees.
inline Cx phasor(double peak, double degrees)
{
    return std::polar(peak, radians(degrees));
}

// The exact operator a = e^{j120}.
inline Cx opA()
{
    return phasor(1.0, 120.0);
}

// Re(p * e^{j h w i}) with w = 2 pi / n: the sample i of the wave of p.
inline double wave(Cx p, int i, int n, int harmonic = 1)
{
    const int position = (harmonic * (i % n)) % n;
    const double angle = 2.0 * pi * position / n;
    return p.real() * std::cos(angle) - p.imag() * std::sin(angle);
}

// Writes the wave of p into row[from..to-1].
inline void setWave(double *row, int from, int to, int n, Cx p)
{
    for (int i = from; i < to; ++i)
        row[i] = wave(p, i, n);
}

// Adds the wave of p (of the given harmonic order) into row[0..count-1].
inline void addWave(double *row, int count, int n, Cx p, int harmonic = 1)
{
    for (int i = 0; i < count; ++i)
        row[i] += wave(p, i, n, harmonic);
}

inline void clear(AnalysisRecord &record)
{
    std::memset(&record, 0, sizeof record);
}

// Heap record, zero in every field.
inline std::unique_ptr<AnalysisRecord> newRecord()
{
    return std::make_unique<AnalysisRecord>();
}

inline void fillResults(AnalysisRecord &record, double value)
{
    for (auto &row : record.result)
        for (double &v : row)
            v = value;
}

// Difference of two angles in degrees, folded into [0, 180].
inline double angleDistance(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace synth

#endif
