#include "PixelRuns.h"

#include "SafeNumbers.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The formats whose pixels are one 32-bit word holding the colour as
// QColor::rgba() gives it (an opaque colour is the same premultiplied).
bool wordPerPixel(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
           || format == QImage::Format_ARGB32_Premultiplied;
}

// Where the painter's state lets runs be written as words of one colour:
// an opaque solid pen drawn plainly, the painter's coordinates a whole
// number of device pixels away from the image's.
QImage *writableImage(QPainter &painter, qint64 &dx, qint64 &dy)
{
    QPaintEngine *engine = painter.paintEngine();
    if (!painter.isActive() || !engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice *device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    if (image->isNull() || !wordPerPixel(image->format()))
        return nullptr;
    const QPen pen = painter.pen();
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255 || painter.opacity() != 1.0
        || (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source))
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy())
        || std::fabs(t.dx()) > 1e9 || std::fabs(t.dy()) > 1e9)
        return nullptr;
    dx = qint64(t.dx());
    dy = qint64(t.dy());
    return image;
}

// Rows and columns are kept this far inside int when the painter fills
// them: it works in fixed point, and nothing beyond can be seen.
constexpr qint64 paintedLimit = qint64(1) << 28;

int paintedCoordinate(qint64 v)
{
    return int(std::clamp(v, -paintedLimit, paintedLimit));
}

} // namespace

PixelRuns::PixelRuns(QPainter &painter, qint64 xShift) : painter(painter), xShift(xShift)
{
}

void PixelRuns::begin()
{
    begun = true;
    const QPen pen = painter.pen();
    visible = pen.style() != Qt::NoPen;
    width = std::max(1, pen.width());
    if (pen.style() != Qt::SolidLine && visible) {
        for (qreal length : pen.dashPattern())
            pattern.push_back(std::max<qint64>(1, qint64(std::lround(std::clamp(length, 0.0, 1e6) * width))));
        if (pattern.size() % 2)
            pattern.push_back(pattern.back());
        for (qint64 length : pattern)
            period += length;
    }
    QImage *image = writableImage(painter, dx, dy);
    if (!image)
        return;
    const QRect deviceRect(0, 0, image->width(), image->height());
    const QRegion system = painter.paintEngine()->systemClip();
    QRegion region = system.isEmpty() ? QRegion(deviceRect) : system & deviceRect;
    if (painter.hasClipping())
        region &= painter.clipRegion().translated(int(dx), int(dy));
    for (const QRect &r : region)
        clip.append(r);
    // The painter drew into the image's own storage from the start.
    bits = reinterpret_cast<quint32 *>(const_cast<uchar *>(image->constBits()));
    stride = image->bytesPerLine() / 4;
    colour = pen.color().rgba();
}

PixelRuns::~PixelRuns()
{
    flush();
}

bool PixelRuns::onDash(qint64 x) const
{
    if (period <= 0)
        return true;
    qint64 at = x % period;
    if (at < 0)
        at += period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (at < pattern[i])
            return i % 2 == 0;
        at -= pattern[i];
    }
    return false;
}

void PixelRuns::add(qint64 x, int y1, int y2)
{
    if (!begun)
        begin();
    if (!visible || !onDash(x))
        return;
    // A pen w pixels wide covers w columns and w rows around the run, as
    // it covers them around a point.
    const qint64 column = saturatingAdd(x, xShift);
    const qint64 left = column - width / 2;
    const qint64 top = qint64(std::min(y1, y2)) - width / 2;
    const qint64 bottom = qint64(std::max(y1, y2)) - width / 2 + width - 1;
    write(left, left + width - 1, top, bottom);
}

void PixelRuns::write(qint64 left, qint64 right, qint64 top, qint64 bottom)
{
    if (!bits) {
        const int l = paintedCoordinate(left);
        const int t = paintedCoordinate(top);
        rects.emplace_back(QPoint(l, t), QPoint(std::max(l, paintedCoordinate(right)),
                                                std::max(t, paintedCoordinate(bottom))));
        return;
    }
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
    for (const QRect &r : clip) {
        const qint64 x0 = std::max<qint64>(left, r.left());
        const qint64 x1 = std::min<qint64>(right, r.right());
        const qint64 y0 = std::max<qint64>(top, r.top());
        const qint64 y1 = std::min<qint64>(bottom, r.bottom());
        for (qint64 x = x0; x <= x1; ++x) {
            quint32 *p = bits + y0 * stride + x;
            for (qint64 y = y0; y <= y1; ++y, p += stride)
                *p = colour;
        }
    }
}

void PixelRuns::flush()
{
    if (rects.empty())
        return;
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    painter.setPen(Qt::NoPen);
    painter.setBrush(pen.brush());
    painter.drawRects(rects.data(), int(rects.size()));
    painter.setPen(pen);
    painter.setBrush(brush);
    rects.clear();
}
