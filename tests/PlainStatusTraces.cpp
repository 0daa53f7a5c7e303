/*
 * Provides a reference drawing of status rows and a recording to try it on. patterns fills the
 * channels from formulas and a fixed-seed generator, so equal arguments give equal states.
 * plainTraces stacks the shown channels downwards and walks each one's segments with a single
 * running sample index. Each visible sample becomes a few lines, and the level of the sample
 * before it decides which edge is drawn.
 */
#include "PlainStatusTraces.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"

#include <QPainter>

#include <algorithm>

namespace guisupport {

namespace {

// Deterministic pseudo-random numbers for the trace patterns.
struct Lcg
{
    quint32 state;
    int next(int bound)
    {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, the lowest simply alternating, so they
        // are shifted out; otherwise next(2) would give 0, 1, 0, 1. bound must be above 0.
        return int((state >> 8) % quint32(bound));
    }
};

} // namespace

void plainTraces(QPainter &p, const CComtradeFile &rec, int hScroll, int vScroll)
{
    const WaveDisplayAttr &d = rec.display;
    QRect r = p.viewport();
    // Ends the view where the recording ends: with a total width of 500 scrolled by 100, right
    // becomes 400.
    if (rec.TotalWidth() - hScroll < r.right())
        r.setRight(rec.TotalWidth() - hScroll);
    if (r.right() < r.left())
        return;
    const int row = std::max(5, int(d.stateChannelHeight * d.tagsZoomY));
    // Height of the high level above the baseline y: a row of 20 gives 13.
    const int band = row * 2 / 3;
    const bool whole = d.zoomX >= 0.99999;
    // From full zoom on, each sample gets the same whole number of pixels. Below it the zoom is
    // applied to the running product instead, so rounding doesn't add up: width 3 at zoom 0.5 puts
    // the edges at 0, 1, 3, 4.
    const int pitch = whole ? int(d.samplingWidth * d.zoomX + 0.5) : int(d.samplingWidth + 0.5);
    int y = -vScroll - int(1.0 * d.tagsZoomY);
    for (int i = 0; i < rec.digitalCount; ++i) {
        // Skipped before y advances, so a hidden channel leaves no gap.
        if (d.digitalSlot[i] < 0 || (d.digitalMode == 1 && !rec.digitalChannels.at(i).hasOne))
            continue;
        y += row;
        // Rows whose lines reach the view, a pen width around them.
        const int reach = std::max(1, d.digitalPenWidth[i]);
        // y only grows, so a row below the view ends the loop, while one above it is just passed
        // over.
        if (y - band - reach > r.bottom())
            break;
        if (y + reach < r.top())
            continue;
        // The colour follows the channel index, not the row, so hiding a channel doesn't recolour
        // the others.
        p.setPen(QPen(AnalogPhaseColors[i % 3], d.digitalPenWidth[i],
                      Qt::PenStyle(d.digitalPenStyle[i]), Qt::SquareCap, Qt::BevelJoin));
        const QByteArray &states = rec.digitalChannels.at(i).states;
        int idx = 0;
        bool low = true;
        for (int k = 0; k < rec.rateCount; ++k) {
            if (rec.SegmentEndX(k) - hScroll < 0) {
                // The index must still pass the samples of a segment left of the view, or later
                // segments would show the wrong states.
                idx += rec.segmentCounts.at(k);
                continue;
            }
            const int sx = rec.SegmentStartX(k);
            if (sx - hScroll > r.width() || idx >= states.size())
                break;
            for (int j = 0; j < rec.segmentCounts.at(k) && idx < states.size(); ++j) {
                const int s = states.at(idx++);
                int x0 = whole ? sx + j * pitch : sx + int(j * pitch * d.zoomX);
                int x1 = whole ? x0 + pitch : sx + int((j + 1) * pitch * d.zoomX);
                x0 -= hScroll;
                x1 -= hScroll;
                // low stays as it was, so the next drawn 1 may get a full edge; within the segment
                // that edge lies at an x below 0, left of the view.
                if (x1 < 0)
                    continue;
                if (x0 > r.width())
                    break;
                if (s == 0) {
                    if (!low)
                        p.drawLine(x0, y - band, x0, y);
                    p.drawLine(x0, y, x1, y);
                    low = true;
                } else {
                    // A rise gets a full edge, a further 1 only a divider between the two levels:
                    // with y 19 and band 13 the edge spans 6 to 19, the divider 8 to 18.
                    if (low)
                        p.drawLine(x0, y - band, x0, y);
                    else
                        p.drawLine(x0, y - band + 2, x0, y - 1);
                    p.drawLine(x0, y - band, x1, y - band);
                    p.drawLine(x0, y, x1, y);
                    low = false;
                }
            }
        }
    }
}

TestRecording patterns(const QVector<int> &counts, const QVector<double> &rates)
{
    int n = 0;
    for (int c : counts)
        n += c;
    TestRecording plan;
    plan.counts = counts;
    plan.rates = rates;
    Lcg lcg{7};
    QByteArray random(n, '\0');
    int state = 0;
    // The inner loop advances i, in runs of 1 to 40 equal states; the last run is cut at n.
    for (int i = 0; i < n;) {
        const int run = 1 + lcg.next(40);
        for (int j = 0; j < run && i < n; ++j, ++i)
            random[i] = char(state);
        state = 1 - state;
    }
    QByteArray noisy(n, '\0');
    for (int i = 0; i < n; ++i)
        noisy[i] = char(lcg.next(2));
    // "short" holds only n / 2 states, so its trace must stop halfway through the samples.
    plan.status = {{"random", random},
                   {"toggle", statesOf(n, [](int i) { return i % 2; })},
                   {"long", statesOf(n, [](int i) { return (i / 500) % 2; })},
                   {"ones", statesOf(n, [](int) { return 1; })},
                   {"zeros", statesOf(n, [](int) { return 0; })},
                   {"noisy", noisy},
                   {"short", statesOf(n / 2, [](int i) { return (i / 3) % 2; })},
                   {"twos", statesOf(n, [](int i) { return (i / 7) % 3; })}};
    return plan;
}

} // namespace guisupport
