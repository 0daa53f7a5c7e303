// Image outputs of the wave frame: the whole recording as one bitmap file,
// and a dragged region of the traces on the clipboard. Both draw through the
// panes' print drawing.
#include "CWaveShow.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CMessageSeam.h"
#include "CTimeAxisShow.h"
#include "RecordingFileTools.h"
#include "SafeNumbers.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <climits>
#include <functional>

namespace {

// An image this large (1 GiB at 32 bits a pixel) is not attempted: the
// export and the copy then end as a failed encoding does.
constexpr qint64 maxImagePixels = qint64(1) << 28;

using PrintDraw = std::function<void(QPainter *, const QRect &, QPoint)>;

// One pane's print content: its full rectangle and the drawing of a piece.
struct PaneContent
{
    QRect rect;
    PrintDraw draw;
};

QImage whiteImage(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX
        || width * height > maxImagePixels)
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

// Puts the part `source` of a pane's content at `target` of the painter's
// device, with the same pixels as drawing the whole content into an image
// of its own (white, the pane's size) and copying that part: the drawing is
// shifted and clipped to the part that such an image would hold.
void drawPart(QPainter &painter, const PaneContent &pane, const QRect &source, const QPoint &target)
{
    if (!pane.draw || pane.rect.isEmpty())
        return;
    const QRect held = source & QRect(QPoint(0, 0), pane.rect.size());
    if (held.isEmpty())
        return;
    const QPoint shift = target - source.topLeft();
    painter.save();
    painter.setClipRect(held.translated(shift));
    pane.draw(&painter, pane.rect, shift);
    painter.restore();
}

// Every pane image starts from a fresh painter with a solid brush in the
// frame palette's WindowText colour.
void preparePainter(QPainter &painter, const QWidget &frame)
{
    painter.setBrush(QBrush(frame.palette().color(QPalette::WindowText), Qt::SolidPattern));
}

// A name column or trace pane as it prints: its whole content, with names.
template<class Pane>
PaneContent printedPane(Pane *pane)
{
    if (!pane)
        return {};
    return {pane->PrintRect(), [pane](QPainter *p, const QRect &r, QPoint o) { pane->DrawPrint(p, r, o, true); }};
}

PaneContent timeAxis(CTimeAxisShow *pane)
{
    if (!pane)
        return {};
    return {pane->PrintRect(),
            [pane](QPainter *p, const QRect &r, QPoint o) { pane->DrawPrint(p, r, o, true, false); }};
}

// Writes through a temporary file, so that a failed write leaves an
// existing file as it was.
bool saveBitmap(const QImage &image, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return CommitSaveFile(file);
}

} // namespace

void CWaveShow::SaveWaveGraph()
{
    if (!recording)
        return;
    const PaneContent aNames = printedPane(anaAxisShow);
    const PaneContent sNames = printedPane(dgtNameShow);
    const PaneContent aWaves = printedPane(anaShow);
    const PaneContent sWaves = printedPane(dgtShow);
    const PaneContent axis = timeAxis(timeAxisShow);
    const int aNW = aNames.rect.width();
    const int aNH = aNames.rect.height();
    const int sNW = sNames.rect.width();
    const int sNH = sNames.rect.height();
    const int aW = aWaves.rect.width();
    const int aH = aWaves.rect.height();
    const int sW = sWaves.rect.width();
    const int sH = sWaves.rect.height();
    const int tH = axis.rect.height();

    // From the first sample to 50 pixels past the last, within the content.
    const CComtradeFile &rec = *recording;
    const int xFirst = rec.TimeToX(rec.firstSampleOffsetMs);
    const qint64 xLast = qint64(rec.DotToX(rec.TotalDots() - 1)) + 50;
    const qint64 x0 = std::max<qint64>(0, std::min<qint64>(xFirst, xLast));
    const qint64 x1 = std::min<qint64>(std::max(aW, sW), std::max<qint64>(xFirst, xLast));
    const int traceW = narrowToInt(std::max<qint64>(0, x1 - x0));

    QImage image = whiteImage(qint64(aNW) + traceW, qint64(aH) + sH + tH);
    // Nothing to save: no dialog for an image that could not be made.
    if (image.isNull())
        return;
    {
        QPainter painter(&image);
        preparePainter(painter, *this);
        const int left = int(x0);
        drawPart(painter, aNames, QRect(0, 0, aNW - 2, aNH), QPoint(0, 0));
        drawPart(painter, sNames, QRect(0, 0, sNW - 2, sNH), QPoint(0, aNH));
        drawPart(painter, aWaves, QRect(left, 0, traceW, aH), QPoint(sNW, 0));
        drawPart(painter, sWaves, QRect(left, 0, traceW, sH), QPoint(aNW, aH));
        drawPart(painter, axis, QRect(left, 0, traceW, tH), QPoint(aNW, aH + sH));
        // A white column and a black one between the names and the traces.
        painter.setPen(QPen(QColor(0, 0, 0, 255)));
        painter.drawLine(aNW - 1, 0, aNW - 1, aH + sH + 5);
    }

    CMessageSeam &seam = CMessageSeam::current();
    const QString chosen = seam.saveFileName(this, tr("Save Wave Graph"),
                                             QCoreApplication::applicationDirPath(),
                                             QStringLiteral("Images (*.bmp)"));
    if (chosen.isEmpty())
        return;
    if (!saveBitmap(image, QDir::current().absoluteFilePath(chosen)))
        return;
    seam.information(nullptr, tr("Save File"), tr("Save Successfully!"));
}

void CWaveShow::CopyRegionToClipboard()
{
    if (copyStart.y() == copyEnd.y() || copyStart.x() == copyEnd.x())
        return;
    // The dragged rectangle, both corners included, and the content of each
    // trace pane under it: a pane shows its content from its own top left
    // corner on, scrolled by its offsets; the bars between the panes belong
    // to neither.
    const QRect drag = QRect(copyStart, copyEnd).normalized();
    const auto contentUnder = [&drag](const QWidget *pane, int h, int v) {
        const QRect part = drag & pane->geometry();
        return part.isEmpty() ? QRect() : part.translated(QPoint(h, v) - pane->pos());
    };
    const QRect analog = anaShow ? contentUnder(anaShow, anaShow->hScroll, anaShow->vScroll) : QRect();
    const QRect status = dgtShow ? contentUnder(dgtShow, dgtShow->hScroll, dgtShow->vScroll) : QRect();

    QImage image = whiteImage(std::max(analog.width(), status.width()),
                              qint64(analog.height()) + status.height());
    if (image.isNull())
        return;
    {
        QPainter painter(&image);
        preparePainter(painter, *this);
        if (!analog.isEmpty())
            drawPart(painter, printedPane(anaShow), analog, QPoint(0, 0));
        if (!status.isEmpty())
            drawPart(painter, printedPane(dgtShow), status, QPoint(0, analog.height()));
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(image);
}
