// Writers of the recording's file set: configuration, data, header, .INF,
// labels and recorder document.
#include "CComtradeFile.h"

#include "CWaveToolEnv.h"
#include "RecordingFileTools.h"
#include "SampleSeries.h"
#include "TextCodec.h"
#include "Utilities.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Data file output is collected in blocks of this size before each write.
const int writeBlockBytes = 1 << 20;

// Year range that a two-digit year reads back as (81..99 and 00..80).
const int firstTwoDigitYear = 1981;
const int lastTwoDigitYear = 2080;

bool writeAll(QIODevice &device, const QByteArray &bytes)
{
    return device.write(bytes) == bytes.size();
}

// Number of rate segments written: the segments that both vectors hold,
// without trailing segments of no samples. A trailing running total that
// does not grow would make the reader take every end sample for a count.
int writtenSegmentCount(const CComtradeFile &rec)
{
    int n = std::max(0, std::min({rec.rateCount, rec.sampleRates.size(), rec.segmentCounts.size()}));
    while (n > 1 && rec.segmentCounts.at(n - 1) <= 0)
        --n;
    return n;
}

QString digits(int value, int width)
{
    return FormatDigits(std::max(0, value), width);
}

// month/day/yy,hh:mm:ss.mmm; day first when the readers take the first
// part as the day. A year that two digits would not read back is written
// whole.
QString dateTimeText(const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const int year = date.year();
    QString yearText;
    if (date.isValid() && year >= 1 && year <= 9999
        && (year < firstTwoDigitYear || year > lastTwoDigitYear))
        yearText = FormatDigits(year, 4);
    else
        yearText = digits(year < 2000 ? year - 1900 : year - 2000, 2);
    const bool dayFirst = CWaveToolEnv::Instance()->DateOption != 0;
    const QString first = digits(dayFirst ? date.day() : date.month(), 2);
    const QString second = digits(dayFirst ? date.month() : date.day(), 2);
    return first + QLatin1Char('/') + second + QLatin1Char('/') + yearText + QLatin1Char(',')
           + digits(time.hour(), 2) + QLatin1Char(':') + digits(time.minute(), 2)
           + QLatin1Char(':') + digits(time.second(), 2) + QLatin1Char('.')
           + digits(time.msec(), 3);
}

void appendAnalogLine(QTextStream &out, const AnalogChannel &ch, int position)
{
    const QLatin1Char c(',');
    out << position << c << ch.chId << c << ch.phaseId << c << ch.circuit << c << ch.fileUnit
        << c << ch.multiplier << c << ch.adder << c << ch.skew << c << ch.minValue << c
        << ch.maxValue << c << ch.primary << c << ch.secondary << c
        << (ch.psCode == 2 ? "S" : "P") << '\n';
}

void appendDigitalLine(QTextStream &out, const DigitalChannel &ch)
{
    const QLatin1Char c(',');
    out << ch.number << c << ch.chId << c << ch.phaseId << c << ch.circuit << c
        << int(ch.normalState) << '\n';
}

// The recording device identification as written: the text read from the
// configuration while it still stands for recDevId, else the number (a
// recording built or changed in memory).
QString recDevIdField(const CComtradeFile &rec)
{
    if (!rec.recDevIdText.isEmpty() && rec.recDevIdText.toInt() == rec.recDevId)
        return rec.recDevIdText;
    return QString::number(rec.recDevId);
}

// The configuration text. The counts line is formed from the channel lists,
// which are what the channel lines and the data file hold.
void appendConfig(const CComtradeFile &rec, QString &text, bool withChannels, bool runningTotal)
{
    QString built;
    QTextStream out(&built);
    const int analog = rec.analogChannels.size();
    const int digital = rec.digitalChannels.size();
    out << rec.stationName << ',' << recDevIdField(rec) << ',' << rec.revYear << ",\n";
    out << analog + digital << ',' << analog << "A," << digital << "D\n";
    if (withChannels) {
        for (int i = 0; i < analog; ++i)
            appendAnalogLine(out, rec.analogChannels.at(i), i + 1);
        for (const DigitalChannel &ch : rec.digitalChannels)
            appendDigitalLine(out, ch);
    }
    out << rec.lineFreq << '\n';
    const int segments = writtenSegmentCount(rec);
    out << segments << '\n';
    qint64 total = 0;
    for (int i = 0; i < segments; ++i) {
        const qint64 count = std::max(0, rec.segmentCounts.at(i));
        total += count;
        out << rec.sampleRates.at(i) << ',' << (runningTotal ? total : count) << '\n';
    }
    // Without rate segments the format asks for the line "0,endsamp" here.
    if (segments == 0)
        out << "0," << rec.TotalDots() << '\n';
    out << dateTimeText(rec.startDateTime) << '\n';
    out << dateTimeText(rec.triggerDateTime) << '\n';
    out << (rec.isAscii ? "ASCII" : "BINARY") << '\n';
    out << rec.timeMult << '\n';
    out.flush();
    text += built;
}

bool holdsSeparator(const QString &field)
{
    return field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('\n'))
           || field.contains(QLatin1Char('\r'));
}

// Why the configuration cannot be written so that the reader gets it back,
// or an empty text.
QString configProblem(const CComtradeFile &rec)
{
    if (rec.analogChannels.size() > CComtradeFile::maxChannels
        || rec.digitalChannels.size() > CComtradeFile::maxChannels)
        return CComtradeFile::tr("Channel Count Over Limited") + QStringLiteral("(2048A,2048D)!");
    const int segments = writtenSegmentCount(rec);
    if (segments > CComtradeFile::maxSegments)
        return CComtradeFile::tr("Rate Count Over Limited") + QStringLiteral("(10000)!");
    for (int i = 0; i < segments; ++i) {
        if (rec.sampleRates.at(i) == 0.0 && rec.segmentCounts.at(i) > 0)
            return CComtradeFile::tr("Sampling rate %1 is 0 but holds samples").arg(i + 1);
    }
    QStringList fields{rec.stationName, recDevIdField(rec), rec.revYear};
    for (const AnalogChannel &ch : rec.analogChannels)
        fields << ch.chId << ch.phaseId << ch.circuit << ch.fileUnit;
    for (const DigitalChannel &ch : rec.digitalChannels)
        fields << ch.chId << ch.phaseId << ch.circuit;
    for (const QString &field : fields) {
        if (holdsSeparator(field))
            return CComtradeFile::tr("The text \"%1\" holds a comma or a line break").arg(field);
    }
    return QString();
}

// Why the samples cannot be written so that the reader gets them back, or an
// empty text. A BINARY record holds 16 bits per value; from the 1999
// revision on a valid value must not be taken for the missing-value marker
// (-32768, or anything beyond -99999 .. 99998 in ASCII).
QString dataProblem(const CComtradeFile &rec)
{
    const bool markers = SampleSeries::hasMissingMarkers(rec.revYear);
    qint32 lowest = markers ? -32767 : -32768;
    qint32 highest = 32767;
    if (rec.isAscii) {
        lowest = markers ? -99999 : std::numeric_limits<qint32>::min();
        highest = markers ? 99998 : std::numeric_limits<qint32>::max();
    }
    const int total = rec.TotalDots();
    for (const AnalogChannel &ch : rec.analogChannels) {
        const int n = std::min(total, ch.samples.size());
        const qint32 *samples = ch.samples.constData();
        for (int i = 0; i < n; ++i) {
            const qint32 v = samples[i];
            if ((v < lowest || v > highest) && (i >= ch.valid.size() || ch.valid.testBit(i)))
                return (rec.isAscii ? CComtradeFile::tr("Sample %1 of channel %2 does not fit an "
                                                        "ASCII data file")
                                    : CComtradeFile::tr("Sample %1 of channel %2 does not fit a "
                                                        "BINARY data file"))
                    .arg(v)
                    .arg(ch.chId);
        }
    }
    return QString();
}

// A sample that the series lacks is written as invalid; a missing validity
// bit counts as set.
struct SampleSource
{
    const qint32 *samples;
    int count;
    const QBitArray *valid;

    bool sample(int i, qint32 &value) const
    {
        if (i >= count)
            return false;
        value = samples[i];
        return i >= valid->size() || valid->testBit(i);
    }
};

// Right-aligned decimal in a field of width characters, as "%*d" writes it.
char *putPadded(char *p, qint64 value, int width)
{
    char digitsBuf[24];
    int n = 0;
    const bool negative = value < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    do {
        digitsBuf[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digitsBuf[n++] = '-';
    for (int pad = width - n; pad > 0; --pad)
        *p++ = ' ';
    while (n > 0)
        *p++ = digitsBuf[--n];
    return p;
}

void putLittle16(char *p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void putLittle32(char *p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

class DataWriter
{
public:
    DataWriter(const CComtradeFile &rec, QIODevice &out)
        : rec(rec)
        , out(out)
        , binaryMissing(SampleSeries::hasMissingMarkers(rec.revYear) ? 0x8000 : 0)
        , asciiMissing(SampleSeries::hasMissingMarkers(rec.revYear))
        , stampUnit(SampleSeries::stampUnit(rec.timeMult))
    {
        for (const AnalogChannel &ch : rec.analogChannels)
            analog.append(SampleSource{ch.samples.constData(), ch.samples.size(), &ch.valid});
    }

    bool write()
    {
        if (analog.isEmpty() && rec.digitalChannels.isEmpty())
            return true;
        const int total = rec.TotalDots();
        const int digital = rec.digitalChannels.size();
        // ASCII: sample number, stamp, 12 per value, 4 per state, line end.
        const int lineMax = rec.isAscii ? 6 + 1 + 12 + 12 * analog.size() + 5 * digital + 8
                                        : 8 + 2 * analog.size() + 2 * ((digital + 15) / 16);
        buffer.resize(writeBlockBytes + lineMax);
        char *p = buffer.data();
        qint32 stamp = 0;
        for (int i = 0; i < total; ++i) {
            if (i < rec.timeStamps.size())
                stamp = fileStamp(rec.timeStamps.at(i));
            p = rec.isAscii ? asciiRecord(p, i, stamp) : binaryRecord(p, i, stamp);
            if (p - buffer.data() >= writeBlockBytes) {
                if (!flush(p))
                    return false;
                p = buffer.data();
            }
        }
        return flush(p);
    }

private:
    // A stamp in the unit of the time multiplier written beside it, as the
    // readers count it: the series hold microseconds.
    qint32 fileStamp(qint64 micro) const
    {
        if (stampUnit == 1.0)
            return qint32(micro);
        const double v = std::round(double(micro) / stampUnit);
        return v >= 2147483647.0 ? INT_MAX : v <= -2147483648.0 ? INT_MIN : qint32(v);
    }

    char *asciiRecord(char *p, int i, qint32 stamp) const
    {
        p = putPadded(p, qint64(i) + 1, 6);
        *p++ = ',';
        p = putPadded(p, stamp, 12);
        for (const SampleSource &source : analog) {
            qint32 v = 0;
            *p++ = ',';
            if (source.sample(i, v))
                p = putPadded(p, v, 6);
            else if (asciiMissing)
                p = putPadded(p, 99999, 6);
            else
                p = std::fill_n(p, 6, ' ');
        }
        for (const DigitalChannel &ch : rec.digitalChannels) {
            *p++ = ',';
            p = putPadded(p, i < ch.states.size() ? quint8(ch.states.at(i)) : 0, 1);
        }
        *p++ = '\n';
        return p;
    }

    char *binaryRecord(char *p, int i, qint32 stamp) const
    {
        putLittle32(p, quint32(i + 1));
        putLittle32(p + 4, quint32(stamp));
        p += 8;
        for (const SampleSource &source : analog) {
            qint32 v = 0;
            putLittle16(p, source.sample(i, v) ? quint16(v) : binaryMissing);
            p += 2;
        }
        const int digital = rec.digitalChannels.size();
        const int statusBytes = 2 * ((digital + 15) / 16);
        std::fill(p, p + statusBytes, char(0));
        for (int k = 0; k < digital; ++k) {
            const QByteArray &states = rec.digitalChannels.at(k).states;
            if (i < states.size() && states.at(i) != 0)
                p[k / 8] = char(p[k / 8] | (1 << (k % 8)));
        }
        return p + statusBytes;
    }

    bool flush(char *end)
    {
        const qint64 n = end - buffer.data();
        return n == 0 || out.write(buffer.constData(), n) == n;
    }

    const CComtradeFile &rec;
    QIODevice &out;
    // What an invalid sample is written as: the marker, or 0 in a revision
    // without one (where 0x8000 would read back as the valid -32768).
    quint16 binaryMissing;
    // Whether an invalid ASCII sample is written as the marker 99999; a
    // revision without markers reads every count as a sample, so there it
    // is an empty field, which reads back as missing.
    bool asciiMissing;
    double stampUnit;
    QVector<SampleSource> analog;
    QByteArray buffer;
};

bool writeHeaderTo(const CComtradeFile &rec, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return writeAll(file, encodeForReaders(rec.headerText)) && CommitSaveFile(file);
}

// The configuration into an open save file, not yet committed.
bool writeConfigTo(const CComtradeFile &rec, QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    appendConfig(rec, text, true, true);
    return writeAll(file, encodeForReaders(text));
}

bool writeDataTo(const CComtradeFile &rec, QSaveFile &file)
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return DataWriter(rec, file).write();
}

// Base name of a file name: cut before a companion suffix.
QString saveBaseName(const QString &fileName)
{
    const int at = CompanionSuffixAt(fileName.toUpper());
    return at < 0 ? fileName : fileName.left(at);
}

// A file of the recording written whole through a save file, so that a
// failed write leaves an existing file as it was. A recording with a problem
// is not written; the problem, or failure and the path, go into errorText.
bool saveChecked(CComtradeFile &rec, const QString &problem, const QString &path,
                 bool (*writeTo)(const CComtradeFile &, QSaveFile &), const QString &failure)
{
    if (!problem.isEmpty()) {
        rec.errorText = problem;
        return false;
    }
    QSaveFile file(path);
    if (!writeTo(rec, file) || !CommitSaveFile(file)) {
        rec.errorText = failure + path;
        return false;
    }
    return true;
}

} // namespace

bool CComtradeFile::WriteHeaderFile()
{
    writeHeaderTo(*this, hdrPath);
    return true;
}

bool CComtradeFile::WriteConfigFile()
{
    return saveChecked(*this, configProblem(*this), cfgPath, writeConfigTo,
                       tr("Config Files Open Failed"));
}

bool CComtradeFile::WriteDataFile()
{
    return saveChecked(*this, dataProblem(*this), datPath, writeDataTo,
                       tr("Data File Open Failed"));
}

bool CComtradeFile::WriteInfFile()
{
    if (!infPath.contains(QLatin1String(".INF")))
        infPath += QLatin1String(".INF");
    QTemporaryDir scratch;
    const QString scratchPath = scratch.filePath(QStringLiteral("info.INF"));
    if (!scratch.isValid() || !WriteIniFile(infSections, scratchPath)
        || !CopyFileReplacing(scratchPath, infPath)) {
        errorText = tr("Info File Open Failed") + infPath;
        return false;
    }
    return true;
}

bool CComtradeFile::ReadInfFile()
{
    if (!ReadIniFile(infSections, infPath)) {
        errorText = tr("Info File Open Failed") + infPath;
        return false;
    }
    return true;
}

void CComtradeFile::ConfigText(QString &text) const
{
    appendConfig(*this, text, true, cumulativeEndSamp);
}

void CComtradeFile::ConfigHeaderText(QString &text) const
{
    appendConfig(*this, text, false, true);
}

bool CComtradeFile::SaveAs(const QString &dir, const QString &fileName)
{
    dirPath = dir;
    baseName = saveBaseName(fileName);
    errorText.clear();
    if (!IsPlainFileName(baseName)) {
        errorText = tr("The Filename is Error!");
        return false;
    }
    // Checked before anything is written, so that a recording that cannot
    // be saved leaves the directory as it was.
    QString problem = configProblem(*this);
    if (problem.isEmpty())
        problem = dataProblem(*this);
    if (!problem.isEmpty()) {
        errorText = problem;
        return false;
    }

    hdrPath = JoinDirAndName(dir, baseName + QLatin1String(".HDR"));
    WriteHeaderFile();

    // The configuration is committed only with its data file, so a failed
    // data file never leaves a new configuration beside old samples.
    cfgPath = JoinDirAndName(dir, baseName + QLatin1String(".CFG"));
    QSaveFile cfg(cfgPath);
    // Flushed now, so that its commit after the data file's cannot fail on
    // a write and leave the new data beside the old configuration.
    if (!writeConfigTo(*this, cfg) || !cfg.flush()) {
        errorText = tr("Config Files Open Failed") + cfgPath;
        return false;
    }
    datPath = JoinDirAndName(dir, baseName + QLatin1String(".DAT"));
    QSaveFile dat(datPath);
    if (!writeDataTo(*this, dat) || !CommitSaveFile(dat)) {
        cfg.cancelWriting();
        errorText = tr("Data File Open Failed") + datPath;
        return false;
    }
    if (!cfg.commit()) {
        errorText = tr("Config Files Open Failed") + cfgPath;
        return false;
    }

    infPath = JoinDirAndName(dir, baseName + QLatin1String(".INF"));
    WriteInfFile();

    // Labels and the recorder document are written best effort, each
    // through a scratch copy so that a failure keeps an existing file.
    QTemporaryDir scratch;
    if (scratch.isValid()) {
        if (WriteLabelFile(labels, scratch.path(), baseName))
            CopyFileReplacing(LabelFilePath(scratch.path(), baseName), LabelFilePath(dir, baseName));
        const QString auxScratch = scratch.filePath(QStringLiteral("document.AUX"));
        if (dfrConfig.Save(auxScratch))
            CopyFileReplacing(auxScratch, JoinDirAndName(dir, baseName + QLatin1String(".AUX")));
    }
    return true;
}
