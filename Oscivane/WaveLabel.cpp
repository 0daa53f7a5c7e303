#include "WaveLabel.h"

#include "SafeNumbers.h"
#include "TextCodec.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace {

const int labelFieldCount = 12;

// A decimal number truncated toward zero. Text that is no finite number
// gives 0, and the result is kept within int so that later pixel
// arithmetic on it stays defined.
int truncatedNumber(const QString &field)
{
    return truncateFiniteToInt(field.toDouble());
}

// Takes the twelve fields of one label line; false when one is missing.
bool parseLabel(const QString &line, WaveLabel &label)
{
    QString fields[labelFieldCount];
    for (int i = 0; i < labelFieldCount; ++i) {
        if (!GetCsvField(line, i, fields[i]))
            return false;
    }
    label.channelName = fields[0];
    label.text = fields[1];
    label.anchorTime = truncatedNumber(fields[2]);
    label.note = fields[3];
    label.fontFamily = fields[4];
    label.fontBold = fields[5].toShort() != 0;
    label.fontItalic = fields[6].toShort() != 0;
    label.fontSize = fields[7].toInt();
    label.boxDot = fields[8].toInt();
    label.boxY = truncatedNumber(fields[9]);
    label.boxSize = QSize(fields[10].toInt(), fields[11].toInt());
    return true;
}

} // namespace

WaveLabel::WaveLabel()
    : text(QCoreApplication::translate("WaveLabel", "Mark"))
    , fontFamily(QStringLiteral("Arial"))
    , boxSize(60, 60)
{
}

bool WaveLabel::operator==(const WaveLabel &other) const
{
    return channelName == other.channelName && text == other.text && anchorTime == other.anchorTime
           && note == other.note && fontFamily == other.fontFamily && fontBold == other.fontBold
           && fontItalic == other.fontItalic && fontSize == other.fontSize && boxDot == other.boxDot
           && boxY == other.boxY && boxSize == other.boxSize;
}

QString LabelFilePath(const QString &dirPath, const QString &baseName)
{
    return dirPath + QLatin1Char('/') + baseName + QLatin1String(".LABEL");
}

bool ReadLabelFile(QList<WaveLabel> &labels, const QString &dirPath, const QString &baseName)
{
    labels.clear();
    QFile file(LabelFilePath(dirPath, baseName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    DetectTextCodec(stream);

    // The file may hold several blocks, each a count line and its labels.
    while (!stream.atEnd()) {
        const QString countLine = stream.readLine();
        QString countField;
        if (countLine.isEmpty() || !GetCsvField(countLine, 0, countField))
            break;
        const int count = countField.toInt();
        for (int i = 0; i < count; ++i) {
            const QString line = stream.readLine();
            if (line.isEmpty())
                break;
            WaveLabel label;
            if (!parseLabel(line, label))
                break;
            labels.append(label);
        }
    }
    return true;
}

bool WriteLabelFile(const QList<WaveLabel> &labels, const QString &dirPath, const QString &baseName)
{
    QFile file(LabelFilePath(dirPath, baseName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QString text;
    QTextStream stream(&text);
    const QLatin1Char comma(',');
    stream << labels.size() << '\n';
    for (const WaveLabel &label : labels) {
        stream << label.channelName << comma << label.text << comma << label.anchorTime << comma
               << label.note << comma << label.fontFamily << comma << (label.fontBold ? 1 : 0)
               << comma << (label.fontItalic ? 1 : 0) << comma << label.fontSize << comma
               << label.boxDot << comma << label.boxY << comma << label.boxSize.width() << comma
               << label.boxSize.height() << '\n';
    }
    stream.flush();
    // The locale's encoding, as for every text file the system writes,
    // unless the reader would not get the texts back from it.
    const QByteArray bytes = encodeForReaders(text);
    return file.write(bytes) == bytes.size() && file.flush();
}
