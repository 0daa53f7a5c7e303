#ifndef OSCIVANE_LOOPIMPEDANCE_H
#define OSCIVANE_LOOPIMPEDANCE_H

// Resistance (result row 0) and reactance (row 1) of the fault loop of
// faultType (1 AG .. 10 ABC) seen in CurrentAnalysis, at every sample; rows 2
// to 9 are working rows. method 0: one-cycle Fourier phasors; 1: three-sample
// method (reactance as a magnitude); any other value stops after the loop
// selection, leaving the loop current in row 0 and its voltage in row 1.
//
// A faultType outside 1..10, a sampleCount outside 0..10000 or a rate below
// one sample per cycle writes nothing. Rows 0 and 1 can hold NaN, "no
// value": wherever the loop current is zero over a whole cycle (both
// methods, R and X), and in the three-sample method where noise makes R^2
// exceed |Z|^2 (X, and with the rotation setting R as well; rounding of a
// resistive loop gives 0). So can working rows 2 and 3.
void CalcLoopImpedance(unsigned faultType, int method);

#endif
