#ifndef OSCIVANE_COSCIVANEWIDGET_H
#define OSCIVANE_COSCIVANEWIDGET_H

#include <QString>
#include <QWidget>

#include <memory>

class CComtradeFile;
class Ui_COscivaneWidget;

// The widget the plug-in hands to the host: the wave view above the
// recordings table with its date filter and buttons. It opens the recording
// the table asks for into the wave view. In design mode it builds only its
// form.
class COscivaneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit COscivaneWidget(QWidget *parent = nullptr, bool designMode = false);
    ~COscivaneWidget() override;

    std::unique_ptr<Ui_COscivaneWidget> ui;
    // The recording every pane of the wave view draws; null in design mode.
    std::unique_ptr<CComtradeFile> recording;

public slots:
    // False when nothing was opened: design mode, or the open failed (after
    // the warning box).
    bool openWaveFile(QString strFile);
    void printWave();
    void setTableColumnWidth(int column, int width);
    void setTableRowHeight(int height);
    void setPrintVisible(bool visible);
    void timeFilter();
    void setTableVisible();

private:
    void showRecording();
    void loadStyleSheets();

    // Whether the wave view has been handed the main recording.
    bool viewHoldsRecording = false;
};

#endif
