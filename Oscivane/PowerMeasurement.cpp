/*
 * Works out active power, reactive power and power factor for each sample from index n on, n being
 * the samples in a cycle. Both entry points share one loop, which adds up the phases' unscaled
 * sums, scales and optionally rotates the totals, then writes three result rows.
 */
#include "PowerMeasurement.h"

#include "AnalysisMath.h"
#include "AnalysisRecord.h"

#include <cmath>

using namespace analysis;

namespace {

struct PowerPair
{
    double p = 0.0;
    double q = 0.0;
};

// Sums over one window: Q takes the current a quarter cycle later (turned by
// +90 degrees) or, near the end, three quarters earlier.
PowerPair timeDomainSums(const double *c, const double *u, int i, int n, int count)
{
    const int n4 = n / 4;
    // With n = 20 and count = 100, i = 95 pairs voltages 75..94 with currents 60..79, since a
    // quarter cycle later would run to 99 and beyond for larger i.
    const int late = (i < count - n4) ? i - n + n4 : i - 2 * n + n4;
    PowerPair s;
    for (int k = 0; k < n; ++k) {
        s.p += c[i - n + k] * u[i - n + k];
        s.q += c[late + k] * u[i - n + k];
    }
    return s;
}

PowerPair phasorSums(const CycleBasis &basis, const double *c, const double *u, int i)
{
    const Phasor ci = basis.rowPhasor(c, i);
    const Phasor ui = basis.rowPhasor(u, i);
    // Real and imaginary parts of voltage times conjugate current, so a lagging current gives
    // positive q.
    return {ui.re * ci.re + ui.im * ci.im, ui.im * ci.re - ui.re * ci.im};
}

void calcPower(int phases, int timeDomain)
{
    AnalysisRecord &rec = CurrentAnalysis;
    if (!acceptsRecord(rec, 1))
        return;
    const int n = samplesPerCycle(rec);
    const int count = rec.sampleCount;
    // The late branch reaches 2N - N/4 samples back from the last sample.
    if (timeDomain != 0 && count < 2 * n)
        return;
    const CycleBasis basis(n, twoPi / n);
    const bool rotate = rec.rotateEnabled == 1;
    const double theta = rec.rotateAngle * powerPi / 180.0;
    const double cosT = std::cos(theta);
    const double sinT = std::sin(theta);
    const int voltageRow = phases == 1 ? 1 : 3;
    const double m = static_cast<double>(static_cast<uint32_t>(n) * static_cast<uint32_t>(n));

    for (int i = n; i < count; ++i) {
        PowerPair total;
        for (int ph = 0; ph < phases; ++ph) {
            const double *c = rec.input[ph];
            const double *u = rec.input[ph + voltageRow];
            const PowerPair s = timeDomain != 0 ? timeDomainSums(c, u, i, n, count)
                                                : phasorSums(basis, c, u, i);
            total.p += s.p;
            total.q += s.q;
        }
        double p = timeDomain != 0 ? total.p : 2.0 * total.p / m;
        double q = timeDomain != 0 ? total.q : 2.0 * total.q / m;
        if (rotate) {
            // Keeps the old p alive, because the next line still needs it. At 90 degrees, (1, 0)
            // becomes (0, 1).
            const double turnedP = p * cosT - q * sinT;
            q = q * cosT + p * sinT;
            p = turnedP;
        }
        rec.result[0][i] = timeDomain != 0 ? p / n : p;
        rec.result[1][i] = timeDomain != 0 ? q / n : q;
        // Time-domain p and q are still undivided by n here; the factor cancels in the ratio.
        rec.result[2][i] = divideOrNan(p, std::sqrt(p * p + q * q));
    }
    for (int r = 0; r < 3; ++r)
        fillFirstCycle(rec.result[r], n, count);
}

} // namespace

void CalcPowerSinglePhase(int timeDomain)
{
    calcPower(1, timeDomain);
}

void CalcPowerThreePhase(int timeDomain)
{
    calcPower(3, timeDomain);
}
