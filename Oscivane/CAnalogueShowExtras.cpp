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

// Draws optional extras in pane coordinates, so content positions have the scroll offsets taken
// off. The band grid and the value readout walk the shown bands from the top with a running y,
// skip those above the view and stop at the first one past its lower edge. The readout gets its
// text from ValueReadoutText, while the time grid and the pointer line are left to WavePanes. The
// two grids also depend on their settings in CWaveToolEnv.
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
        // The band's middle on screen. With bands 100 and 60 high and vScroll 30, the lines fall
        // at 20 and 100.
        const qint64 base = y + band.height / 2 - vScroll;
        // Advanced before the tests, so that skipped bands still push the later ones down.
        y += band.height;
        if (base < r.top())
            continue;
        if (base > r.bottom())
            break;
        const int b = int(base);
        painter->drawLine(r.left(), b, r.right(), b);
        const int q = band.height / 4;
        // Quarter lines need at least 10 pixels between them: a band 40 high gets them, one 39
        // high does not.
        if (q >= 10) {
            painter->drawLine(r.left(), b - q, r.right(), b - q);
            painter->drawLine(r.left(), b + q, r.right(), b + q);
        }
    }
    painter->setPen(pen);
}

// The same time grid as the status pane's, drawn by WavePanes.
void CAnalogueShow::DrawTimeGrid(QPainter *painter)
{
    if (recording && CWaveToolEnv::Instance()->ShowVertGrid)
        WavePanes::drawTimeGrid(painter, *recording, hScroll);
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
    // DotToX gives -1 for a sample that has no x position, so there is nowhere to write.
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
        // The text box starts 15 above the band's middle. For a band 60 high at y 100 with vScroll
        // 30, top is 85 and bottom 130.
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
        // The index is tested before at() is reached, as at() must not be given one outside the
        // list.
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
    // mouseX is already a pane position as doMouseMove stored it, so hScroll is not taken off.
    WavePanes::drawPointerLine(painter, mouseX, rect());
}
