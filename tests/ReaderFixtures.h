#ifndef OSCIVANE_TESTS_READERFIXTURES_H
#define OSCIVANE_TESTS_READERFIXTURES_H

#include "CComtradeFile.h"

#include <QBitArray>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Small files and recordings for the reader tests, written into the test's
// temporary working directory.
namespace readerfixtures {

QString workFile(const QString &name);

// The lines of a small configuration: one analog and one status channel,
// one segment of 4 samples at 1000 Hz, ASCII. Rows change what they test.
struct CfgLines
{
    QString station = "Station,7,1999";
    QString countLine; // empty: from the channel lines
    QStringList analog = {"1,Ia,A,,A,0.01,0,0,-32767,32767,1,1,S"};
    QStringList status = {"1,Trip,,,0"};
    QString frequency = "50";
    QStringList rates = {"1", "1000,4"};
    QString start = "03/04/2021,10:00:00.000";
    QString trigger = "03/04/2021,10:00:00.100";
    QString type = "ASCII";
    QStringList tail = {"1"};

    QByteArray text() const;
};

// Writes the configuration text and runs the configuration reader on it.
bool readConfig(CComtradeFile &file, const QByteArray &text);

// A recording as the configuration reader leaves it, for the data readers.
void configure(CComtradeFile &file, int analog, int status, bool ascii);
void setRates(CComtradeFile &file, const QVector<double> &rates, const QVector<int> &counts,
              bool cumulative);
// Writes the data file and sets datPath.
bool writeData(CComtradeFile &file, const QByteArray &bytes);

// One BINARY record: number, stamp, analog values, status bytes.
QByteArray record(qint32 number, qint32 stamp, const QVector<qint16> &analog,
                  const QByteArray &status = QByteArray());
// ASCII lines "n,stamp,v" for one analog channel.
QByteArray asciiLines(const QVector<qint64> &stamps, int value = 0);

// "1101" for a bit array.
QString validPattern(const QBitArray &bits);
// The state bytes as numbers.
QVector<int> statesOf(const QByteArray &states);

} // namespace readerfixtures

#endif
