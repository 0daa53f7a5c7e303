#ifndef OSCIVANE_FAULTANALYSIS_H
#define OSCIVANE_FAULTANALYSIS_H

// The fault analysis library: every routine works on the process-wide
// AnalysisRecord CurrentAnalysis (or the end and feeder records the caller
// points LocalEndRecord, RemoteEndRecord and FeederRecords at). It serves one
// thread at a time and knows nothing of the rest of the widget.

#include "AnalysisRecord.h"
#include "FaultDirection.h"
#include "FaultLocation.h"
#include "FaultType.h"
#include "LoopImpedance.h"
#include "PowerMeasurement.h"
#include "SequenceComponents.h"
#include "SignalMeasurements.h"

#endif
