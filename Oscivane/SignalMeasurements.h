#ifndef OSCIVANE_SIGNALMEASUREMENTS_H
#define OSCIVANE_SIGNALMEASUREMENTS_H

// Basic measurements of input row 0 of CurrentAnalysis. Each routine returns
// without writing anything when sampleCount lies outside 0..10000 or, for the
// routines that read it, the sample rate gives less than one sample per cycle.

// Result row 0: one-cycle RMS; row 1: phase in degrees [0, 360) since the last
// upward zero crossing (kept from the previous sample when the window has no
// sign change).
void CalcRmsAndPhaseAngle();

// Result row 0: frequency from the interpolated zero crossings of the signal
// less its previous-cycle mean (row 1); crossingGap holds the samples between
// consecutive crossings.
void CalcFrequency();

// Result row 0: mean of the last windowLength samples (fewer at the start);
// 0 when windowLength <= 0.
void CalcMovingAverage(int windowLength);

// extremeMax, extremeMin and their first sample indices.
void FindExtremes();

#endif
