#ifndef OSCIVANE_POWERMEASUREMENT_H
#define OSCIVANE_POWERMEASUREMENT_H

// One-cycle mean power of CurrentAnalysis: result row 0 active power P, row 1
// reactive power Q (positive when the current lags), row 2 power factor
// P / |S|, NaN ("no value") where |S| is 0, as with no current over a whole
// cycle; P and Q are then 0. timeDomain non-zero sums products of samples
// (needs at least two cycles of samples); 0 works from one-cycle phasors.
// Nothing is written when sampleCount lies outside 0..10000, the rate gives
// no sample per cycle, or a time-domain run has fewer than two cycles.

// Row 0 the current, row 1 the voltage of one phase.
void CalcPowerSinglePhase(int timeDomain);

// Rows 0, 1, 2 the currents and rows 3, 4, 5 the voltages of phases A, B, C.
void CalcPowerThreePhase(int timeDomain);

#endif
