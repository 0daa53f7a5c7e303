/*
 * Checks the status box for the cursors Line B and Line C: the wording of its two texts, where and
 * in which colours they are painted, and the background. The wording is tested through a static
 * function; painting goes either to a logging paint device, which gives the texts, or to an image
 * for single pixels. The box takes the cursor values from the recording when it paints, so a test
 * may change them after SetWaveData.
 */
#include "GuiSupport.h"
#include "PaintLog.h"
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CLineStatusShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QPainter>

#include <cmath>
#include <limits>
#include <memory>

using namespace guisupport;

class TestLineStatus : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void lineText_data();
    void lineText();
    void textAreas_data();
    void textAreas();
    void cursorColours();
    void background();
    void noRecording();
};

void TestLineStatus::init()
{
    // Runs before each test function and each data row. The environment is one shared instance, so
    // reloading it undoes changes such as the Line B colour set in cursorColours.
    CWaveToolEnv::ReloadInstance();
    useColourScheme1();
}

void TestLineStatus::lineText_data()
{
    QTest::addColumn<double>("dot");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("trigger");
    QTest::addColumn<QString>("expected");

    const QString f = QStringLiteral("Line B:Dot No.=%1,Absolute Timestamp=%2,Relative Time Difference=%3,");
    QTest::newRow("before the trigger") << 1234.1 << -12.7 << 0.0 << f.arg(1234).arg(-12).arg(12);
    QTest::newRow("just after the start") << 0.1 << 0.4 << 0.0 << f.arg(0).arg(0).arg(0);
    QTest::newRow("after the trigger") << 99.9 << 250.9 << 0.0 << f.arg(99).arg(250).arg(250);
    // The third number is the distance between time and trigger without its sign, cut to a whole
    // number: 5 and 8 give 3 here, -12.7 and 0 give 12 in the first row.
    QTest::newRow("distance from a moved trigger") << 5.0 << 5.0 << 8.0 << f.arg(5).arg(5).arg(3);
    QTest::newRow("not a number reads 0") << std::nan("") << std::nan("") << 0.0 << f.arg(0).arg(0).arg(0);
    const int most = std::numeric_limits<int>::max();
    // Casting such doubles to int is undefined in C++, so they have to stop at the int limits; the
    // distance of 1e20 gives the largest int as well.
    QTest::newRow("huge values saturate") << 1e20 << -1e20 << 0.0 << f.arg(most).arg(std::numeric_limits<int>::min()).arg(most);
}

void TestLineStatus::lineText()
{
    QFETCH(double, dot);
    QFETCH(double, time);
    QFETCH(double, trigger);
    QFETCH(QString, expected);
    QCOMPARE(CLineStatusShow::LineText(QStringLiteral("Line B"), dot, time, trigger), expected);
}

void TestLineStatus::textAreas_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("half");
    // Halving is integer division: 49 gives 24, the areas cover rows 0 to 23 and 24 to 47, and row
    // 48 is left for the bottom outline.
    QTest::newRow("49 high, as the frame makes it") << 49 << 24;
    QTest::newRow("even height") << 60 << 30;
}

void TestLineStatus::textAreas()
{
    QFETCH(int, height);
    QFETCH(int, half);
    auto rec = makeRecording(oneSegment(10, 1000.0));
    CLineStatusShow box;
    box.resize(300, height);
    box.SetWaveData(rec.get());
    rec->display.lineBDot = 3.1;
    rec->display.lineBTime = 3.0;
    rec->display.lineCDot = 7.1;
    rec->display.lineCTime = 7.0;
    paintlog::Device device(300, height);
    QPainter painter(&device);
    box.DrawLineStatus(&painter);
    // The metrics come from the painter that drew, so the expected widths use the same font and
    // device; they must be taken while it is still active.
    const QFontMetrics fm = painter.fontMetrics();
    painter.end();
    const QString b = CLineStatusShow::LineText("Line B", 3.1, 3.0, 0.0);
    const QString c = CLineStatusShow::LineText("Line C", 7.1, 7.0, 0.0);
    QCOMPARE(box.lineBRect, QRect(5, 0, fm.horizontalAdvance(b) + 5, half));
    QCOMPARE(box.lineCRect, QRect(5, half, fm.horizontalAdvance(c) + 5, half));
    // The upper text in the upper half, the lower one below it.
    const QList<paintlog::Text> upper = device.textsEqual(b);
    const QList<paintlog::Text> lower = device.textsEqual(c);
    QCOMPARE(upper.size(), 1);
    QCOMPARE(lower.size(), 1);
    QCOMPARE(upper.first().origin.x(), 5.0);
    QVERIFY(upper.first().origin.y() > 0 && upper.first().origin.y() <= half);
    QVERIFY(lower.first().origin.y() > half && lower.first().origin.y() <= 2 * half);
}

void TestLineStatus::cursorColours()
{
    auto rec = makeRecording(oneSegment(10, 1000.0));
    QWidget host;
    // The frame belongs to host, which deletes it. The recording is declared first and so outlives
    // both.
    auto *frame = new CWaveShow(&host);
    frame->SetWaveData(rec.get());
    CLineStatusShow *box = frame->lineStatusShow;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    // Each call paints afresh and lists the colours in drawing order, Line B before Line C.
    auto coloursOfTexts = [&]() {
        paintlog::Device device(box->width(), box->height());
        QPainter painter(&device);
        box->DrawLineStatus(&painter);
        painter.end();
        QList<QColor> colours;
        for (const paintlog::Text &t : device.log().texts)
            colours << t.colour;
        return colours;
    };
    QCOMPARE(coloursOfTexts(), (QList<QColor>{env->BaseLineColor, env->StaticLineColor}));
    // A new Line B colour shows at the next paint.
    env->BaseLineColor = QColor(1, 2, 3);
    QCOMPARE(coloursOfTexts(), (QList<QColor>{QColor(1, 2, 3), env->StaticLineColor}));
}

void TestLineStatus::background()
{
    auto rec = makeRecording(oneSegment(10, 1000.0));
    CLineStatusShow box;
    box.resize(200, 49);
    box.SetWaveData(rec.get());
    const QImage image = grab(&box);
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    // Outlined left, right and bottom; no top edge.
    QVERIFY(hasColour(image, 0, 30, env->MoveLineColor));
    QVERIFY(hasColour(image, 199, 30, env->MoveLineColor));
    QVERIFY(hasColour(image, 100, 48, env->MoveLineColor));
    QVERIFY(hasColour(image, 100, 0, env->statusBackColor));
    // Column 2 lies inside the left outline and before the text, which starts at 5.
    QVERIFY(hasColour(image, 2, 24, env->statusBackColor));
}

void TestLineStatus::noRecording()
{
    CLineStatusShow box;
    box.resize(200, 49);
    const QImage image = grab(&box);
    QVERIFY(hasColour(image, 100, 20, CWaveToolEnv::Instance()->statusBackColor));
    QVERIFY(box.lineBRect.isEmpty());
    QVERIFY(box.lineCRect.isEmpty());
    // Drawing directly must also cope with a box that was given no recording: no text is painted.
    paintlog::Device device(200, 49);
    QPainter painter(&device);
    box.DrawLineStatus(&painter);
    painter.end();
    QVERIFY(device.log().texts.isEmpty());
}

OSCIVANE_TEST_MAIN(TestLineStatus)
#include "tst_linestatus.moc"
