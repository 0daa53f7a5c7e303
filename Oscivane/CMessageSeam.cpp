/*
 * Forwards dialogs and popup menus to Qt's own modal calls, so a caller waits until the user has
 * answered. Callers reach the methods through current(), which picks the installed object or a
 * built-in default on each call. The two on-top boxes share one builder, which only makes the box;
 * the caller runs it.
 */
#include "CMessageSeam.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// Not owned, so whoever installs a seam must call install(nullptr) before destroying it.
CMessageSeam *installedSeam = nullptr;
}

CMessageSeam::~CMessageSeam() = default;

void CMessageSeam::information(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::information(parent, title, text);
}

void CMessageSeam::warning(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

void CMessageSeam::warningOnTop(const QString &title, const QString &text)
{
    // The temporary unique_ptr lives until the end of this statement, so the box outlasts exec()
    // and is deleted right after it.
    boxOnTop(QMessageBox::Warning, title, text)->exec();
}

void CMessageSeam::informationOnTop(const QString &title, const QString &text)
{
    boxOnTop(QMessageBox::Information, title, text)->exec();
}

std::unique_ptr<QMessageBox> CMessageSeam::boxOnTop(QMessageBox::Icon icon, const QString &title,
                                                    const QString &text)
{
    // Flags given here replace QMessageBox's default ones, so the dialog and fixed-size flags are
    // repeated beside the on-top flag.
    return std::make_unique<QMessageBox>(icon, title, text, QMessageBox::Ok, nullptr,
                                         Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint
                                             | Qt::WindowStaysOnTopHint);
}

QMessageBox::StandardButton CMessageSeam::question(QWidget *parent, const QString &title,
                                                   const QString &text,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QString CMessageSeam::existingDirectory(QWidget *parent, const QString &caption, const QString &dir)
{
    // Cancelling yields a null string.
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

QString CMessageSeam::openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString CMessageSeam::saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                   const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QColor CMessageSeam::color(const QColor &initial, QWidget *parent, const QString &title)
{
    return QColorDialog::getColor(initial, parent, title);
}

bool CMessageSeam::printDialog(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QAction *CMessageSeam::popupMenu(QMenu *menu, const QPoint &globalPos)
{
    // A null menu gives the same result as a menu dismissed without a choice.
    return menu ? menu->exec(globalPos) : nullptr;
}

CMessageSeam &CMessageSeam::current()
{
    static CMessageSeam qtDefault;
    return installedSeam ? *installedSeam : qtDefault;
}

void CMessageSeam::install(CMessageSeam *seam)
{
    // References obtained from current() earlier still point to the previous seam.
    installedSeam = seam;
}
