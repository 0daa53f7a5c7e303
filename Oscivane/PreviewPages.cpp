/*
 * Draws the pages of a print into pixmaps. imageSize chooses the pixel size of a page, pageLimit
 * turns a byte budget into a number of pages, and render scales the painter from the logical page
 * to the image and paints the grid cell by cell until that number is reached.
 */
#include "PreviewPages.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "PagePainter.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>

QSize PreviewPages::imageSize(const QSizeF &printerPage, bool landscape)
{
    // Written as a negated test so that NaN sizes are refused too.
    if (!(printerPage.width() >= 1 && printerPage.height() >= 1))
        return QSize();
    // A printer that has printed keeps the orientation of that print; the
    // images follow the option, so that they show what a print puts out.
    double w = std::max(printerPage.width(), printerPage.height());
    double h = std::min(printerPage.width(), printerPage.height());
    if (!landscape)
        std::swap(w, h);
    const double pixels = w * h;
    if (pixels > double(maxPagePixels)) {
        // The root spreads the reduction over both sides: 8000 x 4000 becomes 2896 x 1448, just
        // under maxPagePixels.
        const double f = std::sqrt(double(maxPagePixels) / pixels);
        w *= f;
        h *= f;
    }
    return QSize(std::max(1, int(w)), std::max(1, int(h)));
}

int PreviewPages::pageLimit(const QSize &image, qint64 budget)
{
    if (image.isEmpty())
        return 0;
    // Four bytes a pixel, as Format_RGB32 takes. At 2896 x 1448 the default budget holds 32 pages.
    const qint64 bytes = qint64(image.width()) * image.height() * 4;
    return int(std::min<qint64>(INT_MAX, budget / bytes));
}

QList<QPixmap> PreviewPages::render(CWaveShow &frame, const QSize &image, qint64 budget)
{
    QList<QPixmap> images;
    if (!frame.recording || image.isEmpty())
        return images;
    const PagePainter pages(frame);
    // The logical page is the wave widget's size as it is.
    const QSize logical = pages.logicalExtent();
    if (logical.isEmpty())
        return images;
    const QTransform scale = QTransform::fromScale(double(image.width()) / logical.width(),
                                                   double(image.height()) / logical.height());
    const PageGrid grid = pages.layout(logical);
    const QString title = pages.title();
    const QFont footerFont = PagePainter::footerFont();
    const QBrush brush(frame.palette().color(QPalette::WindowText), Qt::SolidPattern);
    const qint64 limit = std::min<qint64>(grid.pageCount(), pageLimit(image, budget));
    int page = 0;
    for (int i = 0; i < grid.rowCount() && images.size() < limit; ++i) {
        for (int j = 0; j < grid.columnCount() && images.size() < limit; ++j) {
            QImage picture(image, QImage::Format_RGB32);
            // An image that cannot be allocated ends the preview with the pages made so far.
            if (picture.isNull())
                return images;
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setWorldTransform(scale);
            painter.setBrush(brush);
            pages.paint(painter, grid, i, j, title, footerFont, page);
            // The painter must let go of the image before its contents are moved into the pixmap.
            painter.end();
            images.append(QPixmap::fromImage(std::move(picture)));
        }
    }
    return images;
}
