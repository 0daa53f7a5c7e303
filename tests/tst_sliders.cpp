/*
 * Checks painting, hit testing and dragging of the vertical slider and of the time slider with its
 * two handles, B and C, against exact rectangles, pixels and signals. Mouse input goes through
 * SliderOwner, a widget that hands its events to whichever slider a test has plugged in, so a
 * press, moves and a release sent to the owner drive one drag. Painting tests draw on a white
 * image and read chosen pixels. The two sliders end a drag differently: the vertical one moves its
 * own handle, while the time slider reports a handle number and an x and leaves the handle where
 * it was.
 */
#include "TestSupport.h"

#include "CTimeSlider.h"
#include "CVerticalSlider.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWidget>

namespace {

// Pixels are compared for exact equality, so the palette the tests run with must have precisely
// this Dark colour.
const QRgb dark = qRgb(172, 168, 153); // palette Dark: shadow side of a panel
const QRgb white = qRgb(255, 255, 255);

// Stands for the slider's owner: passes its mouse events on, as the name
// column and the time axis do.
class SliderOwner : public QWidget
{
public:
    // A null pointer means that slider gets no events; the rigs below set one of the two and leave
    // the other null.
    CVerticalSlider *vertical = nullptr;
    CTimeSlider *time = nullptr;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (vertical)
            vertical->SliderPress(e);
        if (time)
            time->SliderPress(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (vertical)
            vertical->SliderMove(e);
        if (time)
            time->SliderMove(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (vertical)
            vertical->SliderRelease(e);
        if (time)
            time->SliderRelease(e);
    }
};

// QTest::mouseMove carries no buttons for widgets; a drag needs them.
void moveMouse(QWidget *widget, const QPoint &pos, Qt::MouseButtons held)
{
    // A move event has no button that caused it, hence NoButton; the held buttons go in the
    // separate buttons argument, which decides whether a move counts as part of a drag.
    QMouseEvent e(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, held,
                  Qt::NoModifier);
    // sendEvent delivers synchronously, so the slider's state can be compared on the very next
    // line.
    QApplication::sendEvent(widget, &e);
}

QImage whiteImage(int w, int h)
{
    // The format needs an alpha channel because the XOR test reads back how opaque the pixels are.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// What draw paints on a white image w x h.
template<typename Draw>
QImage paintedOnWhite(int w, int h, Draw draw)
{
    QImage image = whiteImage(w, h);
    QPainter painter(&image);
    draw(&painter);
    // Ending the painter completes the painting before the image is handed back.
    painter.end();
    return image;
}

// The time slider's groove 200 wide at y 2 .. 17, B and C handles centred
// at bX and cX.
void placeHandles(CTimeSlider &slider, int bX, int cX)
{
    // The groove has to be set before the positions: a handle takes its y and height from the
    // groove at the moment its position is set. With bX 50 the B handle then covers x 42 .. 57, y
    // 2 .. 17.
    slider.SetGrooveRect(QRect(0, 2, 200, 16));
    slider.SetBPos(bX);
    slider.SetCPos(cX);
}

// A vertical slider in an owner of the given height that passes its mouse
// events on: groove x 4 .. 19 over the upper 100 pixels, handle at 50.
struct VerticalInOwner
{
    // The owner must be declared before the slider. It is then built first, so its address is
    // valid as the slider's parent, and destroyed last, so the slider has already left the owner's
    // children and is not deleted a second time.
    SliderOwner owner;
    CVerticalSlider slider{&owner};

    explicit VerticalInOwner(int height)
    {
        owner.resize(24, height);
        owner.vertical = &slider;
        slider.SetSliderRect(QRect(4, 0, 16, 100));
        // The handle is 16 pixels high and reaches from pos - 8 to pos + 7, here 42 .. 57.
        slider.SetSliderPos(50);
    }
};

// A time slider in a 200 x 20 owner that passes its mouse events on.
struct TimeInOwner
{
    // Declared before the slider for the same reason of lifetime: the slider is given the owner's
    // address when it is built and must be gone before the owner is.
    SliderOwner owner;
    CTimeSlider slider{&owner};

    TimeInOwner(int bX, int cX)
    {
        owner.resize(200, 20);
        owner.time = &slider;
        placeHandles(slider, bX, cX);
    }
};

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The sliders are locals of the test functions, so no state passes from one row
// to the next.
class TestSliders : public QObject
{
    Q_OBJECT

private slots:
    void verticalHandleFollowsPosition_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");

        QTest::newRow("initial 0: half above the column") << 0 << -8 << 7;
        QTest::newRow("50") << 50 << 42 << 57;
        // The position is not clamped to the groove: 200 lies 100 pixels below its end and still
        // gives 200 - 8 = 192 and 200 + 7 = 207.
        QTest::newRow("beyond the groove") << 200 << 192 << 207;
    }

    void verticalHandleFollowsPosition()
    {
        QFETCH(int, pos);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QObject owner;
        CVerticalSlider slider(&owner);
        QCOMPARE(slider.parent(), &owner);
        QCOMPARE(slider.owner, &owner);
        QVERIFY(slider.handleRect.isEmpty());
        // The row for 0 skips the setter, so it also checks that a new slider starts at position
        // 0.
        if (pos != 0)
            slider.SetSliderPos(pos);
        // Here the position comes before the rectangle, the reverse of VerticalInOwner. Both
        // orders must end with the same handle, so either setter has to work out the handle again.
        slider.SetSliderRect(QRect(4, 0, 16, 100));
        QCOMPARE(slider.sliderPos, pos);
        QCOMPARE(slider.handleRect, QRect(QPoint(4, top), QPoint(19, bottom)));

        const QImage image = paintedOnWhite(24, 100, [&](QPainter *p) { slider.DrawSlider(p); });
        // Sunken groove: dark on the left; raised handle: dark on the right
        // and at the bottom.
        QCOMPARE(image.pixel(4, 95), dark);
        // At y 95 the groove is clear of the handle in all three rows, so its own edges can be
        // read there.
        QCOMPARE(image.pixel(19, 95), white);
        // With the handle at 192 .. 207 these pixels would lie outside the image, which is 100
        // high.
        if (bottom < 100) {
            QCOMPARE(image.pixel(19, bottom - 1), dark);
            QCOMPARE(image.pixel(12, bottom), dark);
        }
    }

    void verticalPressStartsDrag_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("dragging");

        // Handle at 42 .. 57 over x 4 .. 19.
        QTest::newRow("centre") << QPoint(12, 50) << int(Qt::LeftButton) << true;
        QTest::newRow("top edge") << QPoint(4, 42) << int(Qt::LeftButton) << true;
        QTest::newRow("bottom edge") << QPoint(19, 57) << int(Qt::LeftButton) << true;
        // The handle's last row is 57, so 58 is the first y that misses it.
        QTest::newRow("1 pixel below") << QPoint(12, 58) << int(Qt::LeftButton) << false;
        QTest::newRow("elsewhere in the groove") << QPoint(12, 20) << int(Qt::LeftButton) << false;
        QTest::newRow("right button") << QPoint(12, 50) << int(Qt::RightButton) << false;
    }

    void verticalPressStartsDrag()
    {
        QFETCH(QPoint, pos);
        QFETCH(int, button);
        QFETCH(bool, dragging);
        VerticalInOwner rig(100);
        SliderOwner &owner = rig.owner;
        CVerticalSlider &slider = rig.slider;
        QSignalSpy changed(&slider, &CVerticalSlider::OnChange);

        QTest::mousePress(&owner, Qt::MouseButton(button), Qt::NoModifier, pos);
        QCOMPARE(slider.dragging, dragging);
        // The drag starts from the pointer's own y and not from the handle's centre: a press on
        // the top edge gives 42, not 50.
        if (dragging)
            QCOMPARE(slider.dragY, pos.y());
        // The release is far from the press and no move comes between them, so a slider position
        // of 90 can only come from the release itself.
        QTest::mouseRelease(&owner, Qt::MouseButton(button), Qt::NoModifier, QPoint(12, 90));
        QCOMPARE(changed.count(), dragging && button == Qt::LeftButton ? 1 : 0);
        QCOMPARE(slider.sliderPos, dragging ? 90 : 50);
    }

    void verticalDrag()
    {
        // The owner is higher than the groove so that the release at y 200 is still inside the
        // widget while it lies beyond the groove.
        VerticalInOwner rig(300);
        SliderOwner &owner = rig.owner;
        CVerticalSlider &slider = rig.slider;
        QSignalSpy changed(&slider, &CVerticalSlider::OnChange);

        QTest::mousePress(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(12, 50));
        moveMouse(&owner, QPoint(12, 80), Qt::LeftButton);
        QCOMPARE(slider.dragY, 80);
        moveMouse(&owner, QPoint(12, 90), Qt::NoButton); // no button held: ignored
        QCOMPARE(slider.dragY, 80);
        // Only the drawn image follows the pointer; the handle stays.
        QCOMPARE(slider.sliderPos, 50);

        // Releasing another button must not end a drag that the left button started.
        QTest::mouseRelease(&owner, Qt::RightButton, Qt::NoModifier, QPoint(12, 120));
        QVERIFY(slider.dragging);
        QCOMPARE(changed.count(), 0);

        QTest::mouseRelease(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(12, 200));
        QVERIFY(!slider.dragging);
        // The release position is taken as it is, without clamping to the groove's 100 pixels.
        QCOMPARE(slider.sliderPos, 200);
        QCOMPARE(slider.handleRect, QRect(QPoint(4, 192), QPoint(19, 207)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 200);

        // A release after the drag has ended emits nothing more.
        QTest::mouseRelease(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(12, 210));
        QCOMPARE(changed.count(), 1);
    }

    // The drag image is drawn in XOR; the owner's painting after it must be
    // back in the normal mode.
    void verticalDragImageRestoresCompositionMode()
    {
        QObject owner;
        CVerticalSlider slider(&owner);
        slider.SetSliderRect(QRect(4, 0, 16, 100));
        slider.SetSliderPos(30);
        // Setting the two fields directly gives the state that a press and a move would leave,
        // without any mouse events.
        slider.dragging = true;
        slider.dragY = 70;

        QImage image = whiteImage(24, 100);
        QPainter painter(&image);
        slider.DrawSlider(&painter);
        QCOMPARE(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
        // This patch lies at x 0 .. 2, left of the groove. If XOR were still active, opaque red
        // over the opaque white image would clear it to transparent instead of painting it red.
        painter.fillRect(QRect(0, 95, 3, 3), Qt::red);
        painter.end();

        // XOR of an opaque panel over an opaque image clears the panel's
        // pixels: the drag image spans 62 .. 77.
        QCOMPARE(qAlpha(image.pixel(19, 70)), 0);
        // The image is centred on dragY like a handle, so 70 + 7 = 77 is its last row, and 61 is
        // the row just above its first.
        QCOMPARE(qAlpha(image.pixel(12, 77)), 0);
        QCOMPARE(qAlpha(image.pixel(12, 61)), 255);
        // The handle itself is still drawn normally.
        QCOMPARE(image.pixel(19, 30), dark);
        QCOMPARE(image.pixel(1, 96), qRgb(255, 0, 0));
    }

    void timeSliderDraws_data()
    {
        QTest::addColumn<bool>("showB");
        QTest::addColumn<bool>("showC");

        QTest::newRow("both") << true << true;
        QTest::newRow("B hidden") << false << true;
        QTest::newRow("C hidden") << true << false;
    }

    void timeSliderDraws()
    {
        QFETCH(bool, showB);
        QFETCH(bool, showC);
        CTimeSlider slider(nullptr);
        QVERIFY(slider.showB && slider.showC);
        QVERIFY(!slider.draggingB && !slider.draggingC);
        QVERIFY(slider.bRect.isEmpty() && slider.cRect.isEmpty() && slider.grooveRect.isEmpty());
        placeHandles(slider, 50, 120);
        slider.SetShowB(showB);
        slider.SetShowC(showC);
        // Hiding a handle affects its drawing alone; the rectangles are the same in all three
        // rows, so a hidden handle can still be hit.
        QCOMPARE(slider.bRect, QRect(42, 2, 16, 16));
        QCOMPARE(slider.cRect, QRect(112, 2, 16, 16));

        const QImage image = paintedOnWhite(200, 20, [&](QPainter *p) { slider.DrawTimeSlider(p); });
        QCOMPARE(image.pixel(0, 10), dark);  // groove, sunken
        QCOMPARE(image.pixel(199, 10), white);
        // The raised handles are dark on their right edge: x 57 for B at 42 .. 57 and x 127 for C
        // at 112 .. 127. A hidden handle leaves the white of the groove there.
        QCOMPARE(image.pixel(57, 10), showB ? dark : white);
        QCOMPARE(image.pixel(127, 10), showC ? dark : white);
        QCOMPARE(image.pixel(90, 10), white);
    }

    void timeSliderPress_data()
    {
        QTest::addColumn<int>("bX");
        QTest::addColumn<int>("cX");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("no"); // handle dragged, 0 none

        QTest::newRow("on B") << 50 << 120 << QPoint(50, 10) << int(Qt::LeftButton) << 1;
        QTest::newRow("B left edge") << 50 << 120 << QPoint(42, 2) << int(Qt::LeftButton) << 1;
        QTest::newRow("on C") << 50 << 120 << QPoint(127, 17) << int(Qt::LeftButton) << 2;
        QTest::newRow("between") << 50 << 120 << QPoint(90, 10) << int(Qt::LeftButton) << 0;
        QTest::newRow("below groove") << 50 << 120 << QPoint(50, 18) << int(Qt::LeftButton) << 0;
        QTest::newRow("right button") << 50 << 120 << QPoint(50, 10) << int(Qt::RightButton) << 0;
        // B covers 92 .. 107 and C covers 97 .. 112, so x 104 is in both. B wins although the
        // pointer is closer to the centre of C.
        QTest::newRow("overlap takes B") << 100 << 105 << QPoint(104, 10) << int(Qt::LeftButton)
                                         << 1;
    }

    void timeSliderPress()
    {
        QFETCH(int, bX);
        QFETCH(int, cX);
        QFETCH(QPoint, pos);
        QFETCH(int, button);
        QFETCH(int, no);
        TimeInOwner rig(bX, cX);
        SliderOwner &owner = rig.owner;
        CTimeSlider &slider = rig.slider;
        QSignalSpy changed(&slider, &CTimeSlider::OnChange);

        QTest::mousePress(&owner, Qt::MouseButton(button), Qt::NoModifier, pos);
        QCOMPARE(slider.draggingB, no == 1);
        QCOMPARE(slider.draggingC, no == 2);
        QTest::mouseRelease(&owner, Qt::MouseButton(button), Qt::NoModifier, pos);
        QCOMPARE(changed.count(), no != 0 ? 1 : 0);
        if (no != 0) {
            QCOMPARE(changed.at(0).at(0).toInt(), no);
            // Without a move the signal carries the x of the press, not the centre of the handle:
            // the row at B's left edge reports 42 while B stands at 50.
            QCOMPARE(changed.at(0).at(1).toInt(), pos.x());
        }
        QVERIFY(!slider.draggingB && !slider.draggingC);
    }

    void timeSliderDrag()
    {
        TimeInOwner rig(50, 120);
        SliderOwner &owner = rig.owner;
        CTimeSlider &slider = rig.slider;
        slider.SetShowB(false); // hidden, still pressable
        QSignalSpy changed(&slider, &CTimeSlider::OnChange);

        QTest::mousePress(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
        QVERIFY(slider.draggingB);
        moveMouse(&owner, QPoint(80, 10), Qt::LeftButton);
        moveMouse(&owner, QPoint(95, 10), Qt::RightButton); // left not held: ignored
        QCOMPARE(slider.dragX, 80);

        const QImage image = paintedOnWhite(200, 20, [&](QPainter *p) { slider.DrawTimeSlider(p); });
        // The dragged B is drawn at 72 .. 87 although B itself is hidden.
        QCOMPARE(image.pixel(87, 10), dark);
        QCOMPARE(image.pixel(57, 10), white);

        // As with the vertical slider, the right button's release leaves the drag running and
        // emits nothing.
        QTest::mouseRelease(&owner, Qt::RightButton, Qt::NoModifier, QPoint(90, 10));
        QVERIFY(slider.draggingB);
        QCOMPARE(changed.count(), 0);
        // The release reports the last x seen while dragging, not its own.
        QTest::mouseRelease(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(99, 10));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(changed.at(0).at(1).toInt(), 80);
        // The handle moves only when the owner says so.
        QCOMPARE(slider.bPos, 50);
        QCOMPARE(slider.bRect, QRect(42, 2, 16, 16));
        QTest::mouseRelease(&owner, Qt::LeftButton, Qt::NoModifier, QPoint(99, 10));
        QCOMPARE(changed.count(), 1);
    }

    void timeSliderGrooveKeepsHandles()
    {
        CTimeSlider slider(nullptr);
        slider.SetGrooveRect(QRect(0, 2, 200, 16));
        slider.SetBPos(50);
        // A new groove does not touch the handles already placed.
        slider.SetGrooveRect(QRect(0, 10, 300, 20));
        QCOMPARE(slider.bRect, QRect(42, 2, 16, 16));
        // The value is the same as before, yet the call must not be skipped as unchanged: it is
        // what moves the handle to the new groove's y and height.
        slider.SetBPos(50);
        QCOMPARE(slider.bRect, QRect(42, 10, 16, 20));
    }

    void timeSliderDragHandleNumbers_data()
    {
        QTest::addColumn<int>("no");
        QTest::addColumn<bool>("drawn");

        QTest::newRow("B") << 1 << true;
        QTest::newRow("C") << 2 << true;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("3") << 3 << false;
    }

    void timeSliderDragHandleNumbers()
    {
        QFETCH(int, no);
        QFETCH(bool, drawn);
        CTimeSlider slider(nullptr);
        placeHandles(slider, 50, 120);
        // A drag handle at 150 covers x 142 .. 157, so its dark right edge is at 157. Any number
        // other than 1 or 2 must leave the image untouched there.
        const QImage image =
            paintedOnWhite(200, 20, [&](QPainter *p) { slider.DrawDragHandle(p, no, 150); });
        QCOMPARE(image.pixel(157, 10), drawn ? dark : white);
        // B's own right edge stays white, since this call draws the drag handle without the
        // resting ones.
        QCOMPARE(image.pixel(57, 10), white);
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its generated .moc file included after it;
// otherwise its meta-object is not defined and the program does not link.
OSCIVANE_TEST_MAIN(TestSliders)
#include "tst_sliders.moc"
