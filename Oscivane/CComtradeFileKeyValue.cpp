// Key and value open and save, the channel scan of a configuration file and
// the channel-list operations by number.
#include "CComtradeFile.h"

#include "RecordingFileTools.h"
#include "TextCodec.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The upper-cased file name cut before a companion suffix; the name
// unchanged when there is none.
QString upperBaseName(const QString &fileName)
{
    const QString upper = fileName.toUpper();
    // The cut position is found in the upper-cased copy and applied to that same copy, so a cut
    // name comes back in upper case while a name without a suffix keeps the case it had.
    const int at = CompanionSuffixAt(upper);
    return at < 0 ? fileName : upper.left(at);
}

// Stops at the first match, so a second channel with the same number stays in the list; returning
// straight after removeAt also means that the shifted indexes are never walked. Without a match
// the list is left as it was.
template <class Channel>
bool removeByNumber(QList<Channel> &channels, int number)
{
    for (int i = 0; i < channels.size(); ++i) {
        if (channels.at(i).number == number) {
            channels.removeAt(i);
            return true;
        }
    }
    return false;
}

// Copies the first match into channel, so later changes to the copy do not reach the list. When
// the number is not found, channel keeps what the caller put there.
template <class Channel>
bool findByNumber(const QList<Channel> &channels, int number, Channel &channel)
{
    for (const Channel &candidate : channels) {
        if (candidate.number == number) {
            channel = candidate;
            return true;
        }
    }
    return false;
}

// The configuration file that the scan reads: the upper-cased directory,
// "/", the base name and ".CFG". Where the file system tells case apart and
// no such file exists, the entry of the directory with that name in any case.
QString scanPath(const QString &dir, const QString &base)
{
    const QString name = base + QLatin1String(".CFG");
    const QString path = dir.toUpper() + QLatin1Char('/') + name;
    if (QFileInfo(path).isFile())
        return path;
    // The directory is listed under its given spelling, because the upper-cased one need not exist
    // on a file system that tells case apart.
    const QStringList entries = QDir(dir).entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(entry);
    }
    // Nothing matched: the path is returned all the same, and the caller's open then fails on it.
    return path;
}

// The fallback stands in only when GetCsvField fails. Text that is delivered but is no number
// still becomes 0 in the callers' conversions, even where the fallback is "1".
QString fieldOr(const QString &line, int n, const QString &missing)
{
    QString field;
    return GetCsvField(line, n, field) ? field : missing;
}

AnalogChannel scannedAnalog(const QString &line)
{
    AnalogChannel ch;
    QString field;
    if (GetCsvField(line, 0, field))
        ch.number = field.toInt();
    // Passing the member itself as the fallback keeps the channel's initial value when the field
    // is missing.
    ch.chId = fieldOr(line, 1, ch.chId);
    ch.phaseId = fieldOr(line, 2, ch.phaseId);
    ch.circuit = fieldOr(line, 3, ch.circuit);
    if (GetCsvField(line, 4, field)) {
        ch.unit = field;
        ch.fileUnit = field;
    }
    ch.multiplier = fieldOr(line, 5, QStringLiteral("0")).toDouble();
    ch.adder = fieldOr(line, 6, QStringLiteral("0")).toDouble();
    ch.skew = fieldOr(line, 7, QStringLiteral("0")).toDouble();
    ch.minValue = fieldOr(line, 8, QStringLiteral("0")).toInt();
    ch.maxValue = fieldOr(line, 9, QStringLiteral("1")).toInt();
    ch.primary = fieldOr(line, 10, QStringLiteral("1")).toDouble();
    ch.secondary = fieldOr(line, 11, QStringLiteral("1")).toDouble();
    const QString ps = fieldOr(line, 12, QString());
    // Only the first character counts: "S", "s" or a missing field gives 2, anything else, such as
    // "P", gives 1.
    ch.psCode = (ps.isEmpty() || ps.at(0) == QLatin1Char('s') || ps.at(0) == QLatin1Char('S')) ? 2 : 1;
    return ch;
}

// Missing fields become empty texts and zeros here, whereas scannedAnalog keeps the channel's
// initial texts.
DigitalChannel scannedDigital(const QString &line)
{
    DigitalChannel ch;
    ch.number = fieldOr(line, 0, QString()).toInt();
    ch.chId = fieldOr(line, 1, QString());
    ch.phaseId = fieldOr(line, 2, QString());
    ch.circuit = fieldOr(line, 3, QString());
    ch.normalState = quint8(fieldOr(line, 4, QString()).toUShort());
    return ch;
}

// Analog and status counts of a counts line "TT,nnA,nnD" (either order).
bool scanCounts(const QString &line, qint64 &analog, qint64 &digital)
{
    QString field;
    if (!GetCsvField(line, 0, field))
        return false;
    // Held in 64 bits, like both counts, so that the sum compared below cannot overflow.
    const qint64 total = field.toInt();
    analog = 0;
    digital = 0;
    // The letter decides the kind, not the position: "8,5A,3D" and "8,3D,5A" both give 5 analog
    // and 3 status channels. A field of one character has no room for digit and letter and is
    // skipped, leaving its count 0, so "8,5A" fails on 5 + 0 against 8.
    for (int n = 1; n <= 2; ++n) {
        if (!GetCsvField(line, n, field) || field.size() <= 1)
            continue;
        const QChar last = field.at(field.size() - 1);
        if (last == QLatin1Char('A') || last == QLatin1Char('a'))
            analog = field.left(field.size() - 1).toInt();
        else if (last == QLatin1Char('D') || last == QLatin1Char('d'))
            digital = field.left(field.size() - 1).toInt();
    }
    // Negative counts would add up as well and read a wrong number of lines.
    return analog + digital == total && analog >= 0 && digital >= 0
           && analog <= CComtradeFile::maxChannels && digital <= CComtradeFile::maxChannels;
}

// One block of station line, counts line and channel lines; false when the
// scan stops.
bool scanBlock(QTextStream &stream, bool earlierBlock, QList<AnalogChannel> &analogChannels,
               QList<DigitalChannel> &digitalChannels)
{
    // readLine also returns an empty string at the end of the stream, so this one test covers both
    // a blank line and the end of the file.
    if (stream.readLine().isEmpty())
        return false;
    const QString counts = stream.readLine();
    qint64 analog = 0;
    qint64 digital = 0;
    if (counts.isEmpty() || !scanCounts(counts, analog, digital))
        return false;
    // A later block without channels (the line frequency and a rate count
    // of 0) would empty the channel lists just read.
    if (earlierBlock && analog == 0 && digital == 0)
        return false;
    // Cleared only after the counts line has been accepted, so text that is no further block
    // leaves the channels of the previous one in place.
    analogChannels.clear();
    for (qint64 i = 0; i < analog; ++i) {
        const QString line = stream.readLine();
        if (line.isEmpty())
            return false;
        analogChannels.append(scannedAnalog(line));
    }
    digitalChannels.clear();
    for (qint64 i = 0; i < digital; ++i) {
        const QString line = stream.readLine();
        if (line.isEmpty())
            return false;
        digitalChannels.append(scannedDigital(line));
    }
    return true;
}

// The "path" and "filename" keys of a keyed open or save; false, with the
// reason in errorText, when either is missing.
bool fileFromKeys(CComtradeFile &file, const QList<IniKey> &keys, QString &dir, QString &name)
{
    dir = KeyValue(keys, QStringLiteral("path"));
    name = KeyValue(keys, QStringLiteral("filename"));
    if (dir.isEmpty() || name.isEmpty()) {
        file.errorText = CComtradeFile::tr("The Filename is Error!");
        return false;
    }
    return true;
}

} // namespace

// True means that the file could be opened, not that channels were found: a block that stops early
// is no failure. On false the caller's lists are untouched.
bool ScanConfigChannels(const QList<IniKey> &keys, QList<AnalogChannel> &analogChannels,
                        QList<DigitalChannel> &digitalChannels)
{
    const QString dir = KeyValue(keys, QStringLiteral("path"));
    const QString name = KeyValue(keys, QStringLiteral("filename"));
    if (dir.isEmpty() || !IsPlainFileName(name))
        return false;
    QFile file(scanPath(dir, upperBaseName(name)));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    // Has to come before the first readLine, since the codec determines how the lines are decoded.
    DetectTextCodec(stream);
    bool earlierBlock = false;
    // After a complete block, the next two lines are tried as another station and counts line. In
    // a file with one block these are the line frequency and the rate count; a rate count of "1"
    // gives a total of 1 against 0 channels, which ends the loop.
    while (!stream.atEnd() && scanBlock(stream, earlierBlock, analogChannels, digitalChannels))
        earlierBlock = true;
    return true;
}

// Open runs only when both keys are present; otherwise the recording already loaded stays as it
// is.
bool CComtradeFile::OpenByKeys(const QList<IniKey> &keys)
{
    QString dir;
    QString name;
    return fileFromKeys(*this, keys, dir, name) && Open(dir, name);
}

// Type names are compared with case. Those without a year mean the 1991 format, marked by an empty
// revYear. An unknown type returns before any member is changed and sets no errorText.
bool CComtradeFile::SaveByKeys(const QList<IniKey> &keys)
{
    const QString type = KeyValue(keys, QStringLiteral("filetype"));
    if (type == QLatin1String("ASCII") || type == QLatin1String("COMTRADE91-ASCII")) {
        isAscii = true;
        revYear.clear();
    } else if (type == QLatin1String("COMTRADE99-ASCII")) {
        isAscii = true;
        revYear = QStringLiteral("1999");
    } else if (type == QLatin1String("BINARY") || type == QLatin1String("COMTRADE91-BINARY")) {
        isAscii = false;
        revYear.clear();
    } else if (type == QLatin1String("COMTRADE99-BINARY")) {
        isAscii = false;
        revYear = QStringLiteral("1999");
    } else {
        return false;
    }
    QString dir;
    QString name;
    return fileFromKeys(*this, keys, dir, name) && SaveAs(dir, name);
}

void CComtradeFile::SetFilePaths(const QString &dir, const QString &fileName)
{
    dirPath = dir.toUpper();
    // Upper-cased before the call because upperBaseName returns a name without a suffix in its
    // given case. Both "rec1.cfg" and "rec1" give "REC1", and so "REC1.HDR" to "REC1.INF" below.
    baseName = upperBaseName(fileName.toUpper());
    hdrPath = JoinDirAndName(dirPath, baseName + QLatin1String(".HDR"));
    cfgPath = JoinDirAndName(dirPath, baseName + QLatin1String(".CFG"));
    datPath = JoinDirAndName(dirPath, baseName + QLatin1String(".DAT"));
    infPath = JoinDirAndName(dirPath, baseName + QLatin1String(".INF"));
}

bool CComtradeFile::RemoveAnalogByNumber(QList<AnalogChannel> &channels, int number)
{
    return removeByNumber(channels, number);
}

bool CComtradeFile::RemoveDigitalByNumber(QList<DigitalChannel> &channels, int number)
{
    return removeByNumber(channels, number);
}

bool CComtradeFile::FindAnalogByNumber(const QList<AnalogChannel> &channels, int number,
                                       AnalogChannel &channel)
{
    return findByNumber(channels, number, channel);
}

bool CComtradeFile::FindDigitalByNumber(const QList<DigitalChannel> &channels, int number,
                                        DigitalChannel &channel)
{
    return findByNumber(channels, number, channel);
}
