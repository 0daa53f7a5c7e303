/*
 * Exercises the print preview from the inside out. The first tests drive the page view alone with
 * blank pixmaps, checking its paging, zoom, scroll ranges and the static layout arithmetic. The
 * next ones check the dialog around it, then the rendering of page images from a frame, comparing
 * them pixel by pixel with what the page painter draws for print. The last ones go through
 * PreviewShow, which blocks in a modal loop, so a timer-driven watcher has to be set up before the
 * call to inspect and close the dialog. Prints are counted through the shared test seam, which is
 * cleared before every test.
 */
#include "GuiSupport.h"
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CPrintPreview.h"
#include "CWaveShow.h"
#include "PagePainter.h"
#include "PreviewPages.h"
#include "cpageshow.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

using namespace guisupport;

namespace {

// The fill is needed because a new QPixmap has undefined content. Most callers care only about the
// number and size of the pages; a count of 0 gives an empty list.
QList<QPixmap> blankPages(int count, const QSize &size = QSize(40, 28))
{
    QList<QPixmap> pages;
    for (int i = 0; i < count; ++i) {
        QPixmap p(size);
        p.fill(Qt::white);
        pages.append(p);
    }
    return pages;
}

// Six analog channels of 60-pixel bands (360 high), five status rows of 20
// (100 high), samples 2 pixels apart (500 of them: 1000 wide).
TestRecording sixAndFive(int samples = 500)
{
    QList<TestAnalog> analog;
    // Each channel is a sawtooth from -100 to 99 with its own slope, so no two bands look alike:
    // channel 0 at sample 50 is 150 % 200 - 100 = 50, channel 1 there is 200 % 200 - 100 = -100.
    for (int i = 0; i < 6; ++i)
        analog.append({QStringLiteral("U%1").arg(i), "V", i % 3 + 1,
                       samplesOf(samples, [i](int j) { return qint32((j * (i + 3)) % 200 - 100); })});
    QList<TestStatus> status;
    // Row i changes state every 20 + i samples, so the rows drift apart and a swapped row would
    // show.
    for (int i = 0; i < 5; ++i)
        status.append({QStringLiteral("S%1").arg(i),
                       statesOf(samples, [i](int j) { return (j / (20 + i)) % 2; })});
    return oneSegment(samples, 1000.0, analog, status);
}

// A frame in a 600 x 400 host: with the name column 300 wide, pages are cut
// into bands 260 wide (600 - 300 - 20 - 20) and 300 high
// (400 - 2 x 30 - 20 - 20): 1000 / 260 + 1 = 4 columns and
// (360 + 100) / 300 + 1 = 2 rows.
struct View : HostedFrame
{
    // Without a recording the frame is still shown, only empty. The sample count sets the width at
    // 2 pixels a sample: 500 give the 4 columns above, 2500 give 5000 / 260 + 1 = 20.
    explicit View(bool withRecording = true, int samples = 500) : HostedFrame(QSize(600, 400))
    {
        if (withRecording) {
            auto recording = makeRecording(sixAndFive(samples));
            // Set through the local pointer, so it has to come before the move below.
            recording->dirPath = QStringLiteral("/data/rec/DFR01");
            setRecording(std::move(recording));
        }
        showFrame();
    }
};

// Acts on the preview dialog as soon as its modal loop runs, so that no
// test ever blocks on it; lives as long as the test that makes it.
class PreviewWatcher
{
public:
    // Must exist before PreviewShow is called, since that call does not return while the dialog is
    // open. The action has to end the dialog itself: it runs once, and nothing else in the test
    // would close it.
    explicit PreviewWatcher(std::function<void(CPrintPreview *)> act) : act(std::move(act))
    {
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            // Null while no modal window is up, and also null for a modal widget of another type;
            // in both cases the timer keeps polling.
            auto *dialog = qobject_cast<CPrintPreview *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Both steps come before the action, so that an action which runs the event loop again
            // cannot be entered a second time by the next tick.
            seen = true;
            timer.stop();
            // The plain name would mean the constructor's parameter, which the lambda does not
            // capture and which has been moved from; this-> picks the member.
            this->act(dialog);
        });
        timer.start(10);
    }

    bool seen = false;

private:
    std::function<void(CPrintPreview *)> act;
    QTimer timer;
};

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        useColourScheme1();
        // The tests that go through PreviewShow expect exact print counts of 0 or 1, so calls
        // recorded by an earlier test must not remain.
        testsupport::seam().clear();
    }

    // Paging: the last page reachable is the last one, or the left one of
    // the last pair.
    void paging()
    {
        // In two-page mode pageIndex is the left page of the pair. With 3 pages the last pair is 1
        // and 2, so the second NextPage leaves the index at 1. Back in single mode page 2 can be
        // reached, and PrevPage stops at 0 in the same way.
        CPageShow view;
        view.SetPages(blankPages(3));
        QCOMPARE(view.pageCount, 3);
        view.ToggleTwoPage();
        view.NextPage();
        view.NextPage();
        QCOMPARE(view.pageIndex, 1);
        view.ToggleTwoPage();
        QCOMPARE(view.pageIndex, 1);
        view.NextPage();
        QCOMPARE(view.pageIndex, 2);
        view.NextPage();
        QCOMPARE(view.pageIndex, 2);
        view.PrevPage();
        view.PrevPage();
        view.PrevPage();
        QCOMPARE(view.pageIndex, 0);
    }

    void pagingWithoutPairs_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("two");
        QTest::newRow("no pages") << 0 << false;
        QTest::newRow("one page, two-page mode") << 1 << true;
    }

    void pagingWithoutPairs()
    {
        QFETCH(int, pages);
        QFETCH(bool, two);
        CPageShow view;
        view.SetPages(blankPages(pages));
        // The field is set directly so that the mode holds from the start, whatever the page
        // count.
        view.twoPage = two;
        view.NextPage();
        QCOMPARE(view.pageIndex, 0);
        QList<QSize> sizes;
        for (const QPixmap &p : view.pages)
            sizes.append(p.size());
        QVERIFY(!CPageShow::Layout(QSize(1000, 700), sizes, 0, two, 1.0f, 0, 0).drawn);
    }

    // Two-page mode on the last page shows nothing until PrevPage.
    void twoPageOnTheLastPage()
    {
        // A pair needs a page to the right of the index. Index 2 of 3 has none, so nothing is
        // drawn, whereas index 1 pairs pages 1 and 2.
        const QList<QSize> sizes{QSize(40, 28), QSize(40, 28), QSize(40, 28)};
        QVERIFY(CPageShow::Layout(QSize(1000, 700), sizes, 2, false, 1.0f, 0, 0).drawn);
        QVERIFY(!CPageShow::Layout(QSize(1000, 700), sizes, 2, true, 1.0f, 0, 0).drawn);
        QVERIFY(CPageShow::Layout(QSize(1000, 700), sizes, 1, true, 1.0f, 0, 0).drawn);
    }

    void zoomSteps()
    {
        CPageShow view;
        // Zoom moves in steps of 0.5 and 1.0 is the floor, so this call changes nothing. Four
        // steps up then give 1.0 + 4 x 0.5 = 3.0.
        view.ZoomOut();
        QCOMPARE(view.zoom, 1.0f);
        for (int i = 0; i < 4; ++i)
            view.ZoomIn();
        QCOMPARE(view.zoom, 3.0f);
        view.ZoomOut();
        QCOMPARE(view.zoom, 2.5f);
    }

    void setPagesAppendsAndRanges()
    {
        CPageShow view;
        view.SetPages(blankPages(2));
        // A second call adds to the pages already there, 2 + 3 = 5. Until something is drawn the
        // vertical bar's maximum is the page count; drawing replaces it with the range from the
        // layout.
        view.SetPages(blankPages(3));
        QCOMPARE(view.pageCount, 5);
        QCOMPARE(view.pages.size(), 5);
        QCOMPARE(view.vScrollBar->maximum(), 5);
        QCOMPARE(view.vScrollBar->singleStep(), 1);
        QCOMPARE(view.hScrollBar->maximum(), 100);
        QCOMPARE(view.hScrollBar->singleStep(), 100);
        // With tracking off, dragging a slider reports its value only on release, so the view is
        // not redrawn for every step of the drag.
        QVERIFY(!view.hScrollBar->hasTracking());
        QVERIFY(!view.vScrollBar->hasTracking());
    }

    // Turning the page puts the vertical bar to 0 but keeps the offset.
    void turningKeepsTheVerticalOffset()
    {
        CPageShow view;
        view.SetPages(blankPages(3));
        view.vScrollBar->setValue(3);
        // The offset is stored as given, although the bar's maximum is only 3 here. Bar value and
        // offset are separate state, which is why resetting one below leaves the other at 40.
        view.VerticalSliderMove(40);
        view.NextPage();
        QCOMPARE(view.vScrollBar->value(), 0);
        QCOMPARE(view.vOffset, 40);
        view.HoriztalScrollBarMove(25);
        QCOMPARE(view.hOffset, 25);
    }

    void layout_data()
    {
        QTest::addColumn<bool>("two");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<int>("hOffset");
        QTest::addColumn<int>("vOffset");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<QRect>("right");
        // The ranges are the drawn size plus a margin of 30 on both sides, and for a pair also the
        // gap of 60: 2 x 440 + 60 + 60 = 1000 wide, 308 + 60 = 368 high. One page gives 914 + 60 =
        // 974 and 640 + 60 = 700. The scroll offsets do not change them.
        QTest::addColumn<int>("hMaximum");
        QTest::addColumn<int>("vMaximum");
        // Two 4000 x 2800 pages in 1000 x 700: fitH = 640 / 2800,
        // fitW = 880 / 8000, f = 0.11: 440 x 308 each, 60 apart.
        QTest::newRow("two pages") << true << 1.0f << 0 << 0 << QRect(30, 30, 440, 308)
                                   << QRect(529, 30, 440, 308) << 1000 << 368;
        // Both pages move by the offsets: 30 - 10 = 20 and 529 - 10 = 519 across, 30 - 5 = 25
        // down. The right page's 529 is 60 past QRect::right() of the left one, which is 30 + 440
        // - 1 = 469.
        QTest::newRow("two pages, scrolled") << true << 1.0f << 10 << 5 << QRect(20, 25, 440, 308)
                                             << QRect(519, 25, 440, 308) << 1000 << 368;
        // One page: f = min(640 / 2800, 940 / 4000) = 0.228571: 914 x 640,
        // centred at x 500 - 457 = 43, y at the margin.
        QTest::newRow("one page") << false << 1.0f << 0 << 0 << QRect(43, 30, 914, 640) << QRect()
                                  << 974 << 700;
        // Centred, the offset counts twice: 500 - 5 - 457 - 5 = 33.
        QTest::newRow("one page, scrolled while centred") << false << 1.0f << 5 << 0
                                                          << QRect(33, 30, 914, 640) << QRect() << 974 << 700;
        // At the margin it counts once.
        QTest::newRow("one page, scrolled to the margin") << false << 1.0f << 20 << 10
                                                          << QRect(10, 20, 914, 640) << QRect() << 974 << 700;
        // Twice the factor is 0.457143, so 4000 becomes 1829. Centring would put the left edge at
        // 500 - 914, below the margin, so the page starts at 30 and the rest is reached by
        // scrolling.
        QTest::newRow("one page, zoom 2") << false << 2.0f << 0 << 0 << QRect(30, 30, 1829, 1280) << QRect()
                                          << 1889 << 1340;
    }

    void layout()
    {
        QFETCH(bool, two);
        QFETCH(float, zoom);
        QFETCH(int, hOffset);
        QFETCH(int, vOffset);
        QFETCH(QRect, left);
        QFETCH(QRect, right);
        QFETCH(int, hMaximum);
        QFETCH(int, vMaximum);
        const QList<QSize> sizes{QSize(4000, 2800), QSize(4000, 2800)};
        const CPageShow::PageLayout l =
            CPageShow::Layout(QSize(1000, 700), sizes, 0, two, zoom, hOffset, vOffset);
        QVERIFY(l.drawn);
        QCOMPARE(l.left, left);
        // The one-page rows carry an empty rectangle only to fill the column, so it is not
        // compared.
        if (two)
            QCOMPARE(l.right, right);
        QCOMPARE(l.hMaximum, hMaximum);
        QCOMPARE(l.vMaximum, vMaximum);
    }

    // The page view draws the page scaled where the layout puts it, and
    // the scroll ranges follow the layout.
    void drawsThePage()
    {
        CPageShow view;
        view.resize(1000, 700);
        QPixmap page(400, 280);
        page.fill(Qt::red);
        view.SetPages({page});
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        view.DrawPages(painter);
        painter.end();
        // Computed from the same inputs the view has after SetPages: first page, single mode, zoom
        // 1, no offsets. The 400 x 280 page is enlarged to 914 x 640 at (43, 30). The points below
        // lie 2 pixels inside or outside its edges, clear of any blending from the scaling.
        const CPageShow::PageLayout l = CPageShow::Layout(view.size(), {page.size()}, 0, false, 1.0f, 0, 0);
        QVERIFY(hasColour(image, l.left.left() + 2, l.left.top() + 2, Qt::red));
        QVERIFY(hasColour(image, l.left.right() - 2, l.left.bottom() - 2, Qt::red));
        QVERIFY(hasColour(image, l.left.left() - 2, l.left.top() + 2, Qt::white));
        QCOMPARE(view.hScrollBar->maximum(), l.hMaximum);
        QCOMPARE(view.vScrollBar->maximum(), l.vMaximum);
        QCOMPARE(view.vScrollBar->pageStep(), 700);
    }

    void dialogLayout()
    {
        CPrintPreview dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Print Preview"));
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dialog.isSizeGripEnabled());
        QCOMPARE(dialog.buttonBarHeight, 30);
        const QList<QPushButton *> buttons{dialog.printButton,   dialog.nextButton,    dialog.prevButton,
                                           dialog.twoPageButton, dialog.zoomInButton,  dialog.zoomOutButton,
                                           dialog.closeButton};
        const QStringList texts{"Print...", "Next", "Prev", "Single/Dual", "Zoom In", "Zoom Out", "Close"};
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons.at(i)->text(), texts.at(i));
            QCOMPARE(buttons.at(i)->geometry(), QRect(80 * i, 0, 80, 23));
        }
        dialog.resize(800, 500);
        // Called by hand because a hidden widget gets its resize event only when it is shown. The
        // view keeps 2 pixels free at the left, right and bottom and starts under the 30-pixel
        // button bar: 800 - 4 = 796 and 500 - 30 - 2 = 468.
        dialog.LayoutPageView();
        QCOMPARE(dialog.pageShow->geometry(), QRect(2, 30, 796, 468));
    }

    void dialogButtons()
    {
        CPrintPreview dialog;
        dialog.SetPages(blankPages(3));
        dialog.nextButton->click();
        QCOMPARE(dialog.pageShow->pageIndex, 1);
        dialog.prevButton->click();
        QCOMPARE(dialog.pageShow->pageIndex, 0);
        dialog.twoPageButton->click();
        QVERIFY(dialog.pageShow->twoPage);
        dialog.zoomInButton->click();
        QCOMPARE(dialog.pageShow->zoom, 1.5f);
        dialog.zoomOutButton->click();
        QCOMPARE(dialog.pageShow->zoom, 1.0f);
        // Print is clicked before Close on purpose of order: a new dialog's result is already
        // Rejected, so only after an Accepted does the second check show that Close sets it.
        dialog.printButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        dialog.closeButton->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void imageSize_data()
    {
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSize>("image");
        QTest::newRow("portrait printer, landscape pages") << QSizeF(575, 822) << true << QSize(822, 575);
        QTest::newRow("portrait printer, portrait pages") << QSizeF(575, 822) << false << QSize(575, 822);
        // After a landscape print the printer's page is landscape already.
        QTest::newRow("landscape printer, landscape pages") << QSizeF(822, 575) << true << QSize(822, 575);
        // 32 Mpixels scaled by sqrt(4 Mi / 32 M) = 0.362039.
        QTest::newRow("high resolution") << QSizeF(4000, 8000) << true << QSize(2896, 1448);
        // An empty page yields an invalid size, -1 x -1, and not 0 x 0; the page limit below is 0
        // for it.
        QTest::newRow("no page") << QSizeF(0, 0) << true << QSize();
    }

    void imageSize()
    {
        QFETCH(QSizeF, page);
        QFETCH(bool, landscape);
        QFETCH(QSize, image);
        QCOMPARE(PreviewPages::imageSize(page, landscape), image);
    }

    void pageLimit()
    {
        // 512 MiB / (822 x 575 x 4 bytes) = 283.97.
        QCOMPARE(PreviewPages::pageLimit(QSize(822, 575)), 283);
        // A budget of exactly three images allows three, so the limit is inclusive; 1000 bytes are
        // less than one image and allow none.
        QCOMPARE(PreviewPages::pageLimit(QSize(822, 575), 3 * 822 * 575 * 4), 3);
        QCOMPARE(PreviewPages::pageLimit(QSize(822, 575), 1000), 0);
        // The product of -1 x -1 is positive, so an invalid size has to be caught as such;
        // dividing the budget by it would give a huge limit.
        QCOMPARE(PreviewPages::pageLimit(QSize()), 0);
    }

    // The page images are what the page painter puts on the printed pages:
    // rows first, then columns, the footer counter from 0.
    void pagesEqualThePrintedPages()
    {
        View v;
        const QSize size(822, 575);
        const QList<QPixmap> pages = PreviewPages::render(*v.frame, size);
        QCOMPARE(pages.size(), 4 * 2);
        const PagePainter painter(*v.frame);
        const PageGrid grid = painter.layout(QSize(600, 400));
        QCOMPARE(grid.columnCount(), 4);
        QCOMPARE(grid.rowCount(), 2);
        // Four columns to a row: image 5 is row 5 / 4 = 1, column 5 % 4 = 1.
        for (int k = 0; k < pages.size(); ++k) {
            QCOMPARE(pages.at(k).size(), size);
            QImage want(size, QImage::Format_RGB32);
            want.fill(Qt::white);
            QPainter p(&want);
            // The logical page is the 600 x 400 host, stretched separately in each direction, by
            // 1.37 across and 1.4375 down. The comparison is exact, so scale, brush and white
            // ground must all match what render uses.
            p.setWorldTransform(QTransform::fromScale(822.0 / 600, 575.0 / 400));
            p.setBrush(QBrush(v.frame->palette().color(QPalette::WindowText)));
            // paint takes the footer counter by reference and advances it, so it gets a copy;
            // handing it k would make the loop skip pages.
            int page = k;
            painter.paint(p, grid, k / 4, k % 4, painter.title(), PagePainter::footerFont(), page);
            p.end();
            QVERIFY2(pages.at(k).toImage().convertToFormat(QImage::Format_RGB32) == want,
                     qPrintable(QStringLiteral("page %1").arg(k)));
        }
        // The traces show: some pixel of the first page is neither white
        // nor black.
        const QImage first = pages.first().toImage();
        // Guards the comparison above, which would also hold if both sides had drawn no traces.
        bool coloured = false;
        for (int y = 0; y < first.height() && !coloured; ++y)
            for (int x = 0; x < first.width() && !coloured; ++x) {
                // The mask drops the alpha byte, leaving 0xffffff for white and 0 for black.
                const QRgb c = first.pixel(x, y) & 0xffffff;
                coloured = c != 0xffffff && c != 0;
            }
        QVERIFY(coloured);
    }

    void pagesStayWithinTheBudget()
    {
        View v;
        const QSize size(822, 575);
        const QList<QPixmap> all = PreviewPages::render(*v.frame, size);
        // The budget cuts off pages at the end and changes neither the order nor the content of
        // those that remain.
        const QList<QPixmap> three = PreviewPages::render(*v.frame, size, 3 * 822 * 575 * 4);
        QCOMPARE(three.size(), 3);
        for (int k = 0; k < 3; ++k)
            QVERIFY(three.at(k).toImage() == all.at(k).toImage());
    }

    void noRecordingNoPages()
    {
        View v(false);
        QVERIFY(PreviewPages::render(*v.frame, QSize(822, 575)).isEmpty());
        const PreviewWatcher watcher([](CPrintPreview *d) { d->reject(); });
        v.frame->PreviewShow(nullptr);
        // Gives the 10 ms timer several ticks, so that a dialog opened without blocking would be
        // noticed too. One that did block would be rejected by the watcher, and the test would
        // fail instead of hanging.
        QTest::qWait(50);
        QVERIFY(!watcher.seen);
    }

    // The dialog gets the frame as parent and the rendered pages; closing
    // it prints nothing.
    void closedPreviewPrintsNothing()
    {
        View v;
        int pageCount = -1;
        QSize firstSize;
        QWidget *parent = nullptr;
        // The values are copied out while the dialog is open, as it need not exist any more when
        // PreviewShow returns.
        const PreviewWatcher watcher([&](CPrintPreview *d) {
            pageCount = d->pageShow->pageCount;
            firstSize = d->pageShow->PageAt(0).size();
            parent = d->parentWidget();
            d->closeButton->click();
        });
        v.frame->PreviewShow(nullptr);
        QVERIFY(watcher.seen);
        QCOMPARE(pageCount, 8);
        QCOMPARE(firstSize, QSize(822, 575)); // a fresh printer's page, landscape
        QCOMPARE(parent, static_cast<QWidget *>(v.frame));
        QCOMPARE(testsupport::seam().count("print"), 0);
    }

    // Pages of a source are drawn when they come into view and only the
    // images shown are kept; they follow the pages given as images.
    void pagesDrawnWhenShown()
    {
        CPageShow view;
        view.resize(1000, 700);
        QList<int> drawn;
        view.SetPages(blankPages(1));
        // The source counts its own pages from 0. One image page comes first, so view index 1 asks
        // for k = 0 and index 3 for k = 2. Sizes and ranges come from the count and size given
        // here, without drawing anything.
        view.SetPageSource(3, QSize(40, 28), [&drawn](int k) {
            drawn.append(k);
            QPixmap p(40, 28);
            p.fill(Qt::red);
            return p;
        });
        QCOMPARE(view.pageCount, 4);
        QCOMPARE(view.vScrollBar->maximum(), 4);
        QCOMPARE(view.PageSize(3), QSize(40, 28));
        QVERIFY(drawn.isEmpty());
        QImage image(view.size(), QImage::Format_RGB32);
        QPainter painter(&image);
        const auto show = [&]() { view.DrawPages(painter); };
        show(); // the page given as an image
        view.NextPage();
        show();
        show();
        view.NextPage();
        show();
        view.PrevPage();
        show();
        // Index 1 draws 0 and the repeated show reuses it; index 2 draws 1 and drops 0; going back
        // therefore draws 0 again.
        QCOMPARE(drawn, QList<int>({0, 1, 0}));
        // The pair is now indexes 1 and 2: source page 0 is still held, so only 1 is drawn, and
        // the second show draws nothing.
        view.ToggleTwoPage();
        show();
        show();
        QCOMPARE(drawn, QList<int>({0, 1, 0, 1}));
        QVERIFY(hasColour(image, 500, 350, Qt::red));
        QVERIFY(view.PageAt(4).isNull());
    }

    // A print of 20 columns and 2 rows at 600 dpi: every one of its 40 pages
    // is previewed (images of 4 Mpixels each would pass 512 MiB after 32),
    // the last one as the page painter draws it.
    void everyPageAtHighResolution()
    {
        View v(true, 2500); // 5000 wide: 5000 / 260 + 1 = 20 columns
        // Set before the preview opens, on the printer the frame keeps, so that the preview
        // derives its image size from 600 dpi.
        v.frame->EnsurePrinter()->setResolution(600);
        int count = -1;
        QImage last;
        bool lastShown = false;
        const PreviewWatcher watcher([&](CPrintPreview *d) {
            CPageShow &view = *d->pageShow;
            count = view.pageCount;
            for (int i = 0; i < 39; ++i)
                view.NextPage();
            QImage shown(view.size(), QImage::Format_RGB32);
            // Magenta marks what was not painted: if it is gone from the middle of the page
            // rectangle, the last page was really drawn.
            shown.fill(Qt::magenta);
            QPainter painter(&shown);
            view.DrawPages(painter);
            painter.end();
            // In single mode the placement follows from the size of the page shown, so a list of
            // just that page at index 0 stands for index 39.
            const CPageShow::PageLayout l =
                CPageShow::Layout(view.size(), {view.PageSize(39)}, 0, false, 1.0f, 0, 0);
            lastShown = l.drawn && !hasColour(shown, l.left.center().x(), l.left.center().y(),
                                              Qt::magenta);
            last = view.PageAt(39).toImage().convertToFormat(QImage::Format_RGB32);
            d->closeButton->click();
        });
        v.frame->PreviewShow(nullptr);
        QVERIFY(watcher.seen);
        QCOMPARE(count, 40);
        QVERIFY(lastShown);

        QPrinter *printer = v.frame->EnsurePrinter();
        const QSize size = PreviewPages::imageSize(
            printer->pageLayout().paintRectPixels(printer->resolution()).size(), true);
        // Checks the premise of the test: 40 images together must exceed the budget, otherwise the
        // count of 40 would say nothing about pages beyond it.
        QVERIFY(qint64(size.width()) * size.height() * 4 * 40 > PreviewPages::memoryBudget);
        QCOMPARE(last.size(), size);
        const PagePainter painter(*v.frame);
        const PageGrid grid = painter.layout(QSize(600, 400));
        QCOMPARE(grid.columnCount(), 20);
        QCOMPARE(grid.rowCount(), 2);
        QImage want(size, QImage::Format_RGB32);
        want.fill(Qt::white);
        QPainter p(&want);
        p.setWorldTransform(QTransform::fromScale(size.width() / 600.0, size.height() / 400.0));
        p.setBrush(QBrush(v.frame->palette().color(QPalette::WindowText)));
        // The last page of 20 columns and 2 rows: 39 / 20 = 1 is the row, 39 % 20 = 19 the column,
        // and the footer counts from 0.
        int page = 39;
        painter.paint(p, grid, 1, 19, painter.title(), PagePainter::footerFont(), page);
        p.end();
        QVERIFY(last == want);
    }

    // "Print..." prints the recording anew, on as many pages as previewed.
    void acceptedPreviewPrints()
    {
        View v;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("preview.pdf");
        // Has to precede PreviewShow, because the print takes place inside that call, after the
        // dialog is accepted.
        printInto(pdf);
        QWidget other;
        QWidget *parent = nullptr;
        const PreviewWatcher watcher([&](CPrintPreview *d) {
            parent = d->parentWidget();
            d->printButton->click();
        });
        v.frame->PreviewShow(&other);
        QVERIFY(watcher.seen);
        // A parent that is passed in is used as it is; the frame takes its place only when the
        // argument is null, as in the test of the closed preview.
        QCOMPARE(parent, &other);
        QCOMPARE(testsupport::seam().count("print"), 1);
        QCOMPARE(pdfPageCount(pdf), 8);
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
OSCIVANE_TEST_MAIN(TestPreview)
#include "tst_preview.moc"
