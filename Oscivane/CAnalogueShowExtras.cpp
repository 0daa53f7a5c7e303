// Painters of the analog wave pane that nothing in the widget calls: band
// grid, time grid, value readout at a sample and the mouse line. They exist
// for hosts that draw them.
#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "WavePanes.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

void CAnalogueShow::DrawBandGrid(QPainter *painter)
{
    if (!recording || !CWaveToolEnv::Instance()->ShowGrid)
        return;
    const QRect r = WavePanes::visibleContent(painter->viewport(), *recording, hScroll);
    if (r.right() < r.left())
        return;
    const QPen pen = painter->pen();
    painter->setPen(QPen(CWaveToolEnv::Instance()->GridColor, 0, Qt::DotLine));
    qint64 y = 0;
    for (const Band &band : ShownBands(false)) {
        const qint64 base = y + band.height / 2 - vScroll;
        y += band.height;
        if (base < r.top())
            continue;
        if (base > r.bottom())
            break;
        const int b = int(base);
        painter->drawLine(r.left(), b, r.right(), b);
        const int q = band.height / 4;
        if (q >= 10) {
            painter->drawLine(r.left(), b - q, r.right(), b - q);
            painter->drawLine(r.left(), b + q, r.right(), b + q);
        }
    }
    painter->setPen(pen);
}

namespace {

// One rate segment of the time grid: a vertical line at the sample nearest
// to each whole multiple of the grid period that a sample's time reaches
// (times are divided toward zero, as the period's multiples are counted).
struct GridSegment
{
    int startX;
    int endX;
    int startTime;
    int endTime;
    int count;
    double rate;
};

void drawSegmentGrid(QPainter *painter, const SampleColumns::Pitch &pitch, const GridSegment &seg,
                     const QRect &r, int hScroll)
{
    const qint64 g = WavePanes::gridPeriodMs(seg.rate);
    const double msPerSample = 1000.0 / seg.rate;
    auto timeOf = [&](qint64 sample) {
        return qint64(seg.startTime) + truncateToInt64(0.5 + double(sample) * 1000.0 / seg.rate);
    };
    // The walk starts shortly before the first sample in view: a line is
    // met at the sample whose time first reaches its multiple, at most
    // lead samples after the line's own sample.
    const qint64 samplesPerPeriod = truncateToInt64(std::ceil(double(g) * seg.rate / 1000.0));
    const qint64 samplesPerHalfMs = truncateToInt64(std::ceil(seg.rate / 2000.0));
    const qint64 lead = saturatingAdd(saturatingAdd(samplesPerPeriod, samplesPerHalfMs), 3);
    qint64 j = 0;
    for (qint64 b = seg.count; j < b;) {
        const qint64 m = j + (b - j) / 2;
        if (qint64(pitch.x(seg.startX, m)) - hScroll < r.left())
            j = m + 1;
        else
            b = m;
    }
    j = std::max<qint64>(0, j - lead);
    qint64 last = j == 0 ? 0 : (timeOf(j - 1) / g) * g;
    for (; j <= seg.count; ++j) {
        const qint64 m = (timeOf(j) / g) * g;
        if (m == last)
            continue;
        last = m;
        if (m < seg.startTime || m > seg.endTime)
            continue;
        const qint64 i = truncateToInt64(0.5 + double(m - seg.startTime) / msPerSample);
        const qint64 x = qint64(pitch.x(seg.startX, i)) - hScroll;
        if (x > qint64(seg.endX) - hScroll || x > r.right())
            break;
        if (x >= r.left())
            painter->drawLine(int(x), 0, int(x), r.bottom());
    }
}

} // namespace

// The lines sit on the samples, placed like the traces' samples at every
// zoom; segment starts and times are accumulated, not asked for each
// segment.
void CAnalogueShow::DrawTimeGrid(QPainter *painter)
{
    if (!recording || !CWaveToolEnv::Instance()->ShowVertGrid)
        return;
    const CComtradeFile &rec = *recording;
    const QRect r = WavePanes::visibleContent(painter->viewport(), rec, hScroll);
    if (r.right() < r.left())
        return;
    const QPen pen = painter->pen();
    painter->setPen(QPen(CWaveToolEnv::Instance()->GridColor, 0, Qt::DotLine));
    const SampleColumns::Pitch pitch(rec.display);
    const int limit = rec.segmentLimit();
    qint64 dots = 0;
    qint64 elapsed = rec.firstSampleOffsetMs;
    for (int k = 0; k < limit; ++k) {
        GridSegment seg;
        seg.count = rec.segmentCount(k);
        seg.startX = narrowToInt(pitch.width(dots));
        seg.endX = narrowToInt(saturatingAdd(seg.startX, pitch.width(seg.count)));
        const qint64 duration = SampleColumns::segmentDuration(rec, k);
        seg.startTime = narrowToInt(elapsed);
        seg.endTime = narrowToInt(saturatingAdd(seg.startTime, duration));
        dots += seg.count;
        elapsed = saturatingAdd(elapsed, duration);
        if (qint64(seg.startX) - hScroll > r.width())
            break;
        // A segment without a rate has no time to mark (and 1000 / rate
        // would divide by zero).
        if (!rec.segmentHasRate(k))
            continue;
        seg.rate = rec.sampleRates.at(k);
        drawSegmentGrid(painter, pitch, seg, r, hScroll);
    }
    painter->setPen(pen);
}

void CAnalogueShow::DrawValueReadout(QPainter *painter, double dot)
{
    if (!recording)
        return;
    const CComtradeFile &rec = *recording;
    const qint64 s = truncateToInt64(dot);
    // A cursor on or beyond the last sample has no value to read.
    if (s < 0 || s >= rec.TotalDots())
        return;
    const int x = rec.DotToX(int(s));
    if (x == -1)
        return;
    const qint64 sx = qint64(x) - hScroll;
    const QRect pane = rect();
    if (sx < pane.left() || sx > pane.right())
        return;
    const QPen pen = painter->pen();
    const Qt::BGMode mode = painter->backgroundMode();
    const QFont font = painter->font();
    painter->setFont(valueFont);
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setPen(CWaveToolEnv::Instance()->WaveForeColor);
    qint64 y = 0;
    for (const Band &band : ShownBands(false)) {
        const qint64 top = y + band.height / 2 - vScroll - 15;
        y += band.height;
        const qint64 bottom = y - vScroll;
        if (bottom < 0)
            continue;
        if (bottom > pane.bottom())
            break;
        painter->drawText(QRect(int(sx) + 5, int(top), 150, 20), Qt::AlignLeft | Qt::TextSingleLine,
                          ValueReadoutText(rec, band.channels, int(s)));
    }
    painter->setPen(pen);
    painter->setBackgroundMode(mode);
    painter->setFont(font);
    painter->setBackground(CWaveToolEnv::Instance()->WaveBackColor);
}

QString CAnalogueShow::ValueReadoutText(const CComtradeFile &rec, const QVector<int> &channels, int dot)
{
    QStringList entries;
    for (int j : channels) {
        double value = 0.0;
        if (j >= 0 && j < rec.analogChannels.size()
            && rec.analogChannels.at(j).ShowValueAt(dot, rec.display.valueType, &value))
            entries << QString::asprintf("%8.2f", value);
        else
            entries << QStringLiteral("*****");
    }
    return entries.join(QLatin1Char(','));
}

void CAnalogueShow::DrawMouseLine(QPainter *painter)
{
    WavePanes::drawPointerLine(painter, mouseX, rect());
}
