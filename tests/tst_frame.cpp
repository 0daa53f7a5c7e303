/*
 * Puts a CWaveShow frame into a host widget, offscreen, and checks how it lays out its panes,
 * drags its split bars, picks channels, switches mouse tools and passes on scrolling. Tests call
 * its methods or send it mouse events, then read its fields directly. State sits in three places
 * that have to agree: the frame's layout fields, the recording's display attributes and the
 * settings in CWaveToolEnv::Instance(), which are shared between tests. Many expected numbers rest
 * on a 600 x 400 frame, where the name column is 300 wide, the analog row 262 high and the time
 * row starts at 350.
 */
#include "GuiSupport.h"
#include "TestSupport.h"

#include "CAnaAxisShow.h"
#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CDgtNameShow.h"
#include "CDigitalShow.h"
#include "CLineStatusShow.h"
#include "CTimeAxisShow.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"

#include <QAction>
#include <QFile>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <limits>
#include <memory>

using namespace guisupport;

namespace {

// A frame inside a host widget at (0, 0), as the wave widget holds it, shown
// offscreen, optionally with a recording of 1000 samples at 1000 Hz
// (2 pixels a sample) whose first sample lies 100 ms before the trigger.
struct View : HostedFrame
{
    // Loads plan if one is given, otherwise a flat recording, and shows the frame last so that its
    // first appearance already has the data. With withRecording false the plan is ignored and the
    // frame stays without a recording.
    explicit View(const QSize &size = QSize(600, 400), bool withRecording = true,
                  const TestRecording *plan = nullptr)
        : HostedFrame(size)
    {
        if (withRecording) {
            TestRecording plain = oneSegment(1000, 1000.0,
                                             {{"Ua", "V", 1, samplesOf(1000, [](int) { return 0; })}},
                                             {{"Trip", statesOf(1000, [](int) { return 0; })}});
            // At 1 ms a sample, sample i lies at -100 + i ms, which puts the trigger at sample
            // 100.
            plain.firstSampleOffsetMs = -100;
            setRecording(makeRecording(plan ? *plan : plain));
        }
        showFrame();
    }
};

// S0 is 1 at sample 2 only, S2 from sample 6 on, S3 and S4 from the start, so S1 is the one
// channel that the active-only mode has to drop.
TestRecording statusRows()
{
    // Channel 1 never becomes 1; channel 3 is hidden by the test.
    TestRecording plan = oneSegment(10, 1000.0, {},
                                    {{"S0", statesOf(10, [](int i) { return i == 2; })},
                                     {"S1", statesOf(10, [](int) { return 0; })},
                                     {"S2", statesOf(10, [](int i) { return i > 5; })},
                                     {"S3", statesOf(10, [](int) { return 1; })},
                                     {"S4", statesOf(10, [](int) { return 1; })}});
    return plan;
}

// Three channels with the same ramp from 0 to 90. Left as they are, each has a band of its own, 0,
// 1 and 2, which the selection and band tests count on.
TestRecording analogBands()
{
    const QVector<qint32> wave = samplesOf(10, [](int i) { return i * 10; });
    return oneSegment(10, 1000.0, {{"Ua", "V", 1, wave}, {"Ub", "V", 2, wave}, {"Uc", "V", 3, wave}});
}

// The row layout a frame works out, as the frame (or the settings, which
// keep it) holds it: the time row 50 high at timeTop, the analog row from
// the top, the status row under it.
template<typename Holder>
void verifyLayoutValues(const Holder &h, int leftMargin, int timeTop, int waveHgt, int tagsHgt)
{
    // A failing QCOMPARE returns from this helper only, so the calling test carries on with its
    // next line although it is already marked as failed.
    QCOMPARE(h.LeftMargin, leftMargin);
    QCOMPARE(h.TimeViewTop, timeTop);
    QCOMPARE(h.TimeViewHgt, 50);
    QCOMPARE(h.WaveViewTop, 0);
    QCOMPARE(h.WaveViewHgt, waveHgt);
    // The status row starts where the analog row ends, and the two together fill the space above
    // the time row: 262 + 88 = 350.
    QCOMPARE(h.TagsViewTop, waveHgt);
    QCOMPARE(h.TagsViewHgt, tagsHgt);
}

} // namespace

// Tests run in the order declared here, each with a frame of its own. The two harness slots at the
// end check the test helpers rather than the frame, because the other tests rely on them.
class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void constructionDefaults();
    void cursorImagesLoad();
    void layoutFromSize_data();
    void layoutFromSize();
    void statusModeSwitchRestoresShare();
    void negativeLeftMarginFromSettings();
    void horizontalSplitDrag_data();
    void horizontalSplitDrag();
    void horizontalSplitPressZone_data();
    void horizontalSplitPressZone();
    void verticalSplitDrag_data();
    void verticalSplitDrag();
    void verticalSplitPressZone_data();
    void verticalSplitPressZone();
    void splitDragDroppedWithoutButton();
    void hoverCursor_data();
    void hoverCursor();
    void panePressRoutedToPane_data();
    void panePressRoutedToPane();
    void panePressNearBarAlsoStartsSplit();
    void rectangleToolKeepsPanesOut();
    void rightReleaseRestoresNormalTool();
    void regionCopyDrag();
    void setMouseTool_data();
    void setMouseTool();
    void selectDgtChannelAt_data();
    void selectDgtChannelAt();
    void selectAnaChannelAt_data();
    void selectAnaChannelAt();
    void selectAnaChannelAtTallBands_data();
    void selectAnaChannelAtTallBands();
    void updateShowWritesBack_data();
    void updateShowWritesBack();
    void updateShowUnchangedKeepsSettings();
    void nullRecording();
    void staleSelectionWithoutChannels();
    void syncScroll();
    void selectionQueries();
    void shadeBars();
    void paintChangesNoState();
    void coloursFollowChanges_data();
    void coloursFollowChanges();
    void bandRectsFollowChanges_data();
    void bandRectsFollowChanges();
    void namedCodes();
    void scaleRect_data();
    void scaleRect();
    void drawSlopeLine();
    void harnessWheelModifiers();
    void harnessPixelColumn();
};

// Frames write their layout, zooms and name column width into the settings. Without the reload a
// test would start from what the previous one left, for example a column of 450 instead of 300.
void TestFrame::init()
{
    CWaveToolEnv::ReloadInstance();
    useColourScheme1();
}

// A new frame must be laid out before any resize or recording arrives: of 300 pixels the time row
// takes 50, the analog row (int)(250 x 0.75) = 187, and the status row the remaining 63.
void TestFrame::constructionDefaults()
{
    QWidget host;
    // The host is the parent and deletes the frame with itself, so the test must not delete it.
    auto *frame = new CWaveShow(&host);
    QCOMPARE(frame->size(), QSize(400, 300));
    QCOMPARE(frame->minimumSize(), QSize(400, 300));
    QCOMPARE(frame->MouseTool, 3);
    QCOMPARE(frame->WaveHeightRate, 0.75f);
    QCOMPARE(frame->MinViewHgt, 0);
    // The layout came from the size and the settings' name column width.
    QCOMPARE(frame->LeftMargin, 300);
    QCOMPARE(frame->TimeViewTop, 250);
    QCOMPARE(frame->WaveViewHgt, 187);
    QCOMPARE(frame->TagsViewTop, 187);
    QCOMPARE(frame->TagsViewHgt, 63);
    QCOMPARE(frame->moveleftAction->objectName(), QStringLiteral("moveleftAction"));
    QCOMPARE(frame->moveleftAction->shortcut(), QKeySequence(Qt::Key_Left));
    QCOMPARE(frame->moverightAction->objectName(), QStringLiteral("moverightAction"));
    QCOMPARE(frame->moverightAction->shortcut(), QKeySequence(Qt::Key_Right));
    QCOMPARE(frame->copyStart, QPoint(0, 0));
    QVERIFY(frame->printOption.landscape);
    QCOMPARE(frame->printOption.leftMargin, 20.0);
    QVERIFY(!frame->printer);
    // The rubber bands do not exist until a drag first needs them, so code that touches them has
    // to expect null.
    QVERIFY(!frame->selectBand && !frame->hSplitLine && !frame->vSplitLine);
    // The panes are children of the frame, so they reach it as their parent.
    const QList<QWidget *> panes = {frame->anaShow,     frame->dgtShow,      frame->anaAxisShow,
                                    frame->dgtNameShow, frame->timeAxisShow, frame->lineStatusShow};
    for (QWidget *pane : panes) {
        QVERIFY(pane);
        QCOMPARE(pane->parentWidget(), static_cast<QWidget *>(frame));
    }
}

// A wrong resource path gives a null pixmap rather than an error, so the pictures are checked on
// their own before the cursors made from them.
void TestFrame::cursorImagesLoad()
{
    for (const char *path : {":/images/zoomin.xpm", ":/images/zoomout.xpm", ":ico/ico/zoomrect.xpm"}) {
        const QPixmap pix(QString::fromLatin1(path));
        QVERIFY2(!pix.isNull(), path);
    }
    QWidget host;
    auto *frame = new CWaveShow(&host);
    for (const QCursor *c : {&frame->zoomInCursor, &frame->zoomOutCursor, &frame->zoomRectCursor}) {
        QCOMPARE(c->shape(), Qt::BitmapCursor);
        QVERIFY(!c->pixmap().isNull());
        // The hot spot is the middle in whole pixels: a picture 25 wide has it at x 12.
        QCOMPARE(c->hotSpot(), QPoint(c->pixmap().width() / 2, c->pixmap().height() / 2));
    }
    QCOMPARE(frame->splitVCursor.shape(), Qt::SplitVCursor);
    QCOMPARE(frame->splitHCursor.shape(), Qt::SplitHCursor);
    QCOMPARE(frame->crossCursor.shape(), Qt::CrossCursor);
    QCOMPARE(frame->handCursor.shape(), Qt::PointingHandCursor);
}

// In the 400 high rows x is 350, and 350 x 0.75 = 262.5 is cut to 262, leaving 88. At 501 high and
// one half, x is 451, cut from 225.5 to 225, leaving 226. Taking the status row as the remainder
// keeps the sum at x in spite of the cut. Mode 2 passes over the share.
void TestFrame::layoutFromSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode"); // -1: no recording
    QTest::addColumn<float>("rate");
    QTest::addColumn<int>("timeTop");
    QTest::addColumn<int>("waveHgt");
    QTest::addColumn<int>("tagsHgt");

    // x = H - 50; wave = (int)(x * rate); tags = x - wave.
    QTest::newRow("400 high, mode 0") << QSize(600, 400) << 0 << 0.75f << 350 << 262 << 88;
    QTest::newRow("400 high, mode 1") << QSize(600, 400) << 1 << 0.75f << 350 << 262 << 88;
    QTest::newRow("mode 2: analog row takes all") << QSize(600, 400) << 2 << 0.75f << 350 << 350 << 0;
    QTest::newRow("no recording counts as mode 0") << QSize(600, 400) << -1 << 0.75f << 350 << 262 << 88;
    QTest::newRow("minimum size") << QSize(400, 300) << 0 << 0.75f << 250 << 187 << 63;
    QTest::newRow("half share") << QSize(800, 501) << 0 << 0.5f << 451 << 225 << 226;
    // A request below the minimum ends up at 400 x 300, hence the same numbers as in the minimum
    // size row.
    QTest::newRow("smaller than minimum") << QSize(100, 100) << 0 << 0.75f << 250 << 187 << 63;
}

// Changing the mode or the share lays nothing out by itself, so LayoutFromSize is called after
// both are set. The result is then checked in the frame, in its six panes and in the settings.
void TestFrame::layoutFromSize()
{
    QFETCH(QSize, size);
    QFETCH(int, mode);
    QFETCH(float, rate);
    QFETCH(int, timeTop);
    QFETCH(int, waveHgt);
    QFETCH(int, tagsHgt);

    View view(size, mode >= 0);
    // The mode is part of the recording's display state, so without a recording there is nothing
    // to set.
    if (mode >= 0)
        view.display().digitalMode = quint8(mode);
    CWaveShow *f = view.frame;
    f->WaveHeightRate = rate;
    f->LayoutFromSize();

    // Read back from the frame, because the minimum size may have raised the request, as from 100
    // to 400.
    const int w = f->width();
    const int lm = 300;
    verifyLayoutValues(*f, lm, timeTop, waveHgt, tagsHgt);

    QCOMPARE(f->anaAxisShow->geometry(), QRect(0, 0, lm, waveHgt));
    // The 3 pixels left free between the name column and the waves are the vertical split bar.
    QCOMPARE(f->anaShow->geometry(), QRect(lm + 3, 0, w - lm - 3, waveHgt));
    // The status row's panes sit under the 3-pixel bar; with no room they
    // get no height.
    const int statusH = qMax(0, tagsHgt - 3);
    QCOMPARE(f->dgtNameShow->geometry().topLeft(), QPoint(0, waveHgt + 3));
    QCOMPARE(f->dgtNameShow->height(), statusH);
    QCOMPARE(f->dgtShow->geometry().topLeft(), QPoint(lm + 3, waveHgt + 3));
    QCOMPARE(f->dgtShow->height(), statusH);
    QCOMPARE(f->dgtShow->width(), w - lm - 3);
    QCOMPARE(f->timeAxisShow->geometry(), QRect(lm + 3, timeTop + 1, w - lm - 3, 49));
    QCOMPARE(f->lineStatusShow->geometry(), QRect(0, timeTop + 1, lm, 49));

    // The settings keep the same values.
    verifyLayoutValues(*CWaveToolEnv::Instance(), lm, timeTop, waveHgt, tagsHgt);
}

// Mode 2 must not store its full height as the new share. WaveHeightRate stays at 0.75, so going
// back to mode 0 gives 262 and 88 again, and the status pane has 88 - 3 = 85.
void TestFrame::statusModeSwitchRestoresShare()
{
    View view;
    view.display().digitalMode = 2;
    view.frame->LayoutFromSize();
    QCOMPARE(view.frame->WaveViewHgt, 350);
    view.display().digitalMode = 0;
    view.frame->LayoutFromSize();
    QCOMPARE(view.frame->WaveViewHgt, 262);
    QCOMPARE(view.frame->TagsViewHgt, 88);
    QCOMPARE(view.frame->dgtShow->height(), 85);
}

// The layout takes the column width from the settings, raises -40 to 0 and writes the 0 back, so
// the next layout starts from a usable value. The waves then begin right after the bar, at x 3.
void TestFrame::negativeLeftMarginFromSettings()
{
    View view;
    CWaveToolEnv::Instance()->LeftMargin = -40;
    view.frame->LayoutFromSize();
    QCOMPARE(view.frame->LeftMargin, 0);
    QCOMPARE(view.frame->anaShow->x(), 3);
    QCOMPARE(CWaveToolEnv::Instance()->LeftMargin, 0);
}

// Releasing at 100 gives 102 and a share of 102 / 350. Releases at -2 and 348 land exactly on 0
// and 350; without the limits -20 would give -18 and 380 would give 382. Where the press lay
// within the zone has no effect, so pressing at 259 or at 264 adds no offset.
void TestFrame::horizontalSplitDrag_data()
{
    QTest::addColumn<int>("pressY");
    QTest::addColumn<int>("releaseY");
    QTest::addColumn<int>("tagsTop");
    QTest::addColumn<float>("rate");

    // 600 x 400 frame: time row at 350, bar at 262; the new bar is the
    // release y + 2, kept within 0 .. 350.
    QTest::newRow("up") << 262 << 100 << 102 << 102.0f / 350.0f;
    QTest::newRow("down from 3 above the bar") << 259 << 200 << 202 << 202.0f / 350.0f;
    QTest::newRow("above the top") << 263 << -20 << 0 << 0.0f;
    QTest::newRow("just below the top") << 263 << -2 << 0 << 0.0f;
    QTest::newRow("below the time row") << 264 << 380 << 350 << 1.0f;
    QTest::newRow("onto the time row") << 264 << 348 << 350 << 1.0f;
}

// Follows one drag: the press creates and shows the line, the move shifts only that line, and the
// release lays the rows out anew and turns the position into a share.
void TestFrame::horizontalSplitDrag()
{
    QFETCH(int, pressY);
    QFETCH(int, releaseY);
    QFETCH(int, tagsTop);
    QFETCH(float, rate);

    View view;
    CWaveShow *f = view.frame;
    // x 500 lies far from the vertical bar at 300, so only the horizontal one can answer.
    press(f, QPoint(500, pressY));
    QVERIFY(f->hSplitDragging);
    QVERIFY(f->hSplitLine && f->hSplitLine->isVisible());
    QCOMPARE(f->hSplitLine->shape(), QRubberBand::Line);
    move(f, QPoint(500, releaseY), Qt::LeftButton);
    // The line follows the pointer without limits, even above the frame at -20; the range 0 .. 350
    // is applied on release.
    QCOMPARE(f->hSplitLine->geometry(), QRect(0, releaseY, 600, 2));
    release(f, QPoint(500, releaseY));

    QVERIFY(!f->hSplitDragging);
    QVERIFY(!f->hSplitLine->isVisible());
    QCOMPARE(f->TagsViewTop, tagsTop);
    QCOMPARE(f->TimeViewHgt, 49);
    QCOMPARE(f->TagsViewHgt, 350 - tagsTop);
    QCOMPARE(f->WaveViewHgt, tagsTop);
    QCOMPARE(f->WaveHeightRate, rate);
    QCOMPARE(f->anaShow->height(), tagsTop);
    QCOMPARE(f->dgtShow->y(), tagsTop + 3);
    QCOMPARE(f->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(CWaveToolEnv::Instance()->TagsViewTop, tagsTop);

    // A later resize keeps the share.
    f->ResizeFrame(QSize(600, 500));
    // A frame 500 high leaves 450 for the two rows. With a share of 102 / 350 that is 131.14, cut
    // to 131; keeping the old pixels would give 102.
    QCOMPARE(f->WaveViewHgt, int(450.0 * double(rate)));
}

// Presses from y 259 to 264 start a drag, 258 and 265 do not: the range runs from 262 - 3 up to,
// but not including, 262 + 3.
void TestFrame::horizontalSplitPressZone_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");

    // The press zone reaches 3 pixels to either side of the split line 262.
    QTest::newRow("4 above") << 258 << false;
    QTest::newRow("3 above") << 259 << true;
    QTest::newRow("on the bar") << 263 << true;
    QTest::newRow("2 below the line") << 264 << true;
    QTest::newRow("3 below the line") << 265 << false;
}

void TestFrame::horizontalSplitPressZone()
{
    QFETCH(int, y);
    QFETCH(bool, drags);
    View view;
    press(view.frame, QPoint(500, y));
    QCOMPARE(view.frame->hSplitDragging, drags);
    // At x 500 the press is outside the vertical bar's zone, so the other drag has to stay off
    // whatever y is.
    QVERIFY(!view.frame->vSplitDragging);
    if (drags)
        QCOMPARE(view.frame->cursor().shape(), Qt::SplitVCursor);
    // Other buttons never start a drag.
    View other;
    // Pressed on the split line itself, where the left button would start a drag.
    press(other.frame, QPoint(500, 262), Qt::RightButton);
    press(other.frame, QPoint(500, 262), Qt::MiddleButton);
    QVERIFY(!other.frame->hSplitDragging);
}

// Here the release position is taken as it is, with no 2 pixels added: 450 gives a column of 450.
// Values below 0 are held at 0, and no least width applies, so a column of 2 stays 2.
void TestFrame::verticalSplitDrag_data()
{
    QTest::addColumn<int>("releaseX");
    QTest::addColumn<int>("leftMargin");

    QTest::newRow("narrow column of 2") << 2 << 2;
    QTest::newRow("wider") << 450 << 450;
    QTest::newRow("left of the frame stays 0") << -15 << 0;
    QTest::newRow("at 0") << 0 << 0;
}

void TestFrame::verticalSplitDrag()
{
    QFETCH(int, releaseX);
    QFETCH(int, leftMargin);

    View view;
    CWaveShow *f = view.frame;
    // The press is one pixel right of the line at 300. The rubber line starts under the pointer,
    // at 301, and spans the 350 rows above the time row.
    press(f, QPoint(301, 100));
    QVERIFY(f->vSplitDragging);
    QVERIFY(f->vSplitLine && f->vSplitLine->isVisible());
    QCOMPARE(f->vSplitLine->geometry(), QRect(301, 0, 2, 350));
    move(f, QPoint(releaseX, 120), Qt::LeftButton);
    // During the drag vSplitX holds the raw pointer position, -15 included; the limit to 0 comes
    // with the release.
    QCOMPARE(f->vSplitX, releaseX);
    release(f, QPoint(releaseX, 120));

    QVERIFY(!f->vSplitDragging);
    QVERIFY(!f->vSplitLine->isVisible());
    QCOMPARE(f->LeftMargin, leftMargin);
    QCOMPARE(f->anaAxisShow->width(), leftMargin);
    QCOMPARE(f->anaShow->x(), leftMargin + 3);
    QCOMPARE(f->timeAxisShow->x(), leftMargin + 3);
    QCOMPARE(CWaveToolEnv::Instance()->LeftMargin, leftMargin);
    // The width survives a later resize through the settings.
    f->ResizeFrame(QSize(700, 400));
    // A resize takes the column width from the settings, so the release has to store it there, or
    // the old 300 would come back.
    QCOMPARE(f->LeftMargin, leftMargin);
}

// x counts from 297 to 302, the same reach of 3 before and 2 after the line as for the horizontal
// bar. The zone extends three rows into the time row: 352 starts a drag, 353 does not.
void TestFrame::verticalSplitPressZone_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("drags");

    // Around the split line x 300, above the time row's top + 3 (353).
    QTest::newRow("3 left") << QPoint(297, 100) << true;
    QTest::newRow("4 left") << QPoint(296, 100) << false;
    QTest::newRow("2 right") << QPoint(302, 100) << true;
    QTest::newRow("3 right") << QPoint(303, 100) << false;
    QTest::newRow("in the time row's top") << QPoint(300, 352) << true;
    QTest::newRow("lower in the time row") << QPoint(300, 353) << false;
}

void TestFrame::verticalSplitPressZone()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, drags);
    View view;
    press(view.frame, pos);
    QCOMPARE(view.frame->vSplitDragging, drags);
    if (drags)
        QCOMPARE(view.frame->cursor().shape(), Qt::SplitHCursor);
}

// A move without a button means that the release was missed. The drag is given up and its line
// hidden, and a release that still arrives must change nothing: the bars stay at 262 and 300.
void TestFrame::splitDragDroppedWithoutButton()
{
    View view;
    CWaveShow *f = view.frame;
    press(f, QPoint(500, 262));
    move(f, QPoint(500, 100), Qt::NoButton);
    QVERIFY(!f->hSplitDragging);
    QVERIFY(!f->hSplitLine->isVisible());
    release(f, QPoint(500, 100));
    QCOMPARE(f->TagsViewTop, 262);

    press(f, QPoint(300, 100));
    move(f, QPoint(100, 100), Qt::NoButton);
    QVERIFY(!f->vSplitDragging);
    release(f, QPoint(100, 100));
    QCOMPARE(f->LeftMargin, 300);
}

// The cursor zones are narrower than the press zones: at y 260 the arrow is shown, although a
// press there starts a drag. The vertical bar also keeps the arrow down in the time row, at y 360.
void TestFrame::hoverCursor_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("shape");

    // Hover zones are the bars themselves: y 262..264 and x 300..302.
    QTest::newRow("on the horizontal bar") << QPoint(500, 262) << int(Qt::SplitVCursor);
    QTest::newRow("bar's last row") << QPoint(500, 264) << int(Qt::SplitVCursor);
    QTest::newRow("under the bar") << QPoint(500, 265) << int(Qt::ArrowCursor);
    QTest::newRow("2 above the bar") << QPoint(500, 260) << int(Qt::ArrowCursor);
    QTest::newRow("on the vertical bar") << QPoint(300, 100) << int(Qt::SplitHCursor);
    QTest::newRow("vertical bar's right column") << QPoint(302, 100) << int(Qt::SplitHCursor);
    QTest::newRow("right of the vertical bar") << QPoint(303, 100) << int(Qt::ArrowCursor);
    QTest::newRow("left of the vertical bar") << QPoint(299, 100) << int(Qt::ArrowCursor);
    QTest::newRow("vertical bar in the time row") << QPoint(300, 360) << int(Qt::ArrowCursor);
}

// No button is passed to move, so this is plain hovering, and a single move has to be enough to
// set the cursor.
void TestFrame::hoverCursor()
{
    QFETCH(QPoint, pos);
    QFETCH(int, shape);
    View view;
    move(view.frame, pos);
    QCOMPARE(int(view.frame->cursor().shape()), shape);
}

// Traced: x 100 at 2 pixels a sample is dot 50, stored as 50.1, and the time is -100 + 50 = -50
// ms. Scrolled by 10, the position is 110, dot 55, which gives 55.1 and -45. On the time axis 43 -
// 3 = 40 gives 20.1 and -80.
void TestFrame::panePressRoutedToPane_data()
{
    QTest::addColumn<int>("pane"); // 0 analog waves, 1 status waves, 2 time axis
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("hScroll");
    QTest::addColumn<double>("dot");
    QTest::addColumn<double>("time");

    // 2 pixels a sample, first sample at -100 ms, 1 ms a sample: the cursor
    // takes XToDot(x) + 0.1 and XToTime(x) = -100 + x / 2.
    QTest::newRow("analog, left") << 0 << int(Qt::LeftButton) << 100 << 0 << 50.1 << -50.0;
    QTest::newRow("analog, right") << 0 << int(Qt::RightButton) << 100 << 0 << 50.1 << -50.0;
    QTest::newRow("analog, scrolled") << 0 << int(Qt::LeftButton) << 100 << 10 << 55.1 << -45.0;
    QTest::newRow("status, left") << 1 << int(Qt::LeftButton) << 40 << 0 << 20.1 << -80.0;
    QTest::newRow("status, right") << 1 << int(Qt::RightButton) << 40 << 0 << 20.1 << -80.0;
    // The time axis places the cursor 3 pixels left of the pointer.
    QTest::newRow("time axis, left") << 2 << int(Qt::LeftButton) << 43 << 0 << 20.1 << -80.0;
    // 1 - 3 = -2 lies left of the recording and is held at dot 0, which gives 0.1 and -100.
    QTest::newRow("time axis, right at 1") << 2 << int(Qt::RightButton) << 1 << 0 << 0.1 << -100.0;
}

void TestFrame::panePressRoutedToPane()
{
    QFETCH(int, pane);
    QFETCH(int, button);
    QFETCH(int, x);
    QFETCH(int, hScroll);
    QFETCH(double, dot);
    QFETCH(double, time);

    View view;
    CWaveShow *f = view.frame;
    // Set through the frame, so the press meets the same offset whichever pane is the target.
    f->SyncHScroll(hScroll);
    QWidget *target = pane == 0 ? static_cast<QWidget *>(f->anaShow)
                      : pane == 1 ? static_cast<QWidget *>(f->dgtShow)
                                  : static_cast<QWidget *>(f->timeAxisShow);
    // Pane y 10 is frame y 10, 275 or 361 for the three panes, clear of the bar's press zone at
    // 259 .. 264, so no split drag mixes in.
    checkPressSetsCursor(f, view.rec.get(), target, QPoint(x, 10), Qt::MouseButton(button), dot,
                         time);
}

// One press does two things. The pane places the cursor at 100 / 2 + 0.1 = 50.1, and the frame,
// which sees the same press, finds y 260 within its split zone and starts a drag. Released at 150,
// the bar moves to 152.
void TestFrame::panePressNearBarAlsoStartsSplit()
{
    View view;
    CWaveShow *f = view.frame;
    // Pane y 260 is frame y 260, two pixels above the bar at 262.
    press(f->anaShow, QPoint(100, 260));
    QCOMPARE(view.display().lineCDot, 50.1);
    QVERIFY(f->hSplitDragging);
    QCOMPARE(f->hSplitY, 260);
    // The frame sees the moves over the pane in its own coordinates.
    move(f->anaShow, QPoint(100, 150), Qt::LeftButton);
    QCOMPARE(f->hSplitY, 150);
    release(f->anaShow, QPoint(100, 150));
    QVERIFY(!f->hSplitDragging);
    QCOMPARE(f->TagsViewTop, 152);
}

void TestFrame::rectangleToolKeepsPanesOut()
{
    View view;
    CWaveShow *f = view.frame;
    f->SetMouseTool(2);
    QSignalSpy zoom(f, &CWaveShow::ZoomSelected);
    QSignalSpy status(f, &CWaveShow::StatusEmited);
    press(f->anaShow, QPoint(100, 50));
    QCOMPARE(view.display().lineCDot, 0.0);
    QCOMPARE(status.count(), 0);
    QVERIFY(f->zooming);
    // Kept in frame coordinates: the analog pane starts at 300 + 3, so its x 100 is 403.
    QCOMPARE(f->zoomStart, QPoint(403, 50));
    QVERIFY(f->selectBand && f->selectBand->isVisible());
    QCOMPARE(f->selectBand->shape(), QRubberBand::Rectangle);
    move(f->anaShow, QPoint(150, 80), Qt::LeftButton);
    QCOMPARE(f->zoomEnd, QPoint(453, 80));
    // Built from two corners, which both belong to the rectangle, so it is 51 x 31 pixels for a
    // move of 50 by 30.
    QCOMPARE(f->selectBand->geometry(), QRect(QPoint(403, 50), QPoint(453, 80)));
    release(f->anaShow, QPoint(150, 80));
    QVERIFY(!f->zooming);
    QCOMPARE(f->MouseTool, 3);
    QVERIFY(!f->selectBand->isVisible());
    QCOMPARE(zoom.count(), 1);
    QCOMPARE(view.display().lineCDot, 0.0);
}

// A right release ends the current tool and a running zoom without a right press before it, which
// is why zooming is simply set by hand. The frame and the analog pane carry separate cursors, and
// both have to return to the arrow.
void TestFrame::rightReleaseRestoresNormalTool()
{
    View view;
    CWaveShow *f = view.frame;
    f->SetMouseTool(0);
    f->zooming = true;
    release(f->anaShow, QPoint(100, 50), Qt::RightButton);
    QCOMPARE(f->MouseTool, 3);
    QVERIFY(!f->zooming);
    QCOMPARE(f->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f->anaShow->cursor().shape(), Qt::ArrowCursor);
}

// While copyMode is set, a press starts a copy region instead of a split drag. Start and end are
// held to x 300 or more and y 349 or less, one row above the time row: (100, 380) becomes (300,
// 349), and so does the release at (20, 360). The release clears copyMode, so it has to be set
// again for another region.
void TestFrame::regionCopyDrag()
{
    View view;
    CWaveShow *f = view.frame;
    f->copyMode = true;
    // The start is kept right of the name column and above the time row.
    press(f, QPoint(100, 380));
    QVERIFY(f->copying);
    QCOMPARE(f->copyStart, QPoint(300, 349));
    QCOMPARE(f->copyCurrent, f->copyStart);
    QVERIFY(f->selectBand && f->selectBand->isVisible());
    QVERIFY(!f->hSplitDragging && !f->vSplitDragging);
    move(f, QPoint(500, 100), Qt::LeftButton);
    QCOMPARE(f->copyCurrent, QPoint(500, 100));
    // The pointer went up from the start, so the corners are put in order first; a rectangle taken
    // straight from start to current would have a negative height.
    QCOMPARE(f->selectBand->geometry(), QRect(QPoint(300, 100), QPoint(500, 349)));
    release(f, QPoint(20, 360));
    QVERIFY(!f->copyMode);
    QVERIFY(!f->copying);
    QCOMPARE(f->copyEnd, QPoint(300, 349));
    QVERIFY(!f->selectBand->isVisible());
    // The drag took the place of any split drag.
    QCOMPARE(f->TagsViewTop, 262);
    QCOMPARE(f->LeftMargin, 300);
}

void TestFrame::setMouseTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("image"); // 0 zoom in, 1 zoom out, 2 rectangle, -1 arrow

    QTest::newRow("area zoom in") << 0 << 0;
    QTest::newRow("area zoom out") << 1 << 1;
    QTest::newRow("rectangle zoom") << 2 << 2;
    QTest::newRow("normal") << 3 << -1;
    // The unknown number is still stored as given, and only the cursor falls back to the arrow, so
    // MouseTool may hold a value outside 0 .. 3.
    QTest::newRow("unknown counts as normal") << 9 << -1;
}

void TestFrame::setMouseTool()
{
    QFETCH(int, tool);
    QFETCH(int, image);
    View view;
    CWaveShow *f = view.frame;
    f->SetMouseTool(tool);
    QCOMPARE(f->MouseTool, tool);
    if (image < 0) {
        QCOMPARE(f->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(f->anaShow->cursor().shape(), Qt::ArrowCursor);
        return;
    }
    const QCursor &want = image == 0 ? f->zoomInCursor : image == 1 ? f->zoomOutCursor : f->zoomRectCursor;
    for (QWidget *w : {static_cast<QWidget *>(f), static_cast<QWidget *>(f->anaShow)}) {
        QCOMPARE(w->cursor().shape(), Qt::BitmapCursor);
        // The three picture cursors share the shape BitmapCursor, so only their images tell them
        // apart.
        QCOMPARE(w->cursor().pixmap().toImage(), want.pixmap().toImage());
    }
}

// With S3 hidden the rows start at 0, 20, 40 and 60 for S0, S1, S2 and S4, so y 70 is channel 4:
// the result is a channel index, not a row number. Mode 1 closes the gap of S1 as well, so y 30 is
// S2 and y 50 is S4. Scrolled by 20, pane y 10 is content y 30, S1.
void TestFrame::selectDgtChannelAt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("vscroll");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("selected");

    // Rows of 20 pixels for S0, S1, S2, S4 (S3 hidden); mode 1 drops S1,
    // which never becomes 1. Row borders do not count.
    QTest::newRow("mode 0, first row") << 0 << 1.0 << 0 << 10 << 0;
    QTest::newRow("mode 0, second row") << 0 << 1.0 << 0 << 30 << 1;
    QTest::newRow("mode 0, hidden row skipped") << 0 << 1.0 << 0 << 70 << 4;
    QTest::newRow("mode 0, border") << 0 << 1.0 << 0 << 20 << -1;
    QTest::newRow("mode 0, below the last row") << 0 << 1.0 << 0 << 90 << -1;
    QTest::newRow("mode 0, scrolled") << 0 << 1.0 << 20 << 10 << 1;
    QTest::newRow("mode 1, silent channel skipped") << 1 << 1.0 << 0 << 30 << 2;
    QTest::newRow("mode 1, third row") << 1 << 1.0 << 0 << 50 << 4;
    QTest::newRow("mode 1, below the last row") << 1 << 1.0 << 0 << 70 << -1;
    // 20 x 0.1 = 2 is raised to 5, so y 7 falls into the second row, 5 to 10.
    QTest::newRow("rows at least 5 high") << 0 << 0.1 << 0 << 7 << 1;
}

// A hit clears the analog selection, so the two kinds are not selected together. A miss clears the
// status selection but leaves the analog one at 1.
void TestFrame::selectDgtChannelAt()
{
    QFETCH(int, mode);
    QFETCH(double, zoom);
    QFETCH(int, vscroll);
    QFETCH(int, y);
    QFETCH(int, selected);

    const TestRecording plan = statusRows();
    View view(QSize(600, 400), true, &plan);
    WaveDisplayAttr &d = view.display();
    d.digitalMode = quint8(mode);
    d.tagsZoomY = zoom;
    // A slot of -1 hides the channel.
    d.digitalSlot[3] = -1;
    d.selectedAnalog = 1;
    // Starts on the hidden channel, which no row can return, so a selection that was left
    // untouched shows up.
    d.selectedDigital = 3;
    view.frame->SelectDgtChannelAt(vscroll, y);
    QCOMPARE(d.selectedDigital, selected);
    QCOMPARE(d.selectedAnalog, selected >= 0 ? -1 : 1);
    QCOMPARE(view.frame->SelectedDigital(), selected);
}

// Unlike on the status side, a miss keeps the analog selection. The status selection is cleared
// whenever the analog one names an existing channel afterwards, even after a miss; with -1, or
// with 7 where there are only three channels, it stays 1.
void TestFrame::selectAnaChannelAt_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("vscroll");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("digital"); // selectedDigital afterwards; it was 1

    // Bands of 60 pixels, rows of 18 centred on each band's middle: a band
    // with one channel has its row at top + 21 .. top + 38.
    QTest::newRow("first band") << "plain" << 0 << 30 << -1 << 0 << -1;
    QTest::newRow("second band") << "plain" << 0 << 90 << -1 << 1 << -1;
    QTest::newRow("third band") << "plain" << 0 << 150 << -1 << 2 << -1;
    // Scrolled by 60, pane y 30 is content y 90, in the second band.
    QTest::newRow("scrolled") << "plain" << 60 << 30 << -1 << 1 << -1;
    QTest::newRow("row border keeps the selection") << "plain" << 0 << 21 << 2 << 2 << -1;
    QTest::newRow("miss keeps a valid selection") << "plain" << 0 << 50 << 2 << 2 << -1;
    QTest::newRow("miss without selection") << "plain" << 0 << 50 << -1 << -1 << 1;
    QTest::newRow("stale selection clears nothing") << "plain" << 0 << 50 << 7 << 7 << 1;
    // Ub joins band 0: its two rows are 12..29 and 30..47; band 1 is free.
    QTest::newRow("shared band, first row") << "shared" << 0 << 20 << -1 << 0 << -1;
    QTest::newRow("shared band, second row") << "shared" << 0 << 40 << -1 << 1 << -1;
    QTest::newRow("free band takes no room") << "shared" << 0 << 90 << -1 << 2 << -1;
    // y 40 lies in the second row, yet channel 0 comes out, because the row is traced back to a
    // channel by its name and both are called Ua.
    QTest::newRow("same name picks the first") << "same name" << 0 << 40 << -1 << 0 << -1;
    // Band 0 hidden: the name column shows Ub at the top.
    QTest::newRow("hidden band takes no room") << "hidden" << 0 << 30 << -1 << 1 << -1;
    QTest::newRow("hidden band, next") << "hidden" << 0 << 90 << -1 << 2 << -1;
    // Bands of the 18-pixel minimum, Ub in band 0: its row 9..26 sticks into
    // Uc's row 18..35 of band 2; both contain y 20 and the later one wins.
    QTest::newRow("later row wins") << "tiny" << 0 << 20 << -1 << 2 << -1;
}

void TestFrame::selectAnaChannelAt()
{
    QFETCH(QString, setup);
    QFETCH(int, vscroll);
    QFETCH(int, y);
    QFETCH(int, before);
    QFETCH(int, selected);
    QFETCH(int, digital);

    TestRecording plan = analogBands();
    if (setup == "same name")
        plan.analog[1].chId = QStringLiteral("Ua");
    View view(QSize(600, 400), true, &plan);
    WaveDisplayAttr &d = view.display();
    if (setup == "shared" || setup == "same name")
        d.analogGroup[1] = 0;
    if (setup == "hidden")
        d.groupHidden[0] = true;
    if (setup == "tiny") {
        // 60 x 0.05 = 3 is raised to 18. Two rows of 18 around the band's middle at 9 run from -9
        // to 26, beyond the band's own last pixel at 17, which makes the overlap with the next
        // band.
        d.waveZoomY = 0.05;
        d.analogGroup[1] = 0;
    }
    d.selectedAnalog = before;
    d.selectedDigital = 1;
    view.frame->SelectAnaChannelAt(vscroll, y);
    QCOMPARE(d.selectedAnalog, selected);
    QCOMPARE(d.selectedDigital, digital);
    QCOMPARE(view.frame->SelectedAnalog(), selected);
}

// 200 bands at the largest height (a zoom of 1e9, which the settings file may
// give) stack beyond the int range: the walk runs past it, and every row
// within reach is found.
void TestFrame::selectAnaChannelAtTallBands_data()
{
    QTest::addColumn<int>("channel");
    QTest::newRow("first band") << 0;
    QTest::newRow("band 100") << 100;
    // The middle of band 127 is at 127 x 2^24 + 2^23 = 2139095040, just under the int limit of
    // 2147483647, while band 128 would begin at 2^31.
    QTest::newRow("last band within reach") << 127;
}

void TestFrame::selectAnaChannelAtTallBands()
{
    QFETCH(int, channel);
    const QVector<qint32> wave = samplesOf(10, [](int i) { return i; });
    QList<TestAnalog> analog;
    for (int i = 0; i < 200; ++i)
        analog.append({QStringLiteral("U%1").arg(i), "V", 0, wave});
    TestRecording plan = oneSegment(10, 1000.0, analog);
    View view(QSize(600, 400), true, &plan);
    WaveDisplayAttr &d = view.display();
    d.waveZoomY = 1e9;
    // Band k: 60 x 1e9 held at 2^24 pixels from k x 2^24; its one row of 18
    // from 2^23 - 9 below the band's top. Pane y 100 on the row's middle.
    const qint64 rowMiddle = qint64(channel) * (1 << 24) + (1 << 23);
    // rowMiddle is worked out in 64 bits, and this check makes sure the cast to int in the call
    // below loses nothing.
    QVERIFY(rowMiddle < std::numeric_limits<int>::max());

    // Offset and pane y add up to the content position, so an offset of rowMiddle - 100 with y 100
    // hits the middle of the row.
    view.frame->SelectAnaChannelAt(int(rowMiddle - 100), 100);

    QCOMPARE(d.selectedAnalog, channel);
}

void TestFrame::updateShowWritesBack_data()
{
    QTest::addColumn<int>("part");
    // The write-back must not depend on the part, so 6 and 99 are tried as well, though namedCodes
    // has no name for them.
    for (int part : {0, 1, 2, 3, 4, 5, 6, 7, 99})
        QTest::newRow(qPrintable(QStringLiteral("part %1").arg(part))) << part;
}

// The zooms live in the recording's display state and the column width in the frame; UpdateShow is
// the step that carries both into the settings, from which later layouts read the width.
void TestFrame::updateShowWritesBack()
{
    QFETCH(int, part);
    View view;
    WaveDisplayAttr &d = view.display();
    d.zoomX = 2.0;
    d.waveZoomY = 1.5;
    d.tagsZoomY = 0.5;
    view.frame->LeftMargin = 77;
    view.frame->UpdateShow(part, false);
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    QCOMPARE(env->ZoomX, 2.0);
    QCOMPARE(env->WaveZoomY, 1.5);
    QCOMPARE(env->TagsZoomY, 0.5);
    QCOMPARE(env->LeftMargin, 77);
}

// The 5 in TagsViewTop is a marker that differs from the frame's 262. If UpdateShow copied the
// whole layout, the marker would be overwritten.
void TestFrame::updateShowUnchangedKeepsSettings()
{
    View view;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    // Only the three zooms and the width are compared and copied.
    env->TagsViewTop = 5;
    view.frame->UpdateShow(2, false);
    QCOMPARE(env->TagsViewTop, 5);
    QCOMPARE(env->ZoomX, view.display().zoomX);
    view.display().waveZoomY = 3.0;
    view.frame->UpdateShow(6, false);
    QCOMPARE(env->WaveZoomY, 3.0);
    QCOMPARE(env->TagsViewTop, 5);
}

// Without a recording the selections read -1 and the cursor index 0, and UpdateShow leaves the
// settings alone: they keep 300 although the frame's field says 50.
void TestFrame::nullRecording()
{
    View view(QSize(600, 400), false);
    CWaveShow *f = view.frame;
    QVERIFY(!f->recording);
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    f->LeftMargin = 50;
    f->UpdateShow(2, false);
    QCOMPARE(env->LeftMargin, 300);
    f->SelectAnaChannelAt(0, 30);
    f->SelectDgtChannelAt(0, 10);
    QCOMPARE(f->SelectedAnalog(), -1);
    QCOMPARE(f->SelectedDigital(), -1);
    QCOMPARE(f->LineCIndex(), 0);
    // Brings the frame's field back in line with its panes before mouse events are sent.
    f->LeftMargin = 300;

    // The left button does nothing without a recording; the right one
    // still restores the normal tool.
    press(f, QPoint(500, 262));
    // y 262 is on the split line, where a frame with a recording starts a drag.
    QVERIFY(!f->hSplitDragging);
    f->SetMouseTool(1);
    release(f, QPoint(500, 262), Qt::RightButton);
    QCOMPARE(f->MouseTool, 3);
    for (QWidget *pane : {static_cast<QWidget *>(f->anaShow), static_cast<QWidget *>(f->dgtShow),
                          static_cast<QWidget *>(f->timeAxisShow)}) {
        press(pane, QPoint(10, 10));
        move(pane, QPoint(12, 12), Qt::LeftButton);
        release(pane, QPoint(12, 12));
    }
    f->SyncHScroll(10);
    f->SyncAnaVScroll(10);
    f->SyncDgtVScroll(10);
    // Grabbing the host runs the paint code of the frame and its panes without a recording; the
    // size check only shows that the grab came through.
    const QImage image = grab(&view.host);
    QCOMPARE(image.size(), QSize(600, 400));
}

// With the lists empty, index 0 names no channel any more. The analog pick must not look it up and
// leaves both selections alone. The status pick finds no row, so it sets its own selection to -1
// and does not touch the analog one.
void TestFrame::staleSelectionWithoutChannels()
{
    // The display state outlives a failed open that emptied the recording.
    View view;
    CComtradeFile &rec = *view.rec;
    rec.analogChannels.clear();
    rec.digitalChannels.clear();
    rec.analogCount = 0;
    rec.digitalCount = 0;
    rec.display.selectedAnalog = 0;
    rec.display.selectedDigital = 0;
    view.frame->SelectAnaChannelAt(0, 30);
    QCOMPARE(rec.display.selectedAnalog, 0);
    QCOMPARE(rec.display.selectedDigital, 0);
    view.frame->SelectDgtChannelAt(0, 10);
    QCOMPARE(rec.display.selectedDigital, -1);
    QCOMPARE(rec.display.selectedAnalog, 0);
}

// The horizontal offset goes to the time axis and both wave panes. Each vertical offset goes to
// one wave pane and its name column, which have to move together or a name would stand beside
// another channel's trace. The two vertical offsets are independent.
void TestFrame::syncScroll()
{
    View view;
    CWaveShow *f = view.frame;
    f->SyncHScroll(40);
    QCOMPARE(f->timeAxisShow->hScroll, 40);
    QCOMPARE(f->anaShow->hScroll, 40);
    QCOMPARE(f->dgtShow->hScroll, 40);
    f->SyncAnaVScroll(30);
    QCOMPARE(f->anaShow->vScroll, 30);
    QCOMPARE(f->anaAxisShow->vScroll, 30);
    QCOMPARE(f->dgtShow->vScroll, 0);
    f->SyncDgtVScroll(25);
    QCOMPARE(f->dgtShow->vScroll, 25);
    QCOMPARE(f->dgtNameShow->vScroll, 25);
    QCOMPARE(f->anaShow->vScroll, 30);
    // The time axis's scroll bar drives the three right panes.
    f->timeAxisShow->scrollBar->setValue(60);
    // A scroll bar holds setValue to its range, so the recording has to be wider than the pane:
    // 1000 samples of 2 pixels are 2000 against 600 - 303 = 297.
    QCOMPARE(f->anaShow->hScroll, 60);
    QCOMPARE(f->dgtShow->hScroll, 60);
}

// LineCIndex cuts the fraction, so 12.7 gives sample 12. The 0.1 that a press adds to the cursor's
// dot therefore does not shift the sample.
void TestFrame::selectionQueries()
{
    View view;
    QSignalSpy status(view.frame, &CWaveShow::StatusEmited);
    view.display().lineCDot = 12.7;
    view.display().selectedAnalog = 0;
    view.display().selectedDigital = -1;
    QCOMPARE(view.frame->LineCIndex(), 12);
    QCOMPARE(view.frame->SelectedAnalog(), 0);
    QCOMPARE(view.frame->SelectedDigital(), -1);
    view.frame->EmitStatus();
    QCOMPARE(status.count(), 1);
}

// A raised panel takes its edges from Light and Dark. Both are MoveLineColor, so a 3-pixel bar
// shows as two lines of that colour with a pixel of background between them.
void TestFrame::shadeBars()
{
    View view;
    CWaveShow *f = view.frame;
    const CWaveToolEnv *env = CWaveToolEnv::Instance();
    QImage image = grab(&view.host);
    image = grab(&view.host); // the first paint sets the palette
    QCOMPARE(f->palette().color(QPalette::Window), env->WaveBackColor);
    QCOMPARE(f->palette().color(QPalette::Light), env->MoveLineColor);
    QCOMPARE(f->palette().color(QPalette::Dark), env->MoveLineColor);
    QCOMPARE(f->palette().color(QPalette::Mid), env->WaveBackColor);
    // Raised panels of line width 1: the outer pixels of each bar.
    QVERIFY(hasColour(image, 300, 100, env->MoveLineColor));
    QVERIFY(hasColour(image, 302, 100, env->MoveLineColor));
    QVERIFY(hasColour(image, 301, 360, env->MoveLineColor) || hasColour(image, 300, 360, env->MoveLineColor));
    QVERIFY(hasColour(image, 10, 262, env->MoveLineColor));
    QVERIFY(hasColour(image, 10, 264, env->MoveLineColor));
    QVERIFY(hasColour(image, 500, 262, env->MoveLineColor));
}

// Painting may only read. The palette and the band rectangles are brought up to date by the calls
// that change something, as the next two tests check. Setting a palette while painting would also
// ask for another paint.
void TestFrame::paintChangesNoState()
{
    TestRecording plan = analogBands();
    View view(QSize(600, 400), true, &plan);
    CWaveShow *f = view.frame;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    const QColor back = f->palette().color(QPalette::Window);
    const QRect firstBand = f->anaAxisShow->bandRects[0];
    QCOMPARE(firstBand, QRect(0, 0, 300, 60));
    // Changed behind the view's back: a paint draws them but takes up neither.
    env->WaveBackColor = QColor(1, 2, 3);
    view.display().groupHidden[0] = true;
    grab(&view.host);
    QCOMPARE(f->palette().color(QPalette::Window), back);
    QCOMPARE(f->anaAxisShow->bandRects[0], firstBand);
}

void TestFrame::coloursFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("new recording") << "recording";
    QTest::newRow("repaint of a pane") << "pane";
    QTest::newRow("repaint of the frame") << "frame";
    QTest::newRow("resize") << "resize";
    QTest::newRow("name column width") << "column";
}

// Each of these changes alone has to bring the settings' colours into the palette. The settings
// are edited after the View is up, so the colours cannot come from construction, and the palette
// is read before the grab, so they cannot come from a paint.
void TestFrame::coloursFollowChanges()
{
    QFETCH(QString, change);
    View view;
    CWaveShow *f = view.frame;
    CWaveToolEnv *env = CWaveToolEnv::Instance();
    env->WaveBackColor = QColor(1, 2, 3);
    env->MoveLineColor = QColor(200, 100, 50);
    if (change == "recording")
        view.setRecording(makeRecording(analogBands()));
    else if (change == "pane")
        f->UpdateShow(CWaveShow::PartStatusWaves, false);
    else if (change == "frame")
        f->UpdateShow(CWaveShow::PartFrame, false);
    else if (change == "resize")
        f->ResizeFrame(QSize(640, 420));
    else
        f->WidenNameColumn();
    QCOMPARE(f->palette().color(QPalette::Window), QColor(1, 2, 3));
    QCOMPARE(f->palette().color(QPalette::Mid), QColor(1, 2, 3));
    QCOMPARE(f->palette().color(QPalette::Light), QColor(200, 100, 50));
    QCOMPARE(f->palette().color(QPalette::Dark), QColor(200, 100, 50));
    // The vertical bar's outer pixel column at the name column's edge.
    const QImage image = grab(&view.host);
    // Looked up at the present LeftMargin, since the name column case moves the bar away from 300.
    QVERIFY(hasColour(image, f->LeftMargin, 100, QColor(200, 100, 50)));
}

// The index is the band number, not the position on screen. A band that is hidden or has no
// channel holds an empty QRect and the later ones move up: with band 1 hidden, band 2 starts at 60
// instead of 120. Scrolled by 50, the tops 0, 60 and 120 become -50, 10 and 70.
void TestFrame::bandRectsFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<QRect>>("rects"); // of bands 0, 1 and 2

    // Three bands of 60 in a column 300 wide, each channel in its own.
    QTest::newRow("scroll") << "scroll"
                            << QList<QRect>{{0, -50, 300, 60}, {0, 10, 300, 60}, {0, 70, 300, 60}};
    // 60 x 1.1 = 66.
    QTest::newRow("amplitude zoom") << "zoom"
                                    << QList<QRect>{{0, 0, 300, 66}, {0, 66, 300, 66}, {0, 132, 300, 66}};
    QTest::newRow("hide Ub's band") << "hide" << QList<QRect>{{0, 0, 300, 60}, {}, {0, 60, 300, 60}};
    // Ub had joined band 0; the default groups come back.
    QTest::newRow("restore groups") << "restore"
                                    << QList<QRect>{{0, 0, 300, 60}, {0, 60, 300, 60}, {0, 120, 300, 60}};
    // One step adds 5 pixels to the selected channel's band and leaves the others at 60.
    QTest::newRow("Uc's band higher") << "height"
                                      << QList<QRect>{{0, 0, 300, 60}, {0, 60, 300, 60}, {0, 120, 300, 65}};
    // One step widens the column from 300 to 310, and the bands span its full width.
    QTest::newRow("name column width") << "column"
                                       << QList<QRect>{{0, 0, 310, 60}, {0, 60, 310, 60}, {0, 120, 310, 60}};
    QTest::newRow("new recording") << "recording" << QList<QRect>{{0, 0, 300, 60}, {}, {}};
}

void TestFrame::bandRectsFollowChanges()
{
    QFETCH(QString, change);
    QFETCH(QList<QRect>, rects);

    TestRecording plan = analogBands();
    View view(QSize(600, 400), true, &plan);
    CWaveShow *f = view.frame;
    WaveDisplayAttr &d = view.display();
    // Makes the state that restoring has to undo: with Ub in band 0, band 1 has no channel and an
    // empty rectangle. LayoutBands is called by hand because changing analogGroup lays nothing
    // out.
    if (change == "restore") {
        d.analogGroup[1] = 0;
        f->anaAxisShow->LayoutBands();
        QCOMPARE(f->anaAxisShow->bandRects[1], QRect());
    }
    // No paint in between: the change itself lays the bands out.
    if (change == "scroll") {
        f->SyncAnaVScroll(50);
    } else if (change == "zoom") {
        f->WaveAmpIn();
    } else if (change == "hide") {
        // Hiding acts on the band of the selected channel, so the selection is set first; the
        // single-band height step below needs the same.
        d.selectedAnalog = 1;
        f->OnHideWaveChannel();
    } else if (change == "restore") {
        f->OnResumeGroup();
    } else if (change == "height") {
        d.selectedAnalog = 2;
        f->OnAnaAmpSingleIn();
    } else if (change == "column") {
        f->WidenNameColumn();
    } else {
        // The new recording has one channel, so bands 1 and 2 must lose the rectangles they had
        // from the old one.
        view.setRecording(makeRecording(
            oneSegment(10, 1000.0, {{"Ia", "A", 1, samplesOf(10, [](int i) { return i; })}})));
    }
    const QList<QRect> got{f->anaAxisShow->bandRects[0], f->anaAxisShow->bandRects[1],
                           f->anaAxisShow->bandRects[2]};
    QCOMPARE(got, rects);
}

// Inserting or reordering an enum value would change what a passed number means without any
// compile error, so the values are pinned here.
void TestFrame::namedCodes()
{
    // The numbers hosts pass.
    QCOMPARE(int(CWaveShow::PartFrame), 0);
    QCOMPARE(int(CWaveShow::PartAnalogNames), 1);
    QCOMPARE(int(CWaveShow::PartAnalogWaves), 2);
    QCOMPARE(int(CWaveShow::PartStatusNames), 3);
    QCOMPARE(int(CWaveShow::PartStatusWaves), 4);
    QCOMPARE(int(CWaveShow::PartTimeAxis), 5);
    QCOMPARE(int(CWaveShow::PartCursorStatus), 7);
    QCOMPARE(int(CWaveShow::ToolAreaZoomIn), 0);
    QCOMPARE(int(CWaveShow::ToolAreaZoomOut), 1);
    QCOMPARE(int(CWaveShow::ToolRectangleZoom), 2);
    QCOMPARE(int(CWaveShow::ToolNormal), 3);
    QCOMPARE(int(WaveDisplayAttr::StatusAllChannels), 0);
    QCOMPARE(int(WaveDisplayAttr::StatusActiveOnly), 1);
    QCOMPARE(int(WaveDisplayAttr::StatusHidden), 2);
}

// -3 x 1.5 = -4.5 becomes -4 and -5 x 1.5 = -7.5 becomes -7, where rounding down would give -5 and
// -8.
void TestFrame::scaleRect_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<double>("sx");
    QTest::addColumn<double>("sy");
    QTest::addColumn<QRect>("result"); // by edges

    // QRect's constructor takes a width and a height, and its right edge is left + width - 1. The
    // scaling works on the edges, 10 .. 30 by 1.5 becoming 15 .. 45, so the rows are written as
    // edges too.
    auto edges = [](int l, int t, int r, int b) {
        QRect rect;
        rect.setCoords(l, t, r, b);
        return rect;
    };
    QTest::newRow("enlarge") << edges(10, 20, 30, 40) << 1.5 << 0.5 << edges(15, 10, 45, 20);
    QTest::newRow("truncated toward zero") << edges(-3, -5, 3, 5) << 1.5 << 1.5 << edges(-4, -7, 4, 7);
    QTest::newRow("identity") << edges(1, 2, 3, 4) << 1.0 << 1.0 << edges(1, 2, 3, 4);
}

void TestFrame::scaleRect()
{
    QFETCH(QRect, rect);
    QFETCH(double, sx);
    QFETCH(double, sy);
    QFETCH(QRect, result);
    View view(QSize(600, 400), false);
    // rect is changed in place, so the fetched value itself is compared afterwards.
    view.frame->ScaleRect(rect, sx, sy);
    QCOMPARE(rect, result);
}

// The frame is 400 wide at x 10 in its host, so the line ends in column 10 + 400 - 1 = 409, 20
// pixels lower than it began. The y passed in is used as a host coordinate: the frame's own top of
// 5 is not added.
void TestFrame::drawSlopeLine()
{
    QWidget host;
    host.resize(700, 500);
    auto *frame = new CWaveShow(&host);
    frame->move(10, 5);
    QImage image(700, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setPen(Qt::black);
        frame->DrawSlopeLine(&painter, 100);
    }
    // From (left, y) to (right, y + 20) of the frame's geometry in its host.
    QVERIFY(hasColour(image, 10, 100, Qt::black));
    QVERIFY(hasColour(image, 409, 120, Qt::black));
    QVERIFY(hasColour(image, 9, 100, Qt::white));
}

namespace {

// Notes which keys were held, and how far the wheel turned, at the moment of the event. The keys
// are read from QGuiApplication rather than from the event, as the two can differ when the event
// is made by a test.
class WheelProbe : public QWidget
{
public:
    Qt::KeyboardModifiers seen;
    int delta = 0;
    void wheelEvent(QWheelEvent *e) override
    {
        seen = QGuiApplication::keyboardModifiers();
        delta = e->angleDelta().y();
    }
};

} // namespace

// The keys must be in force while the event is delivered and gone afterwards, or a later event
// would see a Ctrl that nobody holds. The case without keys comes last, to show that nothing is
// left from those before.
void TestFrame::harnessWheelModifiers()
{
    WheelProbe probe;
    probe.resize(50, 50);
    probe.show();
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::NoModifier)}) {
        wheel(&probe, QPoint(10, 10), -120, mods);
        QCOMPARE(probe.seen, mods);
        QCOMPARE(probe.delta, -120);
        QCOMPARE(QGuiApplication::keyboardModifiers(), Qt::KeyboardModifiers(Qt::NoModifier));
    }
}

// Other tests judge pictures and recordings through these helpers, so they are checked against an
// image and a plan small enough to work out by hand.
void TestFrame::harnessPixelColumn()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(2, 1, qRgb(200, 0, 0));
    const QVector<QRgb> column = pixelColumn(image, 2);
    QCOMPARE(column.size(), 3);
    QCOMPARE(indexesOf(column, QColor(200, 0, 0)), QVector<int>{1});
    QCOMPARE(indexesOf(pixelRow(image, 1), QColor(200, 0, 0)), QVector<int>{2});
    // The columns of an image 4 wide are 0 to 3. A position outside gives an empty result or
    // false, so callers need no range check.
    QVERIFY(pixelColumn(image, 4).isEmpty());
    QVERIFY(!hasColour(image, -1, 0, Qt::white));

    // A recording built in code: two segments, known samples and states.
    TestRecording plan;
    plan.counts = {4, 2};
    plan.rates = {1000.0, 100.0};
    plan.firstSampleOffsetMs = -2;
    plan.analog = {{"Ia", "A", 1, {1, -8, 3, 0, 2, 5}}};
    plan.status = {{"Trip", statesOf(6, [](int i) { return i >= 4; })}};
    const auto rec = makeRecording(plan);
    QCOMPARE(rec->TotalDots(), 6);
    // In microseconds. The step into the second segment still has the length of the first one's,
    // 3000 + 1000 = 4000; after that 100 Hz gives 4000 + 10000 = 14000.
    QCOMPARE(rec->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000, 4000, 14000}));
    // The full scale is the largest size regardless of sign: 8 from the sample -8, not 5.
    QCOMPARE(rec->fullScales, QVector<double>{8.0});
    QCOMPARE(rec->display.analogScale[0], 60.0 * 45.0 / 8.0);
    QVERIFY(rec->digitalChannels.at(0).hasOne);
    // The first sample lies 2 ms before the trigger at 1 ms a sample, so the trigger falls on dot
    // 2.
    QCOMPARE(rec->display.triggerDot, 2.0);
}

OSCIVANE_TEST_MAIN(TestFrame)
#include "tst_frame.moc"
