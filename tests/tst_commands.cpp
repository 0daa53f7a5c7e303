/*
 * Drives a waveform frame through its commands and checks what they leave behind: display
 * attributes, scroll bars, the offsets copied into the panes, settings and emitted signals. A test
 * builds a synthetic recording, puts it in an offscreen frame, sets the display state by hand,
 * calls a command or slot and compares. Most tests are table driven, with a data function giving
 * the start state and the expected result of each row. The settings are one shared instance that a
 * test may change before building its view, and colour dialogs are answered from a queue in a
 * shared seam, so both are renewed before each run. The expected numbers rest on the frame's
 * geometry and on a step of 2 pixels a sample at zoom 1.
 */
#include "GuiSupport.h"
#include "TestSupport.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QAction>
#include <QMetaMethod>
#include <QScrollBar>
#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <memory>

using namespace guisupport;
using testsupport::seam;

namespace {

// 1000 samples at 1000 Hz (2 pixels a sample at zoom 1), the first sample
// 100 ms before the trigger. Analog channels with largest samples 100, 300
// and 0 (an all-zero channel); a status channel that becomes 1 and one
// that never does.
TestRecording standardPlan(int n = 1000)
{
    // The expected amplitudes depend on these peaks: with the default height 60, channel 0 gets
    // the scale 60 x 45 / 100 = 27 and channel 1 gets 60 x 45 / 300 = 9. The trip channel turns 1
    // at sample 11, so a plan of 11 samples or fewer has no active status channel.
    TestRecording plan = oneSegment(
        n, 1000.0,
        {{"Ua", "V", 1, samplesOf(n, [](int i) { return i % 2 ? 100 : -50; })},
         {"Ub", "V", 2, samplesOf(n, [](int i) { return i % 3 ? 300 : 0; })},
         {"Uz", "V", 3, samplesOf(n, [](int) { return 0; })}},
        {{"Trip", statesOf(n, [](int i) { return i > 10; })}, {"Idle", statesOf(n, [](int) { return 0; })}});
    // At 1 ms a sample, sample i lies at i - 100 ms and the trigger falls on sample 100. The
    // cursor tests count on this, for example dot 501 at 401 ms.
    plan.firstSampleOffsetMs = -100;
    return plan;
}

// A frame inside a host widget, shown offscreen, with a recording unless
// none is asked for. The name column width comes from the settings, so a
// test that needs another one sets it before building the view.
struct View : HostedFrame
{
    // The defaults give the geometry the tables assume: a name column of 300, a 3-pixel gap and
    // 297 pixels for the right panes. With the flag false the plan goes unused and the frame stays
    // without a recording.
    explicit View(const QSize &size = QSize(600, 400), const TestRecording &plan = standardPlan(),
                  bool withRecording = true)
        : HostedFrame(size)
    {
        if (withRecording)
            setRecording(makeRecording(plan));
        showFrame();
    }
};

// Offsets of the three right panes, which must always agree.
void verifyHScroll(const CWaveShow *f, int expected)
{
    // A failing QCOMPARE returns from this helper only, so the calling test runs on after a
    // mismatch here. The test is still reported as failed.
    QCOMPARE(f->timeAxisShow->hScroll, expected);
    QCOMPARE(f->anaShow->hScroll, expected);
    QCOMPARE(f->dgtShow->hScroll, expected);
}

} // namespace

// Qt Test runs each private slot as a test, apart from init and the functions ending in _data,
// which fill the table for the test of the same name. A table and its test share column names and
// types through QFETCH, so a column has to be changed in both places.
class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every row of a table.
    void init();

    void slotTable();
    void zoomX_data();
    void zoomX();
    void zoomFit_data();
    void zoomFit();
    void rectangleZoom_data();
    void rectangleZoom();
    void rectangleZoomDrag();
    void rectangleZoomAtTheLargestOffset();
    void rowZoom_data();
    void rowZoom();
    void channelAmplitude_data();
    void channelAmplitude();
    void bandAmplitude_data();
    void bandAmplitude();
    void amplitudeStaleSelection_data();
    void amplitudeStaleSelection();
    void nameColumnWidth_data();
    void nameColumnWidth();
    void resetScroll();
    void statusPaneMode_data();
    void statusPaneMode();
    void hideAndRestore_data();
    void hideAndRestore();
    void valueMode_data();
    void valueMode();
    void showType();
    void channelColour_data();
    void channelColour();
    void channelLineAndColourDispatch_data();
    void channelLineAndColourDispatch();
    void cursorSteps_data();
    void cursorSteps();
    void cursorStepActions();
    void cursorZone_data();
    void cursorZone();
    void comparisonLine();
    void noRecording();
};

void TestCommands::init()
{
    // Tests write to the shared settings, and commands such as zooming store their results there
    // too. Without a fresh instance a name column of 117 from one test would change the pane
    // widths that the next one expects.
    CWaveToolEnv::ReloadInstance();
    useColourScheme1();
    // Some rows queue a colour that is not asked for, and the tests compare absolute call counts.
    // Leftovers would answer the wrong dialog or raise the count.
    seam().clear();
}

void TestCommands::slotTable()
{
    // The comparison covers order as well as names, since the meta-object lists slots as they are
    // declared. Adding, renaming or moving a slot therefore means changing this list too.
    const QStringList expected = {
        "OnAddLabel",       "OnLabelList",      "OnSetZoneStart",  "OnSetZoneEnd",
        "OnCacelZone",      "OnAnaAmpSingleIn", "OnAnaAmpSingleOut", "OnAnaAmpIn",
        "OnAnaAmpOut",      "OnAnaAmpSet",      "OnAnaAreaIn",     "OnAnaAreaOut",
        "OnAnaColorSet",    "OnAnaLineSet",     "OnDgtColorSet",   "OnDgtLineSet",
        "OnMoveStepLeft",   "OnMoveStepRight",  "OnHideWaveChannel", "OnHideTagChannel",
        "OnZoomSelected",   "OnLineSliderMove", "OnResumeGroup"};
    const QMetaObject *mo = &CWaveShow::staticMetaObject;
    QStringList slotNames;
    // Starting at methodOffset leaves out the methods inherited from the Qt base classes. Signals
    // share the same index range, hence the test of the method type below.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() == QMetaMethod::Slot) {
            QCOMPARE(m.access(), QMetaMethod::Public);
            slotNames << QString::fromLatin1(m.name());
        }
    }
    QCOMPARE(slotNames, expected);

    // Invocable by name, as nothing connects most of them.
    View view;
    // The step from 10 to 11 shows that the call by name really reached the slot, beyond the mere
    // success reported by invokeMethod.
    view.display().lineCDot = 10;
    QVERIFY(QMetaObject::invokeMethod(view.frame, "OnMoveStepRight"));
    QCOMPARE(view.display().lineCDot, 11.0);
    // The argument has to match the slot's int parameter exactly, because invokeMethod looks the
    // method up by its signature and returns false on a mismatch.
    QVERIFY(QMetaObject::invokeMethod(view.frame, "OnLineSliderMove", Q_ARG(int, 4)));
}

void TestCommands::zoomX_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("lineC");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("scroll");

    // Time axis 297 wide (600 - 300 - 3): the offset is Line C's x - 148,
    // at most the scroll bar's maximum (content width - 297 + 50). At zoom
    // z >= 1 a sample is round(2 z) pixels, below 1 the 2-pixel base step
    // scaled by z and truncated.
    QTest::newRow("in 1 -> 2") << true << 1.0 << 500.1 << 2.0 << 500 * 4 - 148;
    // Line C at 500.1 counts as sample 500. At zoom 1 that is x 1000, which less half the axis
    // gives the offset 852.
    QTest::newRow("in 0.5 -> 1") << true << 0.5 << 500.1 << 1.0 << 1000 - 148;
    QTest::newRow("in 8 -> 16") << true << 8.0 << 500.1 << 16.0 << 500 * 32 - 148;
    // Doubling 12 would give 24, so the upper limit 16 applies. The offset is then computed from
    // the limited zoom, at 32 pixels a sample.
    QTest::newRow("in 12 capped") << true << 12.0 << 500.1 << 16.0 << 500 * 32 - 148;
    QTest::newRow("in 16 stays") << true << 16.0 << 500.1 << 16.0 << 500 * 32 - 148;
    QTest::newRow("out 1 -> 0.5") << false << 1.0 << 500.1 << 0.5 << 500 - 148;
    // At 1/16 the content is at most 1000 x 2 / 16 = 125 pixels wide. That fits the 297-pixel
    // axis, so the offset can only be 0.
    QTest::newRow("out 1/8 -> 1/16") << false << 0.125 << 500.1 << 0.0625 << 0;
    QTest::newRow("out 1/16 back to 1/16") << false << 0.0625 << 500.1 << 0.0625 << 0;
    // Half of 0.1 is 0.05, which is below the lower limit and is raised to 0.0625.
    QTest::newRow("out 0.1 -> 0.0625") << false << 0.1 << 500.1 << 0.0625 << 0;
    // Centring x 0 would need the offset -148, and the bar does not go below 0.
    QTest::newRow("Line C at 0") << true << 1.0 << 0.0 << 2.0 << 0;
    // A cursor on or beyond the last sample stands at the end of the
    // content (4000 pixels at zoom 2), not at x 0; centring it would pass
    // the bar's maximum 4000 - 297 + 50.
    QTest::newRow("Line C on the sample count") << true << 1.0 << 1000.1 << 2.0 << 4000 - 247;
    QTest::newRow("stale Line C far beyond") << true << 1.0 << 90000.0 << 2.0 << 4000 - 247;
    QTest::newRow("Line C near the end") << true << 1.0 << 980.0 << 2.0 << 4000 - 247;
    // Before the first sample the panes draw the cursor at the end of the
    // content too, and the view goes there.
    QTest::newRow("Line C before the first sample") << true << 1.0 << -3.0 << 2.0 << 4000 - 247;
}

void TestCommands::zoomX()
{
    QFETCH(bool, in);
    QFETCH(double, start);
    QFETCH(double, lineC);
    QFETCH(double, zoom);
    QFETCH(int, scroll);

    View view;
    CWaveShow *f = view.frame;
    // The 148 and 247 in the table come from this width, so a changed layout shows up here first
    // and not as a puzzling offset.
    QCOMPARE(f->timeAxisShow->width(), 297);
    view.display().zoomX = start;
    // Line C is set before the zoom because the command centres the view on it.
    view.display().lineCDot = lineC;
    if (in)
        f->ZoomInX();
    else
        f->ZoomOutX();
    QCOMPARE(view.display().zoomX, zoom);
    verifyHScroll(f, scroll);
    // The bar holds the offset it handed on; its range follows the new
    // content width.
    QCOMPARE(f->timeAxisShow->scrollBar->value(), scroll);
    // At zoom 2 the content is 4000 pixels wide and the maximum is 4000 - 297 + 50 = 3753. The 50
    // extra pixels leave a gap after the last sample, and content that fits gives a range of 0.
    QCOMPARE(f->timeAxisShow->scrollBar->maximum(), qMax(0, view.rec->TotalWidth() - 297 + 50));
    QCOMPARE(CWaveToolEnv::Instance()->ZoomX, zoom);
}

void TestCommands::zoomFit_data()
{
    QTest::addColumn<QVector<int>>("counts");
    QTest::addColumn<int>("leftMargin");
    QTest::addColumn<double>("lineC");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("scroll");

    // Frame 600 wide: the analog pane is 600 - margin - 3 wide and the fit
    // leaves 80 of it free: margin 117 gives 400. need = samples x 2.
    QTest::newRow("2.4 times wider: 1/3") << QVector<int>{480} << 117 << 0.0 << 1.0 / 3 << 0;
    // The samples of all segments are added up: 300 + 180 = 480 samples need 960 pixels, which is
    // 2.4 times the 400 available, as in the row with one segment.
    QTest::newRow("two segments, 2.4 times") << QVector<int>{300, 180} << 117 << 0.0 << 1.0 / 3 << 0;
    // 200 samples need exactly the 400 pixels available, the border between shrinking and
    // enlarging.
    QTest::newRow("exactly as wide: 1") << QVector<int>{200} << 117 << 0.0 << 1.0 << 0;
    QTest::newRow("50 times wider: 1/60") << QVector<int>{10000} << 117 << 0.0 << 1.0 / 60 << 0;
    // 199 samples need 398 pixels. The ratio 400 / 398 is about 1.005, and (1.005 + 0.5) x 0.8 =
    // 1.2 gives 1.
    QTest::newRow("just narrower: 1") << QVector<int>{199} << 117 << 0.0 << 1.0 << 0;
    // A quarter as wide: (4 + 0.5) x 0.8 = 3.6 gives 3; Line C at 49 is at
    // 49 x 6 = 294, centred in the 480-pixel pane it would be at 294 - 240,
    // but the 300-pixel content fits the axis: the bar's range is 0..0.
    QTest::newRow("a quarter as wide: 3") << QVector<int>{50} << 117 << 49.0 << 3.0 << 0;
    // One sample needs 2 pixels, so the ratio is 200 and (200 + 0.5) x 0.8 = 160.4 gives 160. The
    // limit 16 of the step-by-step zoom does not apply to the fit.
    QTest::newRow("one sample: no bound") << QVector<int>{1} << 117 << 0.0 << 160.0 << 0;
    // No sound fit: the zoom stays.
    QTest::newRow("no samples") << QVector<int>{0} << 117 << 0.0 << 2.0 << 0;
    QTest::newRow("no segments") << QVector<int>{} << 117 << 0.0 << 2.0 << 0;
    // 600 - 517 - 3 = 80, so nothing is left once the 80 free pixels are taken off. The next row
    // leaves a 60-pixel pane and a negative width to fit into.
    QTest::newRow("pane exactly 80 wide") << QVector<int>{480} << 517 << 0.0 << 2.0 << 0;
    QTest::newRow("pane below 80 wide") << QVector<int>{480} << 537 << 0.0 << 2.0 << 0;
}

void TestCommands::zoomFit()
{
    QFETCH(QVector<int>, counts);
    QFETCH(int, leftMargin);
    QFETCH(double, lineC);
    QFETCH(double, zoom);
    QFETCH(int, scroll);

    // The width has to be in the settings before the view exists, because the frame takes its name
    // column from there.
    CWaveToolEnv::Instance()->LeftMargin = leftMargin;
    TestRecording plan;
    plan.counts = counts;
    // Each segment needs its own rate, so the list has as many entries as there are counts,
    // including none.
    plan.rates = QVector<double>(counts.size(), 1000.0);
    View view(QSize(600, 400), plan);
    QCOMPARE(view.frame->anaShow->width(), 600 - leftMargin - 3);
    // The start value 2 differs from every fitted zoom in the table. A row that expects 2
    // therefore proves that the command left the zoom alone.
    view.display().zoomX = 2.0;
    view.display().lineCDot = lineC;
    view.frame->ZoomFit();
    // A division by an empty width or a missing sample count would show up here as infinity or
    // NaN.
    QVERIFY(std::isfinite(view.display().zoomX));
    QCOMPARE(view.display().zoomX, zoom);
    verifyHScroll(view.frame, scroll);
    QCOMPARE(view.frame->timeAxisShow->scrollBar->value(), scroll);
}

void TestCommands::rectangleZoom_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<double>("startZoom");
    QTest::addColumn<double>("startAmp");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("amp");
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("vscroll");

    // Frame 1120 x 400 with margin 117 and the status row hidden: the analog
    // pane is 1000 x 350. The centre x less the margin is the content x at
    // the old zoom; its sample's x at the new zoom less 500 is the new
    // offset. The new amplitude is the old one x 350 / height, at most 20;
    // the vertical offset (centre y x new / old - 175) stays within the
    // bar's range.
    // Centre 270 - 117 = 153 -> sample 76; zoom 10: 76 x 20 - 500.
    QTest::newRow("100 wide on 1000: 10") << QPoint(220, 0) << QPoint(320, 350) << 1.0 << 1.0 << 10.0
                                          << 1.0 << 76 * 20 - 500 << 0;
    // The same rectangle drawn from the bottom right has to give the same result, so neither the
    // size nor the centre may depend on which corner comes first.
    QTest::newRow("corners swapped") << QPoint(320, 350) << QPoint(220, 0) << 1.0 << 1.0 << 10.0 << 1.0
                                     << 76 * 20 - 500 << 0;
    // r = 1/3: 1 / (int)(3000 / 1000).
    QTest::newRow("3000 wide: 1/3") << QPoint(117, 0) << QPoint(3117, 350) << 1.0 << 1.0 << 1.0 / 3 << 1.0
                                    << 0 << 0;
    // Centre 1367 - 117 = 1250 -> sample 625, at 1/2 on x 625.
    QTest::newRow("2500 wide: 1/2") << QPoint(117, 0) << QPoint(2617, 350) << 1.0 << 1.0 << 0.5 << 1.0
                                    << 625 - 500 << 0;
    // 1000 / 30 is about 33, held at 16. The centre 632 - 117 = 515 lies in sample 257, which
    // stands at 257 x 32 = 8224 at the new zoom.
    QTest::newRow("30 wide: capped at 16") << QPoint(617, 0) << QPoint(647, 350) << 1.0 << 1.0 << 16.0 << 1.0
                                           << 257 * 32 - 500 << 0;
    QTest::newRow("40000 wide: 1/32") << QPoint(117, 0) << QPoint(40117, 350) << 1.0 << 1.0 << 0.03125
                                      << 1.0 << 0 << 0;
    // Centre 20000 is the end of the content (sample 10000 of 10000): the
    // view goes to the end, as far as the bar reaches (20000 - 1000 + 50).
    QTest::newRow("centre on the content's end") << QPoint(19617, 0) << QPoint(20617, 350) << 1.0 << 1.0
                                                 << 1.0 << 1.0 << 19050 << 0;
    // r = 2 x 1000 / 300 = 6.67 -> 6. Centre 267 - 117 = 150 at 4 pixels a
    // sample -> 37.5 -> 37; 37 x 12 - 500 < 0.
    QTest::newRow("300 wide at zoom 2: 6") << QPoint(117, 0) << QPoint(417, 350) << 2.0 << 1.0 << 6.0 << 1.0
                                           << 0 << 0;
    // Vertical: centre 18 x 10 - 175 = 5.
    QTest::newRow("35 high: 10") << QPoint(117, 1) << QPoint(1117, 36) << 1.0 << 1.0 << 1.0 << 10.0 << 0 << 5;
    // Centre 117 x 10 - 175 = 995, within the range 3 x 600 - 350.
    QTest::newRow("35 high lower down") << QPoint(117, 100) << QPoint(1117, 135) << 1.0 << 1.0 << 1.0 << 10.0
                                        << 0 << 995;
    // 167 x 10 - 175 = 1495 lies beyond the range: the bar stops at 1450.
    QTest::newRow("35 high near the bottom") << QPoint(117, 150) << QPoint(1117, 185) << 1.0 << 1.0 << 1.0
                                             << 10.0 << 0 << 1450;
    // 350 / 7 = 50 is held at 20. The centre y is 4, and 4 x 20 - 175 is negative, so the pane
    // stays at the top.
    QTest::newRow("7 high: capped at 20") << QPoint(117, 1) << QPoint(1117, 8) << 1.0 << 1.0 << 1.0 << 20.0
                                          << 0 << 0;
    // 350 / 700 = 0.5. The centre 350 moves to 175, exactly half the pane, which gives offset 0.
    QTest::newRow("700 high: no lower bound") << QPoint(117, 0) << QPoint(1117, 700) << 1.0 << 1.0 << 1.0
                                              << 0.5 << 0 << 0;
    // The ratio 350 / 350 = 1 multiplies the present amplitude, so 2 stays 2 and does not fall
    // back to 1.
    QTest::newRow("350 high at 2: stays 2") << QPoint(117, 0) << QPoint(1117, 350) << 1.0 << 2.0 << 1.0 << 2.0
                                            << 0 << 0;
    // An empty rectangle gives no sound ratio: nothing changes.
    QTest::newRow("zero width") << QPoint(300, 10) << QPoint(300, 200) << 1.0 << 1.0 << 1.0 << 1.0 << 0 << 0;
    QTest::newRow("zero height") << QPoint(200, 100) << QPoint(400, 100) << 1.0 << 1.0 << 1.0 << 1.0 << 0
                                 << 0;
    // The start values 2 and 3 differ from the defaults, so this row would also catch a command
    // that resets the factors when the rectangle is empty.
    QTest::newRow("a point") << QPoint(200, 100) << QPoint(200, 100) << 2.0 << 3.0 << 2.0 << 3.0 << 0 << 0;
}

void TestCommands::rectangleZoom()
{
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(double, startZoom);
    QFETCH(double, startAmp);
    QFETCH(double, zoom);
    QFETCH(double, amp);
    QFETCH(int, scroll);
    QFETCH(int, vscroll);

    CWaveToolEnv::Instance()->LeftMargin = 117;
    TestRecording plan = standardPlan(10000);
    // Mode 2 hides the status row and gives the analog pane the full 350 pixels on which the
    // table's amplitudes and vertical offsets are based.
    plan.digitalMode = 2;
    View view(QSize(1120, 400), plan);
    CWaveShow *f = view.frame;
    QCOMPARE(f->anaShow->size(), QSize(1000, 350));
    view.display().zoomX = startZoom;
    view.display().waveZoomY = startAmp;
    // The corners are in frame coordinates and are set directly, which leaves the mouse handling
    // to the drag test and allows rectangles larger than the window.
    f->zoomStart = start;
    f->zoomEnd = end;
    f->OnZoomSelected();

    QVERIFY(std::isfinite(view.display().zoomX) && std::isfinite(view.display().waveZoomY));
    QCOMPARE(view.display().zoomX, zoom);
    QCOMPARE(view.display().waveZoomY, amp);
    QCOMPARE(f->timeAxisShow->scrollBar->value(), scroll);
    verifyHScroll(f, scroll);
    // The bar and both panes beside it are compared separately, because the names and curves of
    // the analog row would drift apart if only one of them took the new offset.
    QCOMPARE(f->anaShow->scrollBar->value(), vscroll);
    QCOMPARE(f->anaShow->vScroll, vscroll);
    QCOMPARE(f->anaAxisShow->vScroll, vscroll);
}

void TestCommands::rectangleZoomDrag()
{
    CWaveToolEnv::Instance()->LeftMargin = 117;
    TestRecording plan = standardPlan(10000);
    plan.digitalMode = 2;
    View view(QSize(1120, 400), plan);
    CWaveShow *f = view.frame;
    QSignalSpy selected(f, &CWaveShow::ZoomSelected);
    f->SetMouseTool(2);
    // The drag covers y 1 to 351, which is the full pane height of 350, so the amplitude stays 1
    // and only the time zoom changes.
    press(f, QPoint(220, 1));
    move(f, QPoint(320, 351), Qt::LeftButton);
    release(f, QPoint(320, 351));
    QCOMPARE(selected.count(), 1);
    // Finishing the rectangle switches the mouse tool from 2 to 3. A further rectangle needs tool
    // 2 to be chosen again, as is done below.
    QCOMPARE(f->MouseTool, 3);
    QCOMPARE(view.display().zoomX, 10.0);
    verifyHScroll(f, 76 * 20 - 500);

    // A click without a drag leaves the zoom alone.
    f->SetMouseTool(2);
    press(f, QPoint(500, 100));
    release(f, QPoint(500, 100));
    // The click still emits the signal, so whoever receives it has to cope with an empty
    // rectangle.
    QCOMPARE(selected.count(), 2);
    QCOMPARE(view.display().zoomX, 10.0);
    QCOMPARE(view.display().waveZoomY, 1.0);
}

// An offset at the end of the int range (content wider than 2^31 pixels
// is held there): the rectangle's centre is taken without overflow; it lies
// beyond the content, so the view starts at 0.
void TestCommands::rectangleZoomAtTheLargestOffset()
{
    View view;
    CWaveShow *f = view.frame;
    // The offset goes straight to the panes, since a scroll bar would limit it to its own range.
    // The centre lies 100 pixels inside the pane, and 100 added to INT_MAX - 10 no longer fits an
    // int.
    f->SyncHScroll(INT_MAX - 10);
    f->zoomStart = QPoint(350, 50);
    f->zoomEnd = QPoint(450, 150);
    f->OnZoomSelected();
    // The rectangle is 100 pixels wide in a 297-pixel pane: 2.97 is cut to 2.
    QCOMPARE(view.display().zoomX, 2.0);
    verifyHScroll(f, 0);
}

void TestCommands::rowZoom_data()
{
    QTest::addColumn<int>("command"); // 0 WaveAmpIn, 1 WaveAmpOut, 2 TagsAmpIn, 3 TagsAmpOut
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("expected");

    QTest::newRow("wave in") << 0 << 1.0 << 1.1;
    // A step is 0.1. 19.95 + 0.1 would pass the limit, so the result is exactly 20.
    QTest::newRow("wave in to 20") << 0 << 19.95 << 20.0;
    QTest::newRow("wave in at 20") << 0 << 20.0 << 20.0;
    QTest::newRow("wave out") << 1 << 1.0 << 0.9;
    QTest::newRow("wave out 0.55 -> 0.5") << 1 << 0.55 << 0.5;
    QTest::newRow("wave out at 0.5") << 1 << 0.5 << 0.5;
    // The status rows may grow to 100 where the analog ones stop at 20. This row makes sure that
    // the two limits are not mixed up.
    QTest::newRow("tags in past 20") << 2 << 20.0 << 20.1;
    QTest::newRow("tags in to 100") << 2 << 99.95 << 100.0;
    QTest::newRow("tags in at 100") << 2 << 100.0 << 100.0;
    QTest::newRow("tags out 0.55 -> 0.5") << 3 << 0.55 << 0.5;
}

void TestCommands::rowZoom()
{
    QFETCH(int, command);
    QFETCH(double, start);
    QFETCH(double, expected);

    View view;
    CWaveShow *f = view.frame;
    // This has to be a reference: the commands work on the frame's own attributes, and a copy
    // would see none of their changes.
    WaveDisplayAttr &d = view.display();
    const bool wave = command < 2;
    (wave ? d.waveZoomY : d.tagsZoomY) = start;
    switch (command) {
    case 0: f->WaveAmpIn(); break;
    case 1: f->WaveAmpOut(); break;
    case 2: f->TagsAmpIn(); break;
    default: f->TagsAmpOut(); break;
    }
    // QCOMPARE compares doubles with a relative tolerance, so sums of 0.1 steps need not match the
    // table to the last bit.
    QCOMPARE(wave ? d.waveZoomY : d.tagsZoomY, expected);
    // The other factor stays; the settings follow.
    QCOMPARE(wave ? d.tagsZoomY : d.waveZoomY, 1.0);
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    QCOMPARE(wave ? env->WaveZoomY : env->TagsZoomY, expected);
}

void TestCommands::channelAmplitude_data()
{
    QTest::addColumn<int>("command"); // 0 SingleIn, 1 SingleOut, 2 AmpIn, 3 AmpOut
    QTest::addColumn<int>("selected");
    QTest::addColumn<double>("startHeight");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("fullScale");
    QTest::addColumn<double>("scale");

    // Channel 0 has full scale 100: scale = height x 45 / full scale.
    QTest::newRow("single in") << 0 << 0 << 60.0 << 65.0 << 100.0 << 65 * 45 / 100.0;
    QTest::newRow("single out") << 1 << 0 << 60.0 << 55.0 << 100.0 << 55 * 45 / 100.0;
    // A step is 5. 8 - 5 = 3 would fall below the smallest height, so the result is 5 and the
    // scale follows the limited height.
    QTest::newRow("single out 8 -> 5") << 1 << 0 << 8.0 << 5.0 << 100.0 << 5 * 45 / 100.0;
    QTest::newRow("single out at 5") << 1 << 0 << 5.0 << 5.0 << 100.0 << 5 * 45 / 100.0;
    // These two commands change the full scale and leave the height alone. Half the full scale
    // draws the curve twice as tall: 60 x 45 / 50 = 54 in place of 27.
    QTest::newRow("amp in halves the full scale") << 2 << 0 << 60.0 << 60.0 << 50.0 << 60 * 45 / 50.0;
    QTest::newRow("amp out doubles it") << 3 << 0 << 60.0 << 60.0 << 200.0 << 60 * 45 / 200.0;
    QTest::newRow("channel 1") << 0 << 1 << 60.0 << 65.0 << 300.0 << 65 * 45 / 300.0;
    // All-zero channel 2: the height changes, the scale stays (1.0).
    QTest::newRow("zero full scale, single in") << 0 << 2 << 60.0 << 65.0 << 0.0 << 1.0;
    QTest::newRow("zero full scale, amp in") << 2 << 2 << 60.0 << 60.0 << 0.0 << 1.0;
    QTest::newRow("zero full scale, amp out") << 3 << 2 << 60.0 << 60.0 << 0.0 << 1.0;
}

void TestCommands::channelAmplitude()
{
    QFETCH(int, command);
    QFETCH(int, selected);
    QFETCH(double, startHeight);
    QFETCH(double, height);
    QFETCH(double, fullScale);
    QFETCH(double, scale);

    View view;
    CWaveShow *f = view.frame;
    WaveDisplayAttr &d = view.display();
    d.selectedAnalog = selected;
    d.analogHeight[selected] = startHeight;
    d.waveZoomY = 2;
    // The attributes above were written behind the pane's back, so its scroll range is brought up
    // to date by hand before the command runs.
    f->anaShow->UpdateScrollRange();
    switch (command) {
    case 0: f->OnAnaAmpSingleIn(); break;
    case 1: f->OnAnaAmpSingleOut(); break;
    case 2: f->OnAnaAmpIn(); break;
    default: f->OnAnaAmpOut(); break;
    }
    QCOMPARE(d.analogHeight[selected], height);
    QCOMPARE(view.rec->fullScales.at(selected), fullScale);
    // With a full scale of 0 the division would give infinity or NaN. The all-zero channel has to
    // keep its finite scale.
    QVERIFY(std::isfinite(d.analogScale[selected]));
    QCOMPARE(d.analogScale[selected], scale);
    // Only the selected channel changes.
    for (int i = 0; i < 3; ++i) {
        if (i != selected)
            QCOMPARE(d.analogHeight[i], 60.0);
    }
    // The analog range follows the bands at zoom 2 in the 262-pixel pane.
    QCOMPARE(f->anaShow->scrollBar->maximum(), qMax(0, int(height * 2) + 2 * 120 - 262));
}

void TestCommands::bandAmplitude_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("selected");
    QTest::addColumn<double>("startHeight");
    QTest::addColumn<QVector<double>>("heights");
    QTest::addColumn<QVector<double>>("scales");

    // Channel 2 (all zero) joins band 0 with channel 0; channel 1 stays
    // alone. The scales use band 0's height; the zero channel keeps 1.0.
    QTest::newRow("in") << true << 0 << 60.0 << QVector<double>{65, 60, 65}
                        << QVector<double>{65 * 45 / 100.0, 60 * 45 / 300.0, 1.0};
    QTest::newRow("in, picked by the zero channel") << true << 2 << 60.0 << QVector<double>{65, 60, 65}
                                                    << QVector<double>{65 * 45 / 100.0, 60 * 45 / 300.0, 1.0};
    QTest::newRow("out") << false << 0 << 60.0 << QVector<double>{55, 60, 55}
                         << QVector<double>{55 * 45 / 100.0, 60 * 45 / 300.0, 1.0};
    // 7 - 5 = 2 is raised to the smallest height 5, for both channels of the band.
    QTest::newRow("out at 7") << false << 0 << 7.0 << QVector<double>{5, 60, 5}
                              << QVector<double>{5 * 45 / 100.0, 60 * 45 / 300.0, 1.0};
    // Picking channel 1 has to leave the shared band alone, so its heights stay 60 and its scales
    // stay as they were.
    QTest::newRow("other band") << true << 1 << 60.0 << QVector<double>{60, 65, 60}
                                << QVector<double>{60 * 45 / 100.0, 65 * 45 / 300.0, 1.0};
}

void TestCommands::bandAmplitude()
{
    QFETCH(bool, in);
    QFETCH(int, selected);
    QFETCH(double, startHeight);
    QFETCH(QVector<double>, heights);
    QFETCH(QVector<double>, scales);

    View view;
    WaveDisplayAttr &d = view.display();
    // Channels with the same group number share a band. Setting channel 2 to group 0 leaves its
    // own band empty.
    d.analogGroup[2] = 0;
    d.analogHeight[0] = d.analogHeight[2] = startHeight;
    d.selectedAnalog = selected;
    if (in)
        view.frame->OnAnaAreaIn();
    else
        view.frame->OnAnaAreaOut();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(d.analogHeight[i], heights.at(i));
        QCOMPARE(d.analogScale[i], scales.at(i));
    }
}

void TestCommands::amplitudeStaleSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("fullScales"); // entries kept in fullScales

    QTest::newRow("none") << -1 << 3;
    QTest::newRow("beyond the channels") << 3 << 3;
    QTest::newRow("stale from a larger recording") << 5 << 3;
    QTest::newRow("beyond the slots") << 4000 << 3;
    // The index is valid among the channels but lies beyond the shortened list, so a check against
    // the channel count alone would not be enough.
    QTest::newRow("no full scale for it") << 1 << 1;
    QTest::newRow("no full scales at all") << 0 << 0;
}

// Selections that name no channel of the current recording, or a channel
// without a full scale, leave every amplitude command without effect.
void TestCommands::amplitudeStaleSelection()
{
    QFETCH(int, selected);
    QFETCH(int, fullScales);

    View view;
    CWaveShow *f = view.frame;
    WaveDisplayAttr &d = view.display();
    // The list is cut before the copy is taken, so the final comparison also catches a command
    // that lengthens it again.
    view.rec->fullScales.resize(fullScales);
    const QVector<double> fullBefore = view.rec->fullScales;
    d.selectedAnalog = selected;
    // The selection is brought into 0 to 2047 so that the test itself stays inside the arrays: -1
    // looks at slot 0 and 4000 at slot 2047.
    const int slot = qBound(0, selected, 2047);
    // Putting the slot into band 0 gives the band commands a real band to find, so only a check of
    // the selection can stop them.
    d.analogGroup[slot] = 0;
    const double scaleBefore = d.analogScale[slot];
    f->OnAnaAmpSingleIn();
    f->OnAnaAmpSingleOut();
    // One step in and one step out cancel each other, 60 to 65 and back to 60. The second step out
    // would leave 55, so a command that wrongly takes effect cannot hide. The pairs below work the
    // same way, with the full scale ending up doubled.
    f->OnAnaAmpSingleOut();
    f->OnAnaAmpIn();
    f->OnAnaAmpOut();
    f->OnAnaAmpOut();
    f->OnAnaAreaIn();
    f->OnAnaAreaOut();
    f->OnAnaAreaOut();
    QCOMPARE(d.analogHeight[slot], 60.0);
    QCOMPARE(d.analogHeight[0], 60.0);
    QCOMPARE(d.analogScale[slot], scaleBefore);
    QCOMPARE(view.rec->fullScales, fullBefore);
}

void TestCommands::nameColumnWidth_data()
{
    QTest::addColumn<bool>("widen");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");

    // Frame 400 wide: at most 380.
    QTest::newRow("widen") << true << 120 << 130;
    // A step is 10, and 375 + 10 is held at 380, the frame width less 20.
    QTest::newRow("widen to 380") << true << 375 << 380;
    QTest::newRow("widen at 380") << true << 380 << 380;
    QTest::newRow("narrow") << false << 120 << 110;
    QTest::newRow("narrow to 0") << false << 5 << 0;
    QTest::newRow("narrow at 0") << false << 0 << 0;
}

void TestCommands::nameColumnWidth()
{
    QFETCH(bool, widen);
    QFETCH(int, start);
    QFETCH(int, expected);

    CWaveToolEnv::Instance()->LeftMargin = start;
    View view(QSize(400, 300));
    CWaveShow *f = view.frame;
    QCOMPARE(f->LeftMargin, start);
    if (widen)
        f->WidenNameColumn();
    else
        f->NarrowNameColumn();
    QCOMPARE(f->LeftMargin, expected);
    QCOMPARE(f->anaAxisShow->width(), expected);
    // The curves start 3 pixels right of the name column, and the same 3 pixels are missing from
    // the time axis width below.
    QCOMPARE(f->anaShow->geometry().left(), expected + 3);
    QCOMPARE(f->timeAxisShow->width(), 400 - expected - 3);
    QCOMPARE(CWaveToolEnv::Instance()->LeftMargin, expected);
    // The time axis's range follows its new width.
    QCOMPARE(f->timeAxisShow->scrollBar->maximum(), qMax(0, 2000 - (400 - expected - 3) + 50));
}

void TestCommands::resetScroll()
{
    View view;
    CWaveShow *f = view.frame;
    view.display().lineCDot = 700;
    // With Line C at 700 and zoom 2 the view moves to 700 x 4 - 148 = 2652. That gives the reset
    // something to undo.
    f->ZoomInX();
    QVERIFY(f->anaShow->hScroll > 0);
    f->timeAxisShow->scrollBar->setValue(300);
    // The vertical offsets are set in the panes without their bars, so the reset has to write them
    // as well as the bar values.
    f->SyncAnaVScroll(7);
    f->SyncDgtVScroll(9);
    f->ResetScroll();
    verifyHScroll(f, 0);
    QCOMPARE(f->timeAxisShow->scrollBar->value(), 0);
    QCOMPARE(f->anaShow->scrollBar->value(), 0);
    QCOMPARE(f->dgtShow->scrollBar->value(), 0);
    QCOMPARE(f->anaShow->vScroll, 0);
    QCOMPARE(f->anaAxisShow->vScroll, 0);
    QCOMPARE(f->dgtShow->vScroll, 0);
    QCOMPARE(f->dgtNameShow->vScroll, 0);

    // Offsets moved without the bars (the bar already at 0) go back too.
    f->SyncHScroll(50);
    QCOMPARE(f->timeAxisShow->scrollBar->value(), 0);
    // A QScrollBar already at 0 emits no valueChanged when set to 0 again. A reset that relied on
    // the bar alone would leave the panes at 50.
    f->ResetScroll();
    verifyHScroll(f, 0);
}

void TestCommands::statusPaneMode_data()
{
    QTest::addColumn<int>("command"); // 0 Toggle, 1 ShowActiveOnly, 2 Hide
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("anyOne"); // a status channel becomes 1
    QTest::addColumn<int>("mode");

    QTest::newRow("toggle 0 -> 2") << 0 << 0 << true << 2;
    // Toggling leads from 0 to 2 and from either other mode back to 0, so mode 1 is not restored
    // after hiding.
    QTest::newRow("toggle 1 -> 0") << 0 << 1 << true << 0;
    QTest::newRow("toggle 2 -> 0") << 0 << 2 << true << 0;
    QTest::newRow("active only, some 1") << 1 << 0 << true << 1;
    QTest::newRow("active only, from hidden") << 1 << 2 << true << 1;
    // With no channel that ever becomes 1 the pane would be empty, so it is hidden and the mode
    // becomes 2.
    QTest::newRow("active only, never 1") << 1 << 0 << false << 2;
    QTest::newRow("hide from 0") << 2 << 0 << true << 2;
    QTest::newRow("hide from 1") << 2 << 1 << true << 2;
}

void TestCommands::statusPaneMode()
{
    QFETCH(int, command);
    QFETCH(int, start);
    QFETCH(bool, anyOne);
    QFETCH(int, mode);

    TestRecording plan = standardPlan();
    if (!anyOne)
        plan.status[0].states = statesOf(1000, [](int) { return 0; });
    // The start mode goes in through the plan, so the first layout of the view already matches it.
    plan.digitalMode = start;
    View view(QSize(600, 400), plan);
    CWaveShow *f = view.frame;
    view.display().waveZoomY = 2; // three bands of 120
    f->anaShow->UpdateScrollRange();
    switch (command) {
    case 0: f->ToggleDgtPane(); break;
    case 1: f->ShowActiveDgtOnly(); break;
    default: f->HideDgtPane(); break;
    }
    QCOMPARE(int(view.display().digitalMode), mode);
    // The layout follows: mode 2 gives the analog row all 350 pixels.
    const int waveHgt = mode == 2 ? 350 : 262;
    QCOMPARE(f->WaveViewHgt, waveHgt);
    QCOMPARE(f->anaShow->height(), waveHgt);
    QCOMPARE(f->TagsViewTop, waveHgt);
    QCOMPARE(f->dgtShow->geometry().top(), waveHgt + 3);
    // In mode 2 no room is left for the pane. The lower bound lets a height of 0 and a negative
    // one both count as none.
    QCOMPARE(qMax(0, f->dgtShow->height()), mode == 2 ? 0 : 85);
    // The three bands take 360 pixels, which leaves 98 to scroll in the 262-pixel pane and 10 in
    // the 350-pixel one.
    QCOMPARE(f->anaShow->scrollBar->maximum(), 360 - waveHgt);
}

void TestCommands::hideAndRestore_data()
{
    QTest::addColumn<int>("analog");  // selectedAnalog
    QTest::addColumn<int>("digital"); // selectedDigital
    QTest::addColumn<int>("group");   // analogGroup of the selection
    QTest::addColumn<QVector<bool>>("hidden"); // groupHidden[0..2]
    QTest::addColumn<QVector<int>>("rows");   // digitalSlot[0..1]

    QTest::newRow("hide channel 1") << 1 << -1 << 1 << QVector<bool>{false, true, false} << QVector<int>{0, 1};
    // Channel 2 was moved to band 0, so hiding it hides group 0 and with it channel 0. The command
    // works on the whole band, not on one curve.
    QTest::newRow("hide the band it joined") << 2 << -1 << 0 << QVector<bool>{true, false, false}
                                             << QVector<int>{0, 1};
    // A hidden status channel is marked by row -1, while the other channel keeps its row 0.
    QTest::newRow("hide status 1") << -1 << 1 << 1 << QVector<bool>{false, false, false} << QVector<int>{0, -1};
    QTest::newRow("none selected") << -1 << -1 << 1 << QVector<bool>{false, false, false} << QVector<int>{0, 1};
    // Selections left from a larger recording name no channel here.
    QTest::newRow("stale analog") << 5 << -1 << 1 << QVector<bool>{false, false, false} << QVector<int>{0, 1};
    QTest::newRow("stale status") << -1 << 4 << 1 << QVector<bool>{false, false, false} << QVector<int>{0, 1};
    QTest::newRow("beyond the slots") << 4000 << 2048 << 1 << QVector<bool>{false, false, false}
                                      << QVector<int>{0, 1};
    // The channel is valid here but its group number is not. Using the number unchecked would
    // write outside the table of hidden bands.
    QTest::newRow("group beyond the bands") << 1 << -1 << 5000 << QVector<bool>{false, false, false}
                                            << QVector<int>{0, 1};
}

void TestCommands::hideAndRestore()
{
    QFETCH(int, analog);
    QFETCH(int, digital);
    QFETCH(int, group);
    QFETCH(QVector<bool>, hidden);
    QFETCH(QVector<int>, rows);

    View view;
    CWaveShow *f = view.frame;
    WaveDisplayAttr &d = view.display();
    // This guards the test's own write, as one row selects 4000, which is beyond the 2048 slots.
    if (analog >= 0 && analog < 2048)
        d.analogGroup[analog] = group;
    d.selectedAnalog = analog;
    d.selectedDigital = digital;
    // Both commands run in every row, so each one also shows that it does nothing when only the
    // other kind of channel is selected.
    f->OnHideWaveChannel();
    f->OnHideTagChannel();
    for (int g = 0; g < 3; ++g)
        QCOMPARE(d.groupHidden[g], hidden.at(g));
    QCOMPARE(d.digitalSlot[0], rows.at(0));
    QCOMPARE(d.digitalSlot[1], rows.at(1));

    // Restoring brings back the default bands, rows, heights and scales.
    d.analogHeight[0] = 90;
    d.analogScale[0] = 5;
    d.groupHidden[1] = true;
    d.analogGroup[2] = 0;
    d.digitalSlot[0] = -1;
    d.zoomX = 4;
    d.waveZoomY = 2;
    f->anaShow->UpdateScrollRange();
    QCOMPARE(f->anaShow->scrollBar->maximum(), 0); // one band of 180 shown
    f->OnResumeGroup();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(d.analogGroup[i], i);
        QVERIFY(!d.groupHidden[i]);
        QCOMPARE(d.analogHeight[i], 60.0);
        QCOMPARE(d.analogScale[i], d.analogBaseScale[i]);
    }
    QCOMPARE(d.analogScale[0], 60 * 45 / 100.0);
    QCOMPARE(d.digitalSlot[0], 0);
    QCOMPARE(d.digitalSlot[1], 1);
    // Restoring covers bands, rows, heights and scales. The time zoom and the selection survive,
    // and so does the amplitude factor 2, as the 120-pixel bands in the range below show.
    QCOMPARE(d.zoomX, 4.0);
    QCOMPARE(d.selectedAnalog, analog);
    QCOMPARE(f->anaShow->scrollBar->maximum(), 3 * 120 - 262);
}

void TestCommands::valueMode_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("units");

    // File units W and V, shown as kW and kV (primary) at the start.
    QTest::newRow("file values") << 1 << 0 << 0 << QStringList{"W", "V"};
    QTest::newRow("primary") << 0 << 1 << 1 << QStringList{"kW", "kV"};
    QTest::newRow("secondary") << 1 << 2 << 2 << QStringList{"W", "V"};
    // The units set by hand stay kW and kV, although mode 2 would turn them into W and V. This
    // shows that choosing the present mode skips the recalculation.
    QTest::newRow("same mode: nothing") << 2 << 2 << 2 << QStringList{"kW", "kV"};
    QTest::newRow("unknown mode 3: nothing") << 1 << 3 << 1 << QStringList{"kW", "kV"};
    QTest::newRow("negative mode: nothing") << 1 << -1 << 1 << QStringList{"kW", "kV"};
}

void TestCommands::valueMode()
{
    QFETCH(int, start);
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(QStringList, units);

    TestRecording plan = oneSegment(10, 1000.0,
                                    {{"P", "W", 0, samplesOf(10, [](int i) { return i; })},
                                     {"U", "V", 1, samplesOf(10, [](int i) { return i; })}});
    View view(QSize(600, 400), plan);
    view.display().valueType = quint8(start);
    // The units are overwritten after loading, so the test can tell whether the command rebuilt
    // them or left them alone.
    view.rec->analogChannels[0].unit = "kW";
    view.rec->analogChannels[1].unit = "kV";
    view.frame->SetValueMode(mode);
    QCOMPARE(int(view.display().valueType), type);
    QCOMPARE(view.rec->analogChannels.at(0).unit, units.at(0));
    QCOMPARE(view.rec->analogChannels.at(1).unit, units.at(1));
}

void TestCommands::showType()
{
    TestRecording plan = oneSegment(10, 1000.0);
    for (const char *name : {"A0", "A1", "A2", "A3", "A4"})
        plan.analog.append({name, "W", 0, samplesOf(10, [](int i) { return i; })});
    View view(QSize(600, 400), plan);
    // 250 and 299 lie in the protected range, while 199 and 300 stand just outside it and are
    // replaced like any other type.
    const QVector<int> before = {0, 250, 299, 300, 199};
    for (int i = 0; i < before.size(); ++i)
        view.rec->analogChannels[i].showType = before.at(i);
    // The mode is written directly, without the command that rebuilds the units, so the kW
    // expected below can only come from setting the show type.
    view.display().valueType = 1;
    view.frame->SetShowType(7);
    // The peak series of the 200s stay; the units follow the value mode.
    const QVector<int> after = {7, 250, 299, 7, 7};
    for (int i = 0; i < after.size(); ++i) {
        QCOMPARE(view.rec->analogChannels.at(i).showType, after.at(i));
        QCOMPARE(view.rec->analogChannels.at(i).unit, QStringLiteral("kW"));
    }
}

void TestCommands::channelColour_data()
{
    QTest::addColumn<bool>("analog");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QColor>("answer"); // invalid: the dialog is cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("changed");

    const QColor blue(0, 0, 255);
    QTest::newRow("analog chosen") << true << 1 << blue << true << true;
    QTest::newRow("analog cancelled") << true << 1 << QColor() << true << false;
    // Channel 1's default colour is green (0, 200, 0): the same choice.
    QTest::newRow("analog unchanged") << true << 1 << QColor(0, 200, 0) << true << false;
    QTest::newRow("analog none selected") << true << -1 << blue << false << false;
    QTest::newRow("analog stale") << true << 3 << blue << false << false;
    QTest::newRow("status chosen") << false << 1 << blue << true << true;
    QTest::newRow("status cancelled") << false << 1 << QColor() << true << false;
    QTest::newRow("status stale") << false << 2 << blue << false << false;
}

void TestCommands::channelColour()
{
    QFETCH(bool, analog);
    QFETCH(int, selected);
    QFETCH(QColor, answer);
    QFETCH(bool, asked);
    QFETCH(bool, changed);

    View view;
    WaveDisplayAttr &d = view.display();
    const int slot = qBound(0, selected, 2047);
    const QColor before = analog ? d.analogColor[slot] : d.digitalColor[slot];
    seam().colors.enqueue(answer);
    if (analog) {
        d.selectedAnalog = selected;
        view.frame->OnAnaColorSet();
    } else {
        d.selectedDigital = selected;
        view.frame->OnDgtColorSet();
    }
    // A selection that names no channel must not open the dialog at all, so the number of calls is
    // checked and not only the colour.
    QCOMPARE(seam().count("color"), asked ? 1 : 0);
    if (asked)
        QVERIFY(seam().calls.last().title.isEmpty());
    const QColor now = analog ? d.analogColor[slot] : d.digitalColor[slot];
    QCOMPARE(now, changed ? answer : before);
}

void TestCommands::channelLineAndColourDispatch_data()
{
    QTest::addColumn<int>("analog");
    QTest::addColumn<int>("digital");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("analogChanged");
    QTest::addColumn<bool>("digitalChanged");

    QTest::newRow("analog first") << 0 << 1 << true << true << false;
    QTest::newRow("status only") << -1 << 1 << true << false << true;
    // The analog selection 7 names no channel, so the command goes on to the status selection.
    // Testing only for a negative number would stop at the stale one.
    QTest::newRow("stale analog falls to status") << 7 << 0 << true << false << true;
    QTest::newRow("none") << -1 << -1 << false << false << false;
    QTest::newRow("both stale") << 3 << 2 << false << false << false;
}

void TestCommands::channelLineAndColourDispatch()
{
    QFETCH(int, analog);
    QFETCH(int, digital);
    QFETCH(bool, result);
    QFETCH(bool, analogChanged);
    QFETCH(bool, digitalChanged);

    View view;
    WaveDisplayAttr &d = view.display();
    // Both selections are set together, as the order of precedence shows only when the two
    // compete.
    d.selectedAnalog = analog;
    d.selectedDigital = digital;
    const QColor blue(0, 0, 255);

    // The line commands do nothing, so only the result tells.
    QCOMPARE(view.frame->SetChannelLine(), result);
    QCOMPARE(seam().count("color"), 0);

    seam().colors.enqueue(blue);
    QCOMPARE(view.frame->SetChannelColor(), result);
    QCOMPARE(seam().count("color"), result ? 1 : 0);
    // Only the channel that won may turn blue. For stale selections the clamped slot is looked at,
    // so a write past the channels in use is noticed too.
    QCOMPARE(d.analogColor[qBound(0, analog, 2047)] == blue, analogChanged);
    QCOMPARE(d.digitalColor[qBound(0, digital, 2047)] == blue, digitalChanged);
}

void TestCommands::cursorSteps_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("right");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("dot");
    QTest::addColumn<double>("time");

    // First sample 100 ms before the trigger, 1 ms a sample.
    QTest::newRow("right") << 1000 << true << 500.1 << 501.1 << 401.0;
    QTest::newRow("left") << 1000 << false << 500.1 << 499.1 << 399.0;
    QTest::newRow("left at 0") << 1000 << false << 0.0 << 0.0 << -100.0;
    QTest::newRow("left below 1") << 1000 << false << 0.6 << 0.0 << -100.0;
    QTest::newRow("right at the last") << 1000 << true << 999.0 << 999.0 << 899.0;
    // 998.5 + 1 = 999.5 is limited to the last sample 999, so the fraction is dropped here.
    QTest::newRow("right past the last") << 1000 << true << 998.5 << 999.0 << 899.0;
    // Kept within 0 .. TotalDots - 1 also from a stale or negative Line C.
    QTest::newRow("stale, left") << 1000 << false << 5000.1 << 999.0 << 899.0;
    QTest::newRow("stale, right") << 1000 << true << 5000.1 << 999.0 << 899.0;
    // -3 + 1 = -2 is still before the recording and is raised to 0, the first sample at -100 ms.
    QTest::newRow("negative, right") << 1000 << true << -3.0 << 0.0 << -100.0;
    // Without samples there is no last index to stop at, and the dot and the time both become 0.
    QTest::newRow("no samples, right") << 0 << true << 7.0 << 0.0 << 0.0;
    QTest::newRow("no samples, left") << 0 << false << 7.0 << 0.0 << 0.0;
}

void TestCommands::cursorSteps()
{
    QFETCH(int, samples);
    QFETCH(bool, right);
    QFETCH(double, start);
    QFETCH(double, dot);
    QFETCH(double, time);

    TestRecording plan = standardPlan(samples);
    if (samples == 0)
        plan.counts.clear();
    View view(QSize(600, 400), plan);
    view.display().lineCDot = start;
    // The spies are connected before the step, since a QSignalSpy records only what is emitted
    // after its construction.
    QSignalSpy lineC(view.rec.get(), &CComtradeFile::LineCChanged);
    QSignalSpy status(view.frame, &CWaveShow::StatusEmited);
    if (right)
        view.frame->OnMoveStepRight();
    else
        view.frame->OnMoveStepLeft();
    QCOMPARE(view.display().lineCDot, dot);
    QCOMPARE(view.display().lineCTime, time);
    // Repaints and signals also when Line C could not move.
    QCOMPARE(lineC.count(), 1);
    QCOMPARE(status.count(), 1);
}

void TestCommands::cursorStepActions()
{
    View view;
    view.display().lineCDot = 20.1;
    // The actions are triggered as a menu or shortcut would do it, which tests their connection to
    // the step slots. 20.1 goes to 22.1 and back to 21.1, and sample 21 lies at -79 ms.
    view.frame->moverightAction->trigger();
    view.frame->moverightAction->trigger();
    QCOMPARE(view.display().lineCDot, 22.1);
    view.frame->moveleftAction->trigger();
    QCOMPARE(view.display().lineCDot, 21.1);
    QCOMPARE(view.display().lineCTime, -79.0);
}

void TestCommands::cursorZone_data()
{
    QTest::addColumn<int>("command"); // 0 start, 1 end, 2 cancel
    QTest::addColumn<double>("dot");
    QTest::addColumn<double>("time");

    // Line B starts at dot 30, time -70; the mouse is at dot 640.2, 540 ms.
    QTest::newRow("zone start: the mouse position") << 0 << 640.2 << 540.0;
    // Ending the zone leaves Line B where it is but still announces it, as the signal counts at
    // the end of the test hold for all three commands.
    QTest::newRow("zone end: Line B stays") << 1 << 30.0 << -70.0;
    QTest::newRow("cancel: the first sample") << 2 << 0.0 << -100.0;
}

void TestCommands::cursorZone()
{
    QFETCH(int, command);
    QFETCH(double, dot);
    QFETCH(double, time);

    View view;
    WaveDisplayAttr &d = view.display();
    d.lineBDot = 30;
    d.lineBTime = -70;
    // The mouse position is written directly in place of a real mouse move, with 640 - 100 = 540
    // ms as the matching time.
    d.hoverDot = 640.2;
    d.hoverTime = 540;
    d.lineCDot = 12;
    QSignalSpy lineB(view.rec.get(), &CComtradeFile::LineBChanged);
    QSignalSpy status(view.frame, &CWaveShow::StatusEmited);
    switch (command) {
    case 0: view.frame->OnSetZoneStart(); break;
    case 1: view.frame->OnSetZoneEnd(); break;
    default: view.frame->OnCacelZone(); break;
    }
    QCOMPARE(d.lineBDot, dot);
    QCOMPARE(d.lineBTime, time);
    // Line C has to stay put, because the zone commands work on Line B alone.
    QCOMPARE(d.lineCDot, 12.0);
    QCOMPARE(lineB.count(), 1);
    QCOMPARE(status.count(), 1);
}

void TestCommands::comparisonLine()
{
    View view;
    view.frame->OnLineSliderMove(40);
    // With the comparison line switched off, which is the state after the settings are renewed,
    // the slider leaves the line at -1.
    QCOMPARE(view.frame->anaShow->compLineY, -1);
    // The setting is changed after the view was built, so the frame has to read it at each move
    // and not keep a copy from its construction.
    CWaveToolEnv::Instance()->ShowCompLine = true;
    view.frame->OnLineSliderMove(40);
    QCOMPARE(view.frame->anaShow->compLineY, 40);
}

void TestCommands::noRecording()
{
    // The false flag skips setting the recording. The commands below therefore run against a null
    // recording, where a missing check would crash.
    View view(QSize(600, 400), standardPlan(), false);
    CWaveShow *f = view.frame;
    QVERIFY(!f->recording);
    QSignalSpy status(f, &CWaveShow::StatusEmited);
    f->ZoomInX();
    f->ZoomOutX();
    f->ZoomFit();
    f->WaveAmpIn();
    f->WaveAmpOut();
    f->TagsAmpIn();
    f->TagsAmpOut();
    f->WidenNameColumn();
    f->NarrowNameColumn();
    f->ResetScroll();
    f->SetValueMode(0);
    f->SetShowType(3);
    QVERIFY(!f->SetChannelLine());
    QVERIFY(!f->SetChannelColor());
    f->ToggleDgtPane();
    f->ShowActiveDgtOnly();
    f->HideDgtPane();
    // Without a recording these calls still report success, unlike the two channel commands above,
    // which return false.
    QVERIFY(f->setAnalogAttr(0));
    QVERIFY(f->setDigitalAttr(0));
    // A real rectangle makes sure that the zoom slot called in the loop is not stopped by an empty
    // one before it meets the missing recording.
    f->zoomStart = QPoint(10, 10);
    f->zoomEnd = QPoint(200, 200);
    const QMetaObject *mo = f->metaObject();
    // Walking the meta-object brings new slots into this test by themselves. A slot whose
    // parameters are anything but a single int makes invoke fail, so the loop would then need a
    // further case.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        if (m.methodType() != QMetaMethod::Slot)
            continue;
        if (m.parameterCount() == 0)
            QVERIFY(m.invoke(f));
        else
            QVERIFY(m.invoke(f, Q_ARG(int, 5)));
    }
    // The cursor steps and zone commands normally emit this signal even when nothing moves, but
    // without a recording they have to stay silent.
    QCOMPARE(status.count(), 0);
    QCOMPARE(seam().count("color"), 0);
    // Widening and narrowing need no recording.
    QCOMPARE(f->LeftMargin, 300);
}

// The class with Q_OBJECT is defined in a source file, so the code that moc generates for it has
// to be included after the definition, as the next line does.
OSCIVANE_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
