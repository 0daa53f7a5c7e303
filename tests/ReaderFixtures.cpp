/*
 * Writes configuration and data bytes under fixed names in the current directory and fills
 * CComtradeFile fields directly. A test either runs the configuration reader through readConfig,
 * or sets the fields with configure and setRates; writeData then leaves datPath ready for a data
 * reader.
 */
#include "ReaderFixtures.h"

#include "TestSupport.h"

#include <QDir>
#include <QtEndian>

namespace readerfixtures {

QString workFile(const QString &name)
{
    return QDir::current().absoluteFilePath(name);
}

QByteArray CfgLines::text() const
{
    // A non-empty countLine goes in verbatim, so it can disagree with the channel lines; otherwise
    // the default lists give "2,1A,1D".
    QStringList lines{station};
    lines << (countLine.isEmpty() ? QString("%1,%2A,%3D")
                                        .arg(analog.size() + status.size())
                                        .arg(analog.size())
                                        .arg(status.size())
                                  : countLine);
    lines << analog << status << frequency << rates << start << trigger << type << tail;
    // join puts breaks only between lines, so the last line gets its own.
    return (lines.join('\n') + '\n').toUtf8();
}

bool readConfig(CComtradeFile &file, const QByteArray &text)
{
    const QString path = workFile("rec.cfg");
    if (!testsupport::writeFile(path, text))
        return false;
    file.cfgPath = path;
    return file.ReadConfigFile();
}

void configure(CComtradeFile &file, int analog, int status, bool ascii)
{
    file.analogCount = analog;
    file.digitalCount = status;
    file.totalChannels = analog + status;
    // Channels are appended, so the file must start without any for the lists to match the counts.
    for (int c = 0; c < analog; ++c)
        file.analogChannels.append(AnalogChannel());
    for (int d = 0; d < status; ++d)
        file.digitalChannels.append(DigitalChannel());
    file.isAscii = ascii;
}

void setRates(CComtradeFile &file, const QVector<double> &rates, const QVector<int> &counts,
              bool cumulative)
{
    file.rateCount = rates.size();
    file.sampleRates = rates;
    file.segmentCounts = counts;
    file.cumulativeEndSamp = cumulative;
}

bool writeData(CComtradeFile &file, const QByteArray &bytes)
{
    file.datPath = workFile("rec.dat");
    return testsupport::writeFile(file.datPath, bytes);
}

QByteArray record(qint32 number, qint32 stamp, const QVector<qint16> &analog,
                  const QByteArray &status)
{
    // Number and stamp take 8 bytes, each analog value 2: with two values the second starts at
    // byte 10 and the status bytes at 12.
    QByteArray bytes(8 + 2 * analog.size(), '\0');
    qToLittleEndian(number, bytes.data());
    qToLittleEndian(stamp, bytes.data() + 4);
    for (int c = 0; c < analog.size(); ++c)
        qToLittleEndian(analog.at(c), bytes.data() + 8 + 2 * c);
    return bytes + status;
}

QByteArray asciiLines(const QVector<qint64> &stamps, int value)
{
    QByteArray text;
    // Numbering starts at 1: stamps {0, 1000} with value 5 give "1,0,5" and "2,1000,5".
    for (int i = 0; i < stamps.size(); ++i)
        text += QByteArray::number(i + 1) + ',' + QByteArray::number(stamps.at(i)) + ','
                + QByteArray::number(value) + '\n';
    return text;
}

QString validPattern(const QBitArray &bits)
{
    return testsupport::bitPattern(bits);
}

QVector<int> statesOf(const QByteArray &states)
{
    QVector<int> values;
    // Through quint8 a byte 0xFF reads as 255 even where char is signed.
    for (char c : states)
        values.append(quint8(c));
    return values;
}

} // namespace readerfixtures
