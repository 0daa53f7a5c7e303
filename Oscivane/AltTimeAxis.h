#ifndef OSCIVANE_ALTTIMEAXIS_H
#define OSCIVANE_ALTTIMEAXIS_H

#include <QLine>
#include <QRect>
#include <QString>
#include <QVector>
#include <QtGlobal>

class CComtradeFile;

// What one of the alternative time axis painters draws, worked out apart
// from the painter so that it can be checked line by line: lines in drawing
// order (the axis line first where there is one) and labels with their
// rectangles.
struct AltAxisLabel
{
    QRect rect;
    QString text;
};

struct AltAxisDrawing
{
    QVector<QLine> lines;
    QVector<AltAxisLabel> labels;
};

// Ticks and labels of the alternative time axis painters of CTimeAxisShow,
// as functions of the recording alone. Screen coordinates are those of the
// tick area, with the axis origin and the scroll offset applied; print
// coordinates are content x (no offset). Only what falls in the visible
// range or the printed piece is produced, so a long recording costs no
// more than a short one.
class AltTimeAxis
{
public:
    // Minor and major tick spacing in pixels from the step table.
    struct StepSpacing
    {
        double minor;
        double major;
    };

    // Searches the step table (5 ms to 1 s) from 0.1 s for rates up to
    // 50 Hz when fromLowRate, else from 5 ms: the first step at least ten
    // sampling widths long is the major one, the step before it the minor.
    static StepSpacing stepSpacing(double rate, double samplingWidth, double zoomX,
                                   bool fromLowRate);

    // One tick per sample, labels at segment ends and about every 20 pixels.
    static AltAxisDrawing bySamples(const CComtradeFile &rec, int origin, int left, int right,
                                    int hScroll);
    // Sample ticks, segment ticks and minor and major ticks of the step
    // table, with time labels.
    static AltAxisDrawing bySteps(const CComtradeFile &rec, int origin, int left, int right,
                                  int hScroll);
    // The step-table axis for a printed piece of the content; top: the axis
    // stands above the traces (axis line at the bottom of its strip).
    static AltAxisDrawing printBySteps(const CComtradeFile &rec, const QRect &rect, bool top);

    // Label texts: seconds and milliseconds parted by a double quote from
    // one second on (screen), plain milliseconds (print).
    static QString screenLabelText(qint64 ms);
    static QString printLabelText(qint64 ms);
};

#endif
