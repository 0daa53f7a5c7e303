// Painters of the analog wave pane that nothing in the widget calls: band
// grid, time grid, value readout at a sample and the mouse line. They exist
// for hosts that draw them.
#include "CAnalogueShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SampleColumns.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The viewport with its right edge lowered to the end of the content, or
// an empty rectangle when nothing of the content is in view.
QRect contentRect(QPainter *painter, const CComtradeFile &rec, int hScroll)
{
    QRect r = painter->viewport();
    const qint64 right = qint64(rec.TotalWidth()) - hScroll;
    if (right < r.right())
        r.setRight(SampleColumns::narrow(right));
    return r;
}

// Grid period in ms for a rate: the first step holding ten samples or more.
int gridPeriod(double rate)
{
    static const int steps[] = {10, 20, 50, 200, 500, 1000, 2000, 5000, 10000, 20000};
    for (int step : steps)
        if (step * rate / 1000 >= 10)
            return step;
    return 20000;
}

} // namespace

void CAnalogueShow::DrawBandGrid(QPainter *painter)
{
    if (!recording || !CWaveToolEnv::Instance()->ShowGrid)
        return;
    const QRect r = contentRect(painter, *recording, hScroll);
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

// Vertical lines at the whole multiples of a grid period. The lines sit on
// the samples nearest to those times, placed like the traces' samples, and
// the walk starts a little before the first sample in view rather than at
// the segment's start.
void CAnalogueShow::DrawTimeGrid(QPainter *painter)
{
    if (!recording || !CWaveToolEnv::Instance()->ShowVertGrid)
        return;
    const CComtradeFile &rec = *recording;
    const QRect r = contentRect(painter, rec, hScroll);
    if (r.right() < r.left())
        return;
    const QPen pen = painter->pen();
    painter->setPen(QPen(CWaveToolEnv::Instance()->GridColor, 0, Qt::DotLine));
    const SampleColumns::Pitch pitch(rec.display);
    const int limit = rec.segmentLimit();
    qint64 dots = 0;
    qint64 elapsed = rec.firstSampleOffsetMs;
    for (int k = 0; k < limit; ++k) {
        const int n = rec.segmentCount(k);
        const int sx = SampleColumns::narrow(pitch.width(dots));
        const int ex = SampleColumns::narrow(SampleColumns::add(sx, pitch.width(n)));
        const qint64 duration = SampleColumns::segmentDuration(rec, k);
        const int st = SampleColumns::narrow(elapsed);
        const int et = SampleColumns::narrow(SampleColumns::add(st, duration));
        dots += n;
        elapsed = SampleColumns::add(elapsed, duration);
        if (qint64(sx) - hScroll > r.width())
            break;
        // A segment without a rate has no time to mark (and 1000 / rate
        // would divide by zero).
        if (!rec.segmentHasRate(k))
            continue;
        const double rate = rec.sampleRates.at(k);
        const int g = gridPeriod(rate);
        const double msPerSample = 1000.0 / rate;
        // A line at sample i is seen at the sample whose time first reaches
        // its multiple of g, at most lead samples after i.
        const qint64 lead = qint64(std::ceil(g * rate / 1000.0)) + qint64(std::ceil(rate / 2000.0)) + 3;
        int j = 0;
        for (int b = n; j < b;) {
            const int m = j + (b - j) / 2;
            if (qint64(pitch.x(sx, m)) - hScroll < r.left())
                j = m + 1;
            else
                b = m;
        }
        j = int(std::max<qint64>(0, j - lead));
        auto timeOf = [&](int sample) {
            return qint64(st) + SampleColumns::truncate(0.5 + double(sample) * 1000.0 / rate);
        };
        qint64 last = j == 0 ? 0 : (timeOf(j - 1) / g) * g;
        for (; j <= n; ++j) {
            const qint64 m = (timeOf(j) / g) * g;
            if (m == last)
                continue;
            last = m;
            if (m < st || m > et)
                continue;
            const qint64 i = SampleColumns::truncate(0.5 + double(m - st) / msPerSample);
            const qint64 x = qint64(pitch.x(sx, i)) - hScroll;
            if (x > qint64(ex) - hScroll || x > r.right())
                break;
            if (x >= r.left())
                painter->drawLine(int(x), 0, int(x), r.bottom());
        }
    }
    painter->setPen(pen);
}

void CAnalogueShow::DrawValueReadout(QPainter *painter, double dot)
{
    if (!recording)
        return;
    const CComtradeFile &rec = *recording;
    const qint64 s = SampleColumns::truncate(dot);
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
    if (mouseX <= 0)
        return;
    const QPen pen = painter->pen();
    painter->setPen(CWaveToolEnv::Instance()->MoveLineColor);
    painter->drawLine(mouseX, 0, mouseX, rect().bottom());
    painter->setPen(pen);
}
