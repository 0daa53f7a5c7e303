#ifndef OSCIVANE_ANALOGTRACE_H
#define OSCIVANE_ANALOGTRACE_H

#include "PixelPitch.h"

#include <QLine>
#include <QPoint>
#include <QtGlobal>

#include <vector>

class CComtradeFile;
class QPainter;
class SampleColumns;
struct AnalogChannel;

// The pixel offset of a value from its base line: int(v x scale / divisor
// x zoom), held far inside int. It never decreases or never increases with
// the value, so the extremes of the offsets lie at the extremes of the
// values.
struct ValueScale
{
    double scale;
    double divisor; // 90 on screen, 100 in print
    double zoom;

    int offset(double v) const;
};

// Draws the traces of analog channels over the samples of a set of pixel
// columns, one channel at a time with the painter's pen.
//
// A fast rate segment (100.1 Hz and above) whose pixel columns hold at most
// two samples each is drawn as the painter's polyline through its samples;
// one whose columns hold three or more (a pixel step below half a pixel a
// sample, the same for every segment of the zoom) is drawn as one vertical
// run per column (PixelRuns): the run covers the y of every sample of the
// column and reaches the y of the nearest sample of each neighbouring column
// (the last of the one before, the first of the one after), so the trace has
// no gap, and has no pixel outside that range. A column's extremes come from
// the channel's summary, so its cost follows the pixels, not the samples.
// Slow segments are drawn as envelope bars, several bars of one column as
// one run (their union) where the columns hold three or more samples.
//
// On screen the segments are joined as one trace; in print each segment is
// drawn on its own.
class AnalogTrace
{
public:
    // The columns to draw; content x plus xShift is the painter's x, a row
    // plus yShift the painter's row. Polylines and sparse bars take only the
    // columns from content x lo to hi (the samples just outside, which the
    // columns may hold, stay undrawn), runs take them all.
    AnalogTrace(const CComtradeFile &rec, const SampleColumns &columns, qint64 xShift, qint64 yShift, qint64 lo,
                qint64 hi, bool joinSegments);

    // One channel around the base line (a row before the shift), with the
    // painter's pen.
    void draw(QPainter *painter, const AnalogChannel &channel, ValueScale scale, int base);

    // The file value of a sample as the traces draw it: the raw count
    // clamped to the channel's limits, 0 where the channel has no sample.
    static double valueAt(const AnalogChannel &channel, qint64 dot);

private:
    class Values;
    class Rows;
    class Chain;
    struct Span;

    bool dense(int segmentIndex) const;
    int painterX(qint64 x) const;
    Span spanOf(int column, qint64 firstDot, const Values &values, const Rows &rows) const;
    void drawLine(int segment, const Values &values, const Rows &rows, Chain &chain);
    void drawRuns(int segment, const Values &values, const Rows &rows, Chain &chain);
    void drawBars(int segment, const Values &values, ValueScale scale, int base, Chain &chain);

    const CComtradeFile &rec;
    const SampleColumns &cols;
    PixelPitch pitch;
    qint64 xShift;
    qint64 yShift;
    qint64 lo;
    qint64 hi;
    bool joinSegments;

    QPainter *painter = nullptr;
    bool hasLast = false;  // last is a point drawn before in this channel
    bool polyline = false; // a fast sample was drawn
    QPoint last;           // in the painter's coordinates
    qint64 lastX = 0;      // its content x
    std::vector<QPoint> points;
    std::vector<QLine> bars;
};

#endif
