#ifndef OSCIVANE_PIXELRUNS_H
#define OSCIVANE_PIXELRUNS_H

#include <QColor>
#include <QRect>
#include <QVector>
#include <QtGlobal>

#include <vector>

class QBrush;
class QPainter;

// Vertical runs of pixels in the colour of the painter's pen: where a pixel
// column of a trace holds many samples, the trace in that column is one
// such run. A run is as wide as the pen (at least one pixel). A dashed or
// dotted pen lays its pattern along the time axis: a column is drawn when
// its content x falls on a dash of the pattern (the pattern's lengths times
// the pen's width, from content x 0), since along a column of hundreds of
// samples no pattern could show.
//
// On a 32-bit image that the painter reaches without scaling, with an
// opaque pen and plain source-over drawing, the runs are written straight
// into the image within the painter's clip; anywhere else (a scaled image
// or a device pixel ratio above 1, a printer, a PDF document, a translucent
// pen, another composition mode) the painter fills them as rectangles, all
// at once at the end.
class PixelRuns
{
public:
    // Content x plus xShift is the painter's x. The runs take the
    // painter's pen and clip as they are at the first run.
    PixelRuns(QPainter &painter, qint64 xShift);
    // Hands the rectangles to the painter where it draws them.
    ~PixelRuns();
    PixelRuns(const PixelRuns &) = delete;
    PixelRuns &operator=(const PixelRuns &) = delete;

    // The run of content column x from row y1 to row y2, both included, in
    // the painter's coordinates; the rows may come in either order.
    void add(qint64 x, int y1, int y2);

private:
    void begin();
    bool onDash(qint64 x) const;
    void write(qint64 left, qint64 right, qint64 top, qint64 bottom);
    void flush();

    QPainter &painter;
    qint64 xShift;
    bool begun = false;
    bool visible = true;
    int width = 1;
    // Lengths of the dashes and the gaps between them, in pixel columns;
    // empty for a solid pen.
    std::vector<qint64> pattern;
    qint64 period = 0;

    // Writing into the image.
    quint32 *bits = nullptr;
    qint64 stride = 0; // pixels a row
    quint32 colour = 0;
    qint64 dx = 0; // painter to device
    qint64 dy = 0;
    QVector<QRect> clip; // device pixels that may be written

    // Drawing through the painter.
    std::vector<QRect> rects;
};

#endif
