/*
 * Bounds-checked access to the result arrays, and resets that free the arrays and zero the counts
 * and the capacity together, so no capacity outlives its storage.
 */
#include "PhasorGroup.h"

const double *PhasorGroup::result(int k) const
{
    if (k < 0 || k >= resultSlots || static_cast<std::uint32_t>(k) >= resultCount)
        return nullptr;
    return results[static_cast<std::size_t>(k)].get();
}

void PhasorGroup::Clear()
{
    channelCount = 0;
    sampleCount = 0;
    sampleRate = 0;
    inputs.fill(nullptr);
    ReleaseResults();
}

void PhasorGroup::ReleaseResults()
{
    for (std::unique_ptr<double[]> &array : results)
        array.reset();
    resultCount = 0;
    resultLength = 0;
    resultCapacity = 0;
}
