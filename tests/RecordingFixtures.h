/*
 * Supplies one small recording together with the configuration text expected for it, and flattens
 * recordings into text lines that can be compared as lists. smallRecording and smallConfigLines
 * hold the same data twice, so a change to one needs the matching change in the other. A written
 * file set goes through readBack, and describeRecording then gives lines to hold against those of
 * the recording that was written.
 */
#ifndef OSCIVANE_TESTS_RECORDINGFIXTURES_H
#define OSCIVANE_TESTS_RECORDINGFIXTURES_H

// Small recordings built in memory for the writer, key/value and
// alternative reader tests.

#include "CComtradeFile.h"
#include "TestSupport.h"
#include "RecordingBuilder.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace fixtures {

using recording::analog;
using recording::digital;

// Two analog channels (Ia in kA, Ua in kV with sample 1 invalid) and two
// status channels, three samples at 1000 Hz, ASCII, revision 1999.
inline std::unique_ptr<CComtradeFile> smallRecording()
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->stationName = QStringLiteral("S1");
    rec->recDevId = 5;
    rec->revYear = QStringLiteral("1999");
    rec->lineFreq = 50.0;
    rec->rateCount = 1;
    rec->sampleRates = {1000.0};
    rec->segmentCounts = {3};
    rec->startDateTime = QDateTime(QDate(2023, 5, 7), QTime(8, 9, 10, 123));
    rec->triggerDateTime = QDateTime(QDate(2023, 5, 7), QTime(8, 9, 10, 223));
    rec->isAscii = true;
    rec->timeMult = 1.0;
    // Stamps are in microseconds and follow from the rate: 1e6 / 1000 Hz = 1000 between samples.
    rec->timeStamps = {0, 1000, 2000};

    // Neither analog nor setConversion touches minValue and maxValue, so both channels keep the
    // limits AnalogChannel starts with.
    AnalogChannel ia = analog(1, QStringLiteral("Ia"), QStringLiteral("kA"), {100, -3, 7});
    ia.phaseId = QStringLiteral("A");
    ia.circuit = QStringLiteral("L1");
    recording::setConversion(ia, 0.01, 0.0, 1, 600.0, 1.0);
    ia.skew = 0.0;
    AnalogChannel ua = analog(2, QStringLiteral("Ua"), QStringLiteral("kV"), {-200, 0, 32767});
    ua.phaseId = QStringLiteral("A");
    // The multiplier has more digits than the configuration text carries: smallConfigLines expects
    // it as 0.00123457. The psCode 2 here stands as S there, the 1 of Ia as P.
    recording::setConversion(ua, 0.0012345678, 0.5, 2, 110.0, 0.1);
    ua.skew = 1e-05;
    // analog marks every sample valid, so the gap is cut afterwards; the bits become 101 while the
    // sample value 0 stays in place.
    ua.valid.clearBit(1);
    rec->analogChannels = {ia, ua};

    // The explicit length 3 is needed because the states contain zero bytes; without it the array
    // would end at the first one, leaving K2 empty.
    DigitalChannel k1 = digital(1, QStringLiteral("K1"), QByteArray("\1\0\1", 3));
    // Number 7 at the second position keeps a channel's number distinct from its index.
    DigitalChannel k2 = digital(7, QStringLiteral("K2"), QByteArray("\0\0\1", 3));
    k2.normalState = 1;
    rec->digitalChannels = {k1, k2};
    // The counts are set by hand and must equal the list sizes; they give the line "4,2A,2D".
    rec->analogCount = 2;
    rec->digitalCount = 2;
    rec->totalChannels = 4;
    return rec;
}

// The configuration text that smallRecording gives, line by line.
inline QStringList smallConfigLines()
{
    // Dates stand month first with a two-digit year: 7 May 2023 becomes 05/07/23.
    return {QStringLiteral("S1,5,1999,"),
            QStringLiteral("4,2A,2D"),
            QStringLiteral("1,Ia,A,L1,kA,0.01,0,0,-32767,32767,600,1,P"),
            QStringLiteral("2,Ua,A,,kV,0.00123457,0.5,1e-05,-32767,32767,110,0.1,S"),
            QStringLiteral("1,K1,,,0"),
            QStringLiteral("7,K2,,,1"),
            QStringLiteral("50"),
            QStringLiteral("1"),
            QStringLiteral("1000,3"),
            QStringLiteral("05/07/23,08:09:10.123"),
            QStringLiteral("05/07/23,08:09:10.223"),
            QStringLiteral("ASCII"),
            QStringLiteral("1")};
}

inline QString joinLines(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

inline QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString joinNumbers(const QVector<qint32> &values)
{
    QStringList parts;
    for (qint32 v : values)
        parts << QString::number(v);
    return parts.join(',');
}

inline QString bitsOf(const QBitArray &bits)
{
    return testsupport::bitPattern(bits);
}

// Every member the writers put into the file set, as one text per line.
inline QStringList describeRecording(const CComtradeFile &rec)
{
    // QString::number keeps six significant digits of a double, so 0.0012345678 and a value read
    // back as 0.00123457 print alike and compare equal.
    QStringList lines{QStringList{rec.stationName, QString::number(rec.recDevId), rec.revYear,
                                  QString::number(rec.lineFreq), rec.isAscii ? "ASCII" : "BINARY",
                                  QString::number(rec.timeMult)}
                          .join('|'),
                      rec.startDateTime.toString(Qt::ISODateWithMs),
                      rec.triggerDateTime.toString(Qt::ISODateWithMs)};
    QStringList segments;
    // value(i) gives 0 for an entry a list lacks, so a rateCount beyond the lists still prints;
    // the small recording gives "3@1000".
    for (int i = 0; i < rec.rateCount; ++i)
        segments << QString("%1@%2").arg(rec.segmentCounts.value(i)).arg(rec.sampleRates.value(i));
    lines << segments.join(',');
    for (const AnalogChannel &c : rec.analogChannels) {
        // Bars separate the fields because the samples already use commas; the line of Ua ends in
        // "-200,0,32767|101".
        lines << QStringList{QString::number(c.number), c.chId, c.phaseId, c.circuit, c.fileUnit,
                             QString::number(c.multiplier), QString::number(c.adder),
                             QString::number(c.skew), QString::number(c.minValue),
                             QString::number(c.maxValue), QString::number(c.primary),
                             QString::number(c.secondary), QString::number(c.psCode),
                             joinNumbers(c.samples), bitsOf(c.valid)}
                     .join('|');
    }
    for (const DigitalChannel &c : rec.digitalChannels) {
        QVector<qint32> states;
        // States are widened to numbers so that joinNumbers can print them: K1 gives "1,0,1".
        for (char state : c.states)
            states << state;
        lines << QStringList{QString::number(c.number), c.chId, c.phaseId, c.circuit,
                             QString::number(c.normalState), joinNumbers(states)}
                     .join('|');
    }
    QVector<qint32> stamps;
    for (qint64 stamp : rec.timeStamps)
        stamps << qint32(stamp);
    lines << joinNumbers(stamps);
    return lines;
}

// The directory followed by "/", as the writers take it.
inline QString tempDirPath(const QTemporaryDir &dir)
{
    // The directory must outlive the use of this path, since QTemporaryDir by default removes it
    // on destruction.
    return dir.path() + '/';
}

// Reads a written file set back with the readers of the open sequence.
inline std::unique_ptr<CComtradeFile> readBack(const QString &cfgPath, const QString &datPath)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->cfgPath = cfgPath;
    rec->datPath = datPath;
    // The configuration is read first, and isTimeStamped is looked at only afterwards to pick the
    // data reader. Failure of either step gives a null pointer, which callers must check.
    if (!rec->ReadConfigFile())
        return nullptr;
    if (!(rec->isTimeStamped ? rec->ReadStampedDataFile() : rec->ReadDataFile()))
        return nullptr;
    return rec;
}

} // namespace fixtures

#endif
