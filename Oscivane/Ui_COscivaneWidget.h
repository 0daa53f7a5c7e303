#ifndef OSCIVANE_UI_COSCIVANEWIDGET_H
#define OSCIVANE_UI_COSCIVANEWIDGET_H

class CFileTableWidget;
class CWaveGraph;
class QDateTimeEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QSplitter;
class QVBoxLayout;
class QWidget;

// The main widget's form: the wave widget above the recordings pane (table,
// date filter and buttons) in a vertical splitter. The objects are Qt
// children of the widget the form is set up on; the record only points at
// them.
class Ui_COscivaneWidget
{
public:
    QGridLayout *gridLayout = nullptr;
    QSplitter *splitter = nullptr;
    CWaveGraph *waveWidget = nullptr;
    QWidget *layoutWidget = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    CFileTableWidget *fileTable = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *label = nullptr;
    QDateTimeEdit *beginTime = nullptr;
    QLabel *label_2 = nullptr;
    QDateTimeEdit *endTime = nullptr;
    QPushButton *search = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *open = nullptr;
    QPushButton *delete_2 = nullptr;
    QPushButton *export_2 = nullptr;
    QPushButton *print = nullptr;
    QPushButton *tableShow = nullptr;

    void setupUi(QWidget *widget);
    void retranslateUi(QWidget *widget);
};

#endif
