#ifndef OSCIVANE_TESTS_PAINTLOG_H
#define OSCIVANE_TESTS_PAINTLOG_H

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

// A paint device that draws nothing and logs what is drawn on it: texts with
// their baseline origin and pen colour, lines and rectangles with their pen
// (and brush) colour. Lets tests check where and in which colour a pane puts
// its texts without looking at glyph pixels.
namespace paintlog {

struct Text
{
    QString text;
    QPointF origin; // left end of the baseline
    QColor colour;
};

struct Line
{
    QLineF line;
    QColor colour;
};

struct Rect
{
    QRectF rect;
    QColor pen; // invalid without a pen
    QColor brush; // invalid without a brush
};

class Device;

class Engine : public QPaintEngine
{
public:
    Engine();

    QList<Text> texts;
    QList<Line> lines;
    QList<Rect> rects;

    bool begin(QPaintDevice *device) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    void drawLines(const QLineF *lines, int lineCount) override;
    void drawLines(const QLine *lines, int lineCount) override;
    void drawRects(const QRectF *rects, int rectCount) override;
    void drawRects(const QRect *rects, int rectCount) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint *points, int pointCount, PolygonDrawMode mode) override;
    void drawPath(const QPainterPath &path) override;
    Type type() const override;

private:
    QPen pen;
    QBrush brush;
    QPointF shift; // the painter's translation
};

class Device : public QPaintDevice
{
public:
    Device(int width, int height);
    ~Device() override;

    QPaintEngine *paintEngine() const override;
    Engine &log() { return *engine; }

    // Texts equal to text, in drawing order.
    QList<Text> textsEqual(const QString &text) const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int w;
    int h;
    std::unique_ptr<Engine> engine;
};

} // namespace paintlog

#endif
