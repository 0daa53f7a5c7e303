#ifndef OSCIVANE_HARMONICANALYZER_H
#define OSCIVANE_HARMONICANALYZER_H

#include "PhasorGroup.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Phasors of the 50 Hz fundamental (or a harmonic order) by a sliding
// one-cycle DFT: every sample gets the phasor of the cycle before it, scaled
// to RMS, with its angle in degrees.
class HarmonicAnalyzer
{
public:
    // Larger cycles come only from a corrupt rate; this bounds the tables
    // (16 MB) whatever rate a file claims.
    static constexpr std::uint32_t maxPointsPerCycle = 1000000;

    HarmonicAnalyzer();
    ~HarmonicAnalyzer();
    HarmonicAnalyzer(const HarmonicAnalyzer &) = delete;
    HarmonicAnalyzer &operator=(const HarmonicAnalyzer &) = delete;

    std::unique_ptr<double[]> cosTable;
    std::unique_ptr<double[]> sinTable;
    std::uint32_t pointsPerCycle = 0;
    double angleStep = 0.0;

    // When set, a message this analyzer has shown once is not shown again,
    // so one pass over many channels reports each problem a single time.
    bool showEachMessageOnce = false;
    // Every message shown, in order.
    QStringList shownMessages;

    // Every failure shows its message ("Info") and returns false; a failed
    // PrepareOrder leaves no tables, a failed analysis no results.
    bool PrepareOrder(const PhasorGroup &group, std::uint32_t order);
    // Outputs before the first whole cycle copy the value one cycle later;
    // those that has none (fewer than 2N samples) are 0.
    bool SlidingDft(std::uint32_t count, const double *input, double *re, double *im,
                    double *magnitude, double *angle);
    // A group kept from channel to channel reuses its result arrays while
    // the sample count does not grow, which saves reallocating (and paging
    // in) them for every channel.
    bool AnalyseChannel(PhasorGroup &group, std::uint32_t order);
    bool AnalyseThreePhase(PhasorGroup &group);
    static double AngleDeg(double y, double x);
    // atan2 as the transform computes its angles: within 2 ulp of
    // std::atan2, with its results for NaN, infinities and signed zeros.
    static double fastAtan2(double y, double x);

private:
    void report(const QString &text);
    void releaseTables();
    bool allocateResults(PhasorGroup &group, std::uint32_t count);
};

#endif
