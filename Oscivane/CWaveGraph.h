#ifndef OSCIVANE_CWAVEGRAPH_H
#define OSCIVANE_CWAVEGRAPH_H

#include "CComtradeFile.h"

#include <QWidget>

// Minimal stand-in of the host-facing wave widget, with the interface the
// main widget uses, until the wave view is in place. It keeps a copy of the
// recording for its title and draws nothing.
class CWaveGraph : public QWidget
{
    Q_OBJECT

public:
    explicit CWaveGraph(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CWaveGraph() override;

    // Copies the recording and takes its base name as the window title.
    bool SetRecording(CComtradeFile *source);
    void ShowActiveDgtOnly();
    void PrintShow();

    CComtradeFile recording;

public slots:
    void showStatus();
};

#endif
