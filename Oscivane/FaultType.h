#ifndef OSCIVANE_FAULTTYPE_H
#define OSCIVANE_FAULTTYPE_H

struct AnalysisRecord;

// Fault type codes returned by SelectFaultType and taken by the impedance and
// location routines.
enum FaultTypeCode {
    faultNone = 0,
    faultAG = 1,
    faultBG = 2,
    faultCG = 3,
    faultAB = 4,
    faultBC = 5,
    faultCA = 6,
    faultABG = 7,
    faultBCG = 8,
    faultCAG = 9,
    faultABC = 10
};

// The fault start of a record: the first sample at which the one-cycle change
// |x[i] - x[i-N]| of a phase current (input rows 0..2) has exceeded
// startThreshold on four more samples than not. *start gets the sample, or 0
// when none is found. Returns whether it is usable: at least three samples
// after the first cycle before it and two whole cycles after it. A record
// with a sampleCount outside 0..10000 or fewer than 2 samples per cycle has
// no usable start.
bool FindFaultStart(const AnalysisRecord &record, int *start);

// The fault type of CurrentAnalysis (a FaultTypeCode), 0 when no usable start
// or no pattern is found. Writes result rows 0..8 (one-cycle RMS of Ia, Ib,
// Ic, Ua, 3I0, 3U0; one-cycle changes of Ia-Ib, Ib-Ic, Ic-Ia) for samples up
// to two cycles after the start; nothing when there is no usable start.
int SelectFaultType();

#endif
