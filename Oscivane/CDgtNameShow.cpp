/*
 * Paints the status channel names as a column of rows, on screen and on paper, and holds the row
 * rules the status wave pane uses too. ChannelCount bounds the channel indexes, RowHeight turns
 * the display settings into pixels, and the list functions return channel indexes in row order.
 * Painting and printing walk those lists, adding one row height per entry. Mouse, menu and wheel
 * input is handed to the parent wave frame. SetWaveData and SetVScroll supply the recording and
 * the offset; without a recording no names are drawn.
 */
#include "CDgtNameShow.h"

#include "CComtradeFile.h"
#include "CMessageSeam.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "WavePanes.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Rows taller than this would let row sums overflow; the status wave pane
// stops at the same height, so the rows stay in line.
constexpr int maxRowHeight = 1 << 20;
// Qt::TextSingleLine, as its number: the rows are one line each.
constexpr int singleLine = 0x0100;

} // namespace

CDgtNameShow::CDgtNameShow(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    WavePanes::setBackground(this, CWaveToolEnv::Instance()->NameBackColor);
    setMouseTracking(true);
}

CDgtNameShow::~CDgtNameShow() = default;

// Null when the parent is not a CWaveShow, so callers test the result before use.
CWaveShow *CDgtNameShow::frame() const
{
    return qobject_cast<CWaveShow *>(parentWidget());
}

bool CDgtNameShow::SetWaveData(CComtradeFile *rec)
{
    recording = rec;
    update();
    return true;
}

void CDgtNameShow::SetVScroll(int value)
{
    vScroll = value;
    update();
}

int CDgtNameShow::ChannelCount(const CComtradeFile &rec)
{
    // The smallest limit wins: a count of 3000 with 2500 loaded channels gives 2048. A negative
    // count gives 0, so loops over it simply do not run.
    return std::max(0, std::min({rec.digitalCount, int(ChannelSlots),
                                 int(rec.digitalChannels.size())}));
}

int CDgtNameShow::RowHeight(const WaveDisplayAttr &d)
{
    const double row = d.stateChannelHeight * d.tagsZoomY;
    // Written as a negated test because a NaN fails every comparison and would otherwise reach the
    // int cast. A height of 7 at zoom 1.5 is 10.5 and becomes 10; 4 at zoom 0.5 becomes 5.
    if (!(row >= MinRowHeight)) // also a NaN
        return MinRowHeight;
    return row >= maxRowHeight ? maxRowHeight : int(row);
}

QVector<int> CDgtNameShow::ShownChannels(const CComtradeFile &rec)
{
    return rec.display.digitalMode == WaveDisplayAttr::StatusHidden ? QVector<int>() : RowChannels(rec);
}

QVector<int> CDgtNameShow::RowChannels(const CComtradeFile &rec)
{
    QVector<int> shown;
    const WaveDisplayAttr &d = rec.display;
    const int count = ChannelCount(rec);
    for (int i = 0; i < count; ++i) {
        // A negative slot hides the channel. Slots 0, -1, 2 give the list 0, 2: the position is
        // the row, the value the channel index.
        if (d.digitalSlot[i] < 0)
            continue;
        if (d.digitalMode == WaveDisplayAttr::StatusActiveOnly && !rec.digitalChannels.at(i).hasOne)
            continue;
        shown.append(i);
    }
    return shown;
}

QVector<int> CDgtNameShow::PrintedChannels(const CComtradeFile &rec)
{
    QVector<int> printed;
    const WaveDisplayAttr &d = rec.display;
    const int count = ChannelCount(rec);
    for (int i = 0; i < count; ++i)
        if (d.digitalSlot[i] >= 0 && d.digitalPrinted[i])
            printed.append(i);
    return printed;
}

void CDgtNameShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawBackground(&painter);
    DrawDgtName(&painter);
}

void CDgtNameShow::DrawBackground(QPainter *painter)
{
    WavePanes::drawColumnBackground(painter, rect(), CWaveToolEnv::Instance()->NameBackColor);
}

void CDgtNameShow::DrawDgtName(QPainter *painter)
{
    if (!recording || recording->display.digitalMode == WaveDisplayAttr::StatusHidden)
        return;
    const CComtradeFile &rec = *recording;
    const int h = height();
    const int w = width();
    const int row = RowHeight(rec.display);
    QFont font = painter->font();
    font.setPointSize(10);
    painter->setFont(font);
    const QPen savedPen = painter->pen();
    int y = -vScroll;
    for (int i : ShownChannels(rec)) {
        // Rows wholly above the pane are skipped but still counted in y. With an offset of 45 and
        // rows of 20, the first row drawn starts at -5.
        if (y + row < 0) {
            y += row;
            continue;
        }
        if (y <= h - 2) {
            // The colour follows the channel index, not the row, so hiding other channels does not
            // recolour this one.
            painter->setPen(AnalogPhaseColors[i % 3]);
            painter->drawText(QRect(1, y, w - 3, row), Qt::AlignLeft | Qt::AlignVCenter | singleLine,
                              QLatin1Char(' ') + rec.digitalChannels.at(i).chId);
        }
        y += row;
        if (y > h)
            break;
    }
    painter->setPen(savedPen);
}

// Taking the press here keeps it from the parent; selection waits for the release.
void CDgtNameShow::mousePressEvent(QMouseEvent *) {}

void CDgtNameShow::mouseReleaseEvent(QMouseEvent *event)
{
    if (CWaveShow *w = frame())
        w->SelectDgtChannelAt(vScroll, event->pos().y());
}

void CDgtNameShow::contextMenuEvent(QContextMenuEvent *event)
{
    CWaveShow *w = frame();
    if (!recording || !w)
        return;
    // Select first, so that the menu acts on the channel under the pointer. The result is read
    // back from the recording and checked, as the click may have hit no row.
    w->SelectDgtChannelAt(vScroll, event->pos().y());
    const int selected = recording->display.selectedDigital;
    if (selected < 0 || selected >= ChannelSlots || selected >= ChannelCount(*recording))
        return;
    QMenu menu(this);
    QAction *hide = menu.addAction(tr("Hide This Channel"));
    QAction *resume = menu.addAction(tr("Restore to Default Group"));
    // The seam returns the chosen action; the frame's slot runs once here.
    QAction *chosen = CMessageSeam::current().popupMenu(&menu, QCursor::pos());
    if (chosen == hide)
        w->OnHideTagChannel();
    else if (chosen == resume)
        w->OnResumeGroup();
}

void CDgtNameShow::wheelEvent(QWheelEvent *event)
{
    if (CWaveShow *w = frame(); w && recording)
        WavePanes::nameColumnWheel(event, *w, *recording, false);
}

QRect CDgtNameShow::PrintRect()
{
    if (!recording)
        return QRect();
    if (recording->rateCount <= 0)
        return QRect(0, 0, 0, 0);
    const CWaveShow *w = frame();
    // Needs 64 bits: 2048 rows of 1048576 pixels make 2147483648, one more than an int holds.
    const qint64 height = qint64(RowHeight(recording->display)) * PrintedChannels(*recording).size();
    return QRect(0, 0, w ? w->LeftMargin : width(), narrowToInt(height));
}

void CDgtNameShow::DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour)
{
    if (!recording || !painter)
        return;
    const CComtradeFile &rec = *recording;
    const WaveDisplayAttr &d = rec.display;
    const int w = rect.width();
    const int row = RowHeight(d);
    // The closing line belongs to this channel index, so it appears only when that channel is
    // itself printed.
    const int last = rec.digitalCount - 1;
    painter->setPen(QColor(0, 0, 0));
    QFont font;
    font.setPixelSize(12);
    painter->setFont(font);
    qint64 y = 0;
    for (int i : PrintedChannels(rec)) {
        // Rows below the piece touch it no more.
        if (y >= qint64(row) + rect.bottom())
            break;
        // Draws only rows reaching into the piece. With top 100 and rows of 20, the row at 80 ends
        // at 99 and is left out.
        if (qint64(rect.top()) - row < y) {
            const int top = int(y);
            painter->drawLine(QPoint(0, top) + offset, QPoint(w, top) + offset);
            int h = row;
            // The recording's last row is shorter and closed by a line.
            if (i == last) {
                // A row of 20 closes at 16.
                h = int(row - 4.0);
                painter->drawLine(QPoint(0, top + h) + offset, QPoint(w, top + h) + offset);
            }
            // Without colour, lines and names all keep the black pen set above.
            if (colour)
                painter->setPen(d.digitalColor[i]);
            painter->drawText(QRect(offset.x() + 1, offset.y() + top + 3, w - 3, h),
                              Qt::AlignLeft | singleLine, rec.digitalChannels.at(i).chId);
        }
        y += row;
    }
    painter->drawLine(rect.topRight() + offset, rect.bottomRight() + offset);
}
