#ifndef OSCIVANE_FAULTDIRECTION_H
#define OSCIVANE_FAULTDIRECTION_H

// Direction codes of CalcFaultDirection.
enum FaultDirectionCode { directionReverse = -1, directionUndetermined = 0, directionForward = 1 };

// Direction of the fault seen by the feeder whose record FeederRecords
// [feederIndex] points to, from its superimposed positive-sequence voltage and
// current half a cycle after its fault start. *direction is always written
// (0 for an index outside 0..99, a null record, no usable fault start,
// reference cycles before the record's start, or superimposed quantities
// that are not finite numbers, as from NaN samples). *magnitude, |dI1| times
// the sine of the current's lead over the voltage (positive forward, 0 when
// the superimposed voltage is 0), is written only when the feeder has a
// result, and is never NaN.
void CalcFaultDirection(int feederIndex, int *direction, double *magnitude);

// Runs CalcFaultDirection on feeders 0..feederCount-1 and writes ranking[0] =
// feederCount, then the forward, undetermined and reverse feeder indices, each
// group largest magnitude first (a feeder without a magnitude counts 0).
// Returns false, with ranking untouched, for a feederCount outside 1..100 or
// a null ranking.
bool RankFaultedFeeders(int feederCount, int *ranking);

#endif
