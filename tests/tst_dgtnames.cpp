/*
 * Checks the column of status channel names: which rows it draws and where, how clicks and the
 * context menu select a channel, and what it prints. A test turns a statusPlan into a View,
 * adjusts the display attributes and then paints the column into a log or sends it mouse events.
 * On screen, row k starts at k x row height - scroll, where k counts only the shown channels. The
 * same arithmetic is held against the frame's picking and the status pane's pixels, because a
 * name, its trace and a click at one height must mean the same channel.
 */
#include "NameColumnFixtures.h"

#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CWaveToolEnv.h"

class TestDgtNames : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void rowsAlign_data();
    void rowsAlign();
    void rowsMatchStatusPane_data();
    void rowsMatchStatusPane();
    void rowsEndAtBottom();
    void modeTwoShowsBackground();
    void pressReleaseSelect();
    void menu_data();
    void menu();
    void printRect();
    void print();
};

// Qt Test calls this before each test function and each data row, so queued menu choices and
// changed settings from one row do not reach the next.
void TestDgtNames::init()
{
    resetColumnTest();
}

void TestDgtNames::rowsAlign_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("vScroll");
    QTest::addColumn<QVector<int>>("shown");
    QTest::addColumn<int>("row");

    // Channels 1 and 4 never become 1; channel 3 is hidden.
    QTest::newRow("mode 0") << 0 << 1.0 << 0 << QVector<int>{0, 1, 2, 4, 5} << 20;
    QTest::newRow("mode 1") << 1 << 1.0 << 0 << QVector<int>{0, 2, 5} << 20;
    QTest::newRow("mode 0, scrolled") << 0 << 1.0 << 30 << QVector<int>{0, 1, 2, 4, 5} << 20;
    // The normal row of 20 grows with the zoom: 20 x 1.5 = 30.
    QTest::newRow("mode 1, zoomed 1.5") << 1 << 1.5 << 0 << QVector<int>{0, 2, 5} << 30;
    // 20 x 0.1 would be 2, which is raised to the smallest row of 5.
    QTest::newRow("mode 0, minimum row") << 0 << 0.1 << 0 << QVector<int>{0, 1, 2, 4, 5} << 5;
}

void TestDgtNames::rowsAlign()
{
    QFETCH(int, mode);
    QFETCH(double, zoom);
    QFETCH(int, vScroll);
    QFETCH(QVector<int>, shown);
    QFETCH(int, row);
    const TestRecording plan = statusPlan({true, false, true, true, false, true}, mode);
    View v(&plan);
    // A slot of -1 hides the channel, and the rows below it move up. In mode 0 channel 4 therefore
    // stands in row 3.
    v.display().digitalSlot[3] = -1;
    v.display().tagsZoomY = zoom;
    v.frame->SyncDgtVScroll(vScroll);
    QCOMPARE(CDgtNameShow::RowHeight(v.display()), row);
    QCOMPARE(CDgtNameShow::ShownChannels(*v.rec), shown);
    auto log = logPaint(v.tags(), [&](QPainter &p) { v.tags()->DrawDgtName(&p); });
    for (int k = 0; k < shown.size(); ++k) {
        const int i = shown.at(k);
        const int top = k * row - vScroll;
        const QList<paintlog::Text> found = log->textsEqual(QStringLiteral(" S%1").arg(i));
        // Only rows that lie wholly above the view are left out. Scrolled by 30, row 0 spans -30
        // to -10 and has no text, while row 1 spans -10 to 10 and is still drawn.
        if (top + row < 0) {
            QVERIFY(found.isEmpty());
            continue;
        }
        QCOMPARE(found.size(), 1);
        // The colour follows the channel number, not the row, so it stays the same when channels
        // above are hidden.
        QCOMPARE(found.first().colour, AnalogPhaseColors[i % 3]);
        QCOMPARE(found.first().origin.x(), 1.0);
        // At the minimum row the glyphs stick out; the centre still holds.
        if (row >= 20)
            QVERIFY2(inRow(found.first(), top, row), qPrintable(found.first().text));
        // The frame picks the channel drawn there.
        v.frame->SelectDgtChannelAt(vScroll, top + row / 2);
        // The click lies at the middle of the row in view coordinates. For row 1 scrolled by 30
        // that is -10 + 10 = 0, and the frame has to add the scroll back to find the channel.
        QCOMPARE(v.display().selectedDigital, i);
    }
    // Hidden and (in mode 1) never-set channels are named nowhere.
    QVERIFY(log->textsEqual(" S3").isEmpty());
    if (mode == 1)
        QVERIFY(log->textsEqual(" S1").isEmpty() && log->textsEqual(" S4").isEmpty());
}

void TestDgtNames::rowsMatchStatusPane_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("vScroll");
    QTest::newRow("mode 0") << 0 << 0;
    QTest::newRow("mode 0, scrolled") << 0 << 7;
    QTest::newRow("mode 1") << 1 << 0;
    QTest::newRow("mode 1, scrolled") << 1 << 7;
}

void TestDgtNames::rowsMatchStatusPane()
{
    QFETCH(int, mode);
    QFETCH(int, vScroll);
    // Channels 1 and 4 never become 1, channel 3 is hidden; the others are
    // 1 from sample 5 on.
    const TestRecording plan = statusPlan({true, false, true, true, false, true}, mode);
    View v(&plan);
    v.display().digitalSlot[3] = -1;
    v.frame->SyncDgtVScroll(vScroll);
    const QImage pane = grab(v.frame->dgtShow);
    // Sample 8 (x 16 .. 17): a 1-band or a 0-line in every row.
    const QVector<QRgb> column = pixelColumn(pane, 17);
    // The row order is taken from the name column and then looked up in the status pane's pixels,
    // so the two widgets have to agree on hidden and never-set channels.
    const QVector<int> shown = CDgtNameShow::ShownChannels(*v.rec);
    for (int k = 0; k < shown.size(); ++k) {
        const int i = shown.at(k);
        const int top = k * 20 - vScroll;
        bool inside = false;
        // The colours repeat every three channels, so finding the colour somewhere in the column
        // proves nothing. It must lie within this row's own 20 pixels.
        for (int y : indexesOf(column, AnalogPhaseColors[i % 3]))
            inside = inside || (y >= top && y < top + 20);
        // Rows partly out of the view may leave no trace pixel.
        if (top >= 0 && top + 20 <= pane.height())
            QVERIFY2(inside, qPrintable(QStringLiteral("channel %1").arg(i)));
    }
}

void TestDgtNames::rowsEndAtBottom()
{
    // 85 pixels high, rows of 21: tops 0, 21, 42, 63, 84; the row at 84 lies
    // beyond 85 - 2 and is not drawn, and nothing after it.
    const TestRecording plan = statusPlan(allOnes(8), 0);
    View v(&plan);
    v.display().stateChannelHeight = 21.0;
    // The row tops given above hold only for this height. If the frame's layout changes, the test
    // fails here and not at the list of names.
    QCOMPARE(v.tags()->height(), 85);
    auto log = logPaint(v.tags(), [&](QPainter &p) { v.tags()->DrawDgtName(&p); });
    QStringList drawn;
    for (const paintlog::Text &t : log->log().texts)
        drawn << t.text;
    QCOMPARE(drawn, (QStringList{" S0", " S1", " S2", " S3"}));
}

void TestDgtNames::modeTwoShowsBackground()
{
    const TestRecording plan = statusPlan({true, true}, 2);
    View v(&plan);
    v.tags()->resize(200, 60); // mode 2 gives it no height in the frame
    auto log = logPaint(v.tags(), [&](QPainter &p) {
        v.tags()->DrawBackground(&p);
        v.tags()->DrawDgtName(&p);
    });
    QVERIFY(log->log().texts.isEmpty());
    const QImage image = grab(v.tags());
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    // The column is 200 x 60, so x 199 and y 59 are its last pixels. Lines run along the left,
    // right and bottom edges, while the top edge keeps the background colour.
    QVERIFY(hasColour(image, 100, 30, env->NameBackColor));
    QVERIFY(hasColour(image, 199, 30, env->MoveLineColor));
    QVERIFY(hasColour(image, 0, 30, env->MoveLineColor));
    QVERIFY(hasColour(image, 100, 59, env->MoveLineColor));
    QVERIFY(hasColour(image, 100, 0, env->NameBackColor));
}

void TestDgtNames::pressReleaseSelect()
{
    const TestRecording plan = statusPlan({true, true, true}, 0);
    View v(&plan);
    v.display().selectedAnalog = 1;
    v.display().selectedDigital = -1;
    // The press alone must leave the selection at -1. The release decides: y 25 in rows of 20 is
    // row 1.
    press(v.tags(), QPoint(30, 25));
    QCOMPARE(v.display().selectedDigital, -1);
    release(v.tags(), QPoint(30, 25));
    QCOMPARE(v.display().selectedDigital, 1);
    // Selecting a status channel drops the analog selection, so at most one of the two is set.
    QCOMPARE(v.display().selectedAnalog, -1);
    // Below the last row the release clears the selection.
    release(v.tags(), QPoint(30, 70));
    QCOMPARE(v.display().selectedDigital, -1);
}

void TestDgtNames::menu_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("selected");

    // y 45 lies in row 2, and channel 2 is selected before the menu's choice is carried out.
    QTest::newRow("hide the channel under the pointer") << 45 << "Hide This Channel" << true
                                                        << "OnHideTagChannel" << 2;
    QTest::newRow("restore") << 5 << "Restore to Default Group" << true << "OnResumeGroup" << 0;
    // An empty choice stands for closing the menu. The channel stays selected, but no slot is
    // called.
    QTest::newRow("dismissed") << 5 << "" << true << "" << 0;
    // Three rows end at y 60, so y 70 hits no channel. The selection is cleared and no menu opens.
    QTest::newRow("below the rows: no menu") << 70 << "Hide This Channel" << false << "" << -1;
}

void TestDgtNames::menu()
{
    QFETCH(int, y);
    QFETCH(QString, choice);
    QFETCH(bool, shown);
    QFETCH(QString, slot);
    QFETCH(int, selected);
    const TestRecording plan = statusPlan({true, true, true}, 0);
    View v(&plan);
    // The choice has to be queued before the event is sent, because the menu is answered while
    // contextMenu runs.
    if (!choice.isEmpty())
        testsupport::seam().menuChoices.enqueue(choice);
    contextMenu(v.tags(), QPoint(30, y));
    QCOMPARE(v.display().selectedDigital, selected);
    QCOMPARE(testsupport::seam().count("menu"), shown ? 1 : 0);
    if (shown)
        QCOMPARE(testsupport::seam().lastMenuTexts,
                 QStringList({"Hide This Channel", "Restore to Default Group"}));
    QCOMPARE(v.frame->called, slot.isEmpty() ? QStringList() : QStringList{slot});
    // The frame noted the selection at the moment of the call. It must already be the clicked
    // channel, or another one would be hidden.
    if (slot == "OnHideTagChannel")
        QCOMPARE(v.frame->selectionAtCall, selected);
}

void TestDgtNames::printRect()
{
    const TestRecording plan = statusPlan({true, false, true, true}, 1);
    View v(&plan);
    // Of four channels, one is hidden and one is not marked for printing, which leaves two rows of
    // 20, a height of 40.
    v.display().digitalSlot[2] = -1;
    v.display().digitalPrinted[3] = false;
    // Channels 0 and 1 print, whatever the mode says.
    QCOMPARE(v.tags()->PrintRect(), QRect(0, 0, 300, 40));
    // Without segments there is nothing to print, and the rectangle becomes empty.
    v.rec->rateCount = 0;
    QCOMPARE(v.tags()->PrintRect(), QRect(0, 0, 0, 0));
}

void TestDgtNames::print()
{
    const TestRecording plan = statusPlan({true, true, true}, 0);
    View v(&plan);
    v.display().digitalColor[0] = QColor(10, 20, 30);
    v.display().digitalColor[2] = QColor(40, 50, 60);
    const QPoint offset(5, 100);
    paintlog::Device device(400, 400);
    QPainter painter(&device);
    v.tags()->DrawPrint(&painter, QRect(0, 0, 150, 60), offset, true);
    painter.end();
    const paintlog::Engine &log = device.log();
    // Each name 3 pixels below its separator, at x 1.
    for (int i = 0; i < 3; ++i) {
        const QList<paintlog::Text> t = device.textsEqual(QStringLiteral("S%1").arg(i));
        QCOMPARE(t.size(), 1);
        // The offset of 5 plus the name's own x of 1. In print the names have no leading blank,
        // unlike those on screen.
        QCOMPARE(t.first().origin.x(), 6.0);
        QVERIFY(t.first().origin.y() > 100 + 20 * i + 3);
        QCOMPARE(t.first().colour, v.display().digitalColor[i]);
    }
    // Separators at 0, 20, 40; the last channel's row is 16 high with a
    // closing line; each separator in the previous name's colour; then the
    // right edge.
    struct Expect
    {
        QLineF line;
        QColor colour;
    };
    // The last separator lies at 140 + 16 = 156. The right edge is at 5 + 150 - 1 = 154 and runs
    // down to 100 + 60 - 1 = 159.
    const QList<Expect> expected = {{QLineF(5, 100, 155, 100), Qt::black},
                                    {QLineF(5, 120, 155, 120), QColor(10, 20, 30)},
                                    {QLineF(5, 140, 155, 140), v.display().digitalColor[1]},
                                    {QLineF(5, 156, 155, 156), v.display().digitalColor[1]},
                                    {QLineF(154, 100, 154, 159), QColor(40, 50, 60)}};
    QCOMPARE(log.lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // Lines are compared in drawing order, so the separators must come from top to bottom and
        // the right edge last.
        QCOMPARE(log.lines.at(i).line, expected.at(i).line);
        QCOMPARE(log.lines.at(i).colour, expected.at(i).colour);
    }
    // A piece further down draws only the rows that touch it.
    paintlog::Device lower(400, 400);
    QPainter p2(&lower);
    // The piece covers y 30 to 49. S0 ends at 20 and is left out, S1 spans 20 to 40 and S2 starts
    // at 40, so both touch it.
    v.tags()->DrawPrint(&p2, QRect(0, 30, 150, 20), QPoint(0, 0), false);
    p2.end();
    QVERIFY(lower.textsEqual("S0").isEmpty());
    QCOMPARE(lower.textsEqual("S1").size(), 1);
    QCOMPARE(lower.textsEqual("S2").size(), 1);
    // With the colour argument false the name is black, whatever colour is set for the channel.
    QCOMPARE(lower.textsEqual("S2").first().colour, QColor(Qt::black));
}


OSCIVANE_TEST_MAIN(TestDgtNames)
#include "tst_dgtnames.moc"
