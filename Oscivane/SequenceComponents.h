#ifndef OSCIVANE_SEQUENCECOMPONENTS_H
#define OSCIVANE_SEQUENCECOMPONENTS_H

// Per-sample symmetrical components of input rows 0, 1, 2 of CurrentAnalysis
// (phases A, B, C; currents or voltages). Result rows 0, 1, 2 hold the zero,
// positive and negative sequence waveforms at peak scale. Nothing is written
// when sampleCount lies outside 0..10000 or the rate gives no sample per cycle.

// From one-third-cycle delays of the fundamental-filtered phases, which go to
// result rows 3, 4, 5.
void CalcSequenceComponentsDelay();

// From one-cycle phasors; result rows 3, 4, 5 hold the previous-cycle means.
void CalcSequenceComponentsDft();

// DC and harmonics of input row 0: result row 0 the previous-cycle mean, rows
// 1 to H harmonic orders 1 to H (H = N / 2 up to N = 40, else 20): the signed
// cosine coefficient when signedOutput is non-zero, else the peak amplitude.
void CalcHarmonics(int signedOutput);

#endif
