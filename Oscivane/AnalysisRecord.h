#ifndef OSCIVANE_ANALYSISRECORD_H
#define OSCIVANE_ANALYSISRECORD_H

#include <cstdint>
#include <type_traits>

// Capacities of one analysis record.
constexpr int analysisInputRows = 16;
constexpr int analysisResultRows = 32;
constexpr int analysisSampleCapacity = 10000;
constexpr int analysisFeederCapacity = 100;

// The working record of the fault analysis library: the caller fills the
// header, the input rows and the settings, runs a routine, and reads the
// result rows or the values the routine hands back through its arguments.
//
// Input rows: 0 Ia, 1 Ib, 2 Ic, 3 Ua, 4 Ub, 5 Uc, 6 3I0, 7 3U0; rows 8 to 15
// are free. The single-signal routines analyse row 0 whatever it holds; the
// single-phase power reads row 0 as current and row 1 as voltage.
//
// A record is about 4 MB: keep it in static storage or on the heap (a
// value-initialised `new AnalysisRecord()` is zero in every field), never on
// the stack.
struct AnalysisRecord
{
    int32_t rotateEnabled;  // 1: current phasors are turned by -rotateAngle
    double rotateAngle;     // degrees
    int32_t sampleCount;    // valid samples per input row, 0 to 10000
    uint32_t sampleRate;    // Hz; samples per 50 Hz cycle = sampleRate / 50
    double input[analysisInputRows][analysisSampleCapacity];
    double result[analysisResultRows][analysisSampleCapacity];
    // At a sign change, the samples since the previous one (CalcFrequency).
    uint32_t crossingGap[analysisSampleCapacity];
    double extremeMax;
    double extremeMin;
    uint32_t extremeMaxIndex;
    uint32_t extremeMinIndex;
    double kFactor;  // zero-sequence compensation: loop current = Ix + K * 3I0
    double lineR1;   // positive-sequence resistance of the whole line
    double lineX1;   // positive-sequence reactance of the whole line
    double lineR0;   // zero-sequence resistance of the whole line
    double lineX0;   // zero-sequence reactance of the whole line
    double lineLength;
    double thresholdFactor[4];  // k0..k3 of the fault type selection
    double startThreshold;      // fault start: one-cycle change of a phase current
    double ratedCurrent;
    double ratedVoltage;
};

static_assert(std::is_trivial<AnalysisRecord>::value,
              "the record is plain data, zeroed by static or value initialisation");

// The one process-wide record every routine works on; zero at start-up.
extern AnalysisRecord CurrentAnalysis;
// Records the caller owns (the library never creates, frees or clears them).
extern AnalysisRecord *LocalEndRecord;
extern AnalysisRecord *RemoteEndRecord;
extern AnalysisRecord *FeederRecords[analysisFeederCapacity];

#endif
