/*
 * Drives the analog and status name columns of a waveform viewer and checks their texts, pixels,
 * geometry and reaction to the mouse. Most tests build a recording plan, put it in a View, change
 * the display state, then paint into a log or image or send mouse events, and compare the outcome
 * with worked numbers. The column and the frame share one display state, so several tests ask both
 * for the same row and expect the same answer. CWaveToolEnv and the test seam are reached through
 * global accessors, which is why init() resets things before each run. Column rects are laid out
 * by a paint or by LayoutBands(), so a test does one of these before it reads them.
 */
#include "NameColumnFixtures.h"
#include "RecordingBuilder.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CVerticalSlider.h"
#include "CWaveToolEnv.h"

#include <QRubberBand>
#include <QScrollBar>

#include <cmath>

#include <cmath>

// Qt Test runs each private slot as a test, and a slot named X_data fills the table whose rows are
// fed to X one by one. init() is the exception: it runs before each test and again before each
// data row.
class TestNameCols : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void nameAndValueTexts_data();
    void nameAndValueTexts();
    void cursorOutsideRecording();
    void rowsCentredInBands_data();
    void rowsCentredInBands();
    void rowTextsAndColours();
    void clickAfterTheRecording();
    void highlightedRows_data();
    void highlightedRows();
    void highlightOutlinePixels();
    void noAnalogChannels();
    void bandsMatchFrameHitTest_data();
    void bandsMatchFrameHitTest();
    void lowBandKeepsMinimum();
    void sliderStrip();
    void pressSelectsRow_data();
    void pressSelectsRow();
    void groupDrag_data();
    void groupDrag();
    void dropOnHiddenFreeBand();
    void freeBandWhenAllTaken();
    void analogMenu_data();
    void analogMenu();
    void analogMenuNeedsSelection_data();
    void analogMenuNeedsSelection();
    void wheel_data();
    void wheel();
    void analogPrintRect();
    void analogPrintNames();
    void heightButtons();
    void inconsistentCounts();

    void noRecording();
};


void TestNameCols::init()
{
    // A row may leave ShowCompLine on, choices queued in the seam or colours in use, so nothing
    // may be carried over from one row to the next.
    resetColumnTest();
}

void TestNameCols::nameAndValueTexts_data()
{
    // Cells are streamed in column order and must have exactly the declared type, hence 10.0 and
    // not 10 for a dot. mode is the display's valueType: 0 shows the file value, 1 the primary and
    // 2 the secondary one.
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("dot");
    QTest::addColumn<QString>("expected");

    // Samples 10 i - 20, clamped to at most 50; multiplier 0.5, adder 1, a
    // primary channel of ratio 1000 / 100 and unit A.
    QTest::newRow("file value") << 0 << 3.1 << "[10.00]";
    // Dot 0.1 belongs to sample 0, which is 10 x 0 - 20 = -20.
    QTest::newRow("file value, negative") << 0 << 0.1 << "[-20.00]";
    // Sample 9 is 10 x 9 - 20 = 70, above the limit of 50.
    QTest::newRow("file value, clamped") << 0 << 9.1 << "[50.00]";
    QTest::newRow("primary: 10 x 0.5 + 1") << 1 << 3.1 << "[6.00]";
    // The clamp comes before the conversion. Converting the raw 70 first would give 70 x 0.5 + 1 =
    // 36, which is under 50 and would show as 36.00.
    QTest::newRow("primary, clamped: 50 x 0.5 + 1") << 1 << 9.1 << "[26.00]";
    // The secondary value starts from the primary one, not from the file value: 10 becomes 6, and
    // 6 x 100 / 1000 is 0.6.
    QTest::newRow("secondary: 6 x 100 / 1000") << 2 << 3.1 << "[0.60]";
    QTest::newRow("secondary, clamped: 26 x 100 / 1000") << 2 << 9.1 << "[2.60]";
    QTest::newRow("before the first sample reads sample 0") << 0 << -3.0 << "[-20.00]";
    QTest::newRow("last sample") << 0 << 9.9 << "[50.00]";
    // After the last sample (a click in the blank space after the
    // recording) the last sample's value: 90 clamped to 50.
    QTest::newRow("at the end reads the last sample") << 0 << 10.0 << "[50.00]";
    QTest::newRow("beyond the end reads the last sample") << 0 << 10.1 << "[50.00]";
    // 1e12 does not fit in an int, so the dot has to be limited while it is still a double.
    QTest::newRow("far beyond reads the last sample") << 0 << 1e12 << "[50.00]";
    // HUGE_VAL is infinity. This row runs in mode 2, so the last sample passes through clamp,
    // primary and secondary: 70, 50, 26, 2.6.
    QTest::newRow("infinity reads the last sample") << 2 << HUGE_VAL << "[2.60]";
    // Comparisons with NaN are false, so range checks alone would not catch it and it needs a case
    // of its own.
    QTest::newRow("not a number: no value") << 0 << std::nan("") << "";
}

void TestNameCols::nameAndValueTexts()
{
    QFETCH(int, mode);
    QFETCH(double, dot);
    QFETCH(QString, expected);
    auto rec = makeRecording(oneSegment(10, 1000.0, {{"Ia", "A", 1, samplesOf(10, [](int i) { return 10 * i - 20; })}}));
    AnalogChannel &c = rec->analogChannels[0];
    // c refers into the recording, so the limit and the conversion set here are what
    // CursorValueText reads.
    c.maxValue = 50;
    recording::setConversion(c, 0.5, 1.0, 1, 1000.0, 100.0);
    rec->display.valueType = quint8(mode);
    // The name starts with a blank and carries the unit in brackets, whatever the value mode is.
    QCOMPARE(CAnaAxisShow::NameText(*rec, 0), QStringLiteral(" Ia[A]"));
    QCOMPARE(CAnaAxisShow::CursorValueText(*rec, 0, dot), expected);
}

void TestNameCols::cursorOutsideRecording()
{
    auto rec = makeRecording(analogPlan({"Ua"}));
    // A channel index kept from a longer recording names nothing.
    QCOMPARE(CAnaAxisShow::NameText(*rec, 1), QString());
    QCOMPARE(CAnaAxisShow::CursorValueText(*rec, 1, 0.1), QString());
    // A negative index is what "no selection" looks like elsewhere in the display state, so it
    // must give no text either.
    QCOMPARE(CAnaAxisShow::CursorValueText(*rec, -1, 0.1), QString());
    // No samples: no cursor stands on one.
    auto empty = makeRecording(oneSegment(0, 1000.0, {{"Ua", "V", 1, {}}}));
    QCOMPARE(CAnaAxisShow::CursorValueText(*empty, 0, 0.0), QString());
}

void TestNameCols::rowsCentredInBands_data()
{
    QTest::addColumn<QList<int>>("groups");
    QTest::addColumn<int>("vScroll");
    QTest::addColumn<QList<int>>("rowTops"); // per channel

    // Bands of 60, rows of 18 centred: top = band top + 30 - n x 18 / 2 + i x 18.
    QTest::newRow("one channel a band") << QList<int>{0, 1, 2} << 0 << QList<int>{21, 81, 141};
    // Band 1 has no channel and takes no height, so band 2 moves up to 60 .. 119 and Uc stands at
    // 60 + 30 - 9 = 81. The two rows in band 0 start at 30 - 18 = 12.
    QTest::newRow("two channels share band 0") << QList<int>{0, 0, 2} << 0 << QList<int>{12, 30, 81};
    // Three rows need 54 of the 60 pixels: 30 - 27 = 3, then 18 further each time. The only band
    // in use is number 1, yet it starts at the top.
    QTest::newRow("three in one band") << QList<int>{1, 1, 1} << 0 << QList<int>{3, 21, 39};
    // The whole layout moves up by the scroll offset, so the first row is partly above the column
    // at 21 - 50 = -29.
    QTest::newRow("scrolled by 50") << QList<int>{0, 1, 2} << 50 << QList<int>{-29, 31, 91};
}

// Checks the drawn rows against the table, then asks the frame for the channel at the same
// heights, so that drawing and hit testing cannot drift apart.
void TestNameCols::rowsCentredInBands()
{
    QFETCH(QList<int>, groups);
    QFETCH(int, vScroll);
    QFETCH(QList<int>, rowTops);
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    for (int i = 0; i < groups.size(); ++i)
        v.display().analogGroup[i] = groups.at(i);
    v.frame->SyncAnaVScroll(vScroll);
    auto log = logPaint(v.names(), [&](QPainter &p) { v.names()->DrawAnaNames(&p); });
    for (int i = 0; i < 3; ++i) {
        // The column draws a blank after the name that NameText() does not return, so the text to
        // look for has it added.
        const QString name = CAnaAxisShow::NameText(*v.rec, i) + QLatin1Char(' ');
        const QList<paintlog::Text> found = log->textsEqual(name);
        QCOMPARE(found.size(), 1);
        QVERIFY2(inRow(found.first(), rowTops.at(i), 18), qPrintable(name));
    }
    // The frame's hit test finds the same rows.
    for (int i = 0; i < 3; ++i) {
        // Cleared before each probe. Otherwise a probe that hits nothing would leave the last
        // channel selected and could look like a hit.
        v.display().selectedAnalog = -1;
        // The y given is relative to the visible column, and the scroll offset goes in beside it.
        // rowTop + 9 is the middle of the 18-pixel row; for the scrolled case that is -29 + 9 =
        // -20, still channel 0.
        v.frame->SelectAnaChannelAt(vScroll, rowTops.at(i) + 9);
        QCOMPARE(v.display().selectedAnalog, i);
    }
}

// 100 samples 2 pixels apart end at x 200; the analog pane is wider, so a
// click at pane x 250 lands in the blank space after the recording: Line C
// stands after the last sample and its cell shows the last sample's value.
void TestNameCols::clickAfterTheRecording()
{
    const TestRecording plan = analogPlan({"Ua"}, 100);
    View v(&plan);
    // The press below needs x 250 to lie inside the pane, so the test stops here if the fixture's
    // window is too narrow.
    QVERIFY(v.frame->anaShow->width() > 260);
    press(v.frame->anaShow, QPoint(250, 20));
    // At 2 pixels a sample, x 250 is about dot 125, past the last sample index 99.
    QVERIFY(v.display().lineCDot >= 100.0);
    auto log = logPaint(v.names(), [&](QPainter &p) { v.names()->DrawAnaNames(&p); });
    // Ua's samples are 10 i, so the last one, i = 99, is 990.
    const QList<paintlog::Text> found = log->textsEqual("[990.00]");
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().colour, CWaveToolEnv::Instance()->StaticLineColor);
}

// Each row has three cells with a colour of their own: the name, the value at Line B and the value
// at Line C.
void TestNameCols::rowTextsAndColours()
{
    const TestRecording plan = analogPlan({"Ua", "Ub"});
    View v(&plan);
    v.display().lineBDot = 2.1; // Ua 20, Ub 120
    v.display().lineCDot = 5.1; // Ua 50, Ub 150
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    auto log = logPaint(v.names(), [&](QPainter &p) { v.names()->DrawAnaNames(&p); });
    struct Expect
    {
        QString text;
        QColor colour;
        int rowTop;
    };
    const QList<Expect> expected = {{" Ua[V] ", env->WaveForeColor, 21},
                                    {"[20.00]", env->BaseLineColor, 21},
                                    {"[50.00]", env->StaticLineColor, 21},
                                    {" Ub[V] ", env->WaveForeColor, 81},
                                    {"[120.00]", env->BaseLineColor, 81},
                                    {"[150.00]", env->StaticLineColor, 81}};
    for (const Expect &e : expected) {
        const QList<paintlog::Text> found = log->textsEqual(e.text);
        // Exactly one hit is required, so a cell drawn twice or left out fails before its colour
        // is looked at.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().colour, e.colour);
        QVERIFY2(inRow(found.first(), e.rowTop, 18), qPrintable(e.text));
    }
    // Name, Line B value and Line C value stand left to right; the Line B
    // values start at one x, and the Line C column only widens going down
    // (Ub's wider Line B value pushes it right).
    const qreal nameX = log->textsEqual(" Ua[V] ").first().origin.x();
    const qreal bX = log->textsEqual("[20.00]").first().origin.x();
    const qreal cX = log->textsEqual("[50.00]").first().origin.x();
    QVERIFY(nameX < bX && bX < cX);
    // Only the left edge is fixed: "[120.00]" is wider than "[20.00]" but starts at the same x.
    QCOMPARE(log->textsEqual("[120.00]").first().origin.x(), bX);
    QVERIFY(log->textsEqual("[150.00]").first().origin.x() > cX);
}

// The selected channel's row is outlined, and so are the rows whose names match its name. The
// table also covers selections that name no channel.
void TestNameCols::highlightedRows_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("highlighted");

    // -1 falls back to the first channel rather than leaving the column without an outline.
    QTest::newRow("no selection: channel 0") << QStringList{"Ua", "Ub", "Uc"} << -1 << QList<int>{0};
    QTest::newRow("channel 1") << QStringList{"Ua", "Ub", "Uc"} << 1 << QList<int>{1};
    // An index past the end, for example one kept from a longer recording, is brought back to the
    // last channel: 7 becomes 2.
    QTest::newRow("beyond the last: the last") << QStringList{"Ua", "Ub", "Uc"} << 7 << QList<int>{2};
    // The match works one way. The selected name has to be found in the other name: "Ia" is in
    // "Ia2", but "Ia2" is not in "Ia".
    QTest::newRow("Ia also marks Ia2") << QStringList{"Ia", "Ib", "Ia2"} << 0 << QList<int>{0, 2};
    QTest::newRow("Ia2 does not mark Ia") << QStringList{"Ia", "Ib", "Ia2"} << 2 << QList<int>{2};
    QTest::newRow("empty name marks every row") << QStringList{"Ua", "", "Uc"} << 1 << QList<int>{0, 1, 2};
}

void TestNameCols::highlightedRows()
{
    QFETCH(QStringList, ids);
    QFETCH(int, selected);
    QFETCH(QList<int>, highlighted);
    const TestRecording plan = analogPlan(ids);
    View v(&plan);
    v.display().selectedAnalog = selected;
    const QColor fore = CWaveToolEnv::Instance()->WaveForeColor;
    auto log = logPaint(v.names(), [&](QPainter &p) { v.names()->DrawAnaNames(&p); });
    // Only rects drawn in the wave colour count as outlines; other rects of the column use other
    // pens. The tops are kept in drawing order, so the comparison also expects the rows from top
    // to bottom.
    QList<int> outlined;
    for (const paintlog::Rect &r : log->log().rects)
        if (r.pen == fore)
            outlined << int(r.rect.top());
    QList<int> expected;
    for (int i : highlighted)
        expected << 21 + 60 * i;
    QCOMPARE(outlined, expected);
}

void TestNameCols::highlightOutlinePixels()
{
    const TestRecording plan = analogPlan({"Ua", "Ub"});
    View v(&plan);
    v.display().selectedAnalog = 1;
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    const QImage image = grab(v.names());
    // The top edge of Ub's name cell, left of its text; Ua's row is plain.
    QVERIFY(hasColour(image, 1, 81, env->WaveForeColor));
    // y 21 is the top of Ua's row, where an outline would run if Ua were marked.
    QVERIFY(hasColour(image, 1, 21, env->NameBackColor));
    // The column's own outline: right edge, no top edge.
    QVERIFY(hasColour(image, image.width() - 1, 150, env->MoveLineColor));
    QVERIFY(hasColour(image, 150, 0, env->NameBackColor));
}

// With no analog channel, a selection of 3 and a cursor at 4.1 point at nothing. The column must
// draw no text or rect and must lay out no band.
void TestNameCols::noAnalogChannels()
{
    // Status channels only, with a selection and cursors kept from before.
    const TestRecording plan = statusPlan({true}, 0);
    View v(&plan);
    v.display().selectedAnalog = 3;
    v.display().lineCDot = 4.1;
    auto log = logPaint(v.names(), [&](QPainter &p) { v.names()->DrawAnaNames(&p); });
    QVERIFY(log->log().texts.isEmpty());
    QVERIFY(log->log().rects.isEmpty());
    // Every band slot is checked, so no rect may be left over for a band that is not shown.
    for (const QRect &r : v.names()->bandRects)
        QVERIFY(r.isEmpty());
    QCOMPARE(v.names()->ChannelAtRow(30), -1);
    // Runs the widget's full paint as well, since logPaint() above called only DrawAnaNames().
    // Nothing is compared; it just has to finish.
    grab(v.names());
}

void TestNameCols::bandsMatchFrameHitTest_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("vScroll");
    QTest::newRow("zoom 1") << 1.0 << 0;
    QTest::newRow("zoom 0.5, scrolled") << 0.5 << 20;
    QTest::newRow("zoom 2, scrolled") << 2.0 << 130;
}

// Lays out six bands with one hidden and one below the minimum height, then checks that the column
// and the frame find the same channel under the middle of each visible row.
void TestNameCols::bandsMatchFrameHitTest()
{
    QFETCH(double, zoom);
    QFETCH(int, vScroll);
    const TestRecording plan = analogPlan(idsOf(6));
    View v(&plan);
    v.display().waveZoomY = zoom;
    v.display().analogHeight[2] = 2.0; // below the minimum at every zoom here
    v.display().groupHidden[4] = true;
    v.frame->SyncAnaVScroll(vScroll);
    // The settings above changed without a paint, so the bands are laid out by hand before their
    // rects are read.
    v.names()->LayoutBands();
    // Every row's channel as the frame finds it under the row's middle.
    for (int i = 0; i < 6; ++i) {
        const QRect band = v.names()->bandRects[i];
        if (i == 4) {
            // Band 4 is hidden. Its slot must hold an empty rect, not the place it would have had.
            QVERIFY(band.isEmpty());
            continue;
        }
        // A band whose middle is scrolled out of the column is skipped, because a click could not
        // reach its row.
        if (band.isEmpty() || band.center().y() < 0 || band.center().y() >= v.names()->height())
            continue;
        // Each band holds one channel here, so the middle of the band is also the middle of that
        // channel's row.
        const int mid = band.top() + band.height() / 2;
        v.display().selectedAnalog = -1;
        v.frame->SelectAnaChannelAt(vScroll, mid);
        QCOMPARE(v.display().selectedAnalog, i);
        QCOMPARE(v.names()->ChannelAtRow(mid), i);
    }
}

void TestNameCols::lowBandKeepsMinimum()
{
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    v.display().analogHeight[1] = 3.0;
    v.names()->LayoutBands();
    // The column is 300 wide, and without the slider strip a band takes the full width.
    QCOMPARE(v.names()->bandRects[0], QRect(0, 0, 300, 60));
    // 18 high, as in the analog wave pane, not 5.
    QCOMPARE(v.names()->bandRects[1], QRect(0, 60, 300, 18));
    // Later bands start after the raised height, 60 + 18 = 78, so the minimum has to go into the
    // running offset and not only into the drawn rect.
    QCOMPARE(v.names()->bandRects[2].top(), 78);
    // The frame's hit test finds Uc's row below the low band: 78 + 21 .. 78 + 38.
    v.frame->SelectAnaChannelAt(0, 100);
    QCOMPARE(v.display().selectedAnalog, 2);
}

// ShowCompLine gives the right 16 pixels to a vertical slider. The bands shrink by that width, and
// presses in the strip belong to the slider.
void TestNameCols::sliderStrip()
{
    const TestRecording plan = analogPlan({"Ua"});
    View v(&plan);
    CWaveToolEnv::Instance()->ShowCompLine = true;
    // The grab paints the column with the flag set, and that paint lays out the strip and the
    // bands read below.
    const QImage image = grab(v.names());
    const int w = v.names()->width();
    QCOMPARE(v.names()->sliderRect, QRect(w - 16, 0, 16, v.names()->height()));
    QCOMPARE(v.names()->slider->grooveRect, v.names()->sliderRect);
    QCOMPARE(v.names()->bandRects[0], QRect(0, 0, w - 16, 60));
    // The groove's sunken left edge in the slider's Dark colour.
    QVERIFY(hasColour(image, w - 16, 100, QColor(172, 168, 153)));

    // A drag of the handle (centre y 0, so y -8 .. 7) goes to the slider and
    // selects no row.
    v.display().selectedAnalog = -1;
    // The spy has to exist before the press, since it records only signals sent after it is made.
    QSignalSpy moved(v.names()->slider, &CVerticalSlider::OnChange);
    press(v.names(), QPoint(w - 8, 3));
    move(v.names(), QPoint(w - 8, 30), Qt::LeftButton);
    release(v.names(), QPoint(w - 8, 30));
    QCOMPARE(moved.count(), 1);
    // The press was at y 3 and the move went to 30, and the slider reports 30, not 27. The
    // handle's centre goes to the pointer; the distance from the press point is not kept.
    QCOMPARE(moved.first().first().toInt(), 30);
    QCOMPARE(v.names()->slider->sliderPos, 30);
    QCOMPARE(v.display().selectedAnalog, -1);
    // If the column had taken the press too, it would now be armed for dragging a channel to
    // another band.
    QVERIFY(!v.names()->dragArmed);

    // Turning the flag off takes effect with the next paint, which gives the bands the full width
    // again.
    CWaveToolEnv::Instance()->ShowCompLine = false;
    grab(v.names());
    QCOMPARE(v.names()->bandRects[0].width(), w);
}

void TestNameCols::pressSelectsRow_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("dragChannel");

    // Ub's row is (0, 81, 300, 18); only its inside counts.
    QTest::newRow("inside, left") << 2 << 90 << 1 << 1;
    QTest::newRow("inside, far right") << 290 << 90 << 1 << 1;
    QTest::newRow("just inside the top") << 100 << 82 << 1 << 1;
    QTest::newRow("just inside the bottom") << 100 << 97 << 1 << 1;
    QTest::newRow("top edge: no row") << 100 << 81 << 2 << -1;
    QTest::newRow("bottom edge: no row") << 100 << 98 << 2 << -1;
    // Ua's row ends at 38 and Ub's starts at 81, so y 50 is in a band but on no row.
    QTest::newRow("between rows: selection stays") << 100 << 50 << 2 << -1;
    // Three bands of 60 end at 180, so y 200 is blank space.
    QTest::newRow("below the bands") << 100 << 200 << 2 << -1;
}

void TestNameCols::pressSelectsRow()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, selected);
    QFETCH(int, dragChannel);
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    // Starts on Uc, so that a press that hits no row is seen to leave the selection at 2.
    v.display().selectedAnalog = 2;
    press(v.names(), QPoint(x, y), Qt::RightButton);
    QCOMPARE(v.display().selectedAnalog, selected);
    // -1 records that the press hit no row. The rows "between rows" and "below the bands" rely on
    // it: the selection stays, but there is no channel to drag.
    QCOMPARE(v.names()->dragChannel, dragChannel);
    // Any press arms the drag, even one that hit no row; dragChannel alone tells whether something
    // can be moved.
    QVERIFY(v.names()->dragArmed);
    QVERIFY(v.names()->dragMarker && v.names()->dragMarker->isVisible());
    // The marker starts as 1 x 1 pixel, 5 up and left of the pointer: a press at (2, 90) puts it
    // at (-3, 85).
    QCOMPARE(v.names()->dragMarker->geometry(), QRect(x - 5, y - 5, 1, 1));
    // A release without a move only selected; the next plain move disarms.
    release(v.names(), QPoint(x, y), Qt::RightButton);
    // Ub must still be in its own band, number 1.
    QCOMPARE(v.display().analogGroup[1], 1);
    move(v.names(), QPoint(x, y));
    QVERIFY(!v.names()->dragArmed);
    QVERIFY(!v.names()->dragMarker->isVisible());
}

void TestNameCols::groupDrag_data()
{
    QTest::addColumn<QList<int>>("groups"); // before
    QTest::addColumn<int>("vScroll");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QList<int>>("expected"); // after

    // Four channels of 60-pixel bands in a column 300 x 262.
    const QList<int> plain{0, 1, 2, 3};
    QTest::newRow("onto another band") << plain << 0 << QPoint(50, 150) << QPoint(10, 30)
                                       << QList<int>{0, 1, 0, 3};
    // y 59 is the last pixel of band 0 (0 .. 59), so Uc still joins Ua.
    QTest::newRow("onto a band's bottom edge") << plain << 0 << QPoint(50, 150) << QPoint(10, 59)
                                               << QList<int>{0, 1, 0, 3};
    // y 60 is the first pixel of band 1. A bound off by one would put Uc in band 0 here.
    QTest::newRow("onto the next band's top") << plain << 0 << QPoint(50, 150) << QPoint(10, 60)
                                              << QList<int>{0, 1, 1, 3};
    QTest::newRow("onto its own band") << plain << 0 << QPoint(50, 150) << QPoint(10, 130)
                                       << plain;
    // Ua and Ub share band 0, with rows at 12 and 30, so y 40 picks up Ub. Three bands end at 180,
    // which makes y 250 blank, and 1 is the lowest unused number.
    QTest::newRow("blank space: smallest free band") << QList<int>{0, 0, 2, 3} << 0 << QPoint(50, 40)
                                                     << QPoint(10, 250) << QList<int>{0, 1, 2, 3};
    // Ub's own band 1 counts as taken although Ub is alone in it. 0 to 3 are in use, so it gets 4.
    QTest::newRow("blank space, alone already: next free") << plain << 0 << QPoint(50, 90)
                                                           << QPoint(10, 250) << QList<int>{0, 4, 2, 3};
    // The column is 300 wide, so x 350 is a drop outside it. The height alone would match band 0
    // and must not count.
    QTest::newRow("outside the column") << plain << 0 << QPoint(50, 150) << QPoint(350, 30) << plain;
    QTest::newRow("above the column") << plain << 0 << QPoint(50, 150) << QPoint(10, -5) << plain;
    // The drop point does lie on a band, but no channel was picked up, so there is nothing to
    // move.
    QTest::newRow("press on blank space moves nothing") << QList<int>{0, 0, 2, 3} << 0
                                                        << QPoint(50, 250) << QPoint(10, 150)
                                                        << QList<int>{0, 0, 2, 3};
    // Scrolled by 60 with no paint since: band 1 now stands at 0 .. 59.
    QTest::newRow("after scrolling") << plain << 60 << QPoint(50, 90) << QPoint(10, 30)
                                     << QList<int>{0, 1, 1, 3};
    // After the scroll the last band ends at 180, so y 230 is blank. The press at 90 takes Uc,
    // which gets the free band 4.
    QTest::newRow("after scrolling, blank space") << plain << 60 << QPoint(50, 90)
                                                  << QPoint(10, 230) << QList<int>{0, 1, 4, 3};
}

void TestNameCols::groupDrag()
{
    QFETCH(QList<int>, groups);
    QFETCH(int, vScroll);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QList<int>, expected);
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc", "Ud"});
    View v(&plan);
    for (int i = 0; i < 4; ++i)
        v.display().analogGroup[i] = groups.at(i);
    grab(v.names()); // bands laid out by a paint before the scroll
    // No paint follows this scroll on purpose: the press and the drop must use the new offset, not
    // the rects of the last paint.
    v.frame->SyncAnaVScroll(vScroll);
    leftDrag(v.names(), from, to);
    QList<int> after;
    for (int i = 0; i < 4; ++i)
        after << v.display().analogGroup[i];
    QCOMPARE(after, expected);
    // The marker goes away whatever the drop did, including a drop outside the column.
    QVERIFY(!v.names()->dragMarker->isVisible());
}

void TestNameCols::dropOnHiddenFreeBand()
{
    // Ub joined Ua's band earlier and band 1 was hidden before that: the
    // channel dropped on blank space gets band 1 and must show.
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    v.display().analogGroup[1] = 0;
    v.display().groupHidden[1] = true;
    // Ub is the second row in band 0, at 30 .. 47, so y 40 picks it up.
    leftDrag(v.names(), QPoint(50, 40), QPoint(10, 250));
    QCOMPARE(v.display().analogGroup[1], 1);
    QVERIFY(!v.display().groupHidden[1]);
    // Bands stand in the order of their numbers, so band 1 goes between Ua and Uc, at 60.
    v.names()->LayoutBands();
    QCOMPARE(v.names()->bandRects[1], QRect(0, 60, 300, 60));
}

void TestNameCols::freeBandWhenAllTaken()
{
    // 2048 channels in 2048 bands: no number below 2048 is free, and the
    // dragged channel, alone in its band, keeps it. Bands from 3 on are
    // hidden, which leaves blank space below band 2.
    const TestRecording plan = analogPlan(idsOf(2048), 1);
    View v(&plan);
    for (int g = 3; g < 2048; ++g)
        v.display().groupHidden[g] = true;
    QCOMPARE(v.names()->FreeBand(), -1);
    // Bands 0 to 2 end at 180, so the drop at 250 is on blank space and asks for a free band. With
    // -1 as the answer Ub's band must stay as it was; -1 must not be stored.
    leftDrag(v.names(), QPoint(50, 90), QPoint(10, 250));
    QCOMPARE(v.display().analogGroup[1], 1);
    // Channel 2047 joins band 5, and its old band 2047 becomes the one free number.
    v.display().analogGroup[2047] = 5;
    QCOMPARE(v.names()->FreeBand(), 2047);
}

void TestNameCols::analogMenu_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("slot");
    QTest::newRow("hide") << "Hide This Channel" << "OnHideWaveChannel";
    QTest::newRow("restore") << "Restore to Default Group" << "OnResumeGroup";
    QTest::newRow("zoom in") << "Wave Amplitude Zoom In" << "OnAnaAmpSingleIn";
    QTest::newRow("zoom out") << "Wave Amplitude Zoom Out" << "OnAnaAmpSingleOut";
    QTest::newRow("dismissed") << "" << "";
}

// Checks the menu's entries, that the chosen one calls its slot on the frame, and that the frame
// already sees the pressed row as selected.
void TestNameCols::analogMenu()
{
    QFETCH(QString, choice);
    QFETCH(QString, slot);
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    // The menu takes its answer from this queue, so the choice has to be there before it opens.
    // With nothing queued no slot may be called.
    if (!choice.isEmpty())
        testsupport::seam().menuChoices.enqueue(choice);
    // A right press on Ub's row selects it before the menu opens.
    press(v.names(), QPoint(40, 90), Qt::RightButton);
    release(v.names(), QPoint(40, 90), Qt::RightButton);
    contextMenu(v.names(), QPoint(40, 90));
    // The press and release before it must not open a menu; only the context menu event does.
    QCOMPARE(testsupport::seam().count("menu"), 1);
    QCOMPARE(testsupport::seam().lastMenuTexts,
             QStringList({"Hide This Channel", "Restore to Default Group", "Wave Amplitude Zoom In",
                          "Wave Amplitude Zoom Out"}));
    // The whole list is compared, so a second call or a call of another slot fails too.
    QCOMPARE(v.frame->called, slot.isEmpty() ? QStringList() : QStringList{slot});
    if (slot != "OnResumeGroup" && !slot.isEmpty())
        QCOMPARE(v.frame->selectionAtCall, 1);
}

void TestNameCols::analogMenuNeedsSelection_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("none") << -1;
    // Three channels have the indexes 0 to 2, so 3 is the first one past the end.
    QTest::newRow("kept from a longer recording") << 3;
    // Slots run from 0 to 2047. An index of 2048 has to be refused before it is used to look up
    // display state.
    QTest::newRow("beyond every slot") << 2048;
}

void TestNameCols::analogMenuNeedsSelection()
{
    QFETCH(int, selected);
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    v.display().selectedAnalog = selected;
    // Queued although no menu should open: if one did, the choice would reach the frame and show
    // in called.
    testsupport::seam().menuChoices.enqueue("Hide This Channel");
    // No press comes first, so the selection set above is still in place when the event arrives.
    contextMenu(v.names(), QPoint(40, 250));
    QCOMPARE(testsupport::seam().count("menu"), 0);
    QVERIFY(v.frame->called.isEmpty());
}

// A plain wheel scrolls, Ctrl changes the pane's own height zoom in small steps and Shift doubles
// or halves the time zoom that both panes share. Each case runs for both columns.
void TestNameCols::wheel_data()
{
    QTest::addColumn<bool>("status"); // the status name column, else the analog one
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("zoomY"); // waveZoomY or tagsZoomY, before and after
    QTest::addColumn<double>("zoomX");
    QTest::addColumn<double>("zoomYAfter");
    QTest::addColumn<double>("zoomXAfter");
    QTest::addColumn<int>("scrollAfter"); // from 100

    // Stored as int because the column is declared int and a cell must have exactly that type.
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int both = Qt::ControlModifier | Qt::ShiftModifier;
    for (bool status : {false, true}) {
        const char *pane = status ? "status: " : "analog: ";
        // Returns the new row with its first cell filled, and the caller streams the other seven.
        // newRow() copies the name, so the temporary string behind qPrintable() need not outlive
        // the call.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString(pane) + name)) << status;
        };
        // A delta of 120 moves the bar by 12, from 100 to 88; wheel up means a smaller offset.
        row("plain notch up scrolls 12 up") << none << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 88;
        row("plain notch down") << none << -120 << 1.0 << 1.0 << 1.0 << 1.0 << 112;
        row("ctrl up") << ctrl << 120 << 1.0 << 1.0 << 1.1 << 1.0 << 100;
        // A full step down from 0.55 would pass the lower limit, so the zoom stops on 0.5. The row
        // below does the same at 20.
        row("ctrl down to the floor") << ctrl << -120 << 0.55 << 1.0 << 0.5 << 1.0 << 100;
        row("ctrl up to the ceiling") << ctrl << 120 << 19.95 << 1.0 << 20.0 << 1.0 << 100;
        row("ctrl without delta") << ctrl << 0 << 1.3 << 1.0 << 1.3 << 1.0 << 100;
        row("shift up doubles") << shift << 120 << 1.0 << 1.0 << 1.0 << 2.0 << 100;
        // 16 is the upper limit of the time zoom and 1/32 the lower one. Doubling or halving there
        // changes nothing.
        row("shift up at 16 stays") << shift << 120 << 1.0 << 16.0 << 1.0 << 16.0 << 100;
        row("shift down at 1/32 stays") << shift << -120 << 1.0 << 0.03125 << 1.0 << 0.03125 << 100;
        // With Shift a delta of 0 counts as down, unlike with Ctrl, where it does nothing.
        row("shift without delta halves") << shift << 0 << 1.0 << 1.0 << 1.0 << 0.5 << 100;
        // With both keys down neither zoom applies and the wheel scrolls as if no key were held.
        row("ctrl and shift scroll") << both << 120 << 1.0 << 1.0 << 1.0 << 1.0 << 88;
    }
}

void TestNameCols::wheel()
{
    QFETCH(bool, status);
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    QFETCH(double, zoomY);
    QFETCH(double, zoomX);
    QFETCH(double, zoomYAfter);
    QFETCH(double, zoomXAfter);
    QFETCH(int, scrollAfter);
    // Enough bands and rows to scroll past 112 in either pane.
    TestRecording plan = analogPlan(idsOf(20));
    plan.status = statusPlan(allOnes(30), 0).status;
    View v(&plan);
    QScrollBar *bar = status ? v.frame->dgtShow->scrollBar : v.frame->anaShow->scrollBar;
    // QScrollBar limits its value to its range, so the range is set before the value 100 and
    // leaves room on both sides.
    bar->setRange(0, 1000);
    bar->setValue(100);
    // A reference, so that zy shows the state after the wheel event. otherY is a copy taken before
    // it, to prove that the other pane's zoom is left alone.
    double &zy = status ? v.display().tagsZoomY : v.display().waveZoomY;
    const double otherY = status ? v.display().waveZoomY : v.display().tagsZoomY;
    zy = zoomY;
    v.display().zoomX = zoomX;
    // The two columns have different types, and the cast gives the conditional one common type.
    QWidget *column = status ? static_cast<QWidget *>(v.tags()) : v.names();
    guisupport::wheel(column, QPoint(20, 20), delta, Qt::KeyboardModifiers(modifiers));
    // Steps such as 1.0 to 1.1 are not exact in binary, hence the tolerance.
    QVERIFY2(std::fabs(zy - zoomYAfter) < 1e-9, qPrintable(QString::number(zy)));
    QCOMPARE(v.display().zoomX, zoomXAfter);
    QCOMPARE(status ? v.display().waveZoomY : v.display().tagsZoomY, otherY);
    QCOMPARE(bar->value(), scrollAfter);
    // The scroll bar carries the offset to the pane and its column.
    if (scrollAfter != 100)
        QCOMPARE(status ? v.tags()->vScroll : v.names()->vScroll, scrollAfter);
    // The zoom reached the settings through the repaint requests.
    QCOMPARE(CWaveToolEnv::Instance()->ZoomX, v.display().zoomX);
}

// The printed height is the sum of the bands that are shown and have a channel to print. A hidden
// band or one with nothing to print leaves no gap.
void TestNameCols::analogPrintRect()
{
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc", "Ud", "Ue"});
    View v(&plan);
    v.display().analogPrinted[1] = false; // band 1 has nothing to print
    v.display().groupHidden[3] = true;
    v.display().analogHeight[4] = 3.0;
    // Bands 0, 2 and 4: 60 + 60 + the minimum of 18.
    QCOMPARE(v.names()->PrintRect(), QRect(0, 0, 300, 138));
    // Without any sampling rate the recording counts as having nothing to print, though its
    // channels are still there.
    v.rec->rateCount = 0;
    QCOMPARE(v.names()->PrintRect(), QRect(0, 0, 0, 0));
}

// Prints two bands into a part of 200 x 120 shifted by (30, 40), so expected positions are the
// part's own coordinates plus that shift.
void TestNameCols::analogPrintNames()
{
    const TestRecording plan = analogPlan({"Ua", "Ub", "Uc"});
    View v(&plan);
    v.display().analogGroup[1] = 0; // Ua and Ub in band 0, Uc in band 2
    const QRect part(0, 0, 200, 120);
    const QPoint offset(30, 40);
    // Declared before the painter so that it outlives it, as Qt requires of a paint device.
    paintlog::Device device(400, 400);
    QPainter painter(&device);
    // An unusual pen colour, so that lines in the caller's pen cannot be mistaken for any the
    // column chose itself.
    painter.setPen(QColor(1, 2, 3));
    v.names()->DrawPrint(&painter, part, offset, true);
    painter.end();
    const paintlog::Engine &log = device.log();
    const QColor fore = CWaveToolEnv::Instance()->WaveForeColor;
    // Names side by side, W - 5 apart, in the band's lower half.
    const QList<paintlog::Text> ua = device.textsEqual("Ua ");
    const QList<paintlog::Text> ub = device.textsEqual("Ub ");
    const QList<paintlog::Text> uc = device.textsEqual("Uc ");
    QCOMPARE(ua.size(), 1);
    QCOMPARE(ub.size(), 1);
    QCOMPARE(uc.size(), 1);
    QCOMPARE(ua.first().origin.x(), 30.0);
    // Ub is the second name in band 0: 200 - 5 = 195 to the right of Ua.
    QCOMPARE(ub.first().origin.x(), 30.0 + 195.0);
    QCOMPARE(uc.first().origin.x(), 30.0);
    QVERIFY(ua.first().origin.y() > 40 + 30 && ua.first().origin.y() <= 40 + 60);
    // Uc's band 2 is the second one printed, at 60 .. 119 of the part. Its lower half starts at
    // 90, and the shift adds 40.
    QVERIFY(uc.first().origin.y() > 40 + 90 && uc.first().origin.y() <= 40 + 120);
    QCOMPARE(ua.first().colour, fore);
    // Separators at 0, 60 and the closing one at 120, then the right edge,
    // all in the caller's pen.
    QList<QLineF> lines;
    for (const paintlog::Line &l : log.lines) {
        QCOMPARE(l.colour, QColor(1, 2, 3));
        lines << l.line;
    }
    // The right edge stands on the part's last pixel column, 30 + 200 - 1 = 229, and ends at 40 +
    // 120 - 1 = 159, while the separators run the full 200 to x 230.
    QCOMPARE(lines, (QList<QLineF>{QLineF(30, 40, 230, 40), QLineF(30, 100, 230, 100),
                                   QLineF(30, 160, 230, 160), QLineF(229, 40, 229, 159)}));

    // Black and white: the names in the caller's pen.
    paintlog::Device plain(400, 400);
    QPainter p2(&plain);
    p2.setPen(Qt::black);
    v.names()->DrawPrint(&p2, part, offset, false);
    p2.end();
    QCOMPARE(plain.textsEqual("Ua ").first().colour, QColor(Qt::black));
}

// Each shown band has a plus and a minus button that change its height by 5. A press also rescales
// the band's channels to the new height.
void TestNameCols::heightButtons()
{
    const TestRecording plan = analogPlan({"Ua", "Ub"});
    View v(&plan);
    v.rec->fullScales[1] = 0.0; // an all-zero channel keeps its scale
    // Both channels now share band 0, so one press has to handle Ua, which is rescaled, and Ub,
    // whose full scale of 0 would be a divisor.
    v.display().analogGroup[1] = 0;
    const double ubScale = v.display().analogScale[1];
    QImage image(300, 300, QImage::Format_RGB32);
    {
        QPainter p(&image);
        v.names()->DrawHeightButtons(&p, 0, QRect(0, 0, 300, 60));
        // 2048 is one past the last band, so the rects checked below must still be those of band
        // 0.
        v.names()->DrawHeightButtons(&p, 2048, QRect(0, 0, 300, 60));
    }
    QCOMPARE(v.names()->plusRects[0], QRect(289, 2, 10, 10));
    QCOMPARE(v.names()->minusRects[0], QRect(289, 45, 10, 10));
    press(v.names(), QPoint(293, 6));
    QCOMPARE(v.display().analogHeight[0], 65.0);
    // The scale follows the new height: 65 x 45 / 90 = 32.5.
    QCOMPARE(v.display().analogScale[0], 65.0 * 45 / 90); // Ua's full scale is 90
    QCOMPARE(v.display().analogScale[1], ubScale);
    QVERIFY(!v.names()->dragArmed); // a button press arms no drag
    // Set without a repaint, so the minus button is still at y 45 .. 54. From 8 a full step would
    // give 3; the height stops at 5, and the second press leaves it there.
    v.display().analogHeight[0] = 8.0;
    press(v.names(), QPoint(293, 50));
    QCOMPARE(v.display().analogHeight[0], 5.0);
    press(v.names(), QPoint(293, 50));
    QCOMPARE(v.display().analogHeight[0], 5.0);
}

void TestNameCols::inconsistentCounts()
{
    // Counts that claim more channels than the lists hold, and display state
    // kept from a larger recording: nothing reads past the lists.
    TestRecording plan = analogPlan({"Ua", "Ub"});
    plan.status = statusPlan({true, false}, 0).status;
    View v(&plan);
    v.rec->analogCount = 40;
    v.rec->digitalCount = 40;
    v.display().selectedAnalog = 30;
    // 2047 is the last valid band number, and -4 below is none. Ub is therefore in no band, and
    // one band is shown.
    v.display().analogGroup[0] = 2047;
    v.display().analogGroup[1] = -4;
    v.display().lineBDot = 1e9;
    grab(v.names());
    grab(v.tags());
    QCOMPARE(CAnaAxisShow::ShownBands(*v.rec).size(), 1);
    QCOMPARE(CDgtNameShow::ShownChannels(*v.rec), (QVector<int>{0, 1}));
    // Ua's band 2047 is the only one, so it is laid out at the top and y 30 hits Ua's row. The
    // drop at 200 is blank space, and the lowest free number is 0.
    leftDrag(v.names(), QPoint(20, 30), QPoint(20, 200));
    QCOMPARE(v.display().analogGroup[0], 0);
    // The status column selects on release, without a press before it.
    release(v.tags(), QPoint(20, 10));
    QCOMPARE(v.display().selectedDigital, 0);
    // The results are not compared. The calls only have to finish with counts of 40 over lists of
    // two.
    v.names()->PrintRect();
    v.tags()->PrintRect();
}

// With no recording loaded both columns still get paints, mouse and wheel events and print calls.
// Each must show plain background or do nothing.
void TestNameCols::noRecording()
{
    View v(nullptr);
    // Switched on so that the slider strip is laid out and painted here too.
    CWaveToolEnv::Instance()->ShowCompLine = true;
    for (QWidget *column : {static_cast<QWidget *>(v.names()), static_cast<QWidget *>(v.tags())}) {
        const QImage image = grab(column);
        QVERIFY(hasColour(image, column->width() / 2, column->height() / 2,
                          CWaveToolEnv::Instance()->NameBackColor));
        press(column, QPoint(20, 20));
        move(column, QPoint(20, 60), Qt::LeftButton);
        release(column, QPoint(20, 60));
        contextMenu(column, QPoint(20, 20));
        guisupport::wheel(column, QPoint(20, 20), 120, Qt::ControlModifier);
        guisupport::wheel(column, QPoint(20, 20), 120, Qt::ShiftModifier);
        guisupport::wheel(column, QPoint(20, 20), 120);
    }
    QCOMPARE(testsupport::seam().count("menu"), 0);
    QVERIFY(!v.names()->dragArmed);
    // An empty QRect() equals QRect(0, 0, 0, 0), so this is the same answer as for a recording
    // without rates.
    QCOMPARE(v.names()->PrintRect(), QRect());
    QCOMPARE(v.tags()->PrintRect(), QRect());
    QCOMPARE(v.names()->ChannelAtRow(10), -1);
    // -1 here means no recording, while with a full one it means that no number is left; callers
    // see the same value.
    QCOMPARE(v.names()->FreeBand(), -1);
    paintlog::Device device(300, 300);
    QPainter painter(&device);
    v.names()->DrawPrint(&painter, QRect(0, 0, 100, 100), QPoint(), true);
    v.tags()->DrawPrint(&painter, QRect(0, 0, 100, 100), QPoint(), true);
    v.names()->DrawAnaAxis(&painter);
    v.tags()->DrawDgtName(&painter);
    painter.end();
    QVERIFY(device.log().texts.isEmpty());
    QVERIFY(device.log().lines.isEmpty());
}


// Q_OBJECT is used in a .cpp file here, so the moc output has to be included after the class, at
// the end of the file.
OSCIVANE_TEST_MAIN(TestNameCols)
#include "tst_namecols.moc"
