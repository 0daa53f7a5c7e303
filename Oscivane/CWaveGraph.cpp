#include "CWaveGraph.h"

CWaveGraph::CWaveGraph(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

CWaveGraph::~CWaveGraph() = default;

bool CWaveGraph::SetRecording(CComtradeFile *source)
{
    if (!source)
        return false;
    recording = *source;
    setWindowTitle(recording.baseName);
    return true;
}

void CWaveGraph::ShowActiveDgtOnly()
{
}

void CWaveGraph::PrintShow()
{
}

void CWaveGraph::showStatus()
{
}
