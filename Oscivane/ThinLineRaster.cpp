#include "ThinLineRaster.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int capBegin = 1;
constexpr int capEnd = 2;

enum Direction {
    noDirection = 0,
    topToBottom = 1,
    bottomToTop = 2,
    leftToRight = 4,
    rightToLeft = 8,
    verticalMask = 3,
    horizontalMask = 12
};

// A translation that keeps every shifted point within 64-bit sums and the
// device offsets within int.
constexpr double translationLimit = 1e9;
// Larger images are left to the painter: there the fixed-point steps come
// close to the limits of int.
constexpr int imageLimit = 16384;

// 26.6 fixed point, truncated as the engine truncates.
int toFixed(double v)
{
    return int(v * 64.0);
}

// 16.16 quotient, in 64 bits where the product would leave 32.
int fixedDivide(int a, int b)
{
    if (std::abs(a) > 0x7fff)
        return int(qint64(a) * (1 << 16) / b);
    return a * (1 << 16) / b;
}

int swapCaps(int caps)
{
    return ((caps & capBegin) << 1) | ((caps & capEnd) >> 1);
}

bool takesOverFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

// Whether the painter's pen, hints and transform are those of the rule.
bool thinSolidState(const QPainter &painter)
{
    if (painter.testRenderHint(QPainter::Antialiasing)
        || painter.testRenderHint(QPainter::Qt4CompatiblePainting)
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return false;
    const QPen pen = painter.pen();
    if (pen.style() != Qt::SolidLine || pen.widthF() > 1.0 || pen.brush().style() != Qt::SolidPattern
        || pen.color().alpha() != 255)
        return false;
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy())
           && std::fabs(t.dx()) < translationLimit && std::fabs(t.dy()) < translationLimit;
}

} // namespace

bool ThinLineRaster::begin(QPainter &painter)
{
    bits = nullptr;
    pending = false;
    QPaintEngine *engine = painter.paintEngine();
    if (!painter.isActive() || !engine || engine->type() != QPaintEngine::Raster || !thinSolidState(painter))
        return false;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    QImage *image = static_cast<QImage *>(device);
    if (!takesOverFormat(image->format()) || image->isNull() || image->width() > imageLimit
        || image->height() > imageLimit)
        return false;

    const QTransform t = painter.deviceTransform();
    shift = QPoint(int(t.dx()), int(t.dy()));
    const QRect deviceRect(0, 0, image->width(), image->height());
    // The engine cuts lines a little outside the whole device and then
    // draws the pixels inside the system clip and the painter's clip.
    left = deviceRect.left() - 1;
    right = deviceRect.right() + 2;
    top = deviceRect.top() - 1;
    bottom = deviceRect.bottom() + 2;
    const QRegion system = engine->systemClip();
    QRegion region = system.isEmpty() ? QRegion(deviceRect) : system & deviceRect;
    if (painter.hasClipping())
        region &= painter.clipRegion().translated(shift);
    clip.clear();
    for (const QRect &r : region)
        clip.append(r);

    // The engine paints into the image's own buffer, detached when it began.
    bits = reinterpret_cast<quint32 *>(const_cast<uchar *>(image->constBits()));
    stride = image->bytesPerLine() / 4;
    colour = painter.pen().color().rgba();
    caps = painter.pen().capStyle() != Qt::FlatCap;
    return true;
}

// stroke for a sloping line between points where nothing is cut: whole
// pixels, exact in fixed point.
Q_ALWAYS_INLINE void ThinLineRaster::strokeInside(int x1, int y1, int x2, int y2, int lineCaps)
{
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy)
        strokeAlong(true, y1 * 64, x1 * 64, y2 * 64, x2 * 64, lineCaps);
    else
        strokeAlong(false, x1 * 64, y1 * 64, x2 * 64, y2 * 64, lineCaps);
}

void ThinLineRaster::drawPolyline(const QPoint *points, int count)
{
    if (!bits || count < 2)
        return;
    lastPixel = Pixel{INT_MIN, INT_MIN};
    lastDir = noDirection;
    lastAxisAligned = false;
    auto x = [&](int i) { return qint64(points[i].x()) + shift.x(); };
    auto y = [&](int i) { return qint64(points[i].y()) + shift.y(); };
    // A polyline that ends where it began has no caps, and its first joint
    // is joined as if the last line led into it.
    const bool closed = points[0] == points[count - 1];
    int lineCaps = !closed && caps ? capBegin : 0;
    if (closed) {
        const int before = count > 2 ? count - 2 : count - 1;
        seedLastPixel(double(x(before)), double(y(before)), double(x(0)), double(y(0)));
    }
    qint64 ax = x(0);
    qint64 ay = y(0);
    bool aInside = inside(ax, ay);
    for (int i = 1; i < count; ++i) {
        if (!closed && caps && i == count - 1)
            lineCaps |= capEnd;
        const qint64 bx = x(i);
        const qint64 by = y(i);
        const bool bInside = inside(bx, by);
        // A line too short to draw keeps its start for the next one.
        bool drawn = true;
        bool vertical = false;
        if (!aInside || !bInside)
            drawn = stroke(double(ax), double(ay), double(bx), double(by), lineCaps);
        else if (ax != bx)
            strokeInside(int(ax), int(ay), int(bx), int(by), lineCaps);
        else if (ay != by)
            vertical = strokeVertical(int(ax), int(ay), int(by), lineCaps);
        else
            drawn = false;
        lineCaps = 0;
        if (!drawn)
            continue;
        ax = bx;
        ay = by;
        aInside = bInside;
        if (vertical) {
            const int skipped = skipWithinColumn(points, i, count);
            if (skipped > i) {
                i = skipped;
                ay = y(i);
            }
        }
    }
    flushColumn();
}

// After a vertical line that drew, the lines that follow it in the same
// pixel column, but the column's last one (and the polyline's last, which
// has the end cap), draw only rows between their ends and leave the last of
// them with its end pixel and direction: their rows are written at once
// and that state is set. Gives the index of the last point handled here, i
// when there is nothing to skip.
int ThinLineRaster::skipWithinColumn(const QPoint *points, int i, int count)
{
    const int px = points[i].x();
    int end = i;
    while (end + 1 < count && points[end + 1].x() == px
           && inside(qint64(px) + shift.x(), qint64(points[end + 1].y()) + shift.y()))
        ++end;
    // The column's last line must draw: it draws the end row of the lines
    // before it.
    while (end > i && points[end].y() == points[end - 1].y())
        --end;
    const int middleEnd = end - 1;
    if (middleEnd <= i)
        return i;
    int previous = points[i].y();
    int lo = previous;
    int hi = previous;
    int dir = noDirection;
    for (int k = i + 1; k <= middleEnd; ++k) {
        const int yk = points[k].y();
        if (yk == previous)
            continue;
        dir = yk > previous ? topToBottom : bottomToTop;
        previous = yk;
        lo = std::min(lo, yk);
        hi = std::max(hi, yk);
    }
    if (dir == noDirection)
        return i;
    const int x = px + shift.x();
    fillColumn(x, lo + shift.y(), hi + shift.y());
    const int yEnd = previous + shift.y();
    lastPixel = Pixel{x, dir == topToBottom ? yEnd - 1 : yEnd};
    lastDir = dir;
    lastAxisAligned = true;
    return middleEnd;
}

void ThinLineRaster::drawLines(const QLine *lines, int count)
{
    if (!bits)
        return;
    lastDir = noDirection;
    lastAxisAligned = false;
    for (int i = 0; i < count; ++i) {
        const QPoint a = lines[i].p1();
        const QPoint b = lines[i].p2();
        if (a == b) {
            // The engine draws a line without length as its point.
            const qint64 px = qint64(a.x()) + shift.x();
            const qint64 py = qint64(a.y()) + shift.y();
            if (inside(px, py))
                fillPixel(int(px), int(py));
            continue;
        }
        lastPixel = Pixel{INT_MIN, INT_MIN};
        stroke(double(a.x()) + shift.x(), double(a.y()) + shift.y(), double(b.x()) + shift.x(),
               double(b.y()) + shift.y(), caps ? capBegin | capEnd : 0);
    }
    flushColumn();
}

// Cuts the line (a along the axis cut, b across it) to lo..hi on that axis,
// in floating point so that far points cannot overflow the fixed-point
// maths. True when nothing of it is left.
bool ThinLineRaster::clipAxis(double &a1, double &b1, double &a2, double &b2, double lo, double hi)
{
    if (a1 < lo) {
        if (a2 <= lo)
            return lastPixel.x = INT_MIN, true;
        b1 += (b2 - b1) / (a2 - a1) * (lo - a1);
        a1 = lo;
    } else if (a1 > hi) {
        if (a2 >= hi)
            return lastPixel.x = INT_MIN, true;
        b1 += (b2 - b1) / (a2 - a1) * (hi - a1);
        a1 = hi;
    }
    if (a2 < lo) {
        lastPixel.x = INT_MIN;
        b2 += (b2 - b1) / (a2 - a1) * (lo - a2);
        a2 = lo;
    } else if (a2 > hi) {
        lastPixel.x = INT_MIN;
        b2 += (b2 - b1) / (a2 - a1) * (hi - a2);
        a2 = hi;
    }
    return false;
}

// Cuts the line to the bounds a little outside the device: first in x,
// then in y. True when nothing of it is left.
bool ThinLineRaster::clipLine(double &x1, double &y1, double &x2, double &y2)
{
    return clipAxis(x1, y1, x2, y2, left, right) || clipAxis(y1, x1, y2, x2, top, bottom);
}

// One line of a polyline; false when it was too short to draw (the next
// line then starts where this one started).
bool ThinLineRaster::stroke(double rx1, double ry1, double rx2, double ry2, int lineCaps)
{
    const bool drawn = std::fabs(rx2 - rx1) + std::fabs(ry2 - ry1) >= 1.0;
    if (clipLine(rx1, ry1, rx2, ry2))
        return true;
    const int x1 = toFixed(rx1);
    const int y1 = toFixed(ry1);
    const int x2 = toFixed(rx2);
    const int y2 = toFixed(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy)
        strokeAlong(true, y1, x1, y2, x2, lineCaps);
    else if (dx != 0)
        strokeAlong(false, x1, y1, x2, y2, lineCaps);
    return drawn;
}

// Dropout control at the joint with the line before: the pixel it drew
// already is left out, a turn that would leave a gap gets one more pixel,
// and a line that goes on in the same direction after a jump starts half a
// step further.
Q_ALWAYS_INLINE ThinLineRaster::Joint ThinLineRaster::jointWith(int dir, bool axisAligned, const Pixel &first) const
{
    if (lastPixel.x == INT_MIN)
        return Joint::asIs;
    if (first == lastPixel)
        return Joint::dropFirst;
    const int dx = std::abs(lastPixel.x - first.x);
    const int dy = std::abs(lastPixel.y - first.y);
    if (lastDir != dir
        && ((axisAligned && lastAxisAligned && lastPixel.x != first.x && lastPixel.y != first.y) || dx > 1 || dy > 1))
        return Joint::addBefore;
    if (lastDir == dir && dx <= 1 && dy > 1)
        return Joint::halfStep;
    return Joint::asIs;
}

// Steps along the major axis m (y for a steep line, x for a flat one) one
// pixel at a time, with the minor coordinate n in 16.16.
void ThinLineRaster::strokeAlong(bool steep, int m1, int n1, int m2, int n2, int lineCaps)
{
    auto pixel = [steep](int m, int n) { return steep ? Pixel{n, m} : Pixel{m, n}; };
    int dir = steep ? topToBottom : leftToRight;
    bool swapped = false;
    if (m1 > m2) {
        std::swap(m1, m2);
        std::swap(n1, n2);
        lineCaps = swapCaps(lineCaps);
        swapped = true;
        dir = steep ? bottomToTop : rightToLeft;
    }
    const int inc = fixedDivide(n2 - n1, m2 - m1);
    int n = n1 * (1 << 10);
    // Turning back along the same axis caps the joint.
    if ((lastDir ^ (steep ? verticalMask : horizontalMask)) == dir)
        lineCaps |= swapped ? capEnd : capBegin;
    if (lineCaps & capBegin) {
        m1 -= 32;
        n -= inc >> 1;
    }
    if (lineCaps & capEnd)
        m2 += 32;
    int m = (m1 + 32) >> 6;
    int ms = (m2 + 32) >> 6;
    if ((lineCaps & capBegin) && (steep ? lastPixel.y : lastPixel.x) == m + 1)
        ++m;
    if (m == ms)
        return;

    n += ((m * (1 << 6)) + (inc > 0 ? 32 : 0) - m1) * inc >> 6;
    Pixel first = pixel(m, n >> 16);
    Pixel last = pixel(ms - 1, (n + (ms - m - 1) * inc) >> 16);
    if (swapped)
        std::swap(first, last);
    const bool axisAligned = std::abs(inc) < (1 << 14);
    switch (jointWith(dir, axisAligned, first)) {
    case Joint::dropFirst:
        if (swapped) {
            --ms;
        } else {
            ++m;
            n += inc;
        }
        break;
    case Joint::addBefore:
        if (swapped) {
            ++ms;
        } else {
            --m;
            n -= inc;
        }
        break;
    case Joint::halfStep:
        n += inc >> 1;
        (steep ? last.x : last.y) = (swapped ? n : n + (ms - m - 1) * inc) >> 16;
        break;
    case Joint::asIs:
        break;
    }
    lastDir = dir;
    lastAxisAligned = axisAligned;

    // At least one pixel, as the engine's loop draws one before it tests.
    if (inc == 0) {
        fillRun(steep, n >> 16, m, std::max(m, ms - 1));
    } else {
        int runStart = m;
        int runMinor = n >> 16;
        do {
            const int minor = n >> 16;
            if (minor != runMinor) {
                fillRun(steep, runMinor, runStart, m - 1);
                runStart = m;
                runMinor = minor;
            }
            n += inc;
        } while (++m < ms);
        fillRun(steep, runMinor, runStart, m - 1);
    }
    lastPixel = last;
}

// strokeAlong for a vertical line between whole pixels that needs no cut,
// the most common line of a long trace, in integers only. False when it
// drew nothing (and left the joint state as it was).
bool ThinLineRaster::strokeVertical(int x, int y1, int y2, int lineCaps)
{
    int dir = topToBottom;
    bool swapped = false;
    if (y1 > y2) {
        std::swap(y1, y2);
        lineCaps = swapCaps(lineCaps);
        swapped = true;
        dir = bottomToTop;
    }
    if ((lastDir ^ verticalMask) == dir)
        lineCaps |= swapped ? capEnd : capBegin;
    // The rows of strokeAlong for whole pixels: a half-pixel cap at the
    // start rounds to the same row, one at the end adds the end's row.
    int m = y1;
    int ms = (lineCaps & capEnd) ? y2 + 1 : y2;
    if ((lineCaps & capBegin) && lastPixel.y == m + 1)
        ++m;
    if (m == ms)
        return false;
    Pixel first{x, m};
    Pixel last{x, ms - 1};
    if (swapped)
        std::swap(first, last);
    switch (jointWith(dir, true, first)) {
    case Joint::dropFirst:
        if (swapped)
            --ms;
        else
            ++m;
        break;
    case Joint::addBefore:
        if (swapped)
            ++ms;
        else
            --m;
        break;
    case Joint::halfStep:
    case Joint::asIs:
        break;
    }
    lastDir = dir;
    lastAxisAligned = true;
    fillColumn(x, m, std::max(m, ms - 1));
    lastPixel = last;
    return true;
}

// The last pixel and direction of the line that closes a polyline, as if it
// had been drawn before the first.
void ThinLineRaster::seedLastPixel(double rx1, double ry1, double rx2, double ry2)
{
    lastDir = noDirection;
    lastAxisAligned = false;
    if (clipLine(rx1, ry1, rx2, ry2))
        return;
    int x1 = toFixed(rx1);
    int y1 = toFixed(ry1);
    int x2 = toFixed(rx2);
    int y2 = toFixed(ry2);
    const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
    if (!steep && x1 == x2)
        return;
    int m1 = steep ? y1 : x1;
    int n1 = steep ? x1 : y1;
    int m2 = steep ? y2 : x2;
    int n2 = steep ? x2 : y2;
    const bool swapped = m1 > m2;
    if (swapped) {
        std::swap(m1, m2);
        std::swap(n1, n2);
    }
    const int inc = fixedDivide(n2 - n1, m2 - m1);
    const int m = (m1 + 32) >> 6;
    const int ms = (m2 + 32) >> 6;
    if (m == ms)
        return;
    const int n = n1 * (1 << 10) + (((m * (1 << 6)) + (inc > 0 ? 32 : 0) - m1) * inc >> 6);
    const int pm = swapped ? m : ms - 1;
    const int pn = (swapped ? n : n + (ms - m - 1) * inc) >> 16;
    lastPixel = steep ? Pixel{pn, pm} : Pixel{pm, pn};
    if (steep)
        lastDir = swapped ? bottomToTop : topToBottom;
    else
        lastDir = swapped ? rightToLeft : leftToRight;
    lastAxisAligned = std::abs(inc) < (1 << 14);
}

// Pixels from..to along the major axis at the minor coordinate.
void ThinLineRaster::fillRun(bool steep, int minor, int from, int to)
{
    if (steep) {
        fillColumn(minor, from, to);
        return;
    }
    for (const QRect &r : qAsConst(clip)) {
        if (minor < r.top() || minor > r.bottom())
            continue;
        const int left = std::max(from, r.left());
        const int right = std::min(to, r.right());
        if (left <= right)
            std::fill(bits + qsizetype(minor) * stride + left, bits + qsizetype(minor) * stride + right + 1, colour);
    }
}

// Rows from..to of pixel column x, kept back while the next runs touch it.
void ThinLineRaster::fillColumn(int x, int from, int to)
{
    if (pending && x == pendingX && from <= pendingTo + 1 && to >= pendingFrom - 1) {
        pendingFrom = std::min(from, pendingFrom);
        pendingTo = std::max(to, pendingTo);
        return;
    }
    flushColumn();
    pending = true;
    pendingX = x;
    pendingFrom = from;
    pendingTo = to;
}

void ThinLineRaster::flushColumn()
{
    if (pending)
        writeColumn(pendingX, pendingFrom, pendingTo);
    pending = false;
}

// Rows from..to of pixel column x, within the clip.
void ThinLineRaster::writeColumn(int x, int from, int to)
{
    for (const QRect &r : qAsConst(clip)) {
        if (x < r.left() || x > r.right())
            continue;
        const int top = std::max(from, r.top());
        const int bottom = std::min(to, r.bottom());
        if (top > bottom)
            continue;
        quint32 *p = bits + qsizetype(top) * stride + x;
        for (int y = top; y <= bottom; ++y, p += stride)
            *p = colour;
    }
}
