#ifndef OSCIVANE_ANALYSISMATH_H
#define OSCIVANE_ANALYSISMATH_H

#include "AnalysisRecord.h"

#include <vector>

// Shared arithmetic of the fault analysis routines: samples per cycle, the
// entry check, one-cycle windows and transforms, phasors and counters.
// The one-cycle window of sample i is i-N .. i-1; term k pairs sample i-N+k
// with the angle omega*k.
namespace analysis {

// The literals the routines are defined with.
constexpr double twoPi = 6.28318530718;
constexpr double degreeFactor = 0.0174533;  // impedance, location, direction
constexpr double powerPi = 3.14159265359;   // power routines
constexpr double sqrt3Half = 0.8660254;     // imaginary part of the operator a

// sampleRate / 50, truncating.
int samplesPerCycle(const AnalysisRecord &record);
// A sample count the rows can hold.
bool hasValidCount(const AnalysisRecord &record);
// A valid sample count and at least minimumPerCycle samples per cycle. Every
// routine that reads the sample rate checks this before writing anything.
bool acceptsRecord(const AnalysisRecord &record, int minimumPerCycle);

// x / d, or 0 (the library's "no result") when d is 0 or the quotient is
// not finite.
double safeDivide(double x, double d);
// x / d, or NaN when d is 0 or the quotient is not finite: for the outputs
// whose "no result" is a value that is not a number.
double divideOrNan(double x, double d);

double cycleMean(const double *x, int i, int n);
double cycleRms(const double *x, int i, int n);

// Samples 0..n-1 take the values n samples later, copying only from samples
// below count.
void fillFirstCycle(double *row, int n, int count);
// mean[i] = previous-cycle mean of x at i for i = n..count-1, then the fill.
void runningMean(const double *x, double *mean, int n, int count);

struct Phasor
{
    double re = 0.0;
    double im = 0.0;
};

Phasor operator+(Phasor a, Phasor b);
Phasor operator-(Phasor a, Phasor b);
Phasor operator*(Phasor a, Phasor b);
Phasor operator*(double s, Phasor a);
Phasor conj(Phasor a);
double norm(Phasor a);  // re^2 + im^2
double magnitude(Phasor a);
// p / q as p * conj(q) / |q|^2; false (and out untouched) when |q|^2 is 0 or
// the quotient is not finite.
bool divide(Phasor p, Phasor q, Phasor *out);
// Turns p by -theta (radians).
Phasor turnBack(Phasor p, double theta);
// The operator a = -0.5 + j0.8660254 and a^2 = -0.5 - j0.8660254.
Phasor opA();
Phasor opA2();
// (x + a*y + a^2*z)
Phasor positiveSequence(Phasor x, Phasor y, Phasor z);

// cos(omega*k) and sin(omega*k) for k = 0..n-1, each from the standard
// functions; kept per call so that the sums do not call them again per sample.
class CycleBasis
{
public:
    CycleBasis(int n, double omega);

    // Re = sum x(i-n+k) cos(wk), Im = -sum x(i-n+k) sin(wk), unscaled.
    template <class Sample>
    Phasor transform(Sample sample, int i) const
    {
        Phasor sum;
        const int first = i - n;
        for (int k = 0; k < n; ++k) {
            const double v = sample(first + k);
            sum.re += v * cosines[k];
            sum.im -= v * sines[k];
        }
        return sum;
    }

    // The transform of the samples of a row as they are.
    Phasor rowPhasor(const double *x, int i) const
    {
        return transform([x](int t) { return x[t]; }, i);
    }

    template <class Sample>
    double cosineSum(Sample sample, int i) const
    {
        double sum = 0.0;
        const int first = i - n;
        for (int k = 0; k < n; ++k)
            sum += sample(first + k) * cosines[k];
        return sum;
    }

private:
    int n = 0;
    std::vector<double> cosines;
    std::vector<double> sines;
};

// out[i] = (2/n) * sum (x - mean)(i-n+k) cos(wk) for i = n..count-1, then
// the fill: the fundamental waveform of x, free of DC and harmonics.
void fundamentalFilter(const double *x, const double *mean, double *out, const CycleBasis &basis,
                       int n, int count);

// Up by one when its condition holds, down by one (not below 0) otherwise;
// decides on exceeding 3.
class DecisionCounter
{
public:
    void count(bool condition)
    {
        if (condition)
            ++value;
        else if (value > 0)
            --value;
    }
    bool decided() const { return value > 3; }
    void reset() { value = 0; }

private:
    unsigned value = 0;
};

// The phases of the loop of a fault type: a phase-to-ground loop (1 to 3) has
// second = -1; a loop between phases (4 to 10) is first minus second.
struct LoopPhases
{
    int first = -1;
    int second = -1;
    bool ground() const { return second < 0; }
};
// False for a code outside 1 to 10.
bool loopPhases(int faultType, LoopPhases *loop);

} // namespace analysis

#endif
