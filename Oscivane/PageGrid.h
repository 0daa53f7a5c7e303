#ifndef OSCIVANE_PAGEGRID_H
#define OSCIVANE_PAGEGRID_H

#include "PrintOption.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QtGlobal>

// The full-size content of the panes that a print cuts into pages, in
// content coordinates (what each pane's PrintRect measures), and the x of
// the two cursors for a print of the range between them.
struct PrintContent
{
    QRect anaNames;
    QRect anaWaves;
    QRect dgtNames;
    QRect dgtWaves;
    QRect timeAxis;
    int lineBX = 0;
    int lineCX = 0;
};

// World scale from a logical page to the printer's page, and the logical
// page it gives.
struct PageScale
{
    double sx = 1.0;
    double sy = 1.0;
    int width = 0;  // PW
    int height = 0; // PH

    // The logical extent is the wave widget's on-screen size. A widget that
    // has not been laid out (collapsed, or never shown) has no usable size;
    // then the page is laid out on A4 at screen resolution.
    static QSize usableExtent(const QSize &onScreen, const QSize &smallest, bool landscape);
    static PageScale of(const QSizeF &devicePage, const QSize &extent);
};

// One column of pages: the content x range it shows.
struct PageColumn
{
    int start = 0;
    int width = 0;
};

// One row of pages: the analog content it shows, then the status content
// that follows the end of the analog bands.
struct PageRow
{
    int anaY = 0;
    int anaRowH = 0;
    int anaPart = 0; // analog height on the row that ends the analog content
    int dgtY = 0;
    int dgtRowH = 0;
    bool more = true; // room for status rows on this row
    int rowH = 0;
};

// What one page draws: each pane's piece of content with the offset that
// puts it on the logical page, the masks over the margins, the separator
// lines and the footer rectangle. Names are drawn when their part is not
// empty, waves when their row is.
struct PagePieces
{
    bool analogRow = false;
    bool statusRow = false;
    QRect anaNames;
    QPoint anaNamesOffset;
    QRect anaWaves;
    QPoint anaWavesOffset;
    QRect dgtNames;
    QPoint dgtNamesOffset;
    QRect dgtWaves;
    QPoint dgtWavesOffset;
    bool timeAxes = false;
    QRect timeAxis;
    QPoint topAxisOffset;
    QPoint bottomAxisOffset;
    QRect masks[4];
    bool footer = false;
    int lineX[2] = {0, 0};
    int lineTop = 0;
    int lineBottom = 0;
    QRect footerRect;
};

// The grid of pages a print cuts the content into: columns along the time
// axis, rows down the analog bands followed by the status rows. Columns and
// rows are computed on demand, so a long recording costs no memory here.
class PageGrid
{
public:
    static PageGrid build(const PrintOption &option, const QSize &page, const PrintContent &content);

    PrintOption option;
    int pageW = 0; // PW
    int pageH = 0; // PH
    int nameW = 0;
    int waveW = 0;
    int anaH = 0;
    int dgtH = 0;
    int timeH = 0;
    int bandW = 10;
    int bandH = 10;
    int firstX = 0; // x0 of a range print
    int lastX = 0;  // x1 of a range print

    int columnCount() const;
    int rowCount() const;
    qint64 pageCount() const;
    PageColumn column(int j) const;
    PageRow row(int i) const;
    PagePieces pieces(int i, int j) const;

private:
    int columns = 1;
    int rows = 1;
};

#endif
