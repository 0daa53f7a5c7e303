/*
 * Exercises the wave widget as a whole: the status row under the panes, the handing over of a
 * recording, and the calls it passes on to its inner frame. Each widget test builds a Graph,
 * usually gives it a generated recording, then acts on the widget and looks at the labels, the
 * frame or the recording's display settings. Two recordings are in play: the widget keeps an
 * embedded copy, while after SetRecording the frame works on the caller's object. The cursor and
 * delta texts are static functions and are checked without a widget.
 */
#include "GuiSupport.h"
#include "TestSupport.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CWaveGraph.h"
#include "CWaveShow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPrinter>

#include <QHash>

#include <functional>
#include <memory>

using namespace guisupport;

namespace {

// 1000 samples at 1000 Hz (2 pixels a sample); the trigger is the first
// sample.
std::unique_ptr<CComtradeFile> recordingNamed(const QString &baseName)
{
    // One analog channel repeats the ramp 0 to 49, and one status channel is 0 up to sample 500
    // and 1 from 501 on, so it counts as active.
    auto rec = makeRecording(oneSegment(1000, 1000.0,
                                        {{"Ua", "V", 1, samplesOf(1000, [](int i) { return i % 50; })}},
                                        {{"Trip", statesOf(1000, [](int i) { return i > 500; })}}));
    // The base name turns up as the window title, and the trigger time is the zero point for the
    // texts of Lines B and C.
    rec->baseName = baseName;
    rec->triggerDateTime = QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30, 400));
    return rec;
}

// A wave widget shown offscreen at 800 x 500.
struct Graph
{
    CWaveGraph widget;
    Graph()
    {
        // Sized and shown before use, because the tests read label positions from the layout and
        // send mouse events to the panes.
        widget.resize(800, 500);
        widget.show();
    }
    CWaveShow *frame() { return widget.waveShow; }
};

} // namespace

class TestWaveGraph : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The seam is shared by the whole program. Qt Test calls init before each test function
        // and each data row, so calls recorded earlier cannot distort a later count.
        testsupport::seam().clear();
        testsupport::seam().onPrint = nullptr;
    }

    void cursorText_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("text");
        // Trigger 2024-03-05 10:20:30.400; times are truncated toward zero.
        QTest::newRow("trigger") << 0.0 << "Line B: 2024-03-05 10:20:30.400";
        // 100.9 ms becomes 100, and .400 + .100 gives .500.
        QTest::newRow("truncated") << 100.9 << "Line B: 2024-03-05 10:20:30.500";
        // Toward zero -100.9 becomes -100 and gives .300; rounding down would give .299.
        QTest::newRow("before") << -100.9 << "Line B: 2024-03-05 10:20:30.300";
        // 86400000 ms is 24 hours, so the date has to move on as well as the time.
        QTest::newRow("next day") << 86400000.0 << "Line B: 2024-03-06 10:20:30.400";
        // Converting NaN to an integer is undefined in C++, so it has to be caught beforehand; the
        // result is the plain trigger time.
        QTest::newRow("not a number") << qQNaN() << "Line B: 2024-03-05 10:20:30.400";
    }

    void cursorText()
    {
        QFETCH(double, ms);
        const QDateTime trigger(QDate(2024, 3, 5), QTime(10, 20, 30, 400));
        // QTEST fetches the expected value from the "text" column itself, which is why no QFETCH
        // names it.
        QTEST(CWaveGraph::cursorText("Line B", trigger, ms), "text");
    }

    void deltaText_data()
    {
        QTest::addColumn<double>("lineB");
        QTest::addColumn<double>("lineC");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 10.0 << 30.0 << "Delta: 20ms";
        // Unlike the cursor times, the difference keeps its fraction.
        QTest::newRow("unrounded") << 0.0 << 100.9 << "Delta: 100.9ms";
        // The value is Line C minus Line B, so it turns negative when C lies earlier: 0 - 13.5.
        QTest::newRow("negative") << 13.5 << 0.0 << "Delta: -13.5ms";
        // Numbers carry six significant digits and switch to exponent form beyond that.
        QTest::newRow("six digits") << 0.0 << 1234567.0 << "Delta: 1.23457e+06ms";
    }

    void deltaText()
    {
        QFETCH(double, lineB);
        QFETCH(double, lineC);
        QTEST(CWaveGraph::deltaText(lineB, lineC), "text");
    }

    void initialRow()
    {
        Graph g;
        QCOMPARE(g.widget.triggerLabel->text(), QString("Trigger Line: "));
        QCOMPARE(g.widget.lineBLabel->text(), QString("Line B: "));
        QCOMPARE(g.widget.lineCLabel->text(), QString("Line C: "));
        // Before any recording is set there is no number between the colon and the unit.
        QCOMPARE(g.widget.deltaLabel->text(), QString("Delta:ms"));
        QVERIFY(g.widget.stateLabel->text().isEmpty());
        QCOMPARE(g.widget.stateLabel->width(), 50);
        QVERIFY(g.widget.stateLabel->alignment() & Qt::AlignRight);
        for (QLabel *label : {g.widget.triggerLabel, g.widget.lineBLabel, g.widget.lineCLabel,
                              g.widget.deltaLabel, g.widget.stateLabel})
            QCOMPARE(label->frameShape(), QFrame::NoFrame);
        // The frame on top, the row under it, left to right.
        QVERIFY(g.frame()->geometry().bottom() < g.widget.triggerLabel->geometry().top());
        // These positions come from the layout, so they check the left-to-right order without
        // fixing label widths.
        QVERIFY(g.widget.triggerLabel->x() < g.widget.lineBLabel->x());
        QVERIFY(g.widget.lineBLabel->x() < g.widget.lineCLabel->x());
        QVERIFY(g.widget.lineCLabel->x() < g.widget.deltaLabel->x());
        // QRect::right() is left + width - 1, so equality means that the state label touches the
        // right edge with no margin.
        QCOMPARE(g.widget.stateLabel->geometry().right(), g.widget.width() - 1);
        // The panes draw the embedded empty recording until the first open.
        QCOMPARE(g.frame()->recording, &g.widget.recording);
    }

    void statusRow()
    {
        Graph g;
        auto rec = recordingNamed("rec");
        QVERIFY(g.widget.SetRecording(rec.get()));
        // Both values go straight into the caller's recording, which is the one the frame reads
        // after SetRecording.
        rec->display.lineBTime = 100.9;
        rec->display.lineCTime = -20.0;
        // EmitStatus makes the frame report its current values, from which the row's texts are
        // rebuilt.
        g.frame()->EmitStatus();
        QCOMPARE(g.widget.triggerLabel->text(), QString("Trigger Line: 2024-03-05 10:20:30.400"));
        QCOMPARE(g.widget.lineBLabel->text(), QString("Line B: 2024-03-05 10:20:30.500"));
        QCOMPARE(g.widget.lineCLabel->text(), QString("Line C: 2024-03-05 10:20:30.380"));
        // -20 - 100.9 is computed from the full values, although Line B's own text above shows
        // only 100 whole milliseconds.
        QCOMPARE(g.widget.deltaLabel->text(), QString("Delta: -120.9ms"));
        QCOMPARE(g.widget.stateLabel->text(), QString("OK!"));
    }

    void setRecording()
    {
        Graph g;
        auto rec = recordingNamed("fault_ag");
        QVERIFY(g.widget.SetRecording(rec.get()));
        QCOMPARE(g.widget.windowTitle(), QString("fault_ag"));
        // The embedded copy is filled, yet the frame points at the caller's object. The caller
        // therefore has to keep that object alive as long as the frame uses it.
        QCOMPARE(g.widget.recording.analogChannels.size(), 1);
        QCOMPARE(g.widget.recording.TotalDots(), 1000);
        QCOMPARE(g.frame()->recording, rec.get());

        // A left click 200 pixels into the analog pane moves the caller's
        // Line C (sample 100, 100 ms), not the copy's; the row follows.
        const double copyLineC = g.widget.recording.display.lineCTime;
        press(g.frame()->anaShow, QPoint(200, 20));
        release(g.frame()->anaShow, QPoint(200, 20));
        // The cast drops any fraction left from turning pixels into time.
        QCOMPARE(int(rec->display.lineCTime), 100);
        QCOMPARE(g.widget.recording.display.lineCTime, copyLineC);
        QCOMPARE(g.widget.lineCLabel->text(), QString("Line C: 2024-03-05 10:20:30.500"));
    }

    void setRecordingNull()
    {
        Graph g;
        auto rec = recordingNamed("first");
        QVERIFY(g.widget.SetRecording(rec.get()));
        // Null is refused with false before anything changes, so the title, the embedded copy and
        // the frame's pointer all stay with the first recording.
        QVERIFY(!g.widget.SetRecording(nullptr));
        QCOMPARE(g.widget.windowTitle(), QString("first"));
        QCOMPARE(g.widget.recording.baseName, QString("first"));
        QCOMPARE(g.frame()->recording, rec.get());
    }

    void forwarders()
    {
        Graph g;
        auto rec = recordingNamed("rec");
        g.widget.SetRecording(rec.get());
        // The cursor position may lie between samples; the index drops the fraction, 42.9 giving
        // 42.
        rec->display.lineCDot = 42.9;
        QCOMPARE(g.widget.LineCIndex(), 42);
        // -1 stands for no selected channel, since 0 is already the first one.
        QCOMPARE(g.widget.SelectedAnalog(), -1);
        QCOMPARE(g.widget.SelectedDigital(), -1);
        rec->display.selectedAnalog = 0;
        QCOMPARE(g.widget.SelectedAnalog(), 0);

        g.widget.SetMouseTool(2);
        QCOMPARE(g.frame()->MouseTool, 2);
        g.widget.MoveFrame(5, 7);
        QCOMPARE(g.frame()->pos(), QPoint(5, 7));
        g.widget.ResizeFrame(QSize(640, 420));
        QCOMPARE(g.frame()->size(), QSize(640, 420));

        // Both zooms are moved off 1.0 first; otherwise a reset that did nothing would pass.
        rec->display.zoomX = 4.0;
        rec->display.waveZoomY = 3.0;
        g.widget.ResetZoomAndScroll();
        QCOMPARE(rec->display.zoomX, 1.0);
        QCOMPARE(rec->display.waveZoomY, 1.0);

        // The print goes to the frame, which asks for the dialog first.
        g.widget.PrintShow();
        // Exactly one recorded call, which relies on init having emptied the seam.
        QCOMPARE(testsupport::seam().count("print"), 1);

        // SetWaveData hands the frame the embedded copy.
        QVERIFY(g.widget.SetWaveData());
        QCOMPARE(g.frame()->recording, &g.widget.recording);
    }

    void commandForwarders_data()
    {
        // A command, then what it changed in the caller's recording.
        QTest::addColumn<QString>("command");
        // The command and field texts are keys into the two tables in the test body, so they must
        // match there exactly.
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("value");
        // The zoom results hold only for the starting value of 1.0 set in the test: the time axis
        // doubles or halves, the amplitudes change by a tenth.
        QTest::newRow("ZoomInX") << "ZoomInX" << "zoomX" << 2.0;
        QTest::newRow("ZoomOutX") << "ZoomOutX" << "zoomX" << 0.5;
        QTest::newRow("WaveAmpIn") << "WaveAmpIn" << "waveZoomY" << 1.1;
        QTest::newRow("WaveAmpOut") << "WaveAmpOut" << "waveZoomY" << 0.9;
        QTest::newRow("TagsAmpIn") << "TagsAmpIn" << "tagsZoomY" << 1.1;
        QTest::newRow("TagsAmpOut") << "TagsAmpOut" << "tagsZoomY" << 0.9;
        // Line C starts on sample 10.
        QTest::newRow("OnMoveStepLeft") << "OnMoveStepLeft" << "lineCDot" << 9.0;
        QTest::newRow("OnMoveStepRight") << "OnMoveStepRight" << "lineCDot" << 11.0;
        // Line B starts at 20, so 0 shows that it was sent back to the first sample.
        QTest::newRow("OnCacelZone") << "OnCacelZone" << "lineBDot" << 0.0;
        // The status channel becomes 1 after sample 500.
        QTest::newRow("ShowActiveDgtOnly") << "ShowActiveDgtOnly" << "digitalMode" << 1.0;
        QTest::newRow("HideDgtPane") << "HideDgtPane" << "digitalMode" << 2.0;
        // Starting from mode 0, toggling ends in the same mode 2 as hiding.
        QTest::newRow("ToggleDgtPane") << "ToggleDgtPane" << "digitalMode" << 2.0;
        QTest::newRow("SetValueMode") << "SetValueMode" << "valueType" << 2.0;
    }

    void commandForwarders()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        Graph g;
        auto rec = recordingNamed("rec");
        g.widget.SetRecording(rec.get());
        // A reference into the caller's recording, so the lambdas below see what the commands
        // change through the frame.
        WaveDisplayAttr &d = rec->display;
        // Set after SetRecording, so the expected values depend on these numbers and not on
        // whatever opening a recording leaves there.
        d.zoomX = d.waveZoomY = d.tagsZoomY = 1.0;
        d.lineCDot = 10.0;
        d.lineBDot = 20.0;
        d.digitalMode = 0;
        d.valueType = 0;
        // The lambdas capture by reference and are valid only while g and d exist, which covers
        // this one call.
        const QHash<QString, std::function<void()>> commands{
            {"ZoomInX", [&] { g.widget.ZoomInX(); }},
            {"ZoomOutX", [&] { g.widget.ZoomOutX(); }},
            {"WaveAmpIn", [&] { g.widget.WaveAmpIn(); }},
            {"WaveAmpOut", [&] { g.widget.WaveAmpOut(); }},
            {"TagsAmpIn", [&] { g.widget.TagsAmpIn(); }},
            {"TagsAmpOut", [&] { g.widget.TagsAmpOut(); }},
            {"OnMoveStepLeft", [&] { g.widget.OnMoveStepLeft(); }},
            {"OnMoveStepRight", [&] { g.widget.OnMoveStepRight(); }},
            {"OnCacelZone", [&] { g.widget.OnCacelZone(); }},
            {"ShowActiveDgtOnly", [&] { g.widget.ShowActiveDgtOnly(); }},
            {"HideDgtPane", [&] { g.widget.HideDgtPane(); }},
            {"ToggleDgtPane", [&] { g.widget.ToggleDgtPane(); }},
            {"SetValueMode", [&] { g.widget.SetValueMode(2); }},
        };
        // Integer settings are converted to double so that one "value" column can serve all the
        // rows.
        const QHash<QString, std::function<double()>> fields{
            {"zoomX", [&] { return d.zoomX; }},
            {"waveZoomY", [&] { return d.waveZoomY; }},
            {"tagsZoomY", [&] { return d.tagsZoomY; }},
            {"lineCDot", [&] { return d.lineCDot; }},
            {"lineBDot", [&] { return d.lineBDot; }},
            {"digitalMode", [&] { return double(d.digitalMode); }},
            {"valueType", [&] { return double(d.valueType); }},
        };
        // QHash::value returns an empty std::function for an unknown key, and calling that throws.
        // A misspelt row therefore fails here with a plain message.
        QVERIFY(commands.contains(command) && fields.contains(field));
        commands.value(command)();
        QTEST(fields.value(field)(), "value");
    }

    void nameColumnForwarders()
    {
        Graph g;
        // Measured first instead of assumed, so the test does not depend on the default width. No
        // recording is set, so the calls also have to work on the embedded empty one.
        const int margin = g.frame()->LeftMargin;
        g.widget.WidenNameColumn();
        QCOMPARE(g.frame()->LeftMargin, margin + 10);
        // Narrowing has to undo widening exactly, 10 out and 10 back.
        g.widget.NarrowNameColumn();
        QCOMPARE(g.frame()->LeftMargin, margin);
    }
};

OSCIVANE_TEST_MAIN(TestWaveGraph)
#include "tst_wavegraph.moc"
