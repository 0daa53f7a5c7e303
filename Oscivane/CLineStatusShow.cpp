/*
 * Paints two lines of text, Line B in the upper half and Line C in the lower, from display values
 * held by a recording that the widget only points to. A paint fills the background and then, if a
 * recording is set, builds both texts, stores their rectangles and draws each in its own colour.
 * SetWaveData just swaps the pointer and requests no repaint.
 */
#include "CLineStatusShow.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "WavePanes.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

QString entry(const QString &label, int value)
{
    return QStringLiteral("%1=%2,").arg(label, QString::number(value));
}

} // namespace

CLineStatusShow::CLineStatusShow(QWidget *parent) : QWidget(parent) {}

CLineStatusShow::~CLineStatusShow() = default;

bool CLineStatusShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    return true;
}

// The difference is taken before truncation and loses its sign: with dot 12.9, time 1500.7 and
// trigger 2000.2 the numbers read 12, 1500 and 499, although the truncated times lie 500 apart.
QString CLineStatusShow::LineText(const QString &name, double dot, double time, double triggerTime)
{
    return name + QLatin1Char(':') + entry(tr("Dot No."), truncateFiniteToInt(dot))
           + entry(tr("Absolute Timestamp"), truncateFiniteToInt(time))
           + entry(tr("Relative Time Difference"), truncateFiniteToInt(std::fabs(time - triggerTime)));
}

void CLineStatusShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawBackground(&painter);
    if (recording)
        DrawLineStatus(&painter);
}

void CLineStatusShow::DrawBackground(QPainter *painter)
{
    WavePanes::drawColumnBackground(painter, rect(), CWaveToolEnv::Instance()->statusBackColor);
}

void CLineStatusShow::DrawLineStatus(QPainter *painter)
{
    if (!recording)
        return;
    const WaveDisplayAttr &d = recording->display;
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    const QString lineB = LineText(tr("Line B"), d.lineBDot, d.lineBTime, d.triggerTime);
    const QString lineC = LineText(tr("Line C"), d.lineCDot, d.lineCTime, d.triggerTime);
    const QFontMetrics fm = painter->fontMetrics();
    // Integer halves: at height 41 both boxes get 20 rows and the last row stays empty.
    const int half = height() / 2;
    lineBRect = QRect(5, 0, fm.horizontalAdvance(lineB) + 5, half);
    lineCRect = QRect(5, half, fm.horizontalAdvance(lineC) + 5, half);
    const QPen savedPen = painter->pen();
    painter->setPen(env->BaseLineColor);
    painter->drawText(lineBRect, Qt::AlignLeft | Qt::AlignVCenter, lineB);
    painter->setPen(env->StaticLineColor);
    painter->drawText(lineCRect, Qt::AlignLeft | Qt::AlignVCenter, lineC);
    painter->setPen(savedPen);
}
