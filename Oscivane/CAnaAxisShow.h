#ifndef OSCIVANE_CANAAXISSHOW_H
#define OSCIVANE_CANAAXISSHOW_H

#include "AnalogBands.h"

#include <QBrush>
#include <QCursor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class CComtradeFile;
class CVerticalSlider;
class CWaveShow;
class QContextMenuEvent;
class QEvent;
class QMouseEvent;
class QPaintEvent;
class QRubberBand;
class QResizeEvent;
class QWheelEvent;

// The analog name column left of the analog wave pane: one row per channel
// of every shown band, with its values at the cursors. A child of the wave
// frame; its vertical offset follows the analog wave pane.
class CAnaAxisShow : public QWidget
{
    Q_OBJECT

public:
    // Width of the vertical slider strip at the right edge.
    static constexpr int SliderWidth = 16;

    using Band = AnalogBands::Band;

    explicit CAnaAxisShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CAnaAxisShow() override;

    CComtradeFile *recording = nullptr; // not owned
    int vScroll = 0;
    QRect bandRects[AnalogBands::BandSlots];
    QRect plusRects[AnalogBands::BandSlots];
    QRect minusRects[AnalogBands::BandSlots];
    int dragChannel = -1;
    bool dragArmed = false;
    bool dragMoved = false;
    int pressX = 0;
    int pressY = 0;
    QRubberBand *dragMarker = nullptr;
    QCursor arrowCursor;
    QCursor handCursor;
    QFont buttonFont;
    QBrush buttonBrush;
    CVerticalSlider *slider = nullptr;
    QRect sliderRect;

    bool SetWaveData(CComtradeFile *rec);
    void SetVScroll(int value);
    QRect PrintRect();
    void DrawPrint(QPainter *painter, const QRect &rect, QPoint offset, bool colour);

    void DrawBackground(QPainter *painter);
    void DrawAnaAxis(QPainter *painter);
    void DrawAnaNames(QPainter *painter);
    void DrawPrintNames(QPainter *painter, const QRect &rect, QPoint offset, bool colour);
    void DrawHeightButtons(QPainter *painter, int band, const QRect &area);

    // Usable width of the rows: the column minus the slider strip when the
    // slider is on.
    int UsableWidth() const;
    // Lays the shown bands out on screen: bandRects, and with the slider on
    // the slider strip. Runs wherever the recording, the bands, the offset,
    // the size or the slider switch change, never while painting.
    void LayoutBands();
    // The analog channel whose row strictly contains the column's y (any x),
    // or -1.
    int ChannelAtRow(int y) const;
    // Smallest band number below 2048 that no analog channel uses; -1 when
    // every one is taken.
    int FreeBand() const;

    // The bands of AnalogBands, which this column shows.
    static QVector<Band> ShownBands(const CComtradeFile &rec, bool printedOnly = false)
    {
        return AnalogBands::ShownBands(rec, printedOnly);
    }
    // Top of row i of a band of n rows.
    static int RowTop(int bandTop, int bandHeight, int rows, int rowHeight, int i);
    // " " + "%1[%2]" with the channel's identifier and unit.
    static QString NameText(const CComtradeFile &rec, int channel);
    // The channel's value at a cursor in the current value mode, "[%0.2f]",
    // the cursor's sample held within the recording; empty without samples
    // or for a cursor that is not a number.
    static QString CursorValueText(const CComtradeFile &rec, int channel, double dot);

public slots:
    void OnWaveAxisSet();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // A shown band that reaches the screen, with its top on screen.
    struct ScreenBand
    {
        Band band;
        int top;
    };

    CWaveShow *frame() const;
    // The bands of the screen walk: from the top, those whose area lies
    // within the column (a band above the view or below it is left out).
    static QVector<ScreenBand> onScreen(const QVector<Band> &bands, int vScroll, int height);
    bool inSlider(const QPoint &pos) const;
    bool pressHeightButton(const QPoint &pos);
    // Moves the dragged channel on a left release; true when it went onto a
    // band (the release then ends there).
    bool dropChannel(const QPoint &pos);

    // The slider switch the last layout followed.
    bool laidOutWithSlider = false;
};

#endif
