/*
 * Copies a channel's settings and a range of its samples; CopyTo empties the target's states, so
 * it must run before CopyRange.
 */
#include "DigitalChannel.h"

void DigitalChannel::UpdateHasOne()
{
    hasOne = states.contains('\x01');
}

void DigitalChannel::CopyTo(DigitalChannel &other) const
{
    if (&other == this)
        return;
    other.number = number;
    other.chId = chId;
    other.phaseId = phaseId;
    other.circuit = circuit;
    other.normalState = normalState;
    other.states.clear();
}

void DigitalChannel::CopyRange(DigitalChannel &other, int from, int to) const
{
    if (from < 0 || from >= to || to >= states.size())
        return;
    // to is included: 2 to 5 gives 4 bytes.
    other.states = states.mid(from, to - from + 1);
}

void DigitalChannel::Detach()
{
    states.detach();
}
