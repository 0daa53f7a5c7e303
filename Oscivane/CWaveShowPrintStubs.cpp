// Placeholder bodies of printing until it is implemented.
#include "CWaveShow.h"

#include <QPrinter>

void CWaveShow::PrintShow(bool) {}

QPrinter *CWaveShow::EnsurePrinter()
{
    if (!printer)
        printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
    return printer.get();
}

void CWaveShow::DrawPageFooter(QPainter *, QString, int) {}
