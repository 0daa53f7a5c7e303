#ifndef OSCIVANE_THINLINERASTER_H
#define OSCIVANE_THINLINERASTER_H

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QVector>
#include <QtGlobal>

class QPainter;

// Draws the lines of a thin solid pen straight into the 32-bit image a
// painter paints on, pixel for pixel as Qt's raster engine strokes such a
// pen (its cosmetic line rule: 26.6 fixed-point steps along the major axis,
// half-pixel caps, and the pixel dropout control at the joints of a
// polyline), within the painter's clip. A trace of a long recording is many
// short vertical runs; the engine spends most of a frame setting up each
// of them, while here a run is a few stores.
//
// begin() checks that the painter's state is one whose pixels this rule
// gives exactly; anything else (another engine or pixel format, a scaling
// transform, antialiasing, a dashed, wide or translucent pen, a composition
// mode other than source-over) is left to the painter.
class ThinLineRaster
{
public:
    // Takes the painter's current pen and clip; false when the painter has
    // to draw itself.
    bool begin(QPainter &painter);

    // As QPainter::drawPolyline and QPainter::drawLines with the pen
    // begin() took, in the painter's coordinates.
    void drawPolyline(const QPoint *points, int count);
    void drawLines(const QLine *lines, int count);

private:
    struct Pixel
    {
        int x;
        int y;
        bool operator==(const Pixel &o) const { return x == o.x && y == o.y; }
    };

    bool inside(qint64 x, qint64 y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    void strokeInside(int x1, int y1, int x2, int y2, int caps);
    int skipWithinColumn(const QPoint *points, int i, int count);
    bool clipAxis(double &a1, double &b1, double &a2, double &b2, double lo, double hi);
    bool clipLine(double &x1, double &y1, double &x2, double &y2);
    bool stroke(double x1, double y1, double x2, double y2, int caps);
    void strokeAlong(bool steep, int m1, int n1, int m2, int n2, int caps);
    void seedLastPixel(double x1, double y1, double x2, double y2);
    enum class Joint { asIs, dropFirst, addBefore, halfStep };
    Joint jointWith(int dir, bool axisAligned, const Pixel &first) const;
    bool strokeVertical(int x, int y1, int y2, int caps);
    void fillRun(bool steep, int minor, int from, int to);
    void fillPixel(int x, int y) { fillRun(true, x, y, y); }
    void fillColumn(int x, int from, int to);
    void flushColumn();
    void writeColumn(int x, int from, int to);

    quint32 *bits = nullptr;
    qsizetype stride = 0; // pixels a row
    quint32 colour = 0;
    bool caps = true;      // the pen's cap is not flat
    QPoint shift;          // painter to device coordinates
    QVector<QRect> clip;   // device pixels that may be drawn
    int left = 0, right = 0, top = 0, bottom = 0; // where lines are cut first
    // A run of one pixel column not yet written: the reduced trace of a
    // column overlaps itself, and writing the union once saves stores.
    bool pending = false;
    int pendingX = 0;
    int pendingFrom = 0;
    int pendingTo = 0;
    Pixel lastPixel{0, 0};
    int lastDir = 0;
    bool lastAxisAligned = false;
};

#endif
