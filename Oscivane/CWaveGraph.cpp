/*
 * Hosts the wave frame above a row of labels and passes host commands on to that frame. Data
 * enters through SetRecording, which keeps a copy here but hands the caller's object to the frame,
 * so the live state is reached through waveShow->recording. Control comes back through the frame's
 * StatusEmited signal, on which showStatus rewrites the labels from that recording's display
 * state. The commands test waveShow first; without a frame they do nothing or return false, 0 or
 * -1.
 */
#include "CWaveGraph.h"

#include "CWaveShow.h"
#include "SafeNumbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::NoFrame);
    label->setFrameShadow(QFrame::Plain);
    return label;
}

} // namespace

CWaveGraph::CWaveGraph(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    waveShow = new CWaveShow(this);
    // The panes always have a recording to draw: the empty copy until the
    // first open.
    waveShow->SetWaveData(&recording);
    connect(waveShow, &CWaveShow::StatusEmited, this, &CWaveGraph::showStatus);

    lineBLabel = plainLabel(this);
    lineCLabel = plainLabel(this);
    stateLabel = plainLabel(this);
    stateLabel->setFixedWidth(50);
    stateLabel->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
    deltaLabel = plainLabel(this);
    triggerLabel = plainLabel(this);

    auto *status = new QHBoxLayout;
    status->addWidget(triggerLabel);
    status->addWidget(lineBLabel);
    status->addWidget(lineCLabel);
    status->addWidget(deltaLabel);
    // The expanding spacer takes the spare width of the row, which keeps the state text at the
    // right edge while the other labels stay packed on the left.
    status->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
    status->addWidget(stateLabel);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 here against 0 for the status row gives all extra height to the frame.
    column->addWidget(waveShow, 1);
    column->addLayout(status, 0);

    // Bare captions stand here until the first StatusEmited; showStatus then replaces each whole
    // text, not just the part after the colon.
    triggerLabel->setText(tr("Trigger Line") + QStringLiteral(": "));
    lineBLabel->setText(tr("Line B") + QStringLiteral(": "));
    lineCLabel->setText(tr("Line C") + QStringLiteral(": "));
    deltaLabel->setText(QStringLiteral("Delta:ms"));
    stateLabel->setText(QString());
}

// Left to Qt, the child frame would be deleted by the base class destructor, which runs after the
// members, the embedded recording among them, are already gone. Deleting it here reverses that
// order.
CWaveGraph::~CWaveGraph()
{
    // The frame may point at the embedded recording; it goes first.
    delete waveShow;
    waveShow = nullptr;
}

// The frame keeps the source pointer itself, so the caller's object must stay alive until another
// recording is set or this widget is destroyed.
bool CWaveGraph::SetRecording(CComtradeFile *source)
{
    if (!waveShow || !source)
        return false;
    recording = *source;
    setWindowTitle(recording.baseName);
    return waveShow->SetWaveData(source);
}

// With a trigger at 10:00:00.000 and ms = 1234.9 the time part reads 10:00:01.234. Both arguments
// go into one arg call, so a percent sign inside the caption is not taken for a placeholder.
QString CWaveGraph::cursorText(const QString &caption, const QDateTime &trigger, double ms)
{
    return QStringLiteral("%1: %2")
        .arg(caption, trigger.addMSecs(truncateToInt64(ms)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
}

// The result is signed: Line B at 20 and Line C at 5 give "Delta: -15ms". The number uses arg's
// default format of six significant digits, so 1234.5678 shows as 1234.57.
QString CWaveGraph::deltaText(double lineBTime, double lineCTime)
{
    return QStringLiteral("Delta: %1ms").arg(lineCTime - lineBTime);
}

// Reads the frame's recording and not the embedded copy, because the cursor times shown must be
// those of the object the frame is drawing.
void CWaveGraph::showStatus()
{
    if (!waveShow || !waveShow->recording)
        return;
    const CComtradeFile &rec = *waveShow->recording;
    const WaveDisplayAttr &d = rec.display;
    triggerLabel->setText(cursorText(tr("Trigger Line"), rec.triggerDateTime, d.triggerTime));
    lineBLabel->setText(cursorText(tr("Line B"), rec.triggerDateTime, d.lineBTime));
    lineCLabel->setText(cursorText(tr("Line C"), rec.triggerDateTime, d.lineCTime));
    deltaLabel->setText(deltaText(d.lineBTime, d.lineCTime));
    stateLabel->setText(QStringLiteral("OK!"));
}

void CWaveGraph::PrintShow()
{
    if (waveShow)
        waveShow->PrintShow(false);
}

void CWaveGraph::ShowActiveDgtOnly()
{
    if (waveShow)
        waveShow->ShowActiveDgtOnly();
}

// Points the frame at the embedded copy. After a SetRecording this moves the display away from the
// caller's object, and later status texts come from the copy.
bool CWaveGraph::SetWaveData()
{
    return waveShow && waveShow->SetWaveData(&recording);
}

bool CWaveGraph::SetChannelLine()
{
    return waveShow && waveShow->SetChannelLine();
}

bool CWaveGraph::SetChannelColor()
{
    return waveShow && waveShow->SetChannelColor();
}

void CWaveGraph::SetMouseTool(int tool)
{
    if (waveShow)
        waveShow->SetMouseTool(tool);
}

int CWaveGraph::LineCIndex()
{
    return waveShow ? waveShow->LineCIndex() : 0;
}

int CWaveGraph::SelectedAnalog()
{
    return waveShow ? waveShow->SelectedAnalog() : -1;
}

int CWaveGraph::SelectedDigital()
{
    return waveShow ? waveShow->SelectedDigital() : -1;
}

void CWaveGraph::OnCacelZone()
{
    if (waveShow)
        waveShow->OnCacelZone();
}

void CWaveGraph::SaveWaveGraph()
{
    if (waveShow)
        waveShow->SaveWaveGraph();
}

void CWaveGraph::PreviewShow()
{
    if (waveShow)
        waveShow->PreviewShow(nullptr);
}

void CWaveGraph::ZoomInX()
{
    if (waveShow)
        waveShow->ZoomInX();
}

void CWaveGraph::ZoomOutX()
{
    if (waveShow)
        waveShow->ZoomOutX();
}

void CWaveGraph::WaveAmpIn()
{
    if (waveShow)
        waveShow->WaveAmpIn();
}

void CWaveGraph::WaveAmpOut()
{
    if (waveShow)
        waveShow->WaveAmpOut();
}

void CWaveGraph::TagsAmpIn()
{
    if (waveShow)
        waveShow->TagsAmpIn();
}

void CWaveGraph::TagsAmpOut()
{
    if (waveShow)
        waveShow->TagsAmpOut();
}

void CWaveGraph::WidenNameColumn()
{
    if (waveShow)
        waveShow->WidenNameColumn();
}

void CWaveGraph::NarrowNameColumn()
{
    if (waveShow)
        waveShow->NarrowNameColumn();
}

void CWaveGraph::ZoomFit()
{
    if (waveShow)
        waveShow->ZoomFit();
}

// Zoom lives in the recording's display state and scroll offsets in the frame's panes, so both
// have to be reset; without a recording only the scroll is.
void CWaveGraph::ResetZoomAndScroll()
{
    if (!waveShow)
        return;
    if (waveShow->recording)
        waveShow->recording->display.ResetZoom();
    waveShow->ResetScroll();
}

void CWaveGraph::OnResumeGroup()
{
    if (waveShow)
        waveShow->OnResumeGroup();
}

void CWaveGraph::SetValueMode(int mode)
{
    if (waveShow)
        waveShow->SetValueMode(mode);
}

void CWaveGraph::OnMoveStepLeft()
{
    if (waveShow)
        waveShow->OnMoveStepLeft();
}

void CWaveGraph::OnMoveStepRight()
{
    if (waveShow)
        waveShow->OnMoveStepRight();
}

// The column layout places the frame too, so a position set here lasts only until the next layout
// pass.
void CWaveGraph::MoveFrame(int x, int y)
{
    if (waveShow)
        waveShow->move(x, y);
}

void CWaveGraph::ResizeFrame(const QSize &size)
{
    if (waveShow)
        waveShow->ResizeFrame(size);
}

void CWaveGraph::UpdateShow(int part, bool flag)
{
    if (waveShow)
        waveShow->UpdateShow(part, flag);
}

void CWaveGraph::ToggleDgtPane()
{
    if (waveShow)
        waveShow->ToggleDgtPane();
}

void CWaveGraph::HideDgtPane()
{
    if (waveShow)
        waveShow->HideDgtPane();
}

void CWaveGraph::SetShowType(int type)
{
    if (waveShow)
        waveShow->SetShowType(type);
}
