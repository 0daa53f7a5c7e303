#ifndef OSCIVANE_FAULTLOCATION_H
#define OSCIVANE_FAULTLOCATION_H

// Fault location for a fault type code of SelectFaultType. Both routines set
// *impedance and *distance to 0 on entry and change them only on a result:
// impedance is |Zf| from the measuring end to the fault in the unit of the
// line impedances, distance is in the unit of lineLength. Outputs stay 0
// without a usable fault start, for a code outside 1..10, when a window would
// reach outside a record, and wherever a denominator is zero. A null output
// pointer is skipped.

// From CurrentAnalysis alone. Ground faults (1..3): reactance method with the
// zero-sequence current as reference (impedance stays 0). Faults between
// phases (4..10): the fault component of the loop current, taken against the
// cycles before the fault start, as reference; the result does not depend on
// the fault resistance.
void LocateFaultSingleEnded(int faultType, double *impedance, double *distance);

// From LocalEndRecord and RemoteEndRecord (outputs 0 when either is null),
// aligned through their pre-fault positive-sequence phasors; the line model
// and kFactor come from the local record.
void LocateFaultDoubleEnded(int faultType, double *impedance, double *distance);

#endif
