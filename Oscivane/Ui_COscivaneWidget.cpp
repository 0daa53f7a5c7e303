/*
 * Builds the main widget's tree: a vertical splitter with the wave graph above a panel that holds
 * the file table and a row of date fields and buttons. setupUi creates and names the objects and
 * keeps them in members, then calls retranslateUi for the texts and finally connects slots by
 * object name. Qt's parent ownership deletes the tree along with the widget passed in.
 */
#include "Ui_COscivaneWidget.h"

#include "CFileTableWidget.h"
#include "CWaveGraph.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A named child of parent, placed in layout.
template <class Widget>
Widget *addNamed(QWidget *parent, QBoxLayout *layout, const char *name)
{
    // The parent owns the widget; the layout only positions it.
    Widget *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    layout->addWidget(widget);
    return widget;
}

QString translated(const char *text)
{
    // The context string and the source text together form the lookup key, so changing either
    // loses the translation and the source text is shown.
    return QCoreApplication::translate("COscivaneWidget", text);
}

} // namespace

void Ui_COscivaneWidget::setupUi(QWidget *widget)
{
    // A name set by the caller is kept.
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("COscivaneWidget"));
    widget->resize(1160, 660);
    widget->setStyleSheet(QString());

    gridLayout = new QGridLayout(widget);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    splitter = new QSplitter(widget);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setOrientation(Qt::Vertical);

    waveWidget = new CWaveGraph(splitter);
    waveWidget->setObjectName(QStringLiteral("waveWidget"));
    splitter->addWidget(waveWidget);

    // A splitter takes widgets, not layouts, so this plain widget carries the layout of the lower
    // half.
    layoutWidget = new QWidget(splitter);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    verticalLayout = new QVBoxLayout(layoutWidget);
    verticalLayout->setSpacing(6);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    fileTable = addNamed<CFileTableWidget>(layoutWidget, verticalLayout, "fileTable");

    // Has no parent until addLayout below; the widgets placed in it get layoutWidget as their
    // parent explicitly.
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    label = addNamed<QLabel>(layoutWidget, horizontalLayout, "label");
    beginTime = addNamed<QDateTimeEdit>(layoutWidget, horizontalLayout, "beginTime");
    label_2 = addNamed<QLabel>(layoutWidget, horizontalLayout, "label_2");
    endTime = addNamed<QDateTimeEdit>(layoutWidget, horizontalLayout, "endTime");
    search = addNamed<QPushButton>(layoutWidget, horizontalLayout, "search");

    // The expanding spacer takes the spare width, keeping the search fields at the left and the
    // file buttons at the right.
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer);

    open = addNamed<QPushButton>(layoutWidget, horizontalLayout, "open");
    delete_2 = addNamed<QPushButton>(layoutWidget, horizontalLayout, "delete_2");
    export_2 = addNamed<QPushButton>(layoutWidget, horizontalLayout, "export_2");
    print = addNamed<QPushButton>(layoutWidget, horizontalLayout, "print");
    tableShow = addNamed<QPushButton>(layoutWidget, horizontalLayout, "tableShow");

    verticalLayout->addLayout(horizontalLayout);
    splitter->addWidget(layoutWidget);
    gridLayout->addWidget(splitter, 0, 0, 1, 1);

    // Needs the labels and buttons to exist already, as it sets their texts through the members.
    retranslateUi(widget);
    // Comes after all names are set, because it matches slots called on_<object name>_<signal>
    // against the children. Renaming an object here disconnects its slot without a compile error.
    QMetaObject::connectSlotsByName(widget);
}

// Sets texts only and creates nothing, so it can be called again after a language change.
void Ui_COscivaneWidget::retranslateUi(QWidget *widget)
{
    widget->setWindowTitle(translated("COscivaneWidget"));
    label->setText(translated("开始日期"));
    label_2->setText(translated("结束日期"));
    search->setText(translated("查询"));
    open->setText(translated("打开"));
    delete_2->setText(translated("删除"));
    export_2->setText(translated("导出"));
    print->setText(translated("打印"));
    tableShow->setText(translated("文件列表"));
}
