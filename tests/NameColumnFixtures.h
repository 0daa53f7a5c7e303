#ifndef OSCIVANE_TESTS_NAMECOLUMNFIXTURES_H
#define OSCIVANE_TESTS_NAMECOLUMNFIXTURES_H

// Shared by the tests of the two name columns: a frame whose command slots
// only note that they ran, a shown frame with a recording, small recordings
// and the event and paint helpers.

#include "GuiSupport.h"
#include "PaintLog.h"
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>

#include <memory>

using namespace guisupport;

namespace {

// A frame whose command slots only note that they ran, and with which
// selection: the columns' menus call them.
class SpyFrame : public CWaveShow
{
public:
    using CWaveShow::CWaveShow;

    QStringList called;
    int selectionAtCall = -2;

    void note(const QString &name, int selection)
    {
        called << name;
        selectionAtCall = selection;
    }
    void OnHideWaveChannel() override { note("OnHideWaveChannel", recording->display.selectedAnalog); }
    void OnResumeGroup() override { note("OnResumeGroup", -2); }
    void OnAnaAmpSingleIn() override { note("OnAnaAmpSingleIn", recording->display.selectedAnalog); }
    void OnAnaAmpSingleOut() override { note("OnAnaAmpSingleOut", recording->display.selectedAnalog); }
    void OnHideTagChannel() override { note("OnHideTagChannel", recording->display.selectedDigital); }
};

// A frame 600 x 400 inside a host widget, shown offscreen: the name columns
// are 300 wide (the settings' default width), the analog row is 262 high
// ((int)(350 x 0.75)) and the status row 85 (88 - 3).
struct View
{
    std::unique_ptr<CComtradeFile> rec;
    QWidget host;
    SpyFrame *frame = nullptr;

    explicit View(const TestRecording *plan, const QSize &size = QSize(600, 400))
    {
        host.resize(size);
        frame = new SpyFrame(&host);
        if (plan) {
            rec = makeRecording(*plan);
            rec->display.valueType = 0;
            frame->SetWaveData(rec.get());
        }
        frame->ResizeFrame(size);
        host.show();
    }
    CAnaAxisShow *names() const { return frame->anaAxisShow; }
    CDgtNameShow *tags() const { return frame->dgtNameShow; }
    WaveDisplayAttr &display() { return rec->display; }
};

// Analog channels with 10 samples each, value = 10 x index + 100 x channel.
inline TestRecording analogPlan(const QStringList &ids, int samples = 10)
{
    QList<TestAnalog> analog;
    for (int c = 0; c < ids.size(); ++c)
        analog.append({ids.at(c), "V", 1 + c % 3, samplesOf(samples, [c](int i) { return 10 * i + 100 * c; })});
    return oneSegment(samples, 1000.0, analog);
}

inline QList<bool> allOnes(int n)
{
    QList<bool> ones;
    for (int i = 0; i < n; ++i)
        ones << true;
    return ones;
}

inline QStringList idsOf(int n, const QString &prefix = QStringLiteral("U"))
{
    QStringList ids;
    for (int i = 0; i < n; ++i)
        ids << prefix + QString::number(i);
    return ids;
}

// Status channels of 10 samples; channel i is 1 somewhere when ones[i].
inline TestRecording statusPlan(const QList<bool> &ones, int mode)
{
    QList<TestStatus> status;
    for (int i = 0; i < ones.size(); ++i) {
        const bool one = ones.at(i);
        status.append({QStringLiteral("S%1").arg(i), statesOf(10, [one](int s) { return one && s > 4; })});
    }
    TestRecording plan = oneSegment(10, 1000.0, {}, status);
    plan.digitalMode = mode;
    return plan;
}

// The state every column test starts from: the settings as loaded, colour
// scheme 1, the seam without calls or queued answers (menu choices too).
inline void resetColumnTest()
{
    CWaveToolEnv::ReloadInstance();
    useColourScheme1();
    testsupport::seam().clear();
}

// Draws one of the column's drawing operations on a logging device the size
// of the column.
template <class F>
inline std::unique_ptr<paintlog::Device> logPaint(QWidget *column, F draw)
{
    auto device = std::make_unique<paintlog::Device>(column->width(), column->height());
    QPainter painter(device.get());
    draw(painter);
    painter.end();
    return device;
}

// Whether a text's baseline lies inside the row that starts at top.
inline bool inRow(const paintlog::Text &t, int top, int rowHeight)
{
    return t.origin.y() > top && t.origin.y() <= top + rowHeight;
}

inline void leftDrag(QWidget *w, const QPoint &from, const QPoint &to)
{
    press(w, from);
    move(w, to, Qt::LeftButton);
    release(w, to);
    move(w, to); // disarms, as the next plain move does
}

inline void contextMenu(QWidget *w, const QPoint &pos)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, w->mapToGlobal(pos));
    QApplication::sendEvent(w, &event);
}

} // namespace

#endif
