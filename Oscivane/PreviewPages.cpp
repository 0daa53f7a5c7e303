#include "PreviewPages.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

PreviewPages::PreviewPages(CWaveShow &frame, const QSize &image)
    : painter(frame), image(image), footerFont(PagePainter::footerFont()),
      brush(frame.palette().color(QPalette::WindowText), Qt::SolidPattern)
{
    // The logical page is the wave widget's size as it is.
    const QSize logical = painter.logicalExtent();
    if (!frame.recording || image.isEmpty() || logical.isEmpty())
        return;
    scale = QTransform::fromScale(double(image.width()) / logical.width(),
                                  double(image.height()) / logical.height());
    grid = painter.layout(logical);
    title = painter.title();
    count = int(std::min<qint64>(INT_MAX, grid.pageCount()));
}

int PreviewPages::pageCount() const
{
    return count;
}

QPixmap PreviewPages::page(int k) const
{
    if (k < 0 || k >= count)
        return QPixmap();
    QImage picture(image, QImage::Format_RGB32);
    if (picture.isNull())
        return QPixmap();
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setWorldTransform(scale);
    p.setBrush(brush);
    // Every page or none has a footer, so the footer's counter is the
    // page's place in the print.
    int counter = k;
    painter.paint(p, grid, k / grid.columnCount(), k % grid.columnCount(), title, footerFont,
                  counter);
    p.end();
    return QPixmap::fromImage(std::move(picture));
}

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
    const PreviewPages pages(frame, image);
    const int limit = std::min(pages.pageCount(), pageLimit(image, budget));
    QList<QPixmap> images;
    for (int k = 0; k < limit; ++k) {
        QPixmap picture = pages.page(k);
        if (picture.isNull())
            break;
        images.append(std::move(picture));
    }
    return images;
}
