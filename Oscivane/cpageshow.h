#ifndef OSCIVANE_CPAGESHOW_H
#define OSCIVANE_CPAGESHOW_H

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QGridLayout;
class QPainter;
class QScrollBar;

// The page view of the print preview: one page, or two side by side, fitted
// into the view and enlarged by the zoom, with scroll bars to move them.
class CPageShow : public QWidget
{
    Q_OBJECT

public:
    explicit CPageShow(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CPageShow() override;

    QGridLayout *gridLayout = nullptr;
    QScrollBar *vScrollBar = nullptr;
    QScrollBar *hScrollBar = nullptr;
    int pageIndex = 0; // the page shown, or the left one of two
    bool twoPage = false;
    float zoom = 1.0f; // 1 fits the page (or both) into the view
    int hOffset = 0;
    int vOffset = 0;
    int pageCount = 0; // all pages, those of a page source included
    QList<QPixmap> pages; // the pages given as images

    void SetPages(const QList<QPixmap> &list);
    // Pages drawn only when they come into view, following those given to
    // SetPages: count pages of one size, of which render draws the k-th.
    // The view keeps the images of the pages it shows, no others, so that a
    // preview of any length fits in memory.
    void SetPageSource(int count, const QSize &size, std::function<QPixmap(int)> render);
    // Page k of all pages (a null pixmap when there is none) and its size.
    QPixmap PageAt(int k);
    QSize PageSize(int k) const;
    void NextPage();
    void PrevPage();
    void ToggleTwoPage();
    void ZoomIn();
    void ZoomOut();

    // Where the pages go in a view of a size, and the scroll ranges that
    // follow; empty targets when nothing can be drawn.
    struct PageLayout
    {
        QRect left;  // the page at pageIndex
        QRect right; // the next one, in two-page mode
        bool drawn = false;
        int hMaximum = 0;
        int vMaximum = 0;
    };
    static PageLayout Layout(const QSize &view, const QList<QSize> &sizes, int index, bool two,
                             float zoom, int hOffset, int vOffset);
    void DrawPages(QPainter &painter);

public slots:
    void HoriztalScrollBarMove(int value);
    void VerticalSliderMove(int value);
    void VerticalNextPage();
    void VerticalPrevPage();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int sourceCount = 0;
    QSize sourceSize;
    std::function<QPixmap(int)> renderPage;
    QHash<int, QPixmap> rendered; // source pages by their index among them
};

#endif
