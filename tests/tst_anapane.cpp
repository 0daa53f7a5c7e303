#include "GuiSupport.h"
#include "TestSupport.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <memory>

using namespace guisupport;

namespace {

// Phase colours A, B, C and the colour of channels without a phase.
const QColor phaseA(200, 0, 0);
const QColor phaseB(0, 200, 0);
const QColor phaseC(200, 200, 0);
const QColor noPhase(170, 0, 255);
const QColor red(255, 0, 0);

// Columns right of this hold the pane's scroll bar.
constexpr int plotWidth = 760;

// A frame 900 x 500 inside a host widget with a 100-pixel name column, so
// that the analog wave pane is 797 x 337 at (103, 0).
struct View : HostedFrame
{
    CAnalogueShow *pane = nullptr;

    explicit View(const TestRecording &plan, bool attach = true) : HostedFrame(QSize(900, 500))
    {
        pane = frame->anaShow;
        if (attach)
            setRecording(makeRecording(plan));
        else
            rec = makeRecording(plan);
        showFrame();
    }
    QImage shot() { return grab(pane); }
};

TestAnalog channel(const QString &id, int phase, const QVector<qint32> &samples)
{
    return TestAnalog{id, QStringLiteral("V"), phase, samples};
}

// Keeps the cursor lines out of the pixels a test looks at: Line B off,
// Line C beyond the last sample, which puts it at the end of the content.
void cursorsAside(CComtradeFile &rec)
{
    CWaveToolEnv::Instance()->ShowBaseLine = false;
    CWaveToolEnv::Instance()->ShowTriggerLine = false;
    rec.display.lineCDot = 1e9;
}

// Deterministic signals for the comparisons with the painter.
QVector<qint32> signal(int kind, int n, double rate, quint32 seed)
{
    quint32 state = seed * 2654435761u + 1;
    auto noise = [&state]() {
        state = state * 1664525u + 1013904223u;
        return int(state >> 20) - 2048;
    };
    int walk = 0;
    return samplesOf(n, [&](int i) -> qint32 {
        switch (kind) {
        case 0: // 50 Hz with noise
            return qint32(3000 * std::sin(2 * M_PI * 50 * i / rate) + noise() / 8);
        case 1: // random walk
            walk += noise() / 16;
            return walk;
        case 2: // square wave with spikes
            return ((i / 37) % 2 ? 2500 : -2500) + (i % 101 == 0 ? 4000 : 0);
        case 3: // flat with rare steps
            return (i / 500) % 3 * 1000;
        default: // noise
            return noise();
        }
    });
}

} // namespace

class TestAnalogPane : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void bandStacking_data();
    void bandStacking();
    void fullScaleHalfBand_data();
    void fullScaleHalfBand();
    void barsBelowRate_data();
    void barsBelowRate();
    void segmentJoins();
    void scrolledEqualsShifted_data();
    void scrolledEqualsShifted();
    void polylineEqualsPainter_data();
    void polylineEqualsPainter();
    void cursorLines_data();
    void cursorLines();
    void cursorBeyondLastSample_data();
    void cursorBeyondLastSample();
    void pressSetsCursor_data();
    void pressSetsCursor();
    void pressRightOfContentDrawsAtEnd();
    void pressAtTheLargestOffsets();
    void paintAtTheEndsOfTheOffsets_data();
    void paintAtTheEndsOfTheOffsets();
    void areaToolPress();
    void compLine();
    void labelCarriedByClicks();
    void wheel_data();
    void wheel();
    void scrollRange();
    void printRect();
    void printTraces_data();
    void printTraces();
    void printedTraceJoinsPageColumns();
    void printGrid();
    void timeGrid();
    void timeGridWithoutRate();
    void timeGridOfManySegments();
    void bandGrid();
    void valueReadout();
    void mouseLine();
    void delLabel();
    void noRecording();
    void staleState();
    void segmentLimit();
};

void TestAnalogPane::init()
{
    CWaveToolEnv::ReloadInstance();
    useColourScheme1();
    CWaveToolEnv::Instance()->LeftMargin = 100;
}

void TestAnalogPane::bandStacking_data()
{
    QTest::addColumn<QVector<int>>("groups");
    QTest::addColumn<QVector<int>>("hidden");
    QTest::addColumn<double>("height"); // analogHeight of every band
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QVector<int>>("bases"); // per channel, -1 not drawn

    // Channels A, B, C, none; bands of 60 pixels have their base line at 30.
    QTest::newRow("one band each") << QVector<int>{0, 1, 2, 3} << QVector<int>{} << 60.0 << 1.0
                                   << QVector<int>{30, 90, 150, 210};
    QTest::newRow("shared band") << QVector<int>{0, 0, 1, 1} << QVector<int>{} << 60.0 << 1.0
                                 << QVector<int>{30, 30, 90, 90};
    QTest::newRow("free band takes no room") << QVector<int>{0, 2, 2, 5} << QVector<int>{} << 60.0 << 1.0
                                             << QVector<int>{30, 90, 90, 150};
    QTest::newRow("hidden band") << QVector<int>{0, 1, 2, 3} << QVector<int>{1} << 60.0 << 1.0
                                 << QVector<int>{30, -1, 90, 150};
    QTest::newRow("zoomed") << QVector<int>{0, 1, 2, 3} << QVector<int>{} << 60.0 << 1.5
                            << QVector<int>{45, 135, 225, 315};
    // 10 pixels are raised to 18 (the name column would use 10).
    QTest::newRow("low bands") << QVector<int>{0, 1, 2, 3} << QVector<int>{} << 10.0 << 1.0
                               << QVector<int>{9, 27, 45, 63};
    QTest::newRow("negative and huge groups ignored") << QVector<int>{-3, 0, 4000, 1} << QVector<int>{}
                                                      << 60.0 << 1.0 << QVector<int>{-1, 30, -1, 90};
}

void TestAnalogPane::bandStacking()
{
    QFETCH(QVector<int>, groups);
    QFETCH(QVector<int>, hidden);
    QFETCH(double, height);
    QFETCH(double, zoom);
    QFETCH(QVector<int>, bases);

    // All samples 0: every trace lies on its base line.
    const QVector<qint32> zero = samplesOf(400, [](int) { return 0; });
    View view(oneSegment(400, 1000.0,
                         {channel("A", 1, zero), channel("B", 2, zero), channel("C", 3, zero),
                          channel("N", 0, zero)}));
    WaveDisplayAttr &d = view.display();
    for (int j = 0; j < groups.size(); ++j)
        d.analogGroup[j] = groups.at(j);
    for (int g : hidden)
        d.groupHidden[g] = true;
    for (int g = 0; g < 8; ++g)
        d.analogHeight[g] = height;
    d.waveZoomY = zoom;
    cursorsAside(*view.rec);

    const QVector<QRgb> column = pixelColumn(view.shot(), 100);
    const QColor colours[] = {phaseA, phaseB, phaseC, noPhase};
    for (int j = 0; j < 4; ++j) {
        const QVector<int> rows = indexesOf(column, colours[j]);
        // A later channel on the same base line covers an earlier one.
        const bool covered = bases.at(j) >= 0 && bases.lastIndexOf(bases.at(j)) != j;
        if (bases.at(j) < 0 || covered)
            QVERIFY2(rows.isEmpty(), qPrintable(QStringLiteral("channel %1").arg(j)));
        else
            QCOMPARE(rows, QVector<int>{bases.at(j)});
    }
}

void TestAnalogPane::fullScaleHalfBand_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("offset");

    // The scale is band height x 45 / full scale, drawn as v x scale / 90
    // x zoom: a full-scale value lies half a band height from the base line.
    QTest::newRow("zoom 1") << 1.0 << 90 << 30;
    QTest::newRow("zoom 2") << 2.0 << 180 << 60;
    QTest::newRow("zoom 0.5") << 0.5 << 45 << 15;
}

void TestAnalogPane::fullScaleHalfBand()
{
    QFETCH(double, zoom);
    QFETCH(int, base);
    QFETCH(int, offset);

    // Second band: +1000 for the first 200 samples, -1000 after.
    const QVector<qint32> zero = samplesOf(400, [](int) { return 0; });
    const QVector<qint32> square = samplesOf(400, [](int i) { return i < 200 ? 1000 : -1000; });
    View view(oneSegment(400, 1000.0, {channel("A", 1, zero), channel("B", 2, square)}));
    view.display().waveZoomY = zoom;
    cursorsAside(*view.rec);
    const QImage image = view.shot();
    // Sample 50 at x 100, sample 300 at x 600.
    QCOMPARE(indexesOf(pixelColumn(image, 100), phaseB), QVector<int>{base - offset});
    QCOMPARE(indexesOf(pixelColumn(image, 600), phaseB), QVector<int>{base + offset});
}

void TestAnalogPane::barsBelowRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("bars");
    QTest::addColumn<int>("top");    // rows drawn at a sample's column
    QTest::addColumn<int>("bottom");

    // The drawing scale is set to 9: a value of 76 gives 76 x 9 / 90 = 7.6
    // pixels, int 7. Base line at 30. A bar runs from base - 7 - 1 to
    // base + 7 + 1; with -7.6 from base + 6 to base - 6.
    QTest::newRow("100 Hz is slow") << 100.0 << 76 << true << 22 << 38;
    QTest::newRow("50 Hz, negative") << 50.0 << -76 << true << 24 << 36;
    QTest::newRow("100.2 Hz is fast") << 100.2 << 76 << false << 23 << 23;
    QTest::newRow("1000 Hz, negative") << 1000.0 << -76 << false << 37 << 37;
}

void TestAnalogPane::barsBelowRate()
{
    QFETCH(double, rate);
    QFETCH(int, value);
    QFETCH(bool, bars);
    QFETCH(int, top);
    QFETCH(int, bottom);

    View view(oneSegment(100, rate, {channel("A", 1, samplesOf(100, [&](int) { return value; }))}));
    view.display().analogScale[0] = 9.0;
    cursorsAside(*view.rec);
    const QImage image = view.shot();
    QVector<int> expected;
    for (int y = top; y <= bottom; ++y)
        expected << y;
    // Sample 20 at x 40; between two samples (x 41) only a polyline draws.
    QCOMPARE(indexesOf(pixelColumn(image, 40), phaseA), expected);
    QCOMPARE(indexesOf(pixelColumn(image, 41), phaseA).isEmpty(), bars);
}

void TestAnalogPane::segmentJoins()
{
    // Segments: slow 10 samples, fast 10, slow 10, fast 10; all values 0 on
    // band base 30 (bars from 29 to 31). On screen a slow segment's first
    // sample is joined to the last point of either kind, a fast segment
    // only to a point after an earlier fast sample.
    TestRecording plan;
    plan.counts = {10, 10, 10, 10};
    plan.rates = {50.0, 1000.0, 50.0, 1000.0};
    plan.analog = {channel("A", 1, samplesOf(40, [](int) { return 0; }))};
    View view(plan);
    cursorsAside(*view.rec);
    const QImage image = view.shot();
    auto drawn = [&](int x) { return hasColour(image, x, 30, phaseA); };
    // Sample l sits at x 2l. Between samples 9 (slow) and 10 (first fast,
    // only slow before): no line. Between 19 (fast) and 20 (slow): joined.
    // Between 29 (slow) and 30 (fast after a fast one): joined.
    QVERIFY(!drawn(19));
    QVERIFY(drawn(39));
    QVERIFY(drawn(59));
    // Inside a slow segment the bars stand apart.
    QVERIFY(!drawn(3));
    QVERIFY(hasColour(image, 2, 29, phaseA) && hasColour(image, 2, 31, phaseA));
}

void TestAnalogPane::scrolledEqualsShifted_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");

    QTest::newRow("zoom 1, right") << 1.0 << 37 << 0;
    QTest::newRow("zoom 2.5, right and down") << 2.5 << 101 << 45;
    QTest::newRow("zoom 0.3, right") << 0.3 << 53 << 0;
    QTest::newRow("zoom 1/32, right and down") << 1.0 / 32 << 211 << 20;
}

void TestAnalogPane::scrolledEqualsShifted()
{
    QFETCH(double, zoom);
    QFETCH(int, dx);
    QFETCH(int, dy);

    TestRecording plan;
    plan.counts = {30000, 300, 20000};
    plan.rates = {4000.0, 50.0, 2000.0};
    for (int j = 0; j < 6; ++j)
        plan.analog << channel(QStringLiteral("U%1").arg(j), j % 4, signal(j % 5, 50300, 4000.0, j + 1));
    View view(plan);
    view.display().zoomX = zoom;
    view.display().lineBDot = 1000;
    view.display().lineCDot = 5000;
    const QImage still = view.shot();
    view.frame->SyncHScroll(dx);
    view.frame->SyncAnaVScroll(dy);
    const QImage moved = view.shot();
    // The first visible sample starts the line afresh, so the first
    // columns may differ; everything right of them is the same image.
    const int margin = 4;
    for (int y = 0; y + dy < still.height(); ++y)
        for (int x = margin; x + dx < plotWidth; ++x)
            if (moved.pixel(x, y) != still.pixel(x + dx, y + dy))
                QFAIL(qPrintable(QStringLiteral("differs at %1,%2").arg(x).arg(y)));
}

void TestAnalogPane::polylineEqualsPainter_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("hScroll");
    QTest::addColumn<int>("kind");

    // At most two samples a pixel column (a zoom of 1/4 and above at the
    // sampling width of 2): the trace is the painter's own polyline.
    QTest::newRow("zoom 1/4, 50 Hz, two a column") << 0.25 << 500 << 0;
    QTest::newRow("zoom 0.3, noise") << 0.3 << 100 << 4;
    QTest::newRow("zoom 0.6, walk") << 0.6 << 3 << 1;
    QTest::newRow("zoom 2, square") << 2.0 << 900 << 2;
}

void TestAnalogPane::polylineEqualsPainter()
{
    QFETCH(double, zoom);
    QFETCH(int, hScroll);
    QFETCH(int, kind);

    // One channel of one fast segment, drawn by the test itself as one
    // polyline through every visible sample, placed with DotToX.
    const int n = 40000;
    const QVector<qint32> samples = signal(kind, n, 1000.0, 11);
    View view(oneSegment(n, 1000.0, {channel("A", 1, samples)}));
    WaveDisplayAttr &d = view.display();
    d.zoomX = zoom;
    cursorsAside(*view.rec);
    view.frame->SyncHScroll(hScroll);
    const QImage drawn = view.shot();

    d.analogPenStyle[0] = Qt::NoPen;
    QImage reference = view.shot();
    const CComtradeFile &rec = *view.rec;
    const int right = std::min(view.pane->width() - 1, rec.TotalWidth() - hScroll);
    const int base = 30;
    QPolygon line;
    for (int dot = 0; dot < n; ++dot) {
        const int x = rec.DotToX(dot) - hScroll;
        if (x < 0)
            continue;
        if (x > right + 1)
            break;
        double v = 0;
        rec.analogChannels.at(0).ValueAt(dot, 0, &v);
        const double c = v * d.analogScale[0] / 90 * d.waveZoomY;
        line << QPoint(x, base - int(c));
    }
    QPainter painter(&reference);
    painter.setPen(QPen(phaseA, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPolyline(line);
    painter.end();
    QCOMPARE(drawn.copy(0, 0, plotWidth, drawn.height()),
             reference.copy(0, 0, plotWidth, reference.height()));
}

void TestAnalogPane::cursorLines_data()
{
    QTest::addColumn<bool>("showBase");
    QTest::addColumn<bool>("showTrigger");

    QTest::newRow("Line B and Line C") << true << false;
    QTest::newRow("all three") << true << true;
    QTest::newRow("trigger and Line C only") << false << true;
}

void TestAnalogPane::cursorLines()
{
    QFETCH(bool, showBase);
    QFETCH(bool, showTrigger);

    View view(oneSegment(300, 1000.0));
    WaveDisplayAttr &d = view.display();
    d.lineBDot = 10.1;   // x 20
    d.lineCDot = 20.1;   // x 40
    d.triggerDot = 30;   // x 60
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    env->ShowBaseLine = showBase;
    env->ShowTriggerLine = showTrigger;
    view.frame->SyncHScroll(6);
    const QImage image = view.shot();
    const int bottom = image.height() - 1;
    auto line = [&](int x, const QColor &colour) {
        return indexesOf(pixelColumn(image, x), colour).size() == bottom + 1;
    };
    QCOMPARE(line(14, env->BaseLineColor), showBase);
    QVERIFY(line(34, env->StaticLineColor));
    QCOMPARE(line(54, red), showTrigger);
    QVERIFY(!line(15, env->BaseLineColor) && !line(35, env->StaticLineColor) && !line(55, red));
}

void TestAnalogPane::cursorBeyondLastSample_data()
{
    QTest::addColumn<double>("dot");
    QTest::addColumn<int>("x"); // before the scroll offset of 20

    // 300 samples, 600 pixels: on or beyond the last sample (and before the
    // first) the line goes to the end of the content, never to x 0.
    QTest::newRow("last sample + 1") << 300.1 << 600;
    QTest::newRow("kept from a longer recording") << 5000.0 << 600;
    QTest::newRow("far beyond int") << 1e12 << 600;
    QTest::newRow("negative") << -3.0 << 600;
    QTest::newRow("last sample") << 299.0 << 598;
}

void TestAnalogPane::cursorBeyondLastSample()
{
    QFETCH(double, dot);
    QFETCH(int, x);

    View view(oneSegment(300, 1000.0));
    view.display().lineCDot = dot;
    view.frame->SyncHScroll(20);
    const QImage image = view.shot();
    const QColor colour = CWaveToolEnv::Instance()->StaticLineColor;
    QCOMPARE(indexesOf(pixelColumn(image, x - 20), colour).size(), image.height());
    QVERIFY(indexesOf(pixelColumn(image, 0), colour).isEmpty());
}

void TestAnalogPane::pressSetsCursor_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("hScroll");
    QTest::addColumn<double>("dot");
    QTest::addColumn<double>("time");

    // 100 samples at 1000 Hz, 2 pixels a sample, first sample 100 ms before
    // the trigger: content x 100 is sample 50 at -50 ms.
    QTest::newRow("left at 10 scrolled by 90") << int(Qt::LeftButton) << 10 << 90 << 50.1 << -50.0;
    QTest::newRow("right at 41") << int(Qt::RightButton) << 41 << 0 << 20.6 << -80.0;
    QTest::newRow("left of the content") << int(Qt::LeftButton) << 5 << -20 << 0.1 << -100.0;
    QTest::newRow("right of the content") << int(Qt::RightButton) << 300 << 0 << 100.1 << 0.0;
    QTest::newRow("middle moves nothing") << int(Qt::MiddleButton) << 10 << 0 << 0.0 << 0.0;
}

void TestAnalogPane::pressSetsCursor()
{
    QFETCH(int, button);
    QFETCH(int, x);
    QFETCH(int, hScroll);
    QFETCH(double, dot);
    QFETCH(double, time);

    TestRecording plan = oneSegment(100, 1000.0);
    plan.firstSampleOffsetMs = -100;
    View view(plan);
    view.frame->SyncHScroll(hScroll);
    // Every button repaints and reports the cursors.
    checkPressSetsCursor(view.frame, view.rec.get(), view.pane, QPoint(x, 30),
                         Qt::MouseButton(button), dot, time, true);
}

void TestAnalogPane::pressRightOfContentDrawsAtEnd()
{
    View view(oneSegment(100, 1000.0));
    press(view.pane, QPoint(500, 30));
    QCOMPARE(view.display().lineCDot, 100.1);
    const QImage image = view.shot();
    const QColor colour = CWaveToolEnv::Instance()->StaticLineColor;
    QCOMPARE(indexesOf(pixelColumn(image, 200), colour).size(), image.height());
    QVERIFY(indexesOf(pixelColumn(image, 0), colour).isEmpty());
}

// Offsets at the end of the int range (content wider than 2^31 pixels is
// held there): a press adds them without overflow and puts Line C at the
// end of the content.
void TestAnalogPane::pressAtTheLargestOffsets()
{
    View view(oneSegment(100, 1000.0));
    view.pane->SetHScroll(INT_MAX - 10);
    view.pane->SetVScroll(INT_MAX - 10);
    press(view.pane, QPoint(500, 30));
    QCOMPARE(view.display().lineCDot, 100.1);
}

void TestAnalogPane::paintAtTheEndsOfTheOffsets_data()
{
    QTest::addColumn<int>("hScroll");
    QTest::addColumn<int>("vScroll");
    QTest::addColumn<double>("zoom");

    QTest::newRow("smallest offsets") << INT_MIN << INT_MIN << 1.0;
    QTest::newRow("smallest offsets, many samples a column") << INT_MIN << 0 << 1.0 / 32;
    QTest::newRow("largest offsets") << INT_MAX << INT_MAX << 1.0;
    QTest::newRow("largest offsets, many samples a column") << INT_MAX << 0 << 1.0 / 32;
}

// Offsets at both ends of the int range: nothing of the content is in
// view, and painting moves no point beyond int (content x minus INT_MIN
// is not an int).
void TestAnalogPane::paintAtTheEndsOfTheOffsets()
{
    QFETCH(int, hScroll);
    QFETCH(int, vScroll);
    QFETCH(double, zoom);

    const QVector<qint32> ramp = samplesOf(4000, [](int i) { return i - 2000; });
    View view(oneSegment(4000, 1000.0, {channel("A", 1, ramp)}));
    view.display().zoomX = zoom;
    cursorsAside(*view.rec);
    view.pane->SetHScroll(hScroll);
    view.pane->SetVScroll(vScroll);
    const QImage image = view.shot();
    for (int x = 0; x < plotWidth; ++x)
        QVERIFY(indexesOf(pixelColumn(image, x), phaseA).isEmpty());
    QImage print(100, 100, QImage::Format_RGB32);
    QPainter painter(&print);
    const int left = hScroll > 0 ? hScroll - 200 : hScroll;
    view.pane->DrawPrint(&painter, QRect(left, 0, 100, 100), QPoint(hScroll > 0 ? INT_MIN : INT_MAX, 0), true);
}

void TestAnalogPane::areaToolPress()
{
    View view(oneSegment(100, 1000.0, {channel("A", 1, samplesOf(100, [](int) { return 0; })),
                                       channel("B", 2, samplesOf(100, [](int) { return 0; }))}));
    CWaveShow *f = view.frame;
    WaveDisplayAttr &d = view.display();
    QSignalSpy status(f, &CWaveShow::StatusEmited);
    // Area zoom: a left press picks the channel whose name row holds the
    // point (rows of 18 around the band's middle: 21 .. 39 for band 0,
    // 81 .. 99 for band 1) and moves no cursor.
    f->SetMouseTool(0);
    press(view.pane, QPoint(50, 90));
    QCOMPARE(d.selectedAnalog, 1);
    QCOMPARE(d.lineCDot, 0.0);
    QCOMPARE(f->MouseTool, 0);
    f->SetMouseTool(1);
    press(view.pane, QPoint(50, 30));
    QCOMPARE(d.selectedAnalog, 0);
    // Any other button returns to the normal tool.
    press(view.pane, QPoint(50, 30), Qt::RightButton);
    QCOMPARE(f->MouseTool, 3);
    QCOMPARE(d.lineBDot, 0.0);
    QCOMPARE(status.count(), 0);
}

void TestAnalogPane::compLine()
{
    View view(oneSegment(100, 1000.0));
    CWaveToolEnv::Instance()->ShowCompLine = true;
    const QImage without = view.shot();
    view.pane->compLineY = 50;
    const QImage with = view.shot();
    QVERIFY(pixelRow(with, 50) != pixelRow(without, 50));
    QCOMPARE(pixelRow(with, 49), pixelRow(without, 49));
    QCOMPARE(pixelRow(with, 51), pixelRow(without, 51));
    // Not drawn at 0, nor while the setting is off.
    view.pane->compLineY = 0;
    QCOMPARE(view.shot(), without);
    view.pane->compLineY = 50;
    CWaveToolEnv::Instance()->ShowCompLine = false;
    QCOMPARE(view.shot(), without);
}

void TestAnalogPane::labelCarriedByClicks()
{
    View view(oneSegment(200, 1000.0, {channel("A", 1, samplesOf(200, [](int) { return 0; }))}));
    CWaveToolEnv::Instance()->ShowLabel = true;
    WaveLabel label;
    label.channelName = QStringLiteral("A");
    label.text = QStringLiteral("note");
    label.anchorTime = 20;
    label.boxDot = 10;       // x 20
    label.boxY = 40.0;       // y 40
    label.boxSize = QSize(50, 20);
    view.rec->labels.append(label);
    WaveDisplayAttr &d = view.display();

    press(view.pane, QPoint(30, 50));
    QCOMPARE(view.pane->selectedLabel, &view.rec->labels.first());
    QCOMPARE(d.lineCDot, 0.0);
    move(view.pane, QPoint(100, 80));
    QCOMPARE(view.rec->labels.first().boxDot, 50);
    QCOMPARE(view.rec->labels.first().boxY, 80.0);
    press(view.pane, QPoint(100, 80));
    QVERIFY(!view.pane->selectedLabel);
    QCOMPARE(d.lineCDot, 0.0);
    // A click off every box moves Line C again.
    press(view.pane, QPoint(300, 200));
    QCOMPARE(d.lineCDot, 150.1);

    // A label left selected while the list changed is not followed.
    press(view.pane, QPoint(110, 90));
    QVERIFY(view.pane->selectedLabel);
    view.rec->labels.clear();
    move(view.pane, QPoint(200, 90));
    press(view.pane, QPoint(40, 10));
    QCOMPARE(d.lineCDot, 20.1);
}

void TestAnalogPane::wheel_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("zoomYBefore");
    QTest::addColumn<double>("zoomXBefore");
    QTest::addColumn<double>("zoomY");
    QTest::addColumn<double>("zoomX");
    QTest::addColumn<int>("scroll"); // from 50

    const int ctrl = int(Qt::ControlModifier);
    const int shift = int(Qt::ShiftModifier);
    QTest::newRow("ctrl up") << ctrl << 120 << 1.0 << 1.0 << 1.1 << 1.0 << 50;
    QTest::newRow("ctrl down") << ctrl << -120 << 1.0 << 1.0 << 0.9 << 1.0 << 50;
    QTest::newRow("ctrl up at 19.95") << ctrl << 120 << 19.95 << 1.0 << 20.0 << 1.0 << 50;
    // Bands of 30 leave a range of 12 x 30 - 337 = 23.
    QTest::newRow("ctrl down at 0.55") << ctrl << -120 << 0.55 << 1.0 << 0.5 << 1.0 << 23;
    QTest::newRow("ctrl, no delta") << ctrl << 0 << 1.3 << 1.0 << 1.3 << 1.0 << 50;
    QTest::newRow("shift up") << shift << 120 << 1.0 << 1.0 << 1.0 << 2.0 << 50;
    QTest::newRow("shift down") << shift << -120 << 1.0 << 1.0 << 1.0 << 0.5 << 50;
    QTest::newRow("shift, no delta halves") << shift << 0 << 1.0 << 4.0 << 1.0 << 2.0 << 50;
    QTest::newRow("shift up at 16") << shift << 120 << 1.0 << 16.0 << 1.0 << 16.0 << 50;
    QTest::newRow("shift down at 1/32") << shift << -120 << 1.0 << 1.0 / 32 << 1.0 << 1.0 / 32 << 50;
    QTest::newRow("plain up") << 0 << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 38;
    QTest::newRow("plain down") << 0 << -240 << 1.0 << 1.0 << 1.0 << 1.0 << 74;
    QTest::newRow("ctrl and shift scroll") << (ctrl | shift) << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 38;
}

void TestAnalogPane::wheel()
{
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    QFETCH(double, zoomYBefore);
    QFETCH(double, zoomXBefore);
    QFETCH(double, zoomY);
    QFETCH(double, zoomX);
    QFETCH(int, scroll);

    TestRecording plan = oneSegment(100, 1000.0);
    for (int j = 0; j < 12; ++j)
        plan.analog << channel(QStringLiteral("U%1").arg(j), 1, samplesOf(100, [](int) { return 0; }));
    View view(plan);
    WaveDisplayAttr &d = view.display();
    d.waveZoomY = zoomYBefore;
    d.zoomX = zoomXBefore;
    view.pane->UpdateScrollRange();
    view.pane->scrollBar->setValue(50);
    QCOMPARE(view.pane->vScroll, 50);

    guisupport::wheel(view.pane, QPoint(100, 100), delta, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(d.waveZoomY, zoomY);
    QCOMPARE(d.zoomX, zoomX);
    QCOMPARE(view.pane->scrollBar->value(), scroll);
    QCOMPARE(view.pane->vScroll, scroll);
    // The repaint request copies the zoom factors into the settings.
    QCOMPARE(CWaveToolEnv::Instance()->WaveZoomY, zoomY);
    QCOMPARE(CWaveToolEnv::Instance()->ZoomX, zoomX);
}

void TestAnalogPane::scrollRange()
{
    TestRecording plan = oneSegment(10, 1000.0);
    for (int j = 0; j < 8; ++j)
        plan.analog << channel(QStringLiteral("U%1").arg(j), 1, samplesOf(10, [](int) { return 0; }));
    View view(plan);
    view.pane->UpdateScrollRange();
    // 8 bands of 60 in a pane 337 high.
    QCOMPARE(view.pane->scrollBar->maximum(), 480 - 337);
    view.display().groupHidden[2] = true;
    view.display().analogGroup[5] = 4;
    view.pane->UpdateScrollRange();
    QCOMPARE(view.pane->scrollBar->maximum(), 360 - 337);
    view.display().groupHidden[4] = true;
    view.pane->UpdateScrollRange();
    QCOMPARE(view.pane->scrollBar->maximum(), 0);
}

void TestAnalogPane::printRect()
{
    TestRecording plan;
    plan.counts = {100, 50};
    plan.rates = {1000.0, 100.0};
    for (int j = 0; j < 4; ++j)
        plan.analog << channel(QStringLiteral("U%1").arg(j), 1, samplesOf(150, [](int) { return 0; }));
    View view(plan);
    QCOMPARE(view.pane->PrintRect(), QRect(0, 0, 300, 240));
    WaveDisplayAttr &d = view.display();
    d.groupHidden[1] = true;
    d.analogPrinted[2] = false;
    d.analogGroup[3] = 0;
    d.analogHeight[0] = 10; // raised to 18
    QCOMPARE(view.pane->PrintRect(), QRect(0, 0, 300, 18));
    d.zoomX = 2;
    QCOMPARE(view.pane->PrintRect().width(), 600);

    view.rec->rateCount = 0;
    QCOMPARE(view.pane->PrintRect(), QRect(0, 0, 0, 0));
    CAnalogueShow bare;
    QCOMPARE(bare.PrintRect(), QRect());
}

void TestAnalogPane::printTraces_data()
{
    QTest::addColumn<bool>("colour");

    QTest::newRow("colour") << true;
    QTest::newRow("black and white") << false;
}

void TestAnalogPane::printTraces()
{
    QFETCH(bool, colour);

    // Two fast segments of a channel at +1000, its full scale: in print
    // 1000 x 2.7 / 100 = 27 pixels above the base line at 30, so at y 3.
    TestRecording plan;
    plan.counts = {50, 50};
    plan.rates = {1000.0, 2000.0};
    plan.analog = {channel("B", 2, samplesOf(100, [](int) { return 1000; }))};
    View view(plan);
    view.display().analogColor[0] = QColor(10, 20, 30);
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QPoint offset(40, 30);
    view.pane->DrawPrint(&painter, QRect(0, 0, 150, 120), offset, colour);
    painter.end();
    const QColor ink = colour ? QColor(10, 20, 30) : QColor(Qt::black);
    // Sample 10 at content x 20.
    QCOMPARE(indexesOf(pixelColumn(image, 20 + 40), ink), QVector<int>{3 + 30});
    // Segments are not joined in print: samples 49 and 50 sit at x 98 and
    // 100 and nothing is drawn at 99.
    QVERIFY(hasColour(image, 98 + 40, 3 + 30, ink));
    QVERIFY(hasColour(image, 100 + 40, 3 + 30, ink));
    QVERIFY(!hasColour(image, 99 + 40, 3 + 30, ink));
    // Nothing right of the part (content x 149).
    QVERIFY(indexesOf(pixelColumn(image, 160 + 40), ink).isEmpty());

    // On screen (1000 x 2.7 / 90 = 30 above the base line) they are joined.
    cursorsAside(*view.rec);
    QVERIFY(hasColour(view.shot(), 99, 0, phaseB));
}

void TestAnalogPane::printedTraceJoinsPageColumns()
{
    // Zoom 16: samples 32 pixels apart on a ramp (about 7 pixels a sample
    // in print). Two page columns meet at content x 100, between samples 3
    // (x 96) and 4 (x 128): the line between them is drawn on both pages,
    // each up to its own edge and not beyond.
    const QVector<qint32> ramp = samplesOf(8, [](int i) { return i * 100 - 400; });
    TestRecording plan = oneSegment(8, 1000.0, {channel("A", 1, ramp)});
    View view(plan);
    WaveDisplayAttr &d = view.display();
    d.zoomX = 16.0;
    d.analogColor[0] = QColor(10, 20, 30);
    const QColor ink(10, 20, 30);
    auto page = [&](int left) {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.pane->DrawPrint(&painter, QRect(left, 0, 100, 60), QPoint(-left + 50, 0), true);
        return image;
    };
    const QImage first = page(0);
    const QImage second = page(100);
    auto inked = [&](const QImage &image, int x) { return !indexesOf(pixelColumn(image, x), ink).isEmpty(); };
    // Content x 97..99 on the first page (image x 147..149), 100..127 on the
    // second (image x 50..77).
    for (int x = 97; x <= 99; ++x)
        QVERIFY2(inked(first, x + 50), qPrintable(QString::number(x)));
    for (int x = 100; x <= 127; ++x)
        QVERIFY2(inked(second, x - 50), qPrintable(QString::number(x)));
    // Each page stops at its edge: nothing right of content x 99 on the
    // first, nothing left of content x 100 on the second.
    for (int x = 150; x < 200; ++x)
        QVERIFY(!inked(first, x));
    for (int x = 0; x < 50; ++x)
        QVERIFY(!inked(second, x));
}

void TestAnalogPane::printGrid()
{
    // Traces at full scale, 27 pixels above their base lines in print.
    TestRecording plan = oneSegment(100, 1000.0);
    for (int j = 0; j < 3; ++j)
        plan.analog << channel(QStringLiteral("U%1").arg(j), 1, samplesOf(100, [](int) { return 1000; }));
    View view(plan);
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    auto print = [&](bool colour) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.pane->DrawPrint(&painter, QRect(0, 60, 150, 100), QPoint(0, -60), colour);
        return image;
    };
    env->ShowGrid = false;
    QVERIFY(indexesOf(pixelRow(print(true), 30), env->GridColor).isEmpty());
    env->ShowGrid = true;
    // Base lines at 30, 90, 150: the part from y 60 to 159 holds 90 and 150.
    const QImage image = print(true);
    QVERIFY(!indexesOf(pixelRow(image, 30), env->GridColor).isEmpty());
    QVERIFY(!indexesOf(pixelRow(image, 90), env->GridColor).isEmpty());
    QVERIFY(indexesOf(pixelRow(image, 31), env->GridColor).isEmpty());
    QVERIFY(indexesOf(pixelRow(image, 150), env->GridColor).isEmpty());
    QVERIFY(!indexesOf(pixelRow(print(false), 30), QColor(Qt::lightGray)).isEmpty());
}

void TestAnalogPane::timeGrid()
{
    // 1000 samples at 1000 Hz, first sample at -100 ms: a 10 ms grid, one
    // line every 10 samples (20 pixels), from x 0.
    TestRecording plan = oneSegment(1000, 1000.0);
    plan.firstSampleOffsetMs = -100;
    View view(plan);
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    env->ShowVertGrid = true;
    view.frame->SyncHScroll(1010);
    QImage image(300, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.pane->DrawTimeGrid(&painter);
    painter.end();
    // Content 1020 (sample 510) is at 10, then every 20 pixels.
    for (int x = 0; x < 300; ++x) {
        const bool line = !indexesOf(pixelColumn(image, x), env->GridColor).isEmpty();
        QCOMPARE(line, x % 20 == 10);
    }
}

namespace {

// The x of every column in which the time grid of the view draws, painted
// into an image width pixels wide.
QVector<int> timeGridColumns(View &view, int width)
{
    QImage image(width, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.pane->DrawTimeGrid(&painter);
    painter.end();
    QVector<int> columns;
    for (int x = 0; x < width; ++x) {
        if (!indexesOf(pixelColumn(image, x), CWaveToolEnv::Instance()->GridColor).isEmpty())
            columns.append(x);
    }
    return columns;
}

} // namespace

void TestAnalogPane::timeGridWithoutRate()
{
    // A segment without a rate has no time to mark; the next one has.
    TestRecording plan;
    plan.counts = {50, 100};
    plan.rates = {0.0, 1000.0};
    plan.firstSampleOffsetMs = -100;
    View view(plan);
    CWaveToolEnv::Instance()->ShowVertGrid = true;
    QVector<int> lines;
    for (int x = 100; x <= 300; x += 20)
        lines.append(x);
    QCOMPARE(timeGridColumns(view, 400), lines);
    QImage image(400, 50, QImage::Format_RGB32);
    // A sample step that would round to 0 pixels is taken as 1; rates far
    // beyond any recorder's are only numbers.
    view.display().samplingWidth = 0;
    view.rec->sampleRates[1] = 1e300;
    QPainter again(&image);
    view.pane->DrawTimeGrid(&again);
    view.rec->sampleRates[1] = std::nan("");
    view.pane->DrawTimeGrid(&again);
}

void TestAnalogPane::timeGridOfManySegments()
{
    // 60 segments of one sample at 1500 Hz, the first at the trigger: sample
    // k lies at 2k/3 ms and x 2k, so the 10 ms lines fall on samples 15, 30
    // and 45. Rounding each segment to a whole millisecond before the next
    // would put them 10 samples apart.
    TestRecording plan;
    plan.counts = QVector<int>(60, 1);
    plan.rates = QVector<double>(60, 1500.0);
    plan.firstSampleOffsetMs = 0;
    View view(plan);
    CWaveToolEnv::Instance()->ShowVertGrid = true;
    QCOMPARE(timeGridColumns(view, 120), (QVector<int>{30, 60, 90}));
}

void TestAnalogPane::bandGrid()
{
    TestRecording plan = oneSegment(100, 1000.0);
    for (int j = 0; j < 2; ++j)
        plan.analog << channel(QStringLiteral("U%1").arg(j), 1, samplesOf(100, [](int) { return 0; }));
    View view(plan);
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    env->ShowGrid = true;
    view.display().waveZoomY = 2; // bands of 120: quarter lines 30 away
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.pane->DrawBandGrid(&painter);
    painter.end();
    QVector<int> rows;
    for (int y = 0; y < 300; ++y)
        if (!indexesOf(pixelRow(image, y), env->GridColor).isEmpty())
            rows << y;
    QCOMPARE(rows, (QVector<int>{30, 60, 90, 150, 180, 210}));
    // Lines end with the content (200 pixels).
    QVERIFY(indexesOf(pixelColumn(image, 250), env->GridColor).isEmpty());
}

void TestAnalogPane::valueReadout()
{
    View view(oneSegment(100, 1000.0, {channel("A", 1, samplesOf(100, [](int i) { return i; })),
                                       channel("B", 2, samplesOf(100, [](int i) { return -2 * i; }))}));
    CComtradeFile &rec = *view.rec;
    rec.display.valueType = 0;
    QCOMPARE(CAnalogueShow::ValueReadoutText(rec, {0, 1}, 20), QStringLiteral("   20.00,  -40.00"));
    // A channel counted but without a record cannot be read.
    QCOMPARE(CAnalogueShow::ValueReadoutText(rec, {1, 7}, 3), QStringLiteral("   -6.00,*****"));

    // The readout restores the painter and leaves the background brush in
    // the pane's colour; a cursor on or beyond the last sample, or before
    // the first, has no readout at all.
    auto readout = [&](double dot, QColor *background) {
        QImage image(300, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBackground(Qt::blue);
        const QFont font = painter.font();
        view.pane->DrawValueReadout(&painter, dot);
        *background = painter.background().color();
        if (painter.font() != font || painter.backgroundMode() != Qt::TransparentMode)
            return QImage();
        return image;
    };
    QImage blank(300, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QColor background;
    QVERIFY(!readout(20.4, &background).isNull());
    QCOMPARE(background, CWaveToolEnv::Instance()->WaveBackColor);
    for (double dot : {100.1, 3000.0, -1.0}) {
        QCOMPARE(readout(dot, &background), blank);
        QCOMPARE(background, QColor(Qt::blue));
    }
}

void TestAnalogPane::mouseLine()
{
    View view(oneSegment(100, 1000.0));
    QCOMPARE(view.pane->mouseX, -1);
    move(view.pane, QPoint(77, 10));
    QCOMPARE(view.pane->mouseX, 77);
    QCOMPARE(view.display().hoverDot, 38.6);
    QImage image(200, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.pane->DrawMouseLine(&painter);
    painter.end();
    QCOMPARE(indexesOf(pixelColumn(image, 77), CWaveToolEnv::Instance()->MoveLineColor).size(),
             std::min(50, view.pane->height()));
}

void TestAnalogPane::delLabel()
{
    View view(oneSegment(100, 1000.0));
    WaveLabel a;
    a.channelName = QStringLiteral("A");
    a.text = QStringLiteral("one");
    WaveLabel b = a;
    b.text = QStringLiteral("two");
    view.rec->labels = {a, b, a};
    view.pane->OnDelLabel(); // nothing selected
    QCOMPARE(view.rec->labels.size(), 3);
    view.pane->selectedLabel = &view.rec->labels[2];
    view.pane->OnDelLabel();
    // The first equal label goes.
    QCOMPARE(view.rec->labels.size(), 2);
    QCOMPARE(view.rec->labels.first().text, QStringLiteral("two"));
    QVERIFY(!view.pane->selectedLabel);
}

void TestAnalogPane::noRecording()
{
    // A frame that has not been given a recording yet, and a pane alone.
    View view(oneSegment(10, 1000.0), false);
    CAnalogueShow bare;
    bare.resize(200, 100);
    for (CAnalogueShow *pane : {view.pane, &bare}) {
        QVERIFY(!pane->recording);
        const QImage image = grab(pane);
        QVERIFY(!image.isNull());
        press(pane, QPoint(10, 10));
        press(pane, QPoint(10, 10), Qt::RightButton);
        move(pane, QPoint(20, 20));
        guisupport::wheel(pane, QPoint(10, 10), 120);
        guisupport::wheel(pane, QPoint(10, 10), 120, Qt::ControlModifier);
        guisupport::wheel(pane, QPoint(10, 10), 120, Qt::ShiftModifier);
        pane->UpdateScrollRange();
        pane->OnDelLabel();
        QImage target(50, 50, QImage::Format_RGB32);
        QPainter painter(&target);
        pane->DrawPrint(&painter, QRect(0, 0, 50, 50), QPoint(), true);
        pane->DrawBandGrid(&painter);
        pane->DrawTimeGrid(&painter);
        pane->DrawValueReadout(&painter, 3);
        pane->DrawAnalogue(&painter);
    }
}

void TestAnalogPane::staleState()
{
    // A display state left by a longer recording: more channels counted than
    // there are records, groups and Line C far beyond this recording.
    View view(oneSegment(50, 1000.0, {channel("A", 1, samplesOf(50, [](int) { return 500; }))}));
    CComtradeFile &rec = *view.rec;
    rec.analogCount = 40;
    WaveDisplayAttr &d = view.display();
    d.lineCDot = 90000;
    d.lineBDot = -5;
    d.selectedAnalog = 30;
    d.analogGroup[1] = 2047;
    d.analogGroup[2] = 1;
    // Samples shorter than the time base: missing ones read as 0.
    rec.analogChannels[0].samples.resize(20);
    CWaveToolEnv::Instance()->ShowGrid = true;
    CWaveToolEnv::Instance()->ShowVertGrid = true;
    const QImage image = view.shot();
    QVERIFY(!image.isNull());
    QImage target(300, 300, QImage::Format_RGB32);
    QPainter painter(&target);
    view.pane->DrawValueReadout(&painter, 10);
    view.pane->DrawBandGrid(&painter);
    view.pane->DrawTimeGrid(&painter);
    view.pane->DrawPrint(&painter, view.pane->PrintRect(), QPoint(), true);
    painter.end();
    // Sample 30 (x 60) reads 0: on the base line.
    cursorsAside(rec);
    QVERIFY(hasColour(view.shot(), 60, 30, phaseA));

    // Display values no dialog would give are drawn without overflow.
    d.analogPenStyle[0] = 99;
    d.analogPenWidth[0] = -3;
    QVERIFY(hasColour(view.shot(), 60, 30, phaseA));
    d.analogScale[0] = std::nan("");
    d.analogHeight[0] = -5;
    d.waveZoomY = 1e300;
    d.zoomX = 1e300;
    d.samplingWidth = std::nan("");
    QVERIFY(!view.shot().isNull());
    d.zoomX = 1e-300;
    d.waveZoomY = -1e300;
    d.analogScale[0] = 1e300;
    QVERIFY(!view.shot().isNull());
    view.pane->PrintRect();
    view.pane->UpdateScrollRange();
}

void TestAnalogPane::segmentLimit()
{
    // Only the first 10000 segments count: 10000 of one sample and one of
    // 500 more that no conversion reaches.
    TestRecording plan;
    plan.counts = QVector<int>(10000, 1) << 500;
    plan.rates = QVector<double>(10001, 1000.0);
    plan.analog = {channel("A", 1, samplesOf(10500, [](int) { return 0; }))};
    View view(plan);
    QCOMPARE(view.rec->TotalWidth(), 20000);
    cursorsAside(*view.rec);
    view.frame->SyncHScroll(19800);
    const QImage image = view.shot();
    // The trace ends at the last sample, content 19998, pane x 198.
    QVERIFY(hasColour(image, 198, 30, phaseA));
    QVERIFY(!hasColour(image, 199, 30, phaseA));
    QVERIFY(!hasColour(image, 300, 30, phaseA));
    QCOMPARE(view.pane->PrintRect().width(), 20000);
}

OSCIVANE_TEST_MAIN(TestAnalogPane)
#include "tst_anapane.moc"
