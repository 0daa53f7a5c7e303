#ifndef OSCIVANE_PAGEPAINTER_H
#define OSCIVANE_PAGEPAINTER_H

#include "PageGrid.h"

#include <QFont>
#include <QSize>
#include <QString>

class CWaveShow;
class QPainter;

// Paints the pages of a print of the wave frame: every pane draws its own
// piece, then the masks over the margins, the time axes and the footer.
// The printer and the page images of the preview both go through here.
class PagePainter
{
public:
    explicit PagePainter(CWaveShow &frame);

    // The wave widget's on-screen size, or A4 at screen resolution when the
    // widget has not been laid out.
    QSize logicalExtent() const;
    // The content of the frame's panes at full size.
    PrintContent content() const;
    PageGrid layout(const QSize &logicalPage) const;
    // Directory and base name of the recording.
    QString title() const;

    // Draws page (i, j) of the grid on a painter whose world matrix maps
    // the logical page onto the device. page is the footer's counter; it
    // grows by one when a footer is drawn.
    void paint(QPainter &painter, const PageGrid &grid, int i, int j, const QString &title,
               const QFont &footerFont, int &page) const;

    static QFont footerFont();
    static QString pageText(int page);
    // The footer's texts in a rectangle: the title at the left, "Page %d"
    // in the middle, both on the baseline.
    static void drawFooterTexts(QPainter &painter, const QRect &rect, const QString &title, int page);

private:
    CWaveShow &frame;
};

#endif
