/*
 * Wraps a page view in a maximised, stay-on-top dialog and passes the button clicks on to it.
 * Pages go straight through to the view, either as finished pixmaps or as a render function. The
 * dialog keeps no page or zoom state of its own; it only fits the view under the button strip on
 * each resize.
 */
#include "CPrintPreview.h"

#include "cpageshow.h"

#include <QPushButton>
#include <QResizeEvent>

CPrintPreview::CPrintPreview(QWidget *parent, Qt::WindowFlags f) : QDialog(parent, f)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("CPrintPreview"));
    setSizeGripEnabled(true);
    buttonBarHeight = 30;
    pageShow = new CPageShow(this);
    LayoutPageView();
    // Addresses of the members, so that the loop can fill them. The array order is the order on
    // screen: x runs 0, 80, 160 up to 480, and the strip ends at 560.
    QPushButton **buttons[] = {&printButton,  &nextButton,    &prevButton, &twoPageButton,
                               &zoomInButton, &zoomOutButton, &closeButton};
    int x = 0;
    for (QPushButton **button : buttons) {
        *button = new QPushButton(this);
        (*button)->setGeometry(x, 0, 80, 23);
        x += 80;
    }
    // Has to follow the loop, because it writes to all seven buttons. Called from a constructor,
    // it runs this class's version even if a subclass overrides it.
    languageChange();
    // Maximised when it shows: showing it here would keep the later exec()
    // from making it modal.
    setWindowState(windowState() | Qt::WindowMaximized);
    connect(printButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(nextButton, &QPushButton::clicked, this, &CPrintPreview::OnNextPage);
    connect(prevButton, &QPushButton::clicked, this, &CPrintPreview::OnPrevPage);
    connect(twoPageButton, &QPushButton::clicked, this, &CPrintPreview::OnTwoPage);
    connect(zoomInButton, &QPushButton::clicked, this, &CPrintPreview::OnZoomIn);
    connect(zoomOutButton, &QPushButton::clicked, this, &CPrintPreview::OnZoomOut);
}

CPrintPreview::~CPrintPreview() = default;

void CPrintPreview::SetPages(const QList<QPixmap> &pages)
{
    if (pageShow)
        pageShow->SetPages(pages);
}

void CPrintPreview::SetPageSource(int count, const QSize &size,
                                  std::function<QPixmap(int)> render)
{
    if (pageShow)
        pageShow->SetPageSource(count, size, std::move(render));
}

void CPrintPreview::languageChange()
{
    setWindowTitle(tr("Print Preview"));
    printButton->setText(tr("Print..."));
    nextButton->setText(tr("Next"));
    prevButton->setText(tr("Prev"));
    twoPageButton->setText(tr("Single/Dual"));
    zoomInButton->setText(tr("Zoom In"));
    zoomOutButton->setText(tr("Zoom Out"));
    closeButton->setText(tr("Close"));
}

void CPrintPreview::OnNextPage()
{
    if (pageShow)
        pageShow->NextPage();
}

void CPrintPreview::OnPrevPage()
{
    if (pageShow)
        pageShow->PrevPage();
}

void CPrintPreview::OnTwoPage()
{
    if (pageShow)
        pageShow->ToggleTwoPage();
}

void CPrintPreview::OnZoomIn()
{
    if (pageShow)
        pageShow->ZoomIn();
}

void CPrintPreview::OnZoomOut()
{
    if (pageShow)
        pageShow->ZoomOut();
}

void CPrintPreview::resizeEvent(QResizeEvent *event)
{
    // The base keeps the size grip in the corner.
    QDialog::resizeEvent(event);
    LayoutPageView();
}

void CPrintPreview::LayoutPageView()
{
    // The view is null until the constructor has made it; a layout before that does nothing.
    if (!pageShow)
        return;
    // Leaves 2 pixels free at the left, right and bottom. An 800 x 600 dialog with a 30 pixel bar
    // gives a view of 796 x 568 at (2, 30).
    pageShow->setGeometry(2, buttonBarHeight, width() - 4, height() - buttonBarHeight - 2);
    pageShow->update();
}
