// Opening a recording: base name, companion search, the readers in their
// fixed order, optional low-rate expansion, recorder document and display
// preparation; and the header file reader.
#include "CComtradeFile.h"

#include "SampleSeries.h"
#include "TextCodec.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <new>

namespace {

// Lines longer than this make the header file malformed.
const int maxHeaderLine = 300;
// The five companion kinds; listing stops after this many matches.
const int companionKinds = 5;

bool endsWithSuffix(const QString &name, const char *suffix)
{
    return name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The file name without its companion suffix; the whole name when it has
// none (or is nothing but a suffix).
QString deriveBaseName(const QString &fileName)
{
    static const char *const suffixes[] = {".DAT", ".CFG", ".HDR", ".INF", ".AUX"};
    for (const char *suffix : suffixes) {
        if (endsWithSuffix(fileName, suffix)) {
            const QString stem = fileName.left(fileName.size() - 4);
            if (!stem.isEmpty())
                return stem;
        }
    }
    return fileName;
}

QString configLineText(qint64 line, const QString &reason)
{
    return QStringLiteral("%1 %2, %3")
        .arg(CComtradeFile::tr("Config File, Line"), QString::number(line), reason);
}

// The configuration as its reader fetches it: its physical lines (empty
// ones included) and the non-empty line that ends at physical line lineNo,
// with its place among the non-empty lines (0: none).
struct FetchedLine
{
    qint64 physicalLines = -1; // -1: the file cannot be read
    QString text;
    int place = 0;
};

FetchedLine fetchedLine(const QString &path, int lineNo)
{
    FetchedLine fetched;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return fetched;
    QTextStream stream(&file);
    DetectTextCodec(stream);
    unsigned counter = 0;
    QString line;
    for (int place = 1; ReadNextLine(stream, line, counter); ++place) {
        if (qint64(counter) == lineNo) {
            fetched.text = line;
            fetched.place = place;
        }
    }
    fetched.physicalLines = counter;
    return fetched;
}

// Whether the reader fails on a line of this place without a field 1: the
// station line (the first) and, without rates, the time-stamp line after
// the channel lines, the line frequency and the rate count.
bool needsSecondField(const CComtradeFile &file, int place)
{
    return place == 1
           || (file.isTimeStamped && qint64(place) == 5 + qint64(file.analogCount) + file.digitalCount);
}

// The reason of a failed configuration read for the failures the reader
// reports without a text (too many rate segments, the file ending before a
// required line, a required field missing), so that the user never sees an
// empty error box.
QString configFailureText(const CComtradeFile &file)
{
    if (file.rateCount > CComtradeFile::maxSegments)
        return configLineText(file.cfgLineNo, CComtradeFile::tr("Rate Count Over Limited")
                                                  + QStringLiteral("(10000)!"));
    // The reader stops on a missing field of the line it fetched last, or
    // at the end of the file asking for the line after it: only the last
    // line of the file can be either, so its fields decide.
    const FetchedLine fetched = fetchedLine(file.cfgPath, file.cfgLineNo);
    QString second;
    const bool fieldMissing = fetched.place > 0 && needsSecondField(file, fetched.place)
                              && !GetCsvField(fetched.text, 1, second);
    if (!fieldMissing && file.cfgLineNo >= fetched.physicalLines)
        return configLineText(qint64(file.cfgLineNo) + 1,
                              CComtradeFile::tr("Unexpected End of File"));
    return configLineText(file.cfgLineNo, CComtradeFile::tr("Required Field Missing!"));
}

// The same for a failed data read.
QString dataFailureText(const CComtradeFile &file)
{
    if (file.ChannelCount() <= 0)
        return CComtradeFile::tr("Config File, No Channels!");
    if (file.isTimeStamped ? file.stampedSampleCount < 1 : file.TotalDots() <= 0)
        return CComtradeFile::tr("Config File, No Samples!");
    return CComtradeFile::tr("Data File Read Failed") + file.datPath;
}

void findCompanions(CComtradeFile &file, const QString &dir)
{
    file.hdrPath.clear();
    file.cfgPath.clear();
    file.datPath.clear();
    file.infPath.clear();
    file.auxPath.clear();
    const QString wanted = file.baseName.toLower();
    int matches = 0;
    const QFileInfoList entries = QDir(dir).entryInfoList();
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        const QString stem = name.size() < 4 ? name : name.left(name.size() - 4);
        if (!entry.isFile() || stem.toLower() != wanted)
            continue;
        ++matches;
        const QString path = entry.absoluteFilePath();
        if (endsWithSuffix(name, ".HDR"))
            file.hdrPath = path;
        else if (endsWithSuffix(name, ".CFG"))
            file.cfgPath = path;
        else if (endsWithSuffix(name, ".DAT"))
            file.datPath = path;
        else if (endsWithSuffix(name, ".INF"))
            file.infPath = path;
        else if (endsWithSuffix(name, ".AUX"))
            file.auxPath = path;
        else
            --matches;
        if (matches >= companionKinds)
            break;
    }
}

// The samples, the optional expansion, the recorder document and the
// display preparation, noting in sizing where it is. False (with errorText
// set) when the data reader fails.
bool readSamplesAndPrepare(CComtradeFile &file, SampleSeries::Sizing &sizing)
{
    sizing.step = SampleSeries::Sizing::Samples;
    const bool read = file.isTimeStamped ? file.ReadStampedDataFile() : file.ReadDataFile();
    if (!read) {
        if (file.errorText.isEmpty())
            file.errorText = dataFailureText(file);
        return false;
    }
    SampleSeries::expandLowRate(file, sizing);
    file.dfrConfig.Load(file.auxPath);
    SampleSeries::prepareDisplay(file, sizing);
    return true;
}

} // namespace

bool CComtradeFile::Open(const QString &dir, const QString &fileName)
{
    Reset();
    // A failed open must not leave the previous recording's document, and a
    // good one must not add to it.
    dfrConfig = CLBQConfigFile();
    baseName = deriveBaseName(fileName);
    errorText.clear();
    if (baseName.isEmpty()) {
        errorText = tr("The Filename is Error!");
        return false;
    }
    if (!QDir(dir).exists()) {
        errorText = QStringLiteral("%1(%2)").arg(tr("The Path is Error!"), dir);
        return false;
    }
    findCompanions(*this, dir);
    dirPath = dir;

    ReadHeaderFile();
    if (!ReadConfigFile()) {
        if (errorText.isEmpty())
            errorText = configFailureText(*this);
        Reset();
        return false;
    }
    // A recording within the readers' budget can still be more than the
    // memory at hand holds: such an open fails like any other, and the
    // process goes on.
    SampleSeries::Sizing sizing;
    try {
        if (readSamplesAndPrepare(*this, sizing))
            return true;
    } catch (const std::bad_alloc &) {
        errorText = SampleSeries::outOfMemoryText(*this, sizing);
    }
    Reset();
    return false;
}

bool CComtradeFile::ReadHeaderFile()
{
    headerText.clear();
    // A header that cannot be read leaves the text empty; the recording opens.
    if (hdrPath.isEmpty())
        return true;
    readTextLines(hdrPath, [this](const QString &line) {
        if (line.size() > maxHeaderLine) {
            headerText = tr("The Header File's Format is Error");
            return false;
        }
        headerText += line;
        headerText += QLatin1Char('\n');
        return true;
    });
    return true;
}
