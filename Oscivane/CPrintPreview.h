#ifndef OSCIVANE_CPRINTPREVIEW_H
#define OSCIVANE_CPRINTPREVIEW_H

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QSize>

#include <functional>

class CPageShow;
class QPushButton;
class QResizeEvent;

// The print preview dialog: a strip of buttons over the page view. "Print..."
// accepts the dialog, "Close" rejects it; the frame prints on acceptance.
class CPrintPreview : public QDialog
{
    Q_OBJECT

public:
    explicit CPrintPreview(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
    ~CPrintPreview() override;

    QPushButton *printButton = nullptr;
    QPushButton *nextButton = nullptr;
    QPushButton *prevButton = nullptr;
    QPushButton *twoPageButton = nullptr;
    QPushButton *zoomInButton = nullptr;
    QPushButton *zoomOutButton = nullptr;
    QPushButton *closeButton = nullptr;
    int buttonBarHeight = 30;
    CPageShow *pageShow = nullptr;

    void SetPages(const QList<QPixmap> &pages);
    // Pages drawn when they come into view (see CPageShow::SetPageSource).
    void SetPageSource(int count, const QSize &size, std::function<QPixmap(int)> render);
    void LayoutPageView();

public slots:
    virtual void OnNextPage();
    virtual void OnPrevPage();
    virtual void OnTwoPage();
    virtual void OnZoomIn();
    virtual void OnZoomOut();

protected slots:
    virtual void languageChange();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

#endif
