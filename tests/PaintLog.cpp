/*
 * Turns painter calls into lists that can be searched afterwards. QPainter fetches the engine from
 * the device and reports state changes through updateState before the drawing that depends on
 * them. The draw overrides then append entries in drawing order, using the pen, brush and shift
 * kept from the last change. Pixmaps, polygons and paths leave no entry. Neither begin nor end
 * empties the lists, so a second painter on the same device adds to the same log.
 */
#include "PaintLog.h"

#include <QPainterPath>
#include <QTextItem>

namespace paintlog {

Engine::Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}

bool Engine::begin(QPaintDevice *)
{
    return true;
}

bool Engine::end()
{
    return true;
}

void Engine::updateState(const QPaintEngineState &state)
{
    if (state.state() & DirtyPen)
        pen = state.pen();
    if (state.state() & DirtyBrush)
        brush = state.brush();
    // Primitives arrive in the painter's own coordinates, so its offset is added when logging:
    // after a translation by (0, 20), a text at (5, 12) is logged at (5, 32). Only dx and dy are
    // kept.
    if (state.state() & DirtyTransform)
        shift = QPointF(state.transform().dx(), state.transform().dy());
}

void Engine::drawPixmap(const QRectF &, const QPixmap &, const QRectF &) {}

void Engine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    texts.append({textItem.text(), p + shift, pen.color()});
}

void Engine::drawLines(const QLineF *l, int lineCount)
{
    for (int i = 0; i < lineCount; ++i)
        lines.append({l[i].translated(shift), pen.color()});
}

void Engine::drawLines(const QLine *l, int lineCount)
{
    for (int i = 0; i < lineCount; ++i)
        lines.append({QLineF(l[i]).translated(shift), pen.color()});
}

void Engine::drawRects(const QRectF *r, int rectCount)
{
    // A pen or brush holds a colour even when its style draws nothing, so the style decides
    // whether one is logged.
    const QColor penColour = pen.style() == Qt::NoPen ? QColor() : pen.color();
    const QColor brushColour = brush.style() == Qt::NoBrush ? QColor() : brush.color();
    for (int i = 0; i < rectCount; ++i)
        rects.append({r[i].translated(shift), penColour, brushColour});
}

void Engine::drawRects(const QRect *r, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        const QRectF f(r[i]);
        // Goes through the QRectF overload, so shift and colour rules stay in one place.
        drawRects(&f, 1);
    }
}

void Engine::drawPolygon(const QPointF *, int, PolygonDrawMode) {}

void Engine::drawPolygon(const QPoint *, int, PolygonDrawMode) {}

void Engine::drawPath(const QPainterPath &) {}

QPaintEngine::Type Engine::type() const
{
    return QPaintEngine::User;
}

Device::Device(int width, int height) : w(width), h(height), engine(std::make_unique<Engine>()) {}

Device::~Device() = default;

QPaintEngine *Device::paintEngine() const
{
    // The painter only borrows the engine; the device owns it.
    return engine.get();
}

QList<Text> Device::textsEqual(const QString &text) const
{
    QList<Text> found;
    for (const Text &t : engine->texts)
        if (t.text == text)
            found.append(t);
    return found;
}

int Device::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return w;
    case PdmHeight:
        return h;
    case PdmWidthMM:
        // At 96 dpi, 960 pixels are 254 mm; integer division drops the rest, so 300 pixels give
        // 79.
        return w * 254 / 960;
    case PdmHeightMM:
        return h * 254 / 960;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace paintlog
