#ifndef OSCIVANE_WAVEPANES_H
#define OSCIVANE_WAVEPANES_H

#include <QList>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class CComtradeFile;
class CWaveShow;
class QColor;
class QPainter;
class QPen;
class QScrollBar;
class QWheelEvent;
class QWidget;
struct WaveLabel;

// What the panes of the wave view share: their scroll bars and
// backgrounds, the cursors they place and draw, the horizontal zoom limits,
// the visible part of the content and the user label boxes.
namespace WavePanes {

// A scroll bar along the pane's right edge (vertical) or bottom edge
// (horizontal), held there by a box layout with an expanding spacer: steps
// of 100 and pageStep, no tracking, range 0..maximum. With the frame as
// parent the bar takes the frame's pointing-hand cursor and the pane its
// cross cursor. The caller connects the bar.
QScrollBar *addEdgeScrollBar(QWidget *pane, Qt::Orientation orientation, int maximum, int pageStep);
// The widget's background role in the colour, filled automatically.
void setBackground(QWidget *widget, const QColor &colour);

// Background of a trace pane: the pane without its 3 rightmost pixel
// columns, filled and outlined in the wave background colour.
void drawTraceBackground(QPainter *painter, const QWidget &pane);
// Background of a name column or the cursor status box: filled in the
// colour and outlined in the settings' MoveLineColor, one pixel above the
// top so that no top edge shows.
void drawColumnBackground(QPainter *painter, const QRect &rect, const QColor &colour);

// Content x of a cursor: the x of its sample; a cursor beyond the last
// sample or before the first stands at TotalWidth, where DotToX answers 0
// or a negative x. The cursor lines are drawn there and the zooms centre
// the view there.
int cursorX(const CComtradeFile &rec, double dot);
// The cursor's x in a pane scrolled by hScroll; false when it lies outside
// area's left..right.
bool cursorScreenX(const CComtradeFile &rec, double dot, int hScroll, const QRect &area, int &x);
// A vertical line at x from y 0 to bottom in linePen, which takes the
// colour; the painter's pen is restored.
void drawCursorLine(QPainter *painter, QPen &linePen, const QColor &colour, int x, int bottom);
// The pointer line of the trace panes, in MoveLineColor across the pane.
void drawPointerLine(QPainter *painter, int x, const QRect &pane);

// A point of a pane in content coordinates, held within int: offsets near
// the end of the int range (content wider than 2^31 pixels is held there)
// would overflow a plain sum.
QPoint contentPoint(QPoint pos, int hScroll, int vScroll);
// Moves Line B or Line C to a content x, held within the content: the time
// and the fractional sample index under it (plus 0.1), then the signal.
void placeCursor(CComtradeFile &rec, qint64 contentX, bool lineB);
// The pointer's time and sample index at a content x, held likewise.
void placeHover(CComtradeFile &rec, qint64 contentX);

// A horizontal zoom held within 1/32 .. 16.
double limitZoomX(double zoomX);
// The wheel over a name column: exactly Ctrl steps the amplitude zoom
// (analog) or the row zoom (status) by 0.1 within 0.5 .. 20, exactly Shift
// doubles or halves the horizontal zoom, anything else scrolls the trace
// pane beside it by the delta / 10; the scroll ranges follow and the five
// panes repaint.
void nameColumnWheel(QWheelEvent *event, CWaveShow &frame, CComtradeFile &rec, bool analog);

// The part of a rectangle of a pane, content scrolled by hScroll, that the
// content reaches: its right edge lowered to TotalWidth - hScroll.
QRect visibleContent(const QRect &rect, const CComtradeFile &rec, int hScroll);
// Period in ms of the time grids for a rate: the first of 10 .. 20000 ms
// that spans at least ten samples.
int gridPeriodMs(double rate);
// The time grid of a trace pane scrolled by hScroll: dotted lines in the
// GridColor from y 0 to the bottom of the painter's viewport, one at the
// sample nearest to each multiple of the grid period, placed as the traces
// place their samples; segments without a rate have none.
void drawTimeGrid(QPainter *painter, const CComtradeFile &rec, int hScroll);

// A user label's box on screen (scrolled) or in print (hScroll and vScroll
// 0): left at the x of its sample, top at its offset times the amplitude
// zoom.
QRect labelBox(const CComtradeFile &rec, const WaveLabel &label, int hScroll, int vScroll);
// The label on screen: framed box, text, dotted connector to the anchor.
void drawLabel(QPainter *painter, const WaveLabel &label, const QRect &box, QPoint anchor);
// The label in print, box and anchor shifted by offset; without colour no
// frame and no fill.
void drawPrintedLabel(QPainter *painter, const WaveLabel &label, const QRect &box, QPoint anchor,
                      QPoint offset, bool colour);
// Deletes the first label with the channel, text and anchor time of like
// (a copy: like may be an element of labels); false when none has them.
bool removeLabelLike(QList<WaveLabel> &labels, WaveLabel like);

} // namespace WavePanes

#endif
