#ifndef OSCIVANE_PHASORGROUP_H
#define OSCIVANE_PHASORGROUP_H

#include <array>
#include <cstdint>
#include <memory>

// Inputs and results of one phasor analysis. The inputs belong to the caller;
// the results are made by HarmonicAnalyzer and released with the group (or by
// Clear), so no path can leak them.
struct PhasorGroup
{
    static constexpr int inputSlots = 17;
    static constexpr int resultSlots = 28;

    std::int32_t channelCount = 0;
    std::uint32_t sampleCount = 0;
    std::uint32_t sampleRate = 0;
    std::array<const double *, inputSlots> inputs{};

    std::uint32_t resultCount = 0;
    std::uint32_t resultLength = 0;
    std::array<std::unique_ptr<double[]>, resultSlots> results;
    // Doubles each result array can hold; lets a group that analyses channel
    // after channel of one length reuse its arrays instead of reallocating.
    std::uint32_t resultCapacity = 0;

    // Result array k, or null when it was not produced.
    const double *result(int k) const;

    // All counts 0, all array references empty, every result released.
    void Clear();
    // Releases the results and sets both result counts to 0.
    void ReleaseResults();
};

#endif
