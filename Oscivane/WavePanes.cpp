#include "WavePanes.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "SampleColumns.h"
#include "WaveLabel.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// One rate segment of the time grid: a vertical line at the sample nearest
// to each whole multiple of the grid period that a sample's time reaches
// (times are divided toward zero, as the period's multiples are counted).
// Sample times are those of the time conversions: the exact time since the
// first sample, rounded once.
struct GridSegment
{
    int startX;
    int endX;
    int offset;     // the first sample's time, ms relative to the trigger
    double elapsed; // exact ms from the first sample to the segment's first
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
        return qint64(seg.offset)
               + truncateToInt64(0.5 + seg.elapsed + double(sample) * 1000.0 / seg.rate);
    };
    const double exactStart = double(seg.offset) + seg.elapsed;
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
        const qint64 i = truncateToInt64(0.5 + (double(m) - exactStart) / msPerSample);
        const qint64 x = qint64(pitch.x(seg.startX, i)) - hScroll;
        if (x > qint64(seg.endX) - hScroll || x > r.right())
            break;
        if (x >= r.left())
            painter->drawLine(int(x), 0, int(x), r.bottom());
    }
}

} // namespace


namespace WavePanes {

QScrollBar *addEdgeScrollBar(QWidget *pane, Qt::Orientation orientation, int maximum, int pageStep)
{
    // The expanding spacer takes the free room and pushes the bar to the right edge, or to the
    // bottom one for a horizontal bar. The pane owns layout and bar, and must have no layout yet,
    // since Qt does not replace an existing one.
    auto *layout = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::LeftToRight
                                                              : QBoxLayout::TopToBottom,
                                  pane);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding));
    auto *bar = new QScrollBar(orientation, pane);
    bar->setRange(0, maximum);
    bar->setSingleStep(100);
    bar->setPageStep(pageStep);
    bar->setTracking(false);
    layout->addWidget(bar);
    if (auto *frame = qobject_cast<CWaveShow *>(pane->parentWidget())) {
        bar->setCursor(frame->handCursor);
        pane->setCursor(frame->crossCursor);
    }
    return bar;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette pal = widget->palette();
    pal.setColor(widget->backgroundRole(), colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

void drawTraceBackground(QPainter *painter, const QWidget &pane)
{
    QRect r = pane.rect();
    // The outline adds one pixel on the right: a pane 100 wide gets right edge 97, is painted up
    // to column 98 and keeps column 99 free.
    r.setRight(pane.width() - 3);
    if (r.right() <= r.left())
        return;
    const QColor back = CWaveToolEnv::Instance()->WaveBackColor;
    const QPen pen = painter->pen();
    const QBrush brush = painter->brush();
    painter->setPen(back);
    painter->setBrush(back);
    painter->drawRect(r);
    painter->setPen(pen);
    painter->setBrush(brush);
}

void drawColumnBackground(QPainter *painter, const QRect &rect, const QColor &colour)
{
    QRect r = rect;
    r.setTop(r.top() - 1);
    painter->save();
    painter->fillRect(r, colour);
    painter->setPen(CWaveToolEnv::Instance()->MoveLineColor);
    painter->setBrush(Qt::NoBrush);
    // Shrunk by one because the outline reaches one pixel past its rectangle; the border then
    // falls on the last row and column of the fill.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    painter->restore();
}

// A dot past the last sample, or one whose pixel falls outside the recording, goes to the right
// end.
int cursorX(const CComtradeFile &rec, double dot)
{
    const int total = rec.TotalWidth();
    const int d = truncateToInt(dot);
    if (d >= rec.TotalDots())
        return total;
    const int x = rec.DotToX(d);
    return (x < 0 || x > total) ? total : x;
}

bool cursorScreenX(const CComtradeFile &rec, double dot, int hScroll, const QRect &area, int &x)
{
    const qint64 at = qint64(cursorX(rec, dot)) - hScroll;
    if (at < area.left() || at > area.right())
        return false;
    x = int(at);
    return true;
}

void drawCursorLine(QPainter *painter, QPen &linePen, const QColor &colour, int x, int bottom)
{
    const QPen saved = painter->pen();
    // linePen is the caller's own pen and keeps the new colour; only the painter's pen is put
    // back.
    linePen.setColor(colour);
    painter->setPen(linePen);
    painter->drawLine(x, 0, x, bottom);
    painter->setPen(saved);
}

void drawPointerLine(QPainter *painter, int x, const QRect &pane)
{
    if (x <= 0)
        return;
    const QPen saved = painter->pen();
    painter->setPen(CWaveToolEnv::Instance()->MoveLineColor);
    painter->drawLine(x, pane.top(), x, pane.bottom());
    painter->setPen(saved);
}

QPoint contentPoint(QPoint pos, int hScroll, int vScroll)
{
    return QPoint(narrowToInt(qint64(pos.x()) + hScroll), narrowToInt(qint64(pos.y()) + vScroll));
}

namespace {

int contentX(const CComtradeFile &rec, qint64 x)
{
    // std::clamp needs an upper bound not below the lower one, hence the max with 0. In a width of
    // 800, -5 becomes 0 and 900 becomes 800.
    return int(std::clamp<qint64>(x, 0, std::max(0, rec.TotalWidth())));
}

} // namespace

void placeCursor(CComtradeFile &rec, qint64 x, bool lineB)
{
    const int at = contentX(rec, x);
    // The added 0.1 is dropped again when cursorX truncates: 42.1 still means sample 42. Time and
    // dot come from the same limited pixel and are stored before the Emit call, so that receivers
    // find the new position.
    const double dot = rec.XToDot(at) + 0.1;
    const double time = rec.XToTime(at);
    WaveDisplayAttr &d = rec.display;
    if (lineB) {
        d.lineBTime = time;
        d.lineBDot = dot;
        rec.EmitLineBChanged();
    } else {
        d.lineCTime = time;
        d.lineCDot = dot;
        rec.EmitLineCChanged();
    }
}

void placeHover(CComtradeFile &rec, qint64 x)
{
    const int at = contentX(rec, x);
    rec.display.hoverTime = rec.XToTime(at);
    rec.display.hoverDot = rec.XToDot(at) + 0.1;
}

double limitZoomX(double zoomX)
{
    if (zoomX > 16)
        zoomX = 16;
    // The lowest factor is 1/32, as 0.03125 * 256 is 8. Both limits are powers of two, so doubling
    // and halving from 1 lands exactly on them.
    if (zoomX * 256 < 8)
        zoomX = 0.03125;
    return zoomX;
}

void nameColumnWheel(QWheelEvent *event, CWaveShow &frame, CComtradeFile &rec, bool analog)
{
    WaveDisplayAttr &d = rec.display;
    double &rowZoom = analog ? d.waveZoomY : d.tagsZoomY;
    QScrollBar *bar = analog ? (frame.anaShow ? frame.anaShow->scrollBar : nullptr)
                             : (frame.dgtShow ? frame.dgtShow->scrollBar : nullptr);
    const int delta = event->angleDelta().y();
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const bool horizontal = modifiers == Qt::ShiftModifier;
    if (modifiers == Qt::ControlModifier) {
        if (delta > 0)
            rowZoom += 0.1;
        else if (delta < 0)
            rowZoom -= 0.1;
    } else if (horizontal) {
        d.zoomX = delta > 0 ? d.zoomX * 2 : d.zoomX / 2;
    } else if (bar) {
        bar->setValue(bar->value() - delta / 10);
    }
    if (horizontal) {
        d.zoomX = limitZoomX(d.zoomX);
        if (frame.timeAxisShow)
            frame.timeAxisShow->UpdateScrollRange();
    } else {
        rowZoom = std::clamp(rowZoom, 0.5, 20.0);
        if (analog && frame.anaShow)
            frame.anaShow->UpdateScrollRange();
        else if (!analog && frame.dgtShow)
            frame.dgtShow->UpdateScrollRange();
    }
    frame.updateZoomedParts();
}

QRect visibleContent(const QRect &rect, const CComtradeFile &rec, int hScroll)
{
    QRect r = rect;
    // Only narrows: content 500 wide scrolled by 200 ends at 300. Scrolled far enough, the right
    // edge lies left of the left one, which callers must check as drawTimeGrid does.
    const qint64 contentRight = qint64(rec.TotalWidth()) - hScroll;
    if (contentRight < r.right())
        r.setRight(narrowToInt(contentRight));
    return r;
}

int gridPeriodMs(double rate)
{
    // Takes the shortest period that spans at least ten samples: 200 samples per second give 2 at
    // 10 ms, 4 at 20 ms and 10 at 50 ms, so 50. Very low rates fall through to 20000.
    for (int g : {10, 20, 50, 200, 500, 1000, 2000, 5000, 10000, 20000}) {
        if (double(g) * rate / 1000.0 >= 10.0)
            return g;
    }
    return 20000;
}

QRect labelBox(const CComtradeFile &rec, const WaveLabel &label, int hScroll, int vScroll)
{
    // A label file may put the box anywhere an int reaches: its corners are
    // summed in 64 bits and held within int.
    const qint64 left = qint64(rec.DotToX(label.boxDot)) - hScroll;
    const qint64 top =
        saturatingAdd(truncateToInt64(rec.display.waveZoomY * label.boxY), -qint64(vScroll));
    const qint64 right = saturatingAdd(left, qint64(label.boxSize.width()) - 1);
    const qint64 bottom = saturatingAdd(top, qint64(label.boxSize.height()) - 1);
    return QRect(QPoint(narrowToInt(left), narrowToInt(top)),
                 QPoint(narrowToInt(right), narrowToInt(bottom)));
}

namespace {

// Nothing a pane draws shows this far from the origin (pane images and
// pages are smaller), and within it the paint engines' own int arithmetic
// keeps its room: boxes, texts and connectors of labels further out are cut
// here.
constexpr qint64 reach = qint64(1) << 29;

qint64 held(qint64 v)
{
    return std::clamp(v, -reach, reach);
}

// A label's box (edges included) and anchor on the device, in 64 bits.
struct PlacedLabel
{
    qint64 left, top, right, bottom;
    qint64 anchorX, anchorY;

    PlacedLabel(const QRect &box, QPoint anchor, QPoint offset)
        : left(qint64(box.left()) + offset.x()), top(qint64(box.top()) + offset.y()),
          right(qint64(box.right()) + offset.x()), bottom(qint64(box.bottom()) + offset.y()),
          anchorX(qint64(anchor.x()) + offset.x()), anchorY(qint64(anchor.y()) + offset.y())
    {
    }

    bool withinReach() const
    {
        return held(left) == left && held(top) == top && held(right) == right
            && held(bottom) == bottom;
    }

    // The box to frame and fill: as it is, or cut at the reach.
    QRect frame() const
    {
        return QRect(QPoint(int(held(left)), int(held(top))),
                     QPoint(int(held(right)), int(held(bottom))));
    }

    // Where the text is centred: the box, or for a box that reaches beyond,
    // a rectangle of the same centre; empty when that centre is out of reach.
    QRect textRect() const
    {
        if (withinReach())
            return frame();
        const qint64 cx = (left + right) / 2;
        const qint64 cy = (top + bottom) / 2;
        if (held(cx) != cx || held(cy) != cy)
            return QRect();
        const qint64 hw = std::min(std::abs(right - left) / 2, reach);
        const qint64 hh = std::min(std::abs(bottom - top) / 2, reach);
        return QRect(QPoint(int(cx - hw), int(cy - hh)), QPoint(int(cx + hw), int(cy + hh)));
    }

    // Where the connector leaves the box: the middle of its bottom edge when
    // the box stands above the anchor, else of its top edge.
    qint64 startX() const { return (left + right) / 2; }
    qint64 startY() const { return top < anchorY ? bottom : top; }
};

// Cuts the line from (x0, y0) to (x1, y1) to the square within reach;
// false when it misses the square.
bool clipToReach(double &x0, double &y0, double &x1, double &y1)
{
    const double r = double(reach);
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + r, r - x0, y0 + r, r - y0};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    x1 = x0 + t1 * dx;
    y1 = y0 + t1 * dy;
    x0 += t0 * dx;
    y0 += t0 * dy;
    return true;
}

void drawConnector(QPainter *painter, const PlacedLabel &label)
{
    const qint64 x = label.startX();
    const qint64 y = label.startY();
    if (held(x) == x && held(y) == y && held(label.anchorX) == label.anchorX
        && held(label.anchorY) == label.anchorY) {
        painter->drawLine(QPoint(int(x), int(y)), QPoint(int(label.anchorX), int(label.anchorY)));
        return;
    }
    double x0 = double(x);
    double y0 = double(y);
    double x1 = double(label.anchorX);
    double y1 = double(label.anchorY);
    if (clipToReach(x0, y0, x1, y1))
        painter->drawLine(QLineF(x0, y0, x1, y1));
}

// Frame and fill in the painter's pen and brush, the text in textPen, the
// connector dotted in the settings' LabelConnectColor.
void drawPlacedLabel(QPainter *painter, const WaveLabel &label, const PlacedLabel &placed,
                     const QPen &textPen)
{
    const Qt::BGMode savedMode = painter->backgroundMode();
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->drawRect(placed.frame());
    painter->setBackgroundMode(savedMode);
    painter->setPen(textPen);
    const QRect text = placed.textRect();
    if (!text.isNull())
        painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine, label.text);
    painter->setPen(QPen(CWaveToolEnv::Instance()->LabelConnectColor, 1, Qt::DotLine));
    drawConnector(painter, placed);
}

} // namespace

void drawLabel(QPainter *painter, const WaveLabel &label, const QRect &box, QPoint anchor)
{
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    const QPen savedPen = painter->pen();
    const QBrush savedBrush = painter->brush();
    painter->setPen(QPen(env->LabelFrameColor, 1, Qt::SolidLine));
    painter->setBrush(env->LabelBackColor);
    drawPlacedLabel(painter, label, PlacedLabel(box, anchor, QPoint()), QPen(env->LabelTextColor));
    painter->setPen(savedPen);
    painter->setBrush(savedBrush);
}

void drawPrintedLabel(QPainter *painter, const WaveLabel &label, const QRect &box, QPoint anchor,
                      QPoint offset, bool colour)
{
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    const QPen savedPen = painter->pen();
    const QBrush savedBrush = painter->brush();
    const QFont savedFont = painter->font();
    QFont font;
    font.setPixelSize(12);
    painter->setFont(font);
    if (colour) {
        painter->setPen(QPen(env->LabelFrameColor, 1, Qt::SolidLine));
        painter->setBrush(env->LabelBackColor);
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::NoBrush);
    }
    // The text in the pen of the frame, as the frame leaves it.
    const QPen textPen = painter->pen();
    drawPlacedLabel(painter, label, PlacedLabel(box, anchor, offset), textPen);
    painter->setPen(savedPen);
    painter->setBrush(savedBrush);
    painter->setFont(savedFont);
}

bool removeLabelLike(QList<WaveLabel> &labels, WaveLabel like)
{
    for (int i = 0; i < labels.size(); ++i) {
        const WaveLabel &label = labels.at(i);
        // Fewer fields decide than operator== compares, so a label that differs only in font or
        // box still matches. Only the first match goes; duplicates stay.
        if (label.channelName == like.channelName && label.text == like.text
            && label.anchorTime == like.anchorTime) {
            labels.removeAt(i);
            return true;
        }
    }
    return false;
}

// The lines sit on the samples, placed like the traces' samples at every
// zoom; segment starts and times are accumulated, not asked for each
// segment.
void drawTimeGrid(QPainter *painter, const CComtradeFile &rec, int hScroll)
{
    const QRect r = visibleContent(painter->viewport(), rec, hScroll);
    if (r.right() < r.left())
        return;
    const QPen pen = painter->pen();
    painter->setPen(QPen(CWaveToolEnv::Instance()->GridColor, 0, Qt::DotLine));
    const SampleColumns::Pitch pitch(rec.display);
    const int limit = rec.segmentLimit();
    qint64 dots = 0;
    double elapsed = 0.0;
    auto timeAt = [&rec](double ms) {
        return narrowToInt(saturatingAdd(rec.firstSampleOffsetMs, truncateToInt64(0.5 + ms)));
    };
    for (int k = 0; k < limit; ++k) {
        GridSegment seg;
        seg.count = rec.segmentCount(k);
        seg.startX = narrowToInt(pitch.width(dots));
        seg.endX = narrowToInt(saturatingAdd(seg.startX, pitch.width(seg.count)));
        const double duration = SampleColumns::segmentDuration(rec, k);
        seg.offset = rec.firstSampleOffsetMs;
        seg.elapsed = elapsed;
        seg.startTime = timeAt(elapsed);
        seg.endTime = timeAt(elapsed + duration);
        dots += seg.count;
        elapsed += duration;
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


} // namespace WavePanes
