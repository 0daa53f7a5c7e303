#ifndef OSCIVANE_PREVIEWPAGES_H
#define OSCIVANE_PREVIEWPAGES_H

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QtGlobal>

class CWaveShow;

// The page images of the print preview: the pages that a print would put
// out, drawn by the same page painter into images instead of printer pages.
class PreviewPages
{
public:
    // All page images together stay within this; pages past it are left
    // out of the preview (a print still puts out every page).
    static constexpr qint64 memoryBudget = qint64(512) << 20;
    // One page image holds at most this many pixels: a printer of high
    // resolution gets the same page drawn at a lower one.
    static constexpr qint64 maxPagePixels = qint64(4) << 20;

    // The image size of a page: the printer's page rectangle in the
    // orientation that the print option asks for, scaled down (aspect
    // kept) to at most maxPagePixels.
    static QSize imageSize(const QSizeF &printerPage, bool landscape);
    // How many images of that size fit into the budget.
    static int pageLimit(const QSize &image, qint64 budget = memoryBudget);
    // The images, rows first and then columns within a row, as printed;
    // none without a recording.
    static QList<QPixmap> render(CWaveShow &frame, const QSize &image,
                                 qint64 budget = memoryBudget);
};

#endif
