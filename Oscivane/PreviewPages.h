#ifndef OSCIVANE_PREVIEWPAGES_H
#define OSCIVANE_PREVIEWPAGES_H

#include "PageGrid.h"
#include "PagePainter.h"

#include <QBrush>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QtGlobal>

class CWaveShow;

// The page images of the print preview: the pages that a print would put
// out, drawn by the same page painter into images instead of printer pages,
// one page at a time, when it is asked for.
class PreviewPages
{
public:
    // render keeps all its images together within this.
    static constexpr qint64 memoryBudget = qint64(512) << 20;
    // One page image holds at most this many pixels: a printer of high
    // resolution gets the same page drawn at a lower one.
    static constexpr qint64 maxPagePixels = qint64(4) << 20;

    // The pages of a print of the frame as it is now, in images of the
    // given size.
    PreviewPages(CWaveShow &frame, const QSize &image);

    // How many pages the print has (held within int); 0 without a
    // recording or an image size.
    int pageCount() const;
    // Page k, counted rows first and then columns within a row, as printed;
    // a null pixmap for a k outside the pages.
    QPixmap page(int k) const;

    // The image size of a page: the printer's page rectangle in the
    // orientation that the print option asks for, scaled down (aspect
    // kept) to at most maxPagePixels.
    static QSize imageSize(const QSizeF &printerPage, bool landscape);
    // How many images of that size fit into the budget.
    static int pageLimit(const QSize &image, qint64 budget = memoryBudget);
    // The first images, as many as the budget holds; none without a
    // recording.
    static QList<QPixmap> render(CWaveShow &frame, const QSize &image,
                                 qint64 budget = memoryBudget);

private:
    PagePainter painter;
    QSize image;
    PageGrid grid;
    QTransform scale;
    QString title;
    QFont footerFont;
    QBrush brush;
    int count = 0;
};

#endif
