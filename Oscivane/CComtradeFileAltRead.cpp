// Alternative readers: bare binary data files and buffers (sample values
// only), channel subsets, start times from numeric file names, and the
// path-setting wrappers of the configuration reader and writer.
#include "CComtradeFile.h"

#include "CWaveToolEnv.h"
#include "DataRecordReader.h"
#include "RecordingFileTools.h"
#include "SampleSeries.h"
#include "TextCodec.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <new>

namespace {

// Values and status channels per record that a selection may describe; a
// record is then at most 136 KB.
const int maxPerRecord = 65535;
// The file name's number counts from eight hours after the epoch.
const quint32 nameTimeOffset = 28800;

// What a reader fills: the channels, and for each the position of its value
// in a record (analog: value index, status: bit index).
struct BareLayout
{
    int analogValues = 0;  // A
    int statusChannels = 0; // S
    QVector<int> analogIndex;
    QVector<int> statusIndex;

    int statusBytes() const { return 2 * ((statusChannels + 15) / 16); }
    int recordBytes() const { return 2 * analogValues + statusBytes(); }
};

qint16 little16(const unsigned char *p)
{
    return qint16(quint16(p[0] | (p[1] << 8)));
}

// The recording must have samples and channels before anything is read.
bool hasSamplesAndChannels(CComtradeFile &rec)
{
    if (rec.ChannelCount() <= 0) {
        rec.errorText = CComtradeFile::tr("Config File, No Channels!");
        return false;
    }
    if (rec.totalDotCount() <= 0) {
        rec.errorText = CComtradeFile::tr("Config File, No Samples!");
        return false;
    }
    return true;
}

// Where one record's values go: raw pointers into the prepared series, so
// that storing a sample does no container bookkeeping.
struct BareTarget
{
    QVector<qint32 *> samples;
    QVector<QBitArray *> valid;
    QVector<char *> states;
};

// Common preparation: every filled channel gets total zeros, validity bits
// that are set only as records arrive, and a full scale of 10.
bool prepareBare(CComtradeFile &rec, const BareLayout &layout, BareTarget &target)
{
    if (!hasSamplesAndChannels(rec))
        return false;
    const qint64 total = rec.totalDotCount();
    if (!SampleSeries::checkCount(rec, total))
        return false;
    const int t = int(total);
    for (int m = 0; m < layout.analogIndex.size(); ++m) {
        AnalogChannel &ch = rec.analogChannels[m];
        // The old summary would keep the old samples alive.
        ch.summary = SampleSummary();
        ch.samples.fill(0, t);
        ch.valid = QBitArray(t, false);
        target.samples.append(ch.samples.data());
        target.valid.append(&ch.valid);
    }
    for (int m = 0; m < layout.statusIndex.size(); ++m) {
        QByteArray &states = rec.digitalChannels[m].states;
        states.fill(0, t);
        target.states.append(states.data());
    }
    rec.timeStamps.fill(0, t);
    rec.fullScales.fill(10.0, layout.analogIndex.size());
    // As the data reader does, but the gap between segments follows the
    // setting rather than the configuration.
    SampleSeries::fillRateStamps(rec, CWaveToolEnv::Instance()->IsEndStamp, rec.timeStamps.data(),
                                 total);
    return true;
}

// Stores one record as sample s.
void storeRecord(const BareLayout &layout, const BareTarget &target, const unsigned char *record,
                 int s)
{
    for (int m = 0; m < layout.analogIndex.size(); ++m) {
        target.samples.at(m)[s] = little16(record + 2 * layout.analogIndex.at(m));
        target.valid.at(m)->setBit(s);
    }
    const unsigned char *status = record + 2 * layout.analogValues;
    const int statusBytes = layout.statusBytes();
    for (int m = 0; m < layout.statusIndex.size(); ++m)
        target.states.at(m)[s] = char(GetBit(layout.statusIndex.at(m), statusBytes, status) ? 1 : 0);
}

// The filled channels get the summaries of their new samples.
void summariseBare(CComtradeFile &rec, const BareLayout &layout)
{
    for (int m = 0; m < layout.analogIndex.size(); ++m)
        rec.analogChannels[m].updateSummary();
}

// Reads whole records from the file in large blocks; a partial last record
// and everything past the end are left as prepared (0, invalid).
bool readBareFile(CComtradeFile &rec, const BareLayout &layout)
{
    if (!hasSamplesAndChannels(rec))
        return false;
    QFile file(rec.datPath);
    if (!file.open(QIODevice::ReadOnly)) {
        rec.errorText = CComtradeFile::tr("Data File Open Failed") + rec.datPath;
        return false;
    }
    const qint64 recordBytes = layout.recordBytes();
    BareTarget target;
    if (recordBytes <= 0 || !prepareBare(rec, layout, target))
        return false;
    DataRecordReader records(file, recordBytes);
    records.readAll(rec.TotalDots(), [&](const uchar *chunk, qint64 first, qint64 n) {
        for (qint64 r = 0; r < n; ++r)
            storeRecord(layout, target, chunk + r * recordBytes, int(first + r));
    });
    summariseBare(rec, layout);
    return true;
}

bool validNumbers(const QList<int> &numbers, int limit)
{
    return std::all_of(numbers.begin(), numbers.end(), [limit](int n) { return n >= 1 && n <= limit; });
}

// The layout of a selection: the m-th selected channel takes number m of the
// list. Numbers must name a place of the full record.
bool selectedLayout(CComtradeFile &rec, int analogPerRecord, int digitalPerRecord,
                    const QList<int> &analogNumbers, const QList<int> &digitalNumbers,
                    BareLayout &layout)
{
    if (analogPerRecord < 0 || digitalPerRecord < 0 || analogPerRecord > maxPerRecord
        || digitalPerRecord > maxPerRecord || !validNumbers(analogNumbers, analogPerRecord)
        || !validNumbers(digitalNumbers, digitalPerRecord)
        || analogPerRecord + digitalPerRecord == 0) {
        rec.errorText = CComtradeFile::tr("The channel selection does not fit a record of %1 "
                                          "values and %2 status channels")
                            .arg(analogPerRecord)
                            .arg(digitalPerRecord);
        return false;
    }
    layout.analogValues = analogPerRecord;
    layout.statusChannels = digitalPerRecord;
    const int analog = std::min(analogNumbers.size(), rec.analogChannels.size());
    for (int m = 0; m < analog; ++m)
        layout.analogIndex.append(analogNumbers.at(m) - 1);
    const int digital = std::min(digitalNumbers.size(), rec.digitalChannels.size());
    for (int m = 0; m < digital; ++m)
        layout.statusIndex.append(digitalNumbers.at(m) - 1);
    return true;
}

bool hasConfiguration(CComtradeFile &rec)
{
    if (!rec.cfgPath.isEmpty())
        return true;
    rec.errorText = CComtradeFile::tr("No configuration has been read for the data file");
    return false;
}

// The configuration reader leaves a few failures without a text; the user
// is never left with an empty reason.
void explainConfigFailure(CComtradeFile &rec)
{
    if (rec.errorText.isEmpty())
        rec.errorText = CComtradeFile::tr("Config File Read Failed") + rec.cfgPath;
}

// How a reader of this file takes its data: an open starts afresh (a failed
// read resets the recording, low-rate segments are expanded), a selection
// read fills a recording whose configuration was read before and only
// prepares it.
enum class ReadKind { open, selection };

// Reads the data with read, then expands and prepares the recording. Memory
// that runs out on the way ends the read like a failed open, as it does
// for Open: false, the recording reset, the reason naming what the step
// needed; the process goes on.
template <typename Read>
bool readAndPrepare(CComtradeFile &rec, Read read, ReadKind kind = ReadKind::open)
{
    SampleSeries::Sizing sizing;
    try {
        if (!read()) {
            if (kind == ReadKind::open)
                rec.Reset();
            return false;
        }
        if (kind == ReadKind::open)
            SampleSeries::expandLowRate(rec, sizing);
        SampleSeries::prepareDisplay(rec, sizing);
        return true;
    } catch (const std::bad_alloc &) {
        rec.errorText = SampleSeries::outOfMemoryText(rec, sizing);
    }
    rec.Reset();
    return false;
}

// The label file of the data directory; where the file system tells case
// apart, a label file whose name differs from the base name only in case.
void readLabelsOf(CComtradeFile &rec)
{
    if (!QFileInfo::exists(LabelFilePath(rec.dirPath, rec.baseName))) {
        const QString wanted = rec.baseName + QLatin1String(".LABEL");
        const QStringList entries = QDir(rec.dirPath).entryList(QDir::Files);
        for (const QString &entry : entries) {
            if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
                ReadLabelFile(rec.labels, rec.dirPath, entry.left(entry.size() - 6));
                return;
            }
        }
    }
    ReadLabelFile(rec.labels, rec.dirPath, rec.baseName);
}

// Start and trigger from the data file's name: a number of seconds counted
// from eight hours after the epoch (0 when the name is no number).
void setStartFromFileName(CComtradeFile &rec, const QString &dataPath)
{
    bool ok = false;
    quint32 seconds = QFileInfo(dataPath).fileName().toUInt(&ok);
    if (!ok)
        seconds = 0;
    seconds -= nameTimeOffset;
    rec.startDateTime = QDateTime::fromSecsSinceEpoch(qint64(seconds));
    rec.triggerDateTime = rec.startDateTime;
}

} // namespace

bool CComtradeFile::ReadConfigFileAt(const QString &path)
{
    if (cfgPath == path)
        return true;
    cfgPath = path;
    return ReadConfigFile();
}

bool CComtradeFile::WriteConfigFileAt(const QString &path)
{
    cfgPath = path;
    return WriteConfigFile();
}

bool CComtradeFile::ReadBareDataFile()
{
    BareLayout layout;
    layout.analogValues = std::max(0, analogCount);
    layout.statusChannels = std::max(0, digitalCount);
    const int analog = std::min(layout.analogValues, analogChannels.size());
    for (int m = 0; m < analog; ++m)
        layout.analogIndex.append(m);
    const int digital = std::min(layout.statusChannels, digitalChannels.size());
    for (int m = 0; m < digital; ++m)
        layout.statusIndex.append(m);
    return readBareFile(*this, layout);
}

bool CComtradeFile::OpenBareDataFile(const QString &dataPath)
{
    if (!hasConfiguration(*this))
        return false;
    datPath = dataPath;
    setStartFromFileName(*this, dataPath);
    return readAndPrepare(*this, [this] { return ReadBareDataFile(); });
}

bool CComtradeFile::OpenBareRecording(const QString &dataPath, const QString &configPath)
{
    // A failed configuration is not taken as read: the data would be
    // decoded with whatever the reader left.
    if (!ReadConfigFileAt(configPath)) {
        explainConfigFailure(*this);
        Reset();
        return false;
    }
    return OpenBareDataFile(dataPath);
}

bool CComtradeFile::OpenWithLabels(const QString &dataDir, const QString &dataFileName,
                                   const QString &configDir, const QString &configFileName)
{
    Reset();
    dirPath = dataDir;
    baseName = dataFileName;
    const QString upper = dataFileName.toUpper();
    const int at = upper.indexOf(QLatin1String(".DAT"));
    if (at > 0)
        baseName = upper.left(at);
    errorText.clear();
    // Names from the caller stay inside their directories.
    if (baseName.isEmpty() || !IsPlainFileName(dataFileName) || !IsPlainFileName(configFileName)) {
        errorText = tr("The Filename is Error!");
        return false;
    }
    cfgPath = configDir + QLatin1Char('/') + configFileName;
    if (!ReadConfigFile()) {
        explainConfigFailure(*this);
        Reset();
        return false;
    }
    datPath = dataDir + QLatin1Char('/') + dataFileName;
    return readAndPrepare(*this, [this] {
        if (!ReadBareDataFile())
            return false;
        readLabelsOf(*this);
        return true;
    });
}

void CComtradeFile::SelectChannels(const QList<int> &analogNumbers,
                                   const QList<int> &digitalNumbers, float rate, int count)
{
    QList<AnalogChannel> analog;
    for (int number : analogNumbers) {
        AnalogChannel channel;
        if (FindAnalogByNumber(analogChannels, number, channel))
            analog.append(channel);
    }
    QList<DigitalChannel> digital;
    for (int number : digitalNumbers) {
        DigitalChannel channel;
        if (FindDigitalByNumber(digitalChannels, number, channel))
            digital.append(channel);
    }
    analogChannels = analog;
    digitalChannels = digital;
    if (rateCount > 0) {
        rateCount = 1;
        sampleRates = QVector<double>{double(rate)};
        segmentCounts = QVector<qint32>{count};
    } else {
        stampedSampleCount = count;
    }
    // The counts follow the lists, so that a number without a channel does
    // not leave a count that the readers and writers would index beyond.
    analogCount = analogChannels.size();
    digitalCount = digitalChannels.size();
    totalChannels = analogCount + digitalCount;
}

bool CComtradeFile::ReadSelectedDataFile(const QString &dataPath, int analogPerRecord,
                                         int digitalPerRecord, const QList<int> &analogNumbers,
                                         const QList<int> &digitalNumbers)
{
    if (!hasConfiguration(*this))
        return false;
    datPath = dataPath;
    setStartFromFileName(*this, dataPath);
    return readAndPrepare(*this, [&] {
        BareLayout layout;
        return selectedLayout(*this, analogPerRecord, digitalPerRecord, analogNumbers,
                              digitalNumbers, layout)
               && readBareFile(*this, layout);
    }, ReadKind::selection);
}

bool CComtradeFile::ReadSelectedDataBuffer(const char *bytes, int length, int analogPerRecord,
                                           int digitalPerRecord, const QList<int> &analogNumbers,
                                           const QList<int> &digitalNumbers)
{
    if (!bytes || !hasConfiguration(*this))
        return false;
    BareLayout layout;
    if (!selectedLayout(*this, analogPerRecord, digitalPerRecord, analogNumbers, digitalNumbers,
                        layout))
        return false;
    // At least the equivalent of 24 records.
    if (qint64(length) < 24 * (2 * qint64(analogPerRecord) + digitalPerRecord / 8)) {
        errorText = tr("The data buffer holds fewer than 24 records");
        return false;
    }
    startDateTime = QDateTime::currentDateTime();
    triggerDateTime = startDateTime;
    return readAndPrepare(*this, [&] {
        const qint64 recordBytes = layout.recordBytes();
        const qint64 records = qint64(length) / recordBytes;
        BareTarget target;
        if (!prepareBare(*this, layout, target))
            return false;
        const auto *data = reinterpret_cast<const unsigned char *>(bytes);
        const qint64 stored = std::min<qint64>(records, TotalDots());
        for (qint64 s = 0; s < stored; ++s)
            storeRecord(layout, target, data + s * recordBytes, int(s));
        summariseBare(*this, layout);
        return true;
    }, ReadKind::selection);
}

bool ReadChannelSelection(const QString &path, int &analogPerRecord, int &digitalPerRecord,
                          QList<int> &analogNumbers, QList<int> &digitalNumbers)
{
    analogPerRecord = 0;
    digitalPerRecord = 0;
    analogNumbers.clear();
    digitalNumbers.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    DetectTextCodec(stream);
    // Only the first three lines carry anything.
    QStringList lines;
    while (!stream.atEnd() && lines.size() < 3)
        lines.append(stream.readLine().trimmed());
    if (lines.size() < 2)
        return false;
    const QStringList counts = lines.at(0).split(QLatin1Char(','));
    if (counts.size() < 2)
        return false;
    analogPerRecord = counts.at(0).trimmed().toInt();
    digitalPerRecord = counts.at(1).trimmed().toInt();
    auto numbersOf = [](const QString &line, QList<int> &numbers) {
        for (const QString &part : line.split(QLatin1Char(','))) {
            if (!part.trimmed().isEmpty())
                numbers.append(part.trimmed().toInt());
        }
    };
    numbersOf(lines.at(1), analogNumbers);
    if (lines.size() > 2)
        numbersOf(lines.at(2), digitalNumbers);
    return true;
}

void ReplaceRomanNumerals(QString &text)
{
    static const char *const numerals[] = {"I",   "II",   "III", "IV", "V",  "VI",
                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c < 0x80 || i + 1 >= text.size()) {
            result.append(text.at(i));
            continue;
        }
        const ushort next = text.at(i + 1).unicode();
        if (c == 0xA2 && next >= 0xF1 && next <= 0xFC)
            result.append(QLatin1String(numerals[next - 0xF1]));
        else
            result.append(text.midRef(i, 2));
        ++i;
    }
    text = result;
}
