// Print preview of the frame: the printed pages as images in a dialog,
// printed anew when the dialog is accepted.
#include "CWaveShow.h"

#include "CPrintPreview.h"
#include "PreviewPages.h"

#include <QPageLayout>
#include <QPrinter>

void CWaveShow::PreviewShow(QWidget *parent)
{
    if (!recording)
        return;
    QPrinter *device = EnsurePrinter();
    const QSizeF page = device->pageLayout().paintRectPixels(device->resolution()).size();
    const QSize image = PreviewPages::imageSize(page, printOption.landscape);
    // Each page is drawn when it comes into view: the images of a long print
    // at a printer's resolution would not all fit in memory.
    const PreviewPages pages(*this, image);
    CPrintPreview dialog(parent ? parent : this);
    dialog.SetPageSource(pages.pageCount(), image, [&pages](int k) { return pages.page(k); });
    if (dialog.exec() == QDialog::Accepted)
        PrintShow(true);
}
