#ifndef OSCIVANE_CWAVEGRAPH_H
#define OSCIVANE_CWAVEGRAPH_H

#include "CComtradeFile.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QWidget>

class CWaveShow;
class QLabel;

// The wave view as the host shell sees it: the wave frame with a status row
// under it (trigger, Line B and Line C date-times, the time between the
// cursors, a state text) and the commands passed on to the frame.
class CWaveGraph : public QWidget
{
    Q_OBJECT

public:
    explicit CWaveGraph(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CWaveGraph() override;

    // Copy of the last recording handed to SetRecording; its base name is
    // the window title. The frame draws the caller's recording, not this.
    CComtradeFile recording;
    CWaveShow *waveShow = nullptr;
    QLabel *lineBLabel = nullptr;
    QLabel *lineCLabel = nullptr;
    QLabel *stateLabel = nullptr;
    QLabel *deltaLabel = nullptr;
    QLabel *triggerLabel = nullptr;

    // Copies the source, takes its base name as the window title and shows
    // the source itself in the frame. False, with nothing changed, for a
    // null source.
    bool SetRecording(CComtradeFile *source);

    // Status row texts: "caption: date-time" of a cursor time in ms after
    // the trigger (truncated to whole ms), and the time from Line B to Line C.
    static QString cursorText(const QString &caption, const QDateTime &trigger, double ms);
    static QString deltaText(double lineBTime, double lineCTime);

    // Forwarders to the frame.
    void PrintShow();
    void ShowActiveDgtOnly();
    bool SetWaveData();
    bool SetChannelLine();
    bool SetChannelColor();
    void SetMouseTool(int tool);
    int LineCIndex();
    int SelectedAnalog();
    int SelectedDigital();
    void OnCacelZone();
    void SaveWaveGraph();
    void PreviewShow();
    void ZoomInX();
    void ZoomOutX();
    void WaveAmpIn();
    void WaveAmpOut();
    void TagsAmpIn();
    void TagsAmpOut();
    void WidenNameColumn();
    void NarrowNameColumn();
    void ZoomFit();
    void ResetZoomAndScroll();
    void OnResumeGroup();
    void SetValueMode(int mode);
    void OnMoveStepLeft();
    void OnMoveStepRight();
    void MoveFrame(int x, int y);
    void ResizeFrame(const QSize &size);
    void UpdateShow(int part, bool flag);
    void ToggleDgtPane();
    void HideDgtPane();
    void SetShowType(int type);

public slots:
    void showStatus();
};

#endif
