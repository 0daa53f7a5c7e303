#ifndef OSCIVANE_WAVELABEL_H
#define OSCIVANE_WAVELABEL_H

#include <QList>
#include <QSize>
#include <QString>

// A user label: a small text box that points at one channel's trace at a
// given time. The box's top-left corner lies at the pixel of sample boxDot
// and at boxY scaled by the analog amplitude zoom.
struct WaveLabel
{
    WaveLabel();

    QString channelName; // chId of the channel, compared case-sensitively
    QString text;
    int anchorTime = 50; // ms relative to the trigger
    QString note;
    QString fontFamily;
    bool fontBold = false;
    bool fontItalic = false;
    int fontSize = 9;
    int boxDot = 10;     // sample index of the box's left edge
    double boxY = 10.0;  // box top in pixels before the amplitude zoom
    QSize boxSize;

    bool operator==(const WaveLabel &other) const;
    bool operator!=(const WaveLabel &other) const { return !(*this == other); }
};

// The label file of a recording: its directory, "/", its base name and ".LABEL".
QString LabelFilePath(const QString &dirPath, const QString &baseName);

// Replaces labels by the content of the label file. False only when the file
// cannot be opened (the list is then empty); malformed lines end reading or
// are dropped.
bool ReadLabelFile(QList<WaveLabel> &labels, const QString &dirPath, const QString &baseName);

// Writes labels to the label file, replacing it. False when the file cannot
// be opened or written.
bool WriteLabelFile(const QList<WaveLabel> &labels, const QString &dirPath, const QString &baseName);

#endif
