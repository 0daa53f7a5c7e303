// Printing of the whole recording on A4 pages cut into the page grid.
#include "CWaveShow.h"

#include "CComtradeFile.h"
#include "CMessageSeam.h"
#include "PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTransform>

// The bool is ignored, so the printer dialog appears for both values. Nothing is painted until the
// dialog is accepted, and the page size set above it is what the dialog starts from.
void CWaveShow::PrintShow(bool)
{
    if (!recording)
        return;
    QPrinter *device = EnsurePrinter();
    device->setPageSize(QPageSize(QPageSize::A4));
    // The system dialog is the user's way to choose a printer or a file;
    // a dialog that is not accepted prints nothing.
    if (!CMessageSeam::current().printDialog(device, this))
        return;
    // Set after the dialog, so printOption overrides an orientation chosen there, and before the
    // paint rectangle is read, because turning the page swaps its width and height.
    device->setPageOrientation(printOption.landscape ? QPageLayout::Landscape
                                                     : QPageLayout::Portrait);
    const QFont footerFont = PagePainter::footerFont();

    const PagePainter pages(*this);
    const QRectF devicePage = device->pageLayout().paintRectPixels(device->resolution());
    const PageScale scale = PageScale::of(devicePage.size(), pages.logicalExtent());
    const QString title = pages.title();
    const PageGrid grid = pages.layout(QSize(scale.width, scale.height));

    QPainter painter;
    if (!painter.begin(device))
        return;
    // The grid is laid out in the scaled page size, so this transform has to map those units back
    // to device pixels for every page.
    painter.setWorldTransform(QTransform::fromScale(scale.sx, scale.sy));
    int page = 0;
    bool first = true;
    for (int i = 0; i < grid.rowCount(); ++i) {
        for (int j = 0; j < grid.columnCount(); ++j) {
            // Beginning the painter already opens the first page, so a new one is requested only
            // before later cells: a grid of 2 rows and 3 columns calls newPage 5 times. A refusal
            // ends the job with the pages painted so far.
            if (!first && !device->newPage()) {
                painter.end();
                return;
            }
            first = false;
            pages.paint(painter, grid, i, j, title, footerFont, page);
        }
    }
    painter.end();
}

// The frame owns the printer and keeps it, so settings made for one print or preview are still
// there at the next.
QPrinter *CWaveShow::EnsurePrinter()
{
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    return printer.get();
}

void CWaveShow::DrawPageFooter(QPainter *painter, QString title, int page)
{
    if (!recording || !painter)
        return;
    PagePainter::drawFooterTexts(*painter, painter->viewport(), title, page);
}
