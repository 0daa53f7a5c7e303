/*
 * Turns one-cycle phasors of the faulted loop into a distance along the line, using one end or
 * both. The single-ended path finds the fault start in CurrentAnalysis, checks that its windows
 * fit, and solves ground loops in locateGround and phase loops in locateBetweenPhases. The
 * double-ended path has readEnd reduce each record to a pre-fault pair and a fault-loop pair of
 * phasors. The pre-fault pairs give the angle between the two recordings, which must be applied to
 * the remote loop phasors before both ends enter one equation.
 */
#include "FaultLocation.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"
#include "FaultType.h"

using namespace analysis;

namespace {

// Zeros double as "no result", so a failed step just returns a default Location.
struct Location
{
    double impedance = 0.0;
    double distance = 0.0;
};

// One-cycle phasors of a record's rows and loops at one analysis sample.
class PhasorReader
{
public:
    PhasorReader(const AnalysisRecord &record, int n)
        : rec(record), basis(n, twoPi / n), n(n)
    {
    }

    // i is one past the window: with n = 20, row(r, 150) covers samples 130..149.
    Phasor row(int r, int i) const
    {
        return basis.rowPhasor(rec.input[r], i);
    }

    // first - second of two rows, x(t) - x(t - delay) when delay > 0.
    Phasor difference(int first, int second, int i, int delay) const
    {
        // The caller must ensure i - n - delay >= 0, as the earliest sample read lies there.
        const double *a = rec.input[first];
        const double *b = rec.input[second];
        return basis.transform(
            [a, b, delay](int t) {
                const double now = a[t] - b[t];
                return delay > 0 ? now - (a[t - delay] - b[t - delay]) : now;
            },
            i);
    }

    // Scaled to peak value.
    Phasor peak(Phasor p) const { return (2.0 / n) * p; }

    // The current turned by the record's rotation setting.
    Phasor rotated(Phasor current) const
    {
        return rec.rotateEnabled == 1 ? turnBack(current, degreeFactor * rec.rotateAngle)
                                      : current;
    }

private:
    const AnalysisRecord &rec;
    CycleBasis basis;
    int n;
};

bool locateGround(const AnalysisRecord &rec, const PhasorReader &reader, int phase, int r,
                  Location *out)
{
    const Phasor current = reader.rotated(reader.peak(reader.row(phase, r)));
    const Phasor residual = reader.rotated(reader.peak(reader.row(6, r)));
    const Phasor voltage = reader.peak(reader.row(3 + phase, r));
    const Phasor z1{rec.lineR1, rec.lineX1};
    const Phasor z0{rec.lineR0, rec.lineX0};
    const Phasor i0 = (1.0 / 3.0) * residual;
    // s is the voltage drop along the whole line for this current. Multiplying by conj(i0) and
    // keeping the imaginary part removes the drop across a fault resistance whose current is in
    // phase with i0. The quotient d is then a fraction of the line: 0.4 on a length of 50 gives
    // 20.
    const Phasor s = (current - i0) * z1 + i0 * z0;
    const double denominator = (s * conj(i0)).im;
    if (denominator == 0.0)
        return false;
    const double d = safeDivide((voltage * conj(i0)).im, denominator);
    out->distance = d * rec.lineLength;
    return true;
}

bool locateBetweenPhases(const AnalysisRecord &rec, const PhasorReader &reader,
                         const LoopPhases &loop, int r, int n, Location *out)
{
    // The reference cycles lie three cycles back, wholly before the fault
    // start, so that the fault component holds no fault current.
    const int delay = 3 * n;
    const Phasor p0 = reader.rotated(reader.peak(reader.difference(loop.first, loop.second, r, 0)));
    const Phasor p1 =
        reader.rotated(reader.peak(reader.difference(loop.first, loop.second, r, delay)));
    const Phasor p2 = reader.peak(reader.difference(3 + loop.first, 3 + loop.second, r, 0));
    Phasor rho;
    Phasor za;
    if (!divide(p1, p0, &rho) || !divide(p2, p0, &za))
        return false;
    // k makes za - k*rho lie on the line angle; written with R1 and X1 rather
    // than X1/R1 so that a line without resistance needs no division by 0.
    const double denominator = rec.lineX1 * rho.re - rec.lineR1 * rho.im;
    // A zero denominator means that rho has no part across the line angle, so no k can move za
    // onto it.
    if (denominator == 0.0 || rec.lineX1 == 0.0)
        return false;
    // Example: R1 = 0, X1 = 10, za = 2 + 4j and rho = 1 give k = 20 / 10 = 2 and zf = 4j, hence
    // impedance 4 and, for a length of 50, distance 20.
    const double k = safeDivide(rec.lineX1 * za.re - rec.lineR1 * za.im, denominator);
    const Phasor zf = za - k * rho;
    out->impedance = magnitude(zf);
    out->distance = safeDivide(rec.lineLength * zf.im, rec.lineX1);
    return true;
}

Location singleEnded(int faultType)
{
    const AnalysisRecord &rec = CurrentAnalysis;
    LoopPhases loop;
    int s = 0;
    if (!loopPhases(faultType, &loop) || !FindFaultStart(rec, &s))
        return {};
    const int n = samplesPerCycle(rec);
    const int r = s + 2 * n + n / 2;
    // r is one past the window, so it may equal sampleCount. The test is needed because
    // FindFaultStart vouches for only two cycles after s, and this window ends half a cycle later.
    if (r > rec.sampleCount)
        return {};
    // Only phase loops read reference cycles. With n = 20 and s = 100, r is 150, the window
    // 130..149 and the reference 70..89.
    if (!loop.ground() && r - n - 3 * n < 0)
        return {};
    const PhasorReader reader(rec, n);
    Location result;
    const bool found = loop.ground() ? locateGround(rec, reader, loop.first, r, &result)
                                     : locateBetweenPhases(rec, reader, loop, r, n, &result);
    return found ? result : Location{};
}

// One end of the line for the double-ended method.
struct EndPhasors
{
    // This pair is used only in quotients, where its 1/N scale cancels, so it need not match the
    // peak scale of the loop pair.
    Phasor current1;  // pre-fault positive sequence, divided by N
    Phasor voltage1;
    Phasor loopCurrent;  // fault loop, peak value
    Phasor loopVoltage;
};

bool readEnd(const AnalysisRecord &rec, const LoopPhases &loop, double k, EndPhasors *end)
{
    int s = 0;
    if (!FindFaultStart(rec, &s))
        return false;
    const int n = samplesPerCycle(rec);
    // Pre-fault cycle s-2N .. s-N-1 must lie inside the record.
    if (s - 2 * n < 0)
        return false;
    const PhasorReader reader(rec, n);
    const int pre = s - n;
    Phasor ph[6];
    for (int r = 0; r < 6; ++r)
        ph[r] = reader.row(r, pre);
    end->current1 = reader.rotated((1.0 / n) * positiveSequence(ph[0], ph[1], ph[2]));
    end->voltage1 = (1.0 / n) * positiveSequence(ph[3], ph[4], ph[5]);

    // The window is s+N .. s+2N-1, the second cycle after the start; FindFaultStart has already
    // ensured that it fits.
    const int post = s + 2 * n;
    Phasor current;
    Phasor voltage;
    if (loop.ground()) {
        current = reader.row(loop.first, post) + k * reader.row(6, post);
        voltage = reader.row(3 + loop.first, post);
    } else {
        current = reader.difference(loop.first, loop.second, post, 0);
        voltage = reader.difference(3 + loop.first, 3 + loop.second, post, 0);
    }
    end->loopCurrent = reader.rotated(reader.peak(current));
    end->loopVoltage = reader.peak(voltage);
    return true;
}

Location doubleEnded(int faultType)
{
    LoopPhases loop;
    if (!LocalEndRecord || !RemoteEndRecord || !loopPhases(faultType, &loop))
        return {};
    const AnalysisRecord &local = *LocalEndRecord;
    const double k = local.kFactor;
    EndPhasors l;
    EndPhasors r;
    if (!readEnd(local, loop, k, &l) || !readEnd(*RemoteEndRecord, loop, k, &r))
        return {};
    const Phasor z1{local.lineR1, local.lineX1};
    const double z1Size = magnitude(z1);
    if (z1Size == 0.0)
        return {};

    // Before the fault each quotient is the phase shift between the recordings.
    const Phasor remoteBusFromLocal = l.voltage1 - z1 * l.current1;
    const Phasor localBusFromRemote = r.voltage1 - z1 * r.current1;
    Phasor q1;
    Phasor q2;
    if (!divide(remoteBusFromLocal, r.voltage1, &q1)
        || !divide(l.voltage1, localBusFromRemote, &q2))
        return {};
    // Both quotients estimate the same rotation, one at each bus, so their mean evens out small
    // differences between them.
    const Phasor sync = 0.5 * (q1 + q2);

    const Phasor remoteCurrent = r.loopCurrent * sync;
    const Phasor remoteVoltage = r.loopVoltage * sync;
    Phasor zf;
    // Both ends see the same voltage at the fault: UL - d*z1*IL = UR - (1 - d)*z1*IR. Solved for
    // d*z1 this is the quotient below, free of the fault resistance. With |zf| = 3, |z1| = 10 and
    // a length of 50 the distance is 15.
    if (!divide(l.loopVoltage - remoteVoltage + z1 * remoteCurrent, l.loopCurrent + remoteCurrent,
                &zf))
        return {};
    Location result;
    result.impedance = magnitude(zf);
    result.distance = safeDivide(local.lineLength * result.impedance, z1Size);
    return result;
}

void store(const Location &location, double *impedance, double *distance)
{
    if (impedance)
        *impedance = location.impedance;
    if (distance)
        *distance = location.distance;
}

} // namespace

void LocateFaultSingleEnded(int faultType, double *impedance, double *distance)
{
    store(Location{}, impedance, distance);
    store(singleEnded(faultType), impedance, distance);
}

void LocateFaultDoubleEnded(int faultType, double *impedance, double *distance)
{
    store(Location{}, impedance, distance);
    store(doubleEnded(faultType), impedance, distance);
}
