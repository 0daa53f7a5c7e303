/*
 * Shows preview pages scaled to the widget, taken either from ready images or from a callback that
 * draws a page on demand. Page numbers run through the images first and then through the
 * callback's pages. Navigation, zoom and scroll handlers only change state and ask for a repaint.
 * The repaint computes the layout from that state, drops rendered pages out of view, draws the
 * rest and sets the scroll ranges from the layout.
 */
#include "cpageshow.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSpacerItem>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <climits>

namespace {

// Pixels kept free around a page; side by side, the width holds four of these: one at each outer
// edge and two between the pages.
constexpr int margin = 30;

int roundScaled(int length, float factor)
{
    const double v = std::round(double(length) * double(factor));
    // Written negated so that NaN also gives 0. A view smaller than its margins yields a negative
    // factor, hence an empty size that is not drawn.
    if (!(v > 0))
        return 0;
    // Converting a double beyond the int range is undefined, so large values stop at INT_MAX.
    return v >= double(INT_MAX) ? INT_MAX : int(v);
}

QSize scaled(const QSize &size, float factor)
{
    return QSize(roundScaled(size.width(), factor), roundScaled(size.height(), factor));
}

} // namespace

CPageShow::CPageShow(QWidget *parent, Qt::WindowFlags f) : QWidget(parent, f)
{
    gridLayout = new QGridLayout(this);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    // The pages take the room left of and above the scroll bars.
    gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Expanding), 0, 0);
    vScrollBar = new QScrollBar(Qt::Vertical, this);
    hScrollBar = new QScrollBar(Qt::Horizontal, this);
    gridLayout->addWidget(vScrollBar, 0, 1);
    gridLayout->addWidget(hScrollBar, 1, 0);

    hScrollBar->setRange(0, 100);
    hScrollBar->setSingleStep(100);
    // Without tracking, valueChanged waits for the end of a drag, so a dragged page moves sideways
    // on release; sliderMoved, used for the vertical bar, still reports during the drag.
    hScrollBar->setTracking(false);
    connect(hScrollBar, &QScrollBar::valueChanged, this, &CPageShow::HoriztalScrollBarMove);
    vScrollBar->setSingleStep(100);
    vScrollBar->setTracking(false);
    vScrollBar->setRange(0, 100);
    // Only a drag of the slider moves the pages; line steps and page clicks
    // change the bar's value alone, and do not turn the page.
    connect(vScrollBar, &QScrollBar::sliderMoved, this, &CPageShow::VerticalSliderMove);
}

CPageShow::~CPageShow() = default;

void CPageShow::SetPages(const QList<QPixmap> &list)
{
    // Adds to the images already held; an empty list only recounts, which SetPageSource relies on.
    pages.append(list);
    pageCount = int(std::min<qint64>(INT_MAX, qint64(pages.size()) + sourceCount));
    vScrollBar->setRange(0, pageCount);
    vScrollBar->setSingleStep(1);
    update();
}

void CPageShow::SetPageSource(int count, const QSize &size, std::function<QPixmap(int)> render)
{
    // Tested before render is moved from. An empty callback counts as no pages, so PageAt cannot
    // reach a call of it.
    sourceCount = render ? std::max(0, count) : 0;
    sourceSize = size;
    renderPage = std::move(render);
    // The keys are indices within the source, so images of the former source would be taken for
    // pages of the new one.
    rendered.clear();
    SetPages({});
}

QPixmap CPageShow::PageAt(int k)
{
    if (k < 0 || k >= pageCount)
        return QPixmap();
    if (k < pages.size())
        return pages.at(k);
    // With 3 ready images, page 5 is source page 2.
    const int s = k - pages.size();
    const auto found = rendered.constFind(s);
    if (found != rendered.constEnd())
        return found.value();
    const QPixmap page = renderPage(s);
    rendered.insert(s, page);
    return page;
}

QSize CPageShow::PageSize(int k) const
{
    if (k < 0 || k >= pageCount)
        return QSize();
    // Answered without rendering, so a layout costs no page drawing.
    return k < pages.size() ? pages.at(k).size() : sourceSize;
}

void CPageShow::NextPage()
{
    // The left page stops where a right one still exists: with 5 pages, at index 3 in two-page
    // mode, otherwise at 4. With too few pages the bound is negative and the outer max gives 0.
    const int last = twoPage ? pageCount - 2 : pageCount - 1;
    pageIndex = std::max(0, std::min(pageIndex + 1, last));
    vScrollBar->setValue(0);
    update();
}

void CPageShow::PrevPage()
{
    pageIndex = std::max(0, pageIndex - 1);
    vScrollBar->setValue(0);
    update();
}

void CPageShow::ToggleTwoPage()
{
    twoPage = !twoPage;
    update();
}

void CPageShow::ZoomIn()
{
    zoom = std::min(3.0f, zoom + 0.5f);
    update();
}

void CPageShow::ZoomOut()
{
    zoom = std::max(1.0f, zoom - 0.5f);
    update();
}

void CPageShow::HoriztalScrollBarMove(int value)
{
    hOffset = value;
    update();
}

void CPageShow::VerticalSliderMove(int value)
{
    vOffset = value;
    update();
}

void CPageShow::VerticalNextPage()
{
    NextPage();
}

void CPageShow::VerticalPrevPage()
{
    PrevPage();
}

// An empty override leaves the event accepted, so a click does not pass on to the parent widget.
void CPageShow::mousePressEvent(QMouseEvent *) {}

void CPageShow::mouseReleaseEvent(QMouseEvent *) {}

void CPageShow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setBrush(QBrush(palette().color(QPalette::WindowText), Qt::SolidPattern));
    // Pages are mostly shown reduced; smoothing keeps thin traces visible.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    DrawPages(painter);
}

// Depends on its arguments alone; every early return leaves drawn false and the rectangles empty.
CPageShow::PageLayout CPageShow::Layout(const QSize &view, const QList<QSize> &sizes, int index,
                                        bool two, float zoom, int hOffset, int vOffset)
{
    PageLayout out;
    const int w = view.width();
    const int h = view.height();
    if (index < 0)
        return out;
    if (two && index + 1 < sizes.size()) {
        const QSize r0 = sizes.at(index);
        const QSize s0 = sizes.at(index + 1);
        const int tallest = std::max(r0.height(), s0.height());
        const int across = r0.width() + s0.width();
        if (tallest <= 0 || across <= 0)
            return out;
        const float fitH = float(h - 2 * margin) / float(tallest);
        const float fitW = float(w - 4 * margin) / float(across);
        // Both pages share the tighter fit. Two 400x600 pages in a 1000x800 view give min(740/600,
        // 880/800) = 1.1, so 440x660 each, at x 30 and 529, with hMaximum 1000.
        const float f = std::min(fitH, fitW) * zoom;
        const QSize r = scaled(r0, f);
        const QSize s = scaled(s0, f);
        out.left = QRect(margin - hOffset, margin - vOffset, r.width(), r.height());
        out.right = QRect(out.left.right() + 2 * margin, margin - vOffset, s.width(), s.height());
        out.drawn = true;
        out.hMaximum = r.width() + s.width() + 4 * margin;
        out.vMaximum = std::max(r.height(), s.height()) + 2 * margin;
    } else if (!two && index < sizes.size()) {
        const QSize r0 = sizes.at(index);
        if (r0.isEmpty())
            return out;
        const float fitH = float(h - 2 * margin) / float(r0.height());
        const float fitW = float(w - 2 * margin) / float(r0.width());
        const QSize r = scaled(r0, std::min(fitH, fitW) * zoom);
        // The offsets count in the centre and again in the rectangle.
        const QPoint c(w / 2 - hOffset, h / 2 - vOffset);
        // Centred while there is room, but not placed left of the margin before the offset is
        // taken off. A 400x600 page in a 1000x800 view becomes 493x740 at x 254; hOffset 100 moves
        // it to 54.
        const int x = std::max(margin, c.x() - r.width() / 2);
        const int y = std::max(margin, c.y() - r.height() / 2);
        out.left = QRect(x - hOffset, y - vOffset, r.width(), r.height());
        out.drawn = true;
        out.hMaximum = r.width() + 2 * margin;
        out.vMaximum = r.height() + 2 * margin;
    }
    return out;
}

void CPageShow::DrawPages(QPainter &painter)
{
    // Only the page shown and the one beside it count, so a long preview is
    // not walked at every paint.
    QList<QSize> shown;
    for (int k = pageIndex; k >= 0 && k < pageCount && k < pageIndex + 2; ++k)
        shown.append(PageSize(k));
    // The list begins at pageIndex, hence index 0.
    const PageLayout layout = Layout(size(), shown, 0, twoPage, zoom, hOffset, vOffset);
    if (!layout.drawn)
        return;
    // Images of pages no longer shown are given up.
    const int firstShown = pageIndex - pages.size();
    // Source indices, negative while ready images are shown: with 3 images and pageIndex 2,
    // two-page mode gives -1 to 0 and keeps source page 0. Pruning before PageAt frees old images
    // before new ones are rendered.
    const int lastShown = firstShown + (twoPage ? 1 : 0);
    for (auto it = rendered.begin(); it != rendered.end();)
        it = it.key() < firstShown || it.key() > lastShown ? rendered.erase(it) : std::next(it);
    if (!layout.left.isEmpty())
        painter.drawPixmap(layout.left, PageAt(pageIndex));
    if (twoPage && !layout.right.isEmpty())
        painter.drawPixmap(layout.right, PageAt(pageIndex + 1));
    // A range that shrinks below the bar's value lowers the value, which reaches hOffset through
    // valueChanged and asks for another paint.
    hScrollBar->setRange(0, layout.hMaximum);
    hScrollBar->setSingleStep(std::max(1, width()));
    vScrollBar->setRange(0, layout.vMaximum);
    vScrollBar->setSingleStep(std::max(1, height()));
    vScrollBar->setPageStep(std::max(1, height()));
}
