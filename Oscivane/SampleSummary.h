#ifndef OSCIVANE_SAMPLESUMMARY_H
#define OSCIVANE_SAMPLESUMMARY_H

#include <QVector>
#include <QtGlobal>

#include <array>

// The smallest and the largest raw count of every block of BlockSamples
// samples of a channel, and of every Fanout blocks above them, level by
// level: the extremes of any run of samples then cost the blocks it spans
// and its two ends, not its samples. A summary takes about 1/15 of the
// storage of the samples it describes.
//
// A summary keeps the samples it was made from shared: any change to them
// through their vector then gives them storage of their own, so that
// describes() tells a summary that no longer holds from one that does.
class SampleSummary
{
public:
    static constexpr qint64 BlockSamples = 32;
    static constexpr qint64 Fanout = 16;

    // The summary of no samples.
    SampleSummary() = default;
    // The summary of the samples, in one pass over them.
    static SampleSummary of(const QVector<qint32> &samples);
    // Bytes that the summary of count samples takes.
    static qint64 bytesFor(qint64 count);

    // Whether this is the summary of exactly these samples (the same
    // storage and count).
    bool describes(const QVector<qint32> &samples) const;
    // The smallest and the largest raw count of the samples from .. to - 1,
    // 0 <= from < to <= the number of samples.
    void range(qint64 from, qint64 to, qint32 &lowest, qint32 &highest) const;
    // The largest absolute raw count; 0 without samples.
    double maxAbs() const;
    // Asks the processor to fetch what a range from sample at reads first
    // (the samples there and the blocks holding them), so that a walk over
    // runs a long way apart does not wait for memory at every run.
    void prefetch(qint64 at) const;
    qint64 bytes() const { return qint64(extremes.size()) * qint64(sizeof(qint32)); }

    // Builds the summary while a reader stores the samples in order, so
    // that each block is summarised while it is still in the cache.
    class Builder
    {
    public:
        Builder() = default;
        explicit Builder(qint64 count);
        // Samples 0 .. upTo - 1 of data are final: summarises the whole
        // blocks among them not summarised yet.
        void advance(const qint32 *data, qint64 upTo);
        // Samples from on may change again: their blocks are summarised anew.
        void rewind(qint64 from);
        // The summary of the samples, which hold the count the builder was
        // made for and whose blocks not yet summarised are final now.
        SampleSummary finish(const QVector<qint32> &samples);

    private:
        qint64 count = 0;
        qint64 done = 0; // blocks of level 0 summarised
        QVector<qint32> extremes;
    };

private:
    // Where each level starts in extremes (in blocks), and how many blocks
    // it has, for count samples.
    struct Layout
    {
        int levels = 0;
        std::array<qint64, 8> start{};
        std::array<qint64, 8> blocks{};
        qint64 total = 0;
    };
    static Layout layoutFor(qint64 count);
    // Level 0 blocks first .. last - 1 from the samples, then every level
    // above from the one below.
    static void summariseBlocks(const qint32 *data, qint64 count, qint64 first, qint64 last, qint32 *extremes);
    static void summariseLevels(const Layout &layout, qint32 *extremes);

    QVector<qint32> source;   // the samples described, shared
    QVector<qint32> extremes; // lowest and highest of each block, level by level
    Layout layout;
};

#endif
