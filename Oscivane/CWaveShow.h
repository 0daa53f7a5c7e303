#ifndef OSCIVANE_CWAVESHOW_H
#define OSCIVANE_CWAVESHOW_H

#include "PrintOption.h"

#include <QCursor>
#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <memory>

class CComtradeFile;
class CAnalogueShow;
class CDigitalShow;
class CAnaAxisShow;
class CDgtNameShow;
class CTimeAxisShow;
class CLineStatusShow;
class QAction;
class QMouseEvent;
class QPainter;
class QPrinter;
class QRubberBand;

// The frame of the wave view: lays out the six panes in a fixed grid (analog
// names and waves on top, status names and waves in the middle, cursor
// status and time axis at the bottom), draws and drags the two shade bars
// between them, routes the trace panes' mouse events, keeps their scroll
// offsets in step and is the one place through which panes ask for repaints.
// Panes reach it as their parent widget and use its members directly.
class CWaveShow : public QFrame
{
    Q_OBJECT

public:
    // Part codes of UpdateShow. Hosts and panes may pass the plain numbers.
    enum Part : int {
        PartFrame = 0,
        PartAnalogNames = 1,
        PartAnalogWaves = 2,
        PartStatusNames = 3,
        PartStatusWaves = 4,
        PartTimeAxis = 5,
        PartCursorStatus = 7,
    };
    // Values of MouseTool and SetMouseTool. Hosts may pass the plain numbers.
    enum Tool : int {
        ToolAreaZoomIn = 0,
        ToolAreaZoomOut = 1,
        ToolRectangleZoom = 2,
        ToolNormal = 3,
    };

    explicit CWaveShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CWaveShow() override;

    // The recording shown; never owned. Null until the first SetWaveData.
    CComtradeFile *recording = nullptr;
    PrintOption printOption;
    std::unique_ptr<QPrinter> printer; // created on first use
    bool copyMode = false;             // next left drag copies a region
    bool copying = false;
    QPoint copyStart;
    QPoint copyEnd;
    QPoint copyCurrent;
    QRubberBand *selectBand = nullptr; // rectangle of a copy or zoom drag
    QRubberBand *hSplitLine = nullptr;
    QRubberBand *vSplitLine = nullptr;
    int MouseTool = ToolNormal; // a Tool value
    bool zooming = false;
    QPoint zoomStart;
    QPoint zoomEnd;
    bool hSplitDragging = false;
    int hSplitY = 0;
    bool vSplitDragging = false;
    int vSplitX = 0;
    QCursor arrowCursor;
    QCursor splitVCursor;
    QCursor splitHCursor;
    QCursor crossCursor;
    QCursor handCursor;
    QCursor zoomInCursor;
    QCursor zoomOutCursor;
    QCursor zoomRectCursor;
    CAnalogueShow *anaShow = nullptr;
    CDigitalShow *dgtShow = nullptr;
    CAnaAxisShow *anaAxisShow = nullptr;
    CDgtNameShow *dgtNameShow = nullptr;
    CTimeAxisShow *timeAxisShow = nullptr;
    CLineStatusShow *lineStatusShow = nullptr;
    // Layout values, named like the settings keys they are copied to.
    int LeftMargin = 120;
    int TimeViewTop = 250;
    int TimeViewHgt = 50;
    int TagsViewTop = 187;
    int TagsViewHgt = 63;
    int WaveViewTop = 0;
    int WaveViewHgt = 187;
    int MinViewHgt = 0;
    float WaveHeightRate = 0.75f; // analog row's share of the two upper rows
    QAction *moveleftAction = nullptr;
    QAction *moverightAction = nullptr;

    // Pane protocol.
    bool SetWaveData(CComtradeFile *rec);
    // Repaints one part (a Part code; others repaint nothing) and copies
    // changed zoom factors and the name column width into the settings.
    // flag is unused.
    void UpdateShow(int part, bool flag);
    // UpdateShow for each part, in the order given.
    void updateParts(std::initializer_list<int> parts);
    // The five parts that follow zoom and scroll: both name columns, both
    // trace panes and the time axis, in code order.
    void updateZoomedParts();
    void LayoutFromSize();
    void ApplyLayout();
    void ResizeFrame(const QSize &size);
    void SetMouseTool(int tool); // a Tool value
    void SyncAnaVScroll(int v);
    void SyncDgtVScroll(int v);
    void SyncHScroll(int h);
    void SelectAnaChannelAt(int vscroll, int y);
    void SelectDgtChannelAt(int vscroll, int y);
    void EmitStatus();
    int SelectedAnalog();
    int SelectedDigital();
    int LineCIndex();

    void FrameMousePress(QMouseEvent *e);
    void FrameMouseMove(QMouseEvent *e);
    void FrameMouseRelease(QMouseEvent *e);
    void DrawSplitBars(QPainter *painter);
    void DrawSlopeLine(QPainter *painter, int y);
    void ScaleRect(QRect &rect, double sx, double sy);

    // Commands (zoom, amplitude, name column, scrolling, value mode, status
    // pane modes).
    void ZoomInX();
    void ZoomOutX();
    void ZoomFit();
    void WaveAmpIn();
    void WaveAmpOut();
    void TagsAmpIn();
    void TagsAmpOut();
    void WidenNameColumn();
    void NarrowNameColumn();
    void ResetScroll();
    void SetValueMode(int mode);
    void SetShowType(int type);
    bool SetChannelLine();
    bool SetChannelColor();
    void ToggleDgtPane();
    void ShowActiveDgtOnly();
    void HideDgtPane();
    // Per-channel attribute hooks kept for hosts; they do nothing.
    bool setAnalogAttr(int channel);
    bool setDigitalAttr(int channel);

    // Printing, preview and image output.
    void PrintShow(bool flag);
    QPrinter *EnsurePrinter();
    void DrawPageFooter(QPainter *painter, QString title, int page);
    void PreviewShow(QWidget *parent);
    void SaveWaveGraph();
    void CopyRegionToClipboard();

signals:
    void ZoomSelected();
    void StatusEmited();

public slots:
    virtual void OnAddLabel();
    virtual void OnLabelList();
    virtual void OnSetZoneStart();
    virtual void OnSetZoneEnd();
    virtual void OnCacelZone();
    virtual void OnAnaAmpSingleIn();
    virtual void OnAnaAmpSingleOut();
    virtual void OnAnaAmpIn();
    virtual void OnAnaAmpOut();
    virtual void OnAnaAmpSet();
    virtual void OnAnaAreaIn();
    virtual void OnAnaAreaOut();
    virtual void OnAnaColorSet();
    virtual void OnAnaLineSet();
    virtual void OnDgtColorSet();
    virtual void OnDgtLineSet();
    virtual void OnMoveStepLeft();
    virtual void OnMoveStepRight();
    virtual void OnHideWaveChannel();
    virtual void OnHideTagChannel();
    virtual void OnZoomSelected();
    virtual void OnLineSliderMove(int pos);
    virtual void OnResumeGroup();

public:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRubberBand *ensureBand(QRubberBand *&band, int shape);
    // The frame's palette from the settings' colours, when the background
    // colour changed there: the shade bars are drawn with it and the panes
    // inherit its shades.
    void applyColours();
};

#endif
