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
    CPrintPreview dialog(parent ? parent : this);
    dialog.SetPages(PreviewPages::render(*this, image));
    if (dialog.exec() == QDialog::Accepted)
        PrintShow(true);
}
