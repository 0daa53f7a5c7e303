/*
 * Draws single pages of a wave print with whatever panes the frame has. The frame supplies the
 * page extent, the content sizes and the print options; layout turns them into a PageGrid, and
 * paint asks that grid for the pieces of one page and hands them to the panes. The grid carries
 * its own copy of the options, so it has to be laid out again after they or the content change.
 */
#include "PagePainter.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"

#include <QPainter>

PagePainter::PagePainter(CWaveShow &frame) : frame(frame) {}

QSize PagePainter::logicalExtent() const
{
    // The size comes from the widget that holds the frame when there is one, but the minimum it
    // must reach is the frame's own.
    const QWidget *widget = frame.parentWidget() ? frame.parentWidget() : &frame;
    return PageScale::usableExtent(widget->size(), frame.minimumSize(),
                                   frame.printOption.landscape);
}

PrintContent PagePainter::content() const
{
    // A pane that does not exist leaves its rectangle empty, which the grid counts as size 0.
    PrintContent c;
    const PrintOption &option = frame.printOption;
    if (option.printNames && frame.anaAxisShow)
        c.anaNames = frame.anaAxisShow->PrintRect();
    if (frame.anaShow)
        c.anaWaves = frame.anaShow->PrintRect();
    if (option.printNames && frame.dgtNameShow)
        c.dgtNames = frame.dgtNameShow->PrintRect();
    if (frame.dgtShow)
        c.dgtWaves = frame.dgtShow->PrintRect();
    if (frame.timeAxisShow)
        c.timeAxis = frame.timeAxisShow->PrintRect();
    // The cursors are stored as times, so they need the recording to become x positions; without
    // one both stay 0.
    if (option.rangeOnly && frame.recording) {
        const CComtradeFile &rec = *frame.recording;
        c.lineBX = rec.TimeToX(rec.display.lineBTime);
        c.lineCX = rec.TimeToX(rec.display.lineCTime);
    }
    return c;
}

PageGrid PagePainter::layout(const QSize &logicalPage) const
{
    return PageGrid::build(frame.printOption, logicalPage, content());
}

QString PagePainter::title() const
{
    if (!frame.recording)
        return QString();
    return frame.recording->dirPath + QLatin1Char('/') + frame.recording->baseName;
}

QFont PagePainter::footerFont()
{
    QFont font;
    // A pixel size, unlike a point size, does not depend on the device's resolution, so the text
    // scales with the page and fits the 20-unit footer.
    font.setPixelSize(10);
    return font;
}

QString PagePainter::pageText(int page)
{
    return QString::asprintf("Page %d", page);
}

void PagePainter::drawFooterTexts(QPainter &painter, const QRect &rect, const QString &title, int page)
{
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignBaseline, title);
    painter.drawText(rect, Qt::AlignHCenter | Qt::AlignBaseline, pageText(page));
}

void PagePainter::paint(QPainter &painter, const PageGrid &grid, int i, int j,
                        const QString &title, const QFont &footerFont, int &page) const
{
    // The order matters: panes may draw beyond their piece, the masks then cover the margins, and
    // the axes and footer go on top of the masks.
    const PagePieces p = grid.pieces(i, j);
    const bool colour = grid.option.colorPrint;
    // Every page starts from the same painter state, whatever the panes
    // left behind on the one before.
    painter.save();
    if (!p.anaNames.isEmpty() && frame.anaAxisShow)
        frame.anaAxisShow->DrawPrint(&painter, p.anaNames, p.anaNamesOffset, colour);
    if (p.analogRow && frame.anaShow)
        frame.anaShow->DrawPrint(&painter, p.anaWaves, p.anaWavesOffset, colour);
    if (!p.dgtNames.isEmpty() && frame.dgtNameShow)
        frame.dgtNameShow->DrawPrint(&painter, p.dgtNames, p.dgtNamesOffset, colour);
    if (p.statusRow && frame.dgtShow)
        frame.dgtShow->DrawPrint(&painter, p.dgtWaves, p.dgtWavesOffset, colour);

    const QRect logical(0, 0, grid.pageW, grid.pageH);
    // Equal window and viewport leave only the world matrix in effect, so the masks line up with
    // the logical page.
    painter.setWindow(logical);
    painter.setViewport(logical);
    painter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    // Without a pen the masks get no outline, which would show as lines and widen them.
    painter.setPen(Qt::NoPen);
    for (const QRect &mask : p.masks)
        painter.drawRect(mask);

    painter.setPen(QPen(Qt::black));
    if (p.timeAxes && frame.timeAxisShow) {
        frame.timeAxisShow->DrawPrint(&painter, p.timeAxis, p.topAxisOffset, colour, true);
        frame.timeAxisShow->DrawPrint(&painter, p.timeAxis, p.bottomAxisOffset, colour, false);
    }
    if (p.footer) {
        // Set again because the time axis may have left another pen behind.
        painter.setPen(QPen(Qt::black));
        painter.setFont(footerFont);
        for (int x : p.lineX)
            painter.drawLine(x, p.lineTop, x, p.lineBottom);
        // The number is printed before it is raised, so the caller passes in the number of the
        // first page and keeps the variable from page to page.
        drawFooterTexts(painter, p.footerRect, title, page);
        ++page;
    }
    painter.restore();
}
