#ifndef OSCIVANE_CMESSAGESEAM_H
#define OSCIVANE_CMESSAGESEAM_H

#include <QColor>
#include <QMessageBox>
#include <QPoint>
#include <QString>

#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QWidget;

// Every modal box, file dialog, colour dialog, print dialog and popup menu of
// the widget goes through this one seam. The default forwards to the Qt
// dialogs; tests install a scripted seam so that nothing ever blocks.
class CMessageSeam
{
public:
    virtual ~CMessageSeam();

    virtual void information(QWidget *parent, const QString &title, const QString &text);
    virtual void warning(QWidget *parent, const QString &title, const QString &text);
    // A warning without parent that stays above every other window, for
    // failures the host's own windows must not hide.
    virtual void warningOnTop(const QString &title, const QString &text);
    // The same for an information box (the phasor analysis' "Info").
    virtual void informationOnTop(const QString &title, const QString &text);
    // The box both show: no parent, the stay-on-top window flag, the
    // standard OK.
    static std::unique_ptr<QMessageBox> boxOnTop(QMessageBox::Icon icon, const QString &title,
                                                 const QString &text);
    virtual QMessageBox::StandardButton question(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton);

    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &dir);
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter);
    // Returns an invalid colour when the user cancels.
    virtual QColor color(const QColor &initial, QWidget *parent, const QString &title);
    // True when the user accepted the print dialog for this printer.
    virtual bool printDialog(QPrinter *printer, QWidget *parent);
    // Runs a popup menu at a global position; returns the chosen action or null.
    virtual QAction *popupMenu(QMenu *menu, const QPoint &globalPos);

    // The seam in use. Never null: the Qt default unless one is installed.
    static CMessageSeam &current();
    // Installs a seam (not owned); null restores the Qt default.
    static void install(CMessageSeam *seam);
};

#endif
