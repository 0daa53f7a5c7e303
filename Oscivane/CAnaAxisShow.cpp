/*
 * Paints the column of channel names beside the analog waves, with each channel's values at the
 * two cursors, and turns mouse input on it into edits of the recording's display settings.
 * LayoutBands and DrawAnaNames walk the bands through onScreen with the same offset, so the
 * rectangles a drop is tested against match the painted rows. A press selects a channel, moves
 * carry a marker, and a left release hands the channel to a band through dropChannel. The edits
 * live in the recording, so the parent frame is then asked to refresh the panes concerned.
 * Printing works in content coordinates plus a page offset and ignores the scroll position.
 */
#include "CAnaAxisShow.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CMessageSeam.h"
#include "CVerticalSlider.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "WavePanes.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRubberBand>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the three texts of a row; single-line mode turns a line break in an identifier into a
// space, so a row keeps its height.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

} // namespace

CAnaAxisShow::CAnaAxisShow(QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      arrowCursor(Qt::ArrowCursor),
      handCursor(Qt::PointingHandCursor),
      buttonBrush(QColor(0, 0, 224))
{
    // Sized in pixels because the signs must fit the fixed 10 by 10 boxes of DrawHeightButtons at
    // whatever screen resolution.
    buttonFont.setPixelSize(10);
    WavePanes::setBackground(this, CWaveToolEnv::Instance()->NameBackColor);
    // Without tracking, Qt reports moves only while a button is held. mouseMoveEvent also needs
    // the others, to end an armed drag once the left button is up.
    setMouseTracking(true);
    slider = new CVerticalSlider(this);
    slider->SetSliderPos(0);
}

CAnaAxisShow::~CAnaAxisShow() = default;

CWaveShow *CAnaAxisShow::frame() const
{
    // Null when there is no parent or it is of another class, so callers test the result before
    // using it.
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CAnaAxisShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    // The rectangles still describe the bands of the previous recording; a null recording leaves
    // them all empty.
    LayoutBands();
    update();
    return true;
}

void CAnaAxisShow::SetVScroll(int value)
{
    vScroll = value;
    // Band rectangles are in screen coordinates, so a new offset moves them all.
    LayoutBands();
    update();
}

void CAnaAxisShow::OnWaveAxisSet() {}

int CAnaAxisShow::RowTop(int bandTop, int bandHeight, int rows, int rowHeight, int i)
{
    // Centres the block of rows on the middle of the band. A band at 100 of height 60 with 3 rows
    // of 14 gives 130 - 21 = 109 for row 0, then 123 and 137. Rows that need more than the band's
    // height start above its top: with height 30 the first row is at 94.
    return (bandTop + bandHeight / 2) - (rows * rowHeight) / 2 + i * rowHeight;
}

QString CAnaAxisShow::NameText(const CComtradeFile &rec, int channel)
{
    if (channel < 0 || channel >= AnalogBands::ChannelCount(rec))
        return QString();
    const AnalogChannel &c = rec.analogChannels.at(channel);
    // The two-argument arg fills both places in one pass, so an identifier that itself contains
    // "%2" is not filled again with the unit.
    return QStringLiteral(" ") + QStringLiteral("%1[%2]").arg(c.chId, c.unit);
}

QString CAnaAxisShow::CursorValueText(const CComtradeFile &rec, int channel, double dot)
{
    if (channel < 0 || channel >= AnalogBands::ChannelCount(rec))
        return QString();
    const int total = rec.TotalDots();
    // A cursor beyond the last sample (a click in the blank space after the
    // recording) reads the last sample, one before the first the first.
    if (total <= 0 || std::isnan(dot))
        return QString();
    // The range is settled before the conversion, since converting a double outside the range of
    // int is undefined. With 1000 samples, -3.5 reads sample 0, 12.9 reads 12 and 1000.0 reads
    // 999; infinities end at the first or last sample too.
    const int index = dot < 0.0 ? 0 : dot >= double(total) ? total - 1 : int(dot);
    double value = 0.0;
    // A sample without a value shows a placeholder, which differs from the empty text given for a
    // missing channel or an empty recording.
    if (!rec.analogChannels.at(channel).ShowValueAt(index, rec.display.valueType, &value))
        return QStringLiteral("[******]");
    return QStringLiteral("[") + QString::asprintf("%0.2f", value) + QStringLiteral("]");
}

int CAnaAxisShow::UsableWidth() const
{
    return CWaveToolEnv::Instance()->ShowCompLine ? width() - SliderWidth : width();
}

// Walks down from the scrolled-out top and keeps the bands that reach the column. With an offset
// of 50, a column height of 100 and bands of 40, 60 and 80, the first starts at -50 and is left
// out, the others are kept at -10 and 50, and a further band at 130 ends the walk.
QVector<CAnaAxisShow::ScreenBand> CAnaAxisShow::onScreen(const QVector<Band> &bands, int vScroll,
                                                          int height)
{
    QVector<ScreenBand> shown;
    // Summed in 64 bits because many tall bands can exceed an int. The cast back to int is made
    // for tops between -band.height and height + 2 alone.
    qint64 y = -qint64(vScroll);
    for (const Band &band : bands) {
        if (y > height + 2)
            break;
        if (y >= -band.height)
            shown.append({band, int(y)});
        y += band.height;
    }
    return shown;
}

void CAnaAxisShow::LayoutBands()
{
    const bool withSlider = CWaveToolEnv::Instance()->ShowCompLine;
    // Remembered so that event() can tell at the next paint whether the switch has changed since
    // this layout.
    laidOutWithSlider = withSlider;
    // Cleared first, so a band that is now hidden or scrolled away keeps no old rectangle;
    // dropChannel passes over empty ones.
    for (QRect &r : bandRects)
        r = QRect();
    if (!recording)
        return;
    const int w = UsableWidth();
    for (const ScreenBand &b : onScreen(AnalogBands::ShownBands(*recording), vScroll, height()))
        bandRects[b.band.group] = QRect(0, b.top, w, b.band.height);
    if (withSlider) {
        sliderRect = rect();
        // Moves the left edge alone: in a column 120 wide the strip runs from 104 to 119, which is
        // SliderWidth pixels. While the slider is off, sliderRect keeps its last value.
        sliderRect.setLeft(width() - SliderWidth);
        slider->SetSliderRect(sliderRect);
    }
}

int CAnaAxisShow::ChannelAtRow(int y) const
{
    // The rows of bands scrolled out above the column are not drawn.
    return recording ? AnalogBands::NameRowAt(*recording, qint64(y) + vScroll, vScroll) : -1;
}

int CAnaAxisShow::FreeBand() const
{
    return recording ? AnalogBands::FreeBand(*recording) : -1;
}

bool CAnaAxisShow::event(QEvent *event)
{
    // The settings tell nobody when the slider is switched on or off: the
    // column takes up the switch before it next paints.
    if (event->type() == QEvent::Paint && laidOutWithSlider != CWaveToolEnv::Instance()->ShowCompLine)
        LayoutBands();
    return QWidget::event(event);
}

void CAnaAxisShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background has to come first, as it covers the whole column.
    DrawBackground(&painter);
    DrawAnaAxis(&painter);
}

void CAnaAxisShow::resizeEvent(QResizeEvent *event)
{
    LayoutBands();
    QWidget::resizeEvent(event);
}

void CAnaAxisShow::DrawBackground(QPainter *painter)
{
    WavePanes::drawColumnBackground(painter, rect(), CWaveToolEnv::Instance()->NameBackColor);
}

void CAnaAxisShow::DrawAnaAxis(QPainter *painter)
{
    if (!recording)
        return;
    DrawAnaNames(painter);
    // The strip was handed to the slider by the layout.
    if (CWaveToolEnv::Instance()->ShowCompLine)
        slider->DrawSlider(painter);
}

namespace {

// The column widths of the name rows: names as wide as the widest, the
// value columns as wide as the widest value painted so far.
struct RowColumns
{
    QString selectedId;
    int rowHeight;
    int nameW;
    int valBW;
    int valCW;
};

// The rows of one band whose top is at y: name (framed when it names the
// selected channel), then the values at Line B and Line C.
void drawBandRows(QPainter *painter, const CComtradeFile &rec, const CAnaAxisShow::Band &band, int y,
                  RowColumns &cols)
{
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    const WaveDisplayAttr &d = rec.display;
    const QFontMetrics fm = painter->fontMetrics();
    const int n = band.channels.size();
    QVector<QString> bTexts(n);
    QVector<QString> cTexts(n);
    for (int i = 0; i < n; ++i) {
        // All texts of the band are measured before its first row is drawn, so its rows share the
        // same value columns. The widths stay in cols and carry over to the next band; bands
        // already painted keep the narrower ones.
        bTexts[i] = CAnaAxisShow::CursorValueText(rec, band.channels.at(i), d.lineBDot);
        cTexts[i] = CAnaAxisShow::CursorValueText(rec, band.channels.at(i), d.lineCDot);
        cols.valBW = std::max(cols.valBW, fm.horizontalAdvance(bTexts.at(i)));
        cols.valCW = std::max(cols.valCW, fm.horizontalAdvance(cTexts.at(i)));
    }
    const int rh = cols.rowHeight;
    const QPen savedPen = painter->pen();
    const QBrush savedBrush = painter->brush();
    for (int i = 0; i < n; ++i) {
        const int top = CAnaAxisShow::RowTop(y, band.height, n, rh, i);
        const QString name = CAnaAxisShow::NameText(rec, band.channels.at(i));
        const QRect nameCell(0, top, cols.nameW, rh);
        if (name.contains(cols.selectedId)) {
            painter->fillRect(nameCell, env->WaveBackColor);
            painter->setPen(env->WaveForeColor);
            // An unfilled outline, so the fill just painted stays visible.
            painter->setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle, so
            // it is shrunk by one to keep the frame inside the cell.
            painter->drawRect(nameCell.adjusted(0, 0, -1, -1));
        }
        painter->setPen(env->WaveForeColor);
        painter->drawText(nameCell, textFlags, name + QLatin1Char(' '));
        painter->setPen(env->BaseLineColor);
        painter->drawText(QRect(cols.nameW, top, cols.valBW, rh), textFlags, bTexts.at(i));
        painter->setPen(env->StaticLineColor);
        painter->drawText(QRect(cols.nameW + cols.valBW, top, cols.valCW, rh), textFlags, cTexts.at(i));
    }
    // The same painter goes on to the next band and then to the slider, so the row colours must
    // not leak out.
    painter->setPen(savedPen);
    painter->setBrush(savedBrush);
}

} // namespace

void CAnaAxisShow::DrawAnaNames(QPainter *painter)
{
    if (!recording)
        return;
    const CComtradeFile &rec = *recording;
    const WaveDisplayAttr &d = rec.display;
    const int count = AnalogBands::ChannelCount(rec);
    // Nothing to name, and no channel 0 to highlight.
    if (count == 0)
        return;
    const QFontMetrics fm = painter->fontMetrics();
    // A selection kept from another recording is held in range: with 3 channels, 7 becomes 2 and
    // -1 becomes 0. The clamp needs at least one channel, since its upper bound would otherwise
    // lie below its lower one.
    RowColumns cols{rec.analogChannels.at(std::clamp(d.selectedAnalog, 0, count - 1)).chId,
                    AnalogBands::RowHeight(d), 0, 0, 0};
    // Measured over all channels, also those out of view, so that the value columns do not shift
    // while scrolling.
    for (int i = 0; i < count; ++i) {
        const AnalogChannel &c = rec.analogChannels.at(i);
        cols.nameW = std::max(cols.nameW, fm.horizontalAdvance(c.chId + QLatin1Char('[') + c.unit
                                                               + QStringLiteral("] ")));
    }
    const int h = height();
    for (const ScreenBand &b : onScreen(AnalogBands::ShownBands(rec), vScroll, h)) {
        // Tighter than the limit in onScreen: in a column 200 high, a band whose top is at 199 has
        // a rectangle but gets no rows drawn.
        if (b.top <= h - 2)
            drawBandRows(painter, rec, b.band, b.top, cols);
    }
}

void CAnaAxisShow::DrawHeightButtons(QPainter *painter, int band, const QRect &area)
{
    // The band number indexes the two rectangle arrays below.
    if (band < 0 || band >= AnalogBands::BandSlots)
        return;
    const int x = area.right() - 10;
    // Stored as well as drawn, because pressHeightButton tests clicks against these rectangles.
    // For an area from 0 to 59 the plus box covers rows 2 to 11 and the minus box 45 to 54.
    plusRects[band] = QRect(x, area.top() + 2, 10, 10);
    minusRects[band] = QRect(x, area.bottom() - 14, 10, 10);
    const QFont savedFont = painter->font();
    const QBrush savedBrush = painter->brush();
    painter->setFont(buttonFont);
    painter->setBrush(buttonBrush);
    painter->drawText(plusRects[band], Qt::AlignCenter, QStringLiteral("+"));
    qDrawShadePanel(painter, plusRects[band], palette(), false, 1, nullptr);
    painter->drawText(minusRects[band], Qt::AlignCenter, QStringLiteral("-"));
    qDrawShadePanel(painter, minusRects[band], palette(), false, 1, nullptr);
    painter->setFont(savedFont);
    painter->setBrush(savedBrush);
}

QRect CAnaAxisShow::PrintRect()
{
    if (!recording)
        return QRect();
    if (recording->rateCount <= 0)
        return QRect(0, 0, 0, 0);
    qint64 total = 0;
    // Uses the same printed-only list as DrawPrintNames, so the height reported here agrees with
    // what is drawn there.
    for (const Band &band : AnalogBands::ShownBands(*recording, true))
        total += band.height;
    const CWaveShow *w = frame();
    return QRect(0, 0, w ? w->LeftMargin : width(), narrowToInt(total));
}

void CAnaAxisShow::DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording || !painter)
        return;
    DrawPrintNames(painter, rect, offset, colour);
    painter->drawLine(rect.topRight() + offset, rect.bottomRight() + offset);
}

void CAnaAxisShow::DrawPrintNames(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording || !painter)
        return;
    const CComtradeFile &rec = *recording;
    const QColor fore = CWaveToolEnv::Instance()->WaveForeColor;
    const int w = rect.width();
    const QFont savedFont = painter->font();
    QFont font;
    font.setPixelSize(16);
    qint64 y = 0;
    for (const Band &band : AnalogBands::ShownBands(rec, true)) {
        const int h = band.height;
        // Bands below this page's piece are masked anyway; skip their text.
        if (y > rect.bottom())
            break;
        // Bands that end above this piece only advance y. For a piece from 300 to 599 and bands of
        // 200, the first ends at 200 and is skipped, the second and third are drawn, and the
        // fourth, at 600, stops the loop; the closing line at 600 still belongs to this piece.
        if (y + h < rect.top()) {
            y += h;
            continue;
        }
        const int top = int(y);
        painter->drawLine(QPoint(0, top) + offset, QPoint(w, top) + offset);
        painter->setFont(font);
        const QPen savedPen = painter->pen();
        for (int k = 0; k < band.channels.size(); ++k) {
            // Without colour the names use the pen the caller set. The pen is put back after the
            // names, so the lines between bands keep the caller's pen in both cases.
            if (colour)
                painter->setPen(fore);
            // Names of one band stand side by side in its lower half. With a width of 105 and a
            // height of 60, cell 0 starts at x 0 and cell 1 at 100, each 30 high and starting 30
            // below the band's top.
            const QRect cell(offset.x() + k * (w - 5), offset.y() + top + h / 2, w - 5, h / 2);
            painter->drawText(cell, Qt::AlignLeft | Qt::TextSingleLine,
                              rec.analogChannels.at(band.channels.at(k)).chId + QLatin1Char(' '));
        }
        painter->setPen(savedPen);
        y += h;
    }
    // The closing line under the last band, when it falls in the piece.
    if (y <= qint64(rect.bottom()) + 1)
        painter->drawLine(QPoint(0, int(y)) + offset, QPoint(w, int(y)) + offset);
    painter->setFont(savedFont);
}

bool CAnaAxisShow::inSlider(const QPoint &pos) const
{
    // The switch is tested too, since sliderRect outlives switching the slider off.
    return CWaveToolEnv::Instance()->ShowCompLine && sliderRect.contains(pos);
}

// Returns true when the click hit a plus or minus box, which ends the press without starting a
// drag. Needs a recording, which mousePressEvent has checked. Boxes that were never set contain no
// point and so cannot be hit.
bool CAnaAxisShow::pressHeightButton(const QPoint &pos)
{
    WaveDisplayAttr &d = recording->display;
    const int count = AnalogBands::ChannelCount(*recording);
    const QVector<bool> exists = AnalogBands::UsedBands(*recording);
    for (int g = 0; g < AnalogBands::BandSlots; ++g) {
        if (!exists.at(g))
            continue;
        if (plusRects[g].contains(pos))
            d.analogHeight[g] += 5;
        else if (minusRects[g].contains(pos))
            d.analogHeight[g] = std::max(5.0, d.analogHeight[g] - 5);
        else
            continue;
        for (int j = 0; j < count; ++j) {
            if (d.analogGroup[j] != g || j >= recording->fullScales.size())
                continue;
            // An all-zero channel keeps its scale: no division by zero.
            const double full = recording->fullScales.at(j);
            // The scale follows the new height, so the full scale keeps its share of the band:
            // height 10 and full scale 90 give 10 * 45 / 90 = 5. Channels with a full scale that
            // is zero, infinite or not a number are left as they were.
            if (std::isfinite(full) && full != 0.0)
                d.analogScale[j] = d.analogHeight[g] * 45 / full;
        }
        // The bands below have moved with the new height, so their rectangles are renewed at once.
        LayoutBands();
        update();
        if (CWaveShow *w = frame())
            w->UpdateShow(CWaveShow::PartAnalogWaves, false);
        return true;
    }
    return false;
}

void CAnaAxisShow::mousePressEvent(QMouseEvent *event)
{
    if (!recording)
        return;
    const QPoint pos = event->pos();
    // Tested ahead of everything else, so a press on the strip neither selects a channel nor arms
    // a drag.
    if (inSlider(pos)) {
        slider->SliderPress(event);
        return;
    }
    if (event->button() == Qt::LeftButton && pressHeightButton(pos))
        return;
    // A second button pressed during a drag must not restart it with another channel.
    if (dragArmed)
        return;
    setCursor(handCursor);
    dragArmed = true;
    pressX = pos.x();
    pressY = pos.y();
    // Forgets the channel of an earlier drag; a press beside the rows then arms a drag that
    // carries nothing.
    dragChannel = -1;
    const int hit = ChannelAtRow(pos.y());
    if (hit >= 0) {
        dragChannel = hit;
        // Selected on the press already, so a click without a move is enough to select.
        recording->display.selectedAnalog = hit;
    }
    // Created on the first press and reused afterwards; being a child of the column, it is deleted
    // with it.
    if (!dragMarker)
        dragMarker = new QRubberBand(QRubberBand::Rectangle, this);
    dragMarker->setGeometry(pressX - 5, pressY - 5, 1, 1);
    dragMarker->show();
    if (CWaveShow *w = frame())
        w->UpdateShow(CWaveShow::PartAnalogNames, false);
}

void CAnaAxisShow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (inSlider(pos)) {
        slider->SliderMove(event);
        setCursor(arrowCursor);
        update();
        return;
    }
    if (dragArmed) {
        setCursor(handCursor);
        // With the left button no longer held, the drag is over. This is also how a plain click
        // ends, because the release handler disarms only a drag that has moved.
        if (event->buttons() & Qt::LeftButton) {
            dragMoved = true;
            pressX = pos.x();
            pressY = pos.y();
            if (dragMarker)
                dragMarker->setGeometry(pressX - 5, pressY - 5, 10, 10);
        } else {
            dragArmed = false;
            if (dragMarker)
                dragMarker->hide();
            setCursor(arrowCursor);
        }
    }
    QWidget::mouseMoveEvent(event);
}

void CAnaAxisShow::mouseReleaseEvent(QMouseEvent *event)
{
    releaseMouse();
    const QPoint pos = event->pos();
    if (inSlider(pos)) {
        slider->SliderRelease(event);
        return;
    }
    if (event->button() == Qt::LeftButton && recording) {
        setCursor(arrowCursor);
        // The channel is checked against the recording once more, since another one may have been
        // set between press and release.
        if (dragArmed && dragMoved && dragChannel >= 0
            && dragChannel < AnalogBands::ChannelCount(*recording)) {
            // The drag is closed before the drop, which calls into the frame.
            dragArmed = false;
            dragMoved = false;
            if (dragMarker)
                dragMarker->hide();
            // False also covers a drop on blank space, which may have moved the channel to a new
            // band; the event then goes on to the base class.
            if (dropChannel(pos))
                return;
        }
    }
    QWidget::mouseReleaseEvent(event);
}

bool CAnaAxisShow::dropChannel(const QPoint &pos)
{
    WaveDisplayAttr &d = recording->display;
    // The targets as they stand now, even when the view scrolled since the
    // last paint.
    LayoutBands();
    bool onBand = false;
    for (int g = 0; g < AnalogBands::BandSlots && !onBand; ++g) {
        if (bandRects[g].isEmpty() || !bandRects[g].contains(pos))
            continue;
        d.analogGroup[dragChannel] = g;
        // Dropping onto a band also shows it, so the channel cannot vanish into a hidden one.
        d.groupHidden[g] = false;
        onBand = true;
    }
    if (!onBand && rect().contains(pos)) {
        // A band of its own. A band number left hidden by an earlier hide
        // must not swallow the channel. With every number taken the channel
        // already is alone in its band.
        const int g = FreeBand();
        if (g >= 0) {
            d.analogGroup[dragChannel] = g;
            d.groupHidden[g] = false;
        }
    }
    // The drag is used up by a drop inside the column. Outside it, neither branch has run and the
    // channel keeps its band.
    if (onBand || rect().contains(pos))
        dragChannel = -1;
    if (CWaveShow *w = frame()) {
        // The bands' total height changed with the move.
        if (w->anaShow)
            w->anaShow->UpdateScrollRange();
        w->UpdateShow(CWaveShow::PartAnalogNames, false);
        w->UpdateShow(CWaveShow::PartAnalogWaves, false);
    }
    return onBand;
}

void CAnaAxisShow::wheelEvent(QWheelEvent *event)
{
    if (CWaveShow *w = frame(); w && recording)
        WavePanes::nameColumnWheel(event, *w, *recording, true);
}

void CAnaAxisShow::contextMenuEvent(QContextMenuEvent *)
{
    if (!recording)
        return;
    const int selected = recording->display.selectedAnalog;
    // A selection kept from a longer recording names no channel here.
    if (selected < 0 || selected >= AnalogBands::BandSlots
        || selected >= AnalogBands::ChannelCount(*recording))
        return;
    // Events keep being handled while the menu is open, and the frame may be destroyed then. The
    // guarded pointer turns null in that case and is tested again before use.
    QPointer<CWaveShow> w = frame();
    if (!w)
        return;
    QMenu menu(this);
    QAction *hide = menu.addAction(tr("Hide This Channel"));
    QAction *resume = menu.addAction(tr("Restore to Default Group"));
    QAction *ampIn = menu.addAction(tr("Wave Amplitude Zoom In"));
    QAction *ampOut = menu.addAction(tr("Wave Amplitude Zoom Out"));
    // The seam returns the chosen action; the frame's slot runs once here.
    QAction *chosen = CMessageSeam::current().popupMenu(&menu, QCursor::pos());
    if (!w || !chosen)
        return;
    if (chosen == hide)
        w->OnHideWaveChannel();
    else if (chosen == resume)
        w->OnResumeGroup();
    else if (chosen == ampIn)
        w->OnAnaAmpSingleIn();
    else if (chosen == ampOut)
        w->OnAnaAmpSingleOut();
}
