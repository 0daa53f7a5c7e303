/*
 * Joins the recordings table, its date filter and the wave view around one recording object that
 * this widget owns. The buttons drive the table directly; the table answers with sigOpenFile,
 * which leads to openWaveFile and, on success, to showRecording. The wave view is handed a plain
 * pointer to the recording, so the same object is reopened for each file and must outlive the
 * panes. Design mode stops after the form is built, which leaves the recording null and the
 * buttons unconnected.
 */
#include "COscivaneWidget.h"

#include "CComtradeFile.h"
#include "CFileTableWidget.h"
#include "CMessageSeam.h"
#include "CSkinCatalog.h"
#include "CWaveGraph.h"
#include "CWaveToolEnv.h"
#include "Ui_COscivaneWidget.h"

#include <QDate>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTime>

#include <string>

namespace {

// Splitter weights, not pixels: QSplitter shares out its real height in this ratio, within the
// size limits of the panes.
const int scaleLarge = 10000;
const int scaleSmall = 1;
const int openColorScheme = 3;

// Whole content of a style sheet as Latin-1 text up to the first zero byte;
// empty when the path cannot be opened.
QString styleSheetText(const std::string &path)
{
    if (path.empty())
        return QString();
    QFile file(QString::fromUtf8(path.c_str()));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The bytes are read whole, but qstrnlen ends the text at the first zero byte and never looks
    // past the size of the array.
    const QByteArray bytes = file.readAll();
    return QString::fromLatin1(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(),
                                                                            bytes.size())));
}

} // namespace

COscivaneWidget::COscivaneWidget(QWidget *parent, bool designMode)
    : QWidget(parent), ui(new Ui_COscivaneWidget)
{
    ui->setupUi(this);
    if (designMode)
        return;

    loadStyleSheets();
    recording.reset(new CComtradeFile);
    // The print button stays hidden until a caller asks for it through setPrintVisible.
    setPrintVisible(false);

    const QDate today = QDate::currentDate();
    // The format first: a format without time sections drops the time of
    // the value it finds.
    ui->beginTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ui->beginTime->setCalendarPopup(true);
    ui->beginTime->setDateTime(QDateTime(today, QTime(0, 0, 0, 0)));
    ui->endTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ui->endTime->setCalendarPopup(true);
    ui->endTime->setDateTime(QDateTime(today, QTime(23, 59, 59, 999)));

    connect(ui->open, &QPushButton::clicked, ui->fileTable, &CFileTableWidget::slotOpenFile);
    connect(ui->delete_2, &QPushButton::clicked, ui->fileTable, &CFileTableWidget::slotDeleteFile);
    connect(ui->export_2, &QPushButton::clicked, ui->fileTable, &CFileTableWidget::slotExport);
    connect(ui->search, &QPushButton::clicked, this, &COscivaneWidget::timeFilter);
    connect(ui->fileTable, &CFileTableWidget::sigOpenFile, this, &COscivaneWidget::openWaveFile);
    connect(ui->print, &QPushButton::clicked, this, &COscivaneWidget::printWave);
    connect(ui->tableShow, &QPushButton::clicked, this, &COscivaneWidget::setTableVisible);

    // All the space goes to the second pane until a recording is opened.
    ui->splitter->setSizes({0, 1});
}

// Left to the base class, the child widgets would be deleted only after the members, and so after
// the recording they point to.
COscivaneWidget::~COscivaneWidget()
{
    // The panes keep plain pointers to the recording: they go first.
    delete ui->splitter;
    recording.reset();
    ui.reset();
}

bool COscivaneWidget::openWaveFile(QString strFile)
{
    const QFileInfo info(strFile);
    // A relative path is resolved against the current folder: "data/r1.cfg" under /home/u gives
    // "/home/u/data/" and "r1.cfg".
    const QString dir = info.absolutePath() + QLatin1Char('/');
    const QString name = info.fileName();

    CWaveToolEnv *env = CWaveToolEnv::Instance();
    // Folder and colour scheme are stored before the open is tried, so they are kept even when it
    // fails or when design mode returns just below.
    env->WaveFilePath = dir;
    env->SetColorScheme(openColorScheme);
    env->SaveToolEnv();

    if (!recording)
        return false;

    if (recording->Open(dir, name)) {
        showRecording();
        return true;
    }
    CMessageSeam::current().warningOnTop(tr("Error"), recording->errorText);
    // The open emptied the recording the view draws: let the view lay itself
    // out again on what is left instead of on the previous recording.
    if (viewHoldsRecording) {
        ui->waveWidget->SetRecording(recording.get());
        ui->waveWidget->showStatus();
    }
    return false;
}

void COscivaneWidget::showRecording()
{
    recording->PrepareDisplay();
    ui->waveWidget->SetRecording(recording.get());
    viewHoldsRecording = true;
    ui->waveWidget->showStatus();
    ui->waveWidget->ShowActiveDgtOnly();

    // setTableVisible is a toggle. Showing the table first makes the toggle hide it in every case,
    // which leaves the space to the waves; without this line a table already hidden would
    // reappear.
    ui->fileTable->setVisible(true);
    setTableVisible();
}

void COscivaneWidget::printWave()
{
    ui->waveWidget->PrintShow();
}

void COscivaneWidget::setTableColumnWidth(int column, int width)
{
    ui->fileTable->setColumnWidth(column, width);
}

void COscivaneWidget::setTableRowHeight(int height)
{
    ui->fileTable->verticalHeader()->setDefaultSectionSize(height);
}

void COscivaneWidget::setPrintVisible(bool visible)
{
    ui->print->setVisible(visible);
}

void COscivaneWidget::timeFilter()
{
    // Only the dates of the two fields count, widened to whole local days. The same date in both
    // passes the check and covers 00:00:00.000 to 23:59:59.999.
    const QDateTime begin(ui->beginTime->date(), QTime(0, 0, 0, 0));
    const QDateTime end(ui->endTime->date(), QTime(23, 59, 59, 999));
    if (begin > end) {
        CMessageSeam::current().information(this, tr("提示"), tr("开始时间应小于结束时间"));
        return;
    }
    ui->fileTable->slotFilter(begin.toMSecsSinceEpoch(), end.toMSecsSinceEpoch());
}

void COscivaneWidget::setTableVisible()
{
    // isHidden reports the table's own hide state. isVisible would also be false while a parent is
    // not yet shown, and the toggle would then go the wrong way.
    const bool shown = ui->fileTable->isHidden();
    ui->fileTable->setVisible(shown);
    ui->search->setEnabled(shown);
    ui->open->setEnabled(shown);
    ui->delete_2->setEnabled(shown);
    ui->export_2->setEnabled(shown);
    if (shown)
        ui->splitter->setSizes({scaleSmall, scaleLarge});
    else
        ui->splitter->setSizes({scaleLarge, scaleSmall});
}

void COscivaneWidget::loadStyleSheets()
{
    // Both sheets form one text with the specific one last, because in Qt style sheets the later
    // of two equally specific rules wins. If neither gives any text, the inherited style stays.
    QString text;
    text += styleSheetText(
        zld_public::CSkinCatalog::locateSkinSheet("public.qss", "product", "light"));
    text += styleSheetText(
        zld_public::CSkinCatalog::locateSkinSheet("oscivane.qss", "product", "light"));
    if (!text.isEmpty())
        setStyleSheet(text);
}
