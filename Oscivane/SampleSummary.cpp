/*
 * Reduces a channel of raw counts to a pyramid of lowest/highest pairs, so that queries read few
 * samples. A builder fills level 0 from the samples, possibly in pieces while they arrive, and its
 * finish adds the upper levels and hands everything to the summary. All levels lie end to end in
 * one array, and the layout gives each level's start in blocks, so every index into the array is
 * doubled. Queries fold samples and blocks into a running pair that starts at INT_MAX and INT_MIN.
 */
#include "SampleSummary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Division rounded up: 100 samples in blocks of 32 give 4, the last one short.
qint64 blocksOf(qint64 count, qint64 size)
{
    return (count + size - 1) / size;
}

// Four raw counts at a time: the block summaries are made while a data
// file is read, and a count at a time would cost the reader a quarter of
// its time.
typedef qint32 Lanes __attribute__((vector_size(16)));

inline Lanes lanesAt(const qint32 *p)
{
    Lanes v;
    // Copied because a run may start at any sample, so p need not be aligned to 16 bytes.
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Extremes of n raw counts, folded into lowest and highest.
inline void fold(const qint32 *p, qint64 n, qint32 &lowest, qint32 &highest)
{
    qint32 lo = lowest;
    qint32 hi = highest;
    qint64 i = 0;
    // With n = 10 the lanes cover counts 0 to 7 and the loop at the end takes 8 and 9; shorter
    // runs go wholly through that loop, and n = 0 changes nothing.
    if (n >= 8) {
        Lanes low = lanesAt(p);
        Lanes high = low;
        for (i = 4; i + 4 <= n; i += 4) {
            const Lanes v = lanesAt(p + i);
            low = v < low ? v : low;
            high = v > high ? v : high;
        }
        for (int k = 0; k < 4; ++k) {
            lo = std::min(lo, qint32(low[k]));
            hi = std::max(hi, qint32(high[k]));
        }
    }
    for (; i < n; ++i) {
        lo = std::min(lo, p[i]);
        hi = std::max(hi, p[i]);
    }
    lowest = lo;
    highest = hi;
}

// Extremes of the blocks first .. last - 1 of a level, folded in likewise.
inline void foldBlocks(const qint32 *level, qint64 first, qint64 last, qint32 &lowest, qint32 &highest)
{
    qint32 lo = lowest;
    qint32 hi = highest;
    for (qint64 b = first; b < last; ++b) {
        lo = std::min(lo, level[2 * b]);
        hi = std::max(hi, level[2 * b + 1]);
    }
    lowest = lo;
    highest = hi;
}

} // namespace

SampleSummary::Layout SampleSummary::layoutFor(qint64 count)
{
    Layout layout;
    if (count <= 0)
        return layout;
    qint64 blocks = blocksOf(count, BlockSamples);
    // For 100000 samples the levels have 3125, 196 and 13 blocks, starting at 0, 3125 and 3321,
    // 3334 in total. The last level is the first with at most Fanout blocks.
    while (layout.levels < int(layout.start.size())) {
        layout.start[size_t(layout.levels)] = layout.total;
        layout.blocks[size_t(layout.levels)] = blocks;
        layout.total += blocks;
        ++layout.levels;
        if (blocks <= Fanout)
            break;
        blocks = blocksOf(blocks, Fanout);
    }
    return layout;
}

qint64 SampleSummary::bytesFor(qint64 count)
{
    return 2 * layoutFor(count).total * qint64(sizeof(qint32));
}

void SampleSummary::summariseBlocks(const qint32 *data, qint64 count, qint64 first, qint64 last,
                                    qint32 *extremes)
{
    for (qint64 b = first; b < last; ++b) {
        const qint64 from = b * BlockSamples;
        qint32 lo = INT_MAX;
        qint32 hi = INT_MIN;
        // The last block may be short: of 100 samples, block 3 holds only 96 to 99.
        fold(data + from, std::min(BlockSamples, count - from), lo, hi);
        extremes[2 * b] = lo;
        extremes[2 * b + 1] = hi;
    }
}

void SampleSummary::summariseLevels(const Layout &layout, qint32 *extremes)
{
    // Must run upwards, as each level reads the finished one below it.
    for (int k = 1; k < layout.levels; ++k) {
        const qint32 *below = extremes + 2 * layout.start[size_t(k - 1)];
        const qint64 belowBlocks = layout.blocks[size_t(k - 1)];
        qint32 *level = extremes + 2 * layout.start[size_t(k)];
        for (qint64 b = 0; b < layout.blocks[size_t(k)]; ++b) {
            qint32 lo = INT_MAX;
            qint32 hi = INT_MIN;
            foldBlocks(below, b * Fanout, std::min(belowBlocks, (b + 1) * Fanout), lo, hi);
            level[2 * b] = lo;
            level[2 * b + 1] = hi;
        }
    }
}

SampleSummary SampleSummary::of(const QVector<qint32> &samples)
{
    Builder builder(samples.size());
    return builder.finish(samples);
}

bool SampleSummary::describes(const QVector<qint32> &samples) const
{
    // The shared source keeps its storage alive, so no other vector can come to lie at the same
    // address while this summary exists.
    return source.size() == samples.size() && (samples.isEmpty() || source.constData() == samples.constData());
}

void SampleSummary::range(qint64 from, qint64 to, qint32 &lowest, qint32 &highest) const
{
    lowest = INT_MAX;
    highest = INT_MIN;
    const qint32 *data = source.constData();
    // Rounded inwards, a up and b down, so that a short block at the end of the samples is never
    // taken as whole. For 33 to 40 this gives a = 2 and b = 1, which the test below also catches.
    const qint64 a = blocksOf(from, BlockSamples);
    const qint64 b = to / BlockSamples;
    // Less than two whole blocks: the samples themselves.
    if (b - a < 2) {
        fold(data + from, to - from, lowest, highest);
        return;
    }
    fold(data + from, a * BlockSamples - from, lowest, highest);
    fold(data + b * BlockSamples, to - b * BlockSamples, lowest, highest);
    // Whole blocks a .. b - 1 of level 0; at each level the blocks at the
    // ends that do not fill a block of the level above are taken as they
    // are, the rest from that level.
    qint64 i = a;
    qint64 j = b;
    for (int k = 0; k < layout.levels; ++k) {
        const qint32 *level = extremes.constData() + 2 * layout.start[size_t(k)];
        // For samples 10 to 4999 of 5000, i = 1 and j = 156 give i1 = 16 and j1 = 144: blocks 1 to
        // 15 and 144 to 155 are read here, and blocks 1 to 8 of level 1 stand for the rest.
        const qint64 i1 = blocksOf(i, Fanout) * Fanout;
        const qint64 j1 = j / Fanout * Fanout;
        if (k + 1 == layout.levels || j1 - i1 < 2 * Fanout) {
            foldBlocks(level, i, j, lowest, highest);
            return;
        }
        foldBlocks(level, i, i1, lowest, highest);
        foldBlocks(level, j1, j, lowest, highest);
        i = i1 / Fanout;
        j = j1 / Fanout;
    }
}

void SampleSummary::prefetch(qint64 at) const
{
    if (at < 0 || at >= source.size())
        return;
    __builtin_prefetch(source.constData() + at);
    qint64 block = at / BlockSamples;
    for (int k = 0; k < layout.levels && k < 2; ++k) {
        __builtin_prefetch(extremes.constData() + 2 * (layout.start[size_t(k)] + block));
        block /= Fanout;
    }
}

double SampleSummary::maxAbs() const
{
    if (layout.levels == 0)
        return 0.0;
    const int top = layout.levels - 1;
    qint32 lo = INT_MAX;
    qint32 hi = INT_MIN;
    foldBlocks(extremes.constData() + 2 * layout.start[size_t(top)], 0, layout.blocks[size_t(top)], lo, hi);
    // Converted before the sign is dropped, since the absolute value of INT_MIN does not fit in
    // qint32.
    return std::max(std::fabs(double(lo)), std::fabs(double(hi)));
}

SampleSummary::Builder::Builder(qint64 count) : count(std::max<qint64>(0, count))
{
    extremes = QVector<qint32>(int(2 * layoutFor(this->count).total));
}

void SampleSummary::Builder::advance(const qint32 *data, qint64 upTo)
{
    // A block still being filled waits: upTo = 100 completes 3 blocks. A short last block is left
    // to finish.
    const qint64 whole = std::min(upTo, count) / BlockSamples;
    if (whole <= done)
        return;
    summariseBlocks(data, count, done, whole, extremes.data());
    done = whole;
}

void SampleSummary::Builder::rewind(qint64 from)
{
    // Rounded down, so the block holding from is redone too: from = 70 keeps blocks 0 and 1 at
    // most.
    done = std::min(done, std::max<qint64>(0, from) / BlockSamples);
}

SampleSummary SampleSummary::Builder::finish(const QVector<qint32> &samples)
{
    SampleSummary summary;
    if (samples.size() != count)
        return summary;
    summary.layout = layoutFor(count);
    if (summary.layout.levels > 0) {
        // Takes up where advance stopped, or does all blocks when it was never called, as in of.
        summariseBlocks(samples.constData(), count, done, summary.layout.blocks[0], extremes.data());
        summariseLevels(summary.layout, extremes.data());
    }
    done = 0;
    summary.extremes = extremes;
    summary.source = samples;
    // Lets go of the builder's share, leaving the summary sole holder of the extremes; the builder
    // has no storage for another run.
    extremes = QVector<qint32>();
    return summary;
}
