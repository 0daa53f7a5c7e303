#include "AnalysisRecord.h"

// Static storage: zero-initialised before any code runs, no stack involved.
AnalysisRecord CurrentAnalysis;
AnalysisRecord *LocalEndRecord = nullptr;
AnalysisRecord *RemoteEndRecord = nullptr;
AnalysisRecord *FeederRecords[analysisFeederCapacity] = {};
