/*
 * Works out how a print is cut into pages and where each piece of content lands on its page.
 * PageScale relates the printer's page to a logical page, and PageGrid::build measures the panes
 * against that page to get the band sizes and the number of columns and rows. After that, pieces
 * combines one row and one column into rectangles, offsets, masks and lines, from the stored sizes
 * alone. Sums and products that could pass the int range are done in qint64 or double and narrowed
 * at the end.
 */
#include "PageGrid.h"

#include "SafeNumbers.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A4 at 96 dots per inch: 297 x 210 mm.
const QSize a4Landscape(1123, 794);

int positiveWidth(const QRect &rect)
{
    return std::max(0, rect.width());
}

int positiveHeight(const QRect &rect)
{
    return std::max(0, rect.height());
}

// A band of 0 or less would give no progress from page to page.
int bandOrTen(double value)
{
    const int band = truncateToInt(value);
    return band <= 0 ? 10 : band;
}

} // namespace

QSize PageScale::usableExtent(const QSize &onScreen, const QSize &smallest, bool landscape)
{
    if (!onScreen.isEmpty() && onScreen.width() >= smallest.width()
        && onScreen.height() >= smallest.height())
        return onScreen;
    return landscape ? a4Landscape : a4Landscape.transposed();
}

PageScale PageScale::of(const QSizeF &devicePage, const QSize &extent)
{
    PageScale scale;
    // An empty size would lead to a division by zero; the result then keeps scale 1 and a 0 x 0
    // page.
    if (extent.isEmpty() || devicePage.isEmpty())
        return scale;
    scale.sx = devicePage.width() / extent.width();
    scale.sy = devicePage.height() / extent.height();
    // Dividing back returns the extent, apart from rounding: a device width of 2246 on an extent
    // of 1123 gives sx = 2 and a width of 1123.
    scale.width = truncateToInt(devicePage.width() / scale.sx);
    scale.height = truncateToInt(devicePage.height() / scale.sy);
    return scale;
}

PageGrid PageGrid::build(const PrintOption &option, const QSize &page, const PrintContent &content)
{
    PageGrid grid;
    grid.option = option;
    grid.pageW = page.width();
    grid.pageH = page.height();
    // Names that are not printed count as empty, so they take no width from the waves and no
    // height in the rows.
    const QRect anaNames = option.printNames ? content.anaNames : QRect();
    const QRect dgtNames = option.printNames ? content.dgtNames : QRect();
    grid.nameW = std::max(positiveWidth(anaNames), positiveWidth(dgtNames));
    grid.waveW = std::max(positiveWidth(content.anaWaves), positiveWidth(content.dgtWaves));
    grid.anaH = std::max(positiveHeight(anaNames), positiveHeight(content.anaWaves));
    grid.dgtH = std::max(positiveHeight(dgtNames), positiveHeight(content.dgtWaves));
    grid.timeH = positiveHeight(content.timeAxis);

    // A row takes just the height between the two axes: whatever a row
    // drew below that would lie under the lower mask and be on no page.
    grid.bandH = bandOrTen(double(grid.pageH) - 2.0 * grid.timeH - option.topMargin
                           - option.bottomMargin);
    grid.bandW = bandOrTen(double(grid.pageW) - grid.nameW - option.leftMargin - option.rightMargin);

    // Five units are added outside the cursors: B at 100 and C at 300 give 95 to 305, clamped to
    // the waves. With both cursors past the end, firstX exceeds lastX, and the absolute value
    // keeps the column count at 1 or more.
    if (option.rangeOnly) {
        const qint64 xB = qint64(content.lineBX) - 5;
        const qint64 xC = qint64(content.lineCX) + 5;
        grid.firstX = narrowToInt(std::max<qint64>(std::min(xB, xC), 0));
        grid.lastX = narrowToInt(std::min<qint64>(std::max(xB, xC), grid.waveW));
        grid.columns = narrowToInt(std::llabs(qint64(grid.firstX) - grid.lastX) / grid.bandW + 1);
    } else {
        grid.firstX = 0;
        grid.lastX = grid.waveW;
        // The + 1 counts the band that is only partly filled: 2000 wide in bands of 943 gives 3
        // columns.
        grid.columns = grid.waveW / grid.bandW + 1;
    }
    grid.rows = narrowToInt((qint64(grid.anaH) + grid.dgtH) / grid.bandH + 1);
    return grid;
}

int PageGrid::columnCount() const
{
    return columns;
}

int PageGrid::rowCount() const
{
    return rows;
}

qint64 PageGrid::pageCount() const
{
    // Widened before multiplying, since two int counts can have a product beyond int.
    return qint64(columns) * rows;
}

PageColumn PageGrid::column(int j) const
{
    PageColumn c;
    const qint64 offset = qint64(j) * bandW;
    // A full print gives each column a whole band, even past the end of the waves. A range print
    // cuts its last one: 95 to 305 in bands of 100 gives widths 100, 100 and 10.
    if (!option.rangeOnly) {
        c.start = narrowToInt(offset);
        c.width = bandW;
        return c;
    }
    c.start = narrowToInt(firstX + offset);
    // Cursors both beyond the content end give a range of no width.
    c.width = narrowToInt(std::max<qint64>(0, std::min<qint64>(bandW, qint64(lastX) - firstX - offset)));
    return c;
}

// Row i in closed form: the analog content is consumed band by band, the
// row that holds its end (anaH / bandH) passes the rest of its band to the
// status content, and every later row gives the status content a whole band.
PageRow PageGrid::row(int i) const
{
    // With bandH 654, anaH 1000 and dgtH 800, row 0 shows analog 0 to 654. Row 1 shows the
    // remaining 346 and status 0 to 308, and row 2 shows status 308 to 800.
    PageRow r;
    const qint64 band = bandH;
    qint64 anaPart = 0;
    qint64 firstStatusRow = 0;
    // Without analog content more keeps its default of true and firstStatusRow stays 0, so the
    // status content starts on row 0.
    if (option.printAnalog) {
        const qint64 anaY = std::min<qint64>(qint64(i) * band, anaH);
        r.anaY = int(anaY);
        r.anaRowH = bandH;
        r.more = false;
        if (anaY + band > anaH) {
            r.anaRowH = int(anaH - anaY);
            anaPart = r.anaRowH;
            r.more = true;
        }
        firstStatusRow = anaH / band;
    }
    r.anaPart = int(anaPart);
    if (option.printDigital && r.more) {
        qint64 dgtY = 0;
        if (i > firstStatusRow) {
            // Height the status content got on the row it shares with the analog end, 654 - 346 =
            // 308 in the example. Each later row adds a whole band.
            const qint64 firstPart = band - (option.printAnalog ? anaH % band : 0);
            dgtY = std::min<qint64>(dgtH, firstPart + (i - firstStatusRow - 1) * band);
        }
        r.dgtY = int(dgtY);
        r.dgtRowH = int(std::min<qint64>(band - anaPart, dgtH - dgtY));
    }
    r.rowH = r.anaRowH + r.dgtRowH;
    return r;
}

PagePieces PageGrid::pieces(int i, int j) const
{
    PagePieces p;
    const PageRow r = row(i);
    const PageColumn c = column(j);
    const double L = option.leftMargin;
    const double T = option.topMargin;
    const double R = option.rightMargin;
    const double B = option.bottomMargin;
    // Subtracting the start moves content x = c.start to the right edge of the names. The y
    // offsets below do the same for the top of each row, just under the upper time axis.
    const int wavesX = truncateToInt(nameW + L - c.start);

    if (option.printAnalog && r.anaY <= anaH && r.anaRowH > 0) {
        p.analogRow = true;
        const int y = truncateToInt(timeH + T - r.anaY);
        if (nameW > 0 && option.printNames) {
            // The names start at x = 0 whatever the column, so they repeat on every page across.
            p.anaNames = QRect(0, r.anaY, nameW, r.anaRowH);
            p.anaNamesOffset = QPoint(truncateToInt(L), y);
        }
        p.anaWaves = QRect(c.start, r.anaY, c.width, r.anaRowH);
        p.anaWavesOffset = QPoint(wavesX, y);
    }
    if (option.printDigital && r.dgtY <= dgtH && r.dgtRowH > 0 && r.more) {
        p.statusRow = true;
        // Status content follows directly below the analog part of the same row; anaPart is 0 on
        // rows that have none.
        const int y = truncateToInt(double(r.anaPart) + timeH + T - r.dgtY);
        if (nameW > 0 && option.printNames) {
            p.dgtNames = QRect(0, r.dgtY, nameW, r.dgtRowH);
            p.dgtNamesOffset = QPoint(truncateToInt(L), y);
        }
        p.dgtWaves = QRect(c.start, r.dgtY, c.width, r.dgtRowH);
        p.dgtWavesOffset = QPoint(wavesX, y);
    }

    // The upper and lower masks also cover the strips of the time axes, so the axes have to be
    // drawn after them.
    p.masks[0] = QRect(0, 0, pageW, truncateToInt(T + timeH));
    p.masks[1] = QRect(0, 0, truncateToInt(L), pageH);
    p.masks[2] = QRect(0, truncateToInt(pageH - B - timeH), pageW, truncateToInt(B + timeH));
    p.masks[3] = QRect(truncateToInt(pageW - R), 0, truncateToInt(R), pageH);

    p.timeAxes = option.printTimeAxis;
    p.timeAxis = QRect(c.start, 0, c.width, timeH);
    p.topAxisOffset = QPoint(wavesX, truncateToInt(T));
    // The lower axis follows the row's real height, so on a short last row it moves up to the
    // content.
    p.bottomAxisOffset = QPoint(wavesX, truncateToInt(double(timeH) + r.rowH + T));

    p.footer = option.printFooter;
    p.lineX[0] = truncateToInt(L);
    p.lineX[1] = truncateToInt(nameW + L);
    p.lineTop = truncateToInt(T + timeH);
    p.lineBottom = truncateToInt(double(r.rowH) + T + timeH);
    p.footerRect = QRect(20, pageH - 20, pageW, 20);
    return p;
}
