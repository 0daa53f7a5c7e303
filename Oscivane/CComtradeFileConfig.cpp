// Configuration file (.CFG) reader, 1991 and 1999 layouts.
#include "CComtradeFile.h"

#include "CWaveToolEnv.h"
#include "SafeNumbers.h"
#include "TextCodec.h"
#include "Utilities.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <limits>

namespace {

// Far beyond any configuration (4096 channel lines and 10000 rate lines);
// a larger file is not read, since the whole of it is decoded for the codec
// test and a line of it could outgrow a string.
constexpr qint64 maxConfigBytes = 64 * 1024 * 1024;

// The non-empty lines of the configuration, with the physical line number
// of the last one fetched kept in the recording for its messages.
class ConfigLines
{
public:
    ConfigLines(QTextStream &stream, CComtradeFile &file)
        : stream(stream)
        , file(file)
    {
        file.cfgLineNo = 0;
    }

    bool next(QString &line)
    {
        const bool found = ReadNextLine(stream, line, counter);
        file.cfgLineNo = int(std::min<unsigned>(counter, unsigned(std::numeric_limits<int>::max())));
        return found;
    }

private:
    QTextStream &stream;
    CComtradeFile &file;
    unsigned counter = 0;
};

QString field(const QString &line, int n)
{
    QString text;
    GetCsvField(line, n, text);
    return text;
}

QString takeField(QString &text)
{
    QString taken;
    TakeCsvField(text, taken);
    return taken;
}

// A whole number of the file held in 32 bits. Writers that format every
// number as a decimal put "32767.000" or "1000.0" where an integer belongs:
// read as a number and truncated toward zero, not as 0 (which would clamp
// every positive count of a channel to 0, or drop a segment). A number
// beyond the range is kept at the nearest limit, so that the data readers
// refuse an impossible sample count with their message. Text that is not
// a finite number gives 0.
qint32 wholeNumber(const QString &text)
{
    return truncateFiniteToInt(text.toDouble());
}

void fail(CComtradeFile &file, const QString &reason)
{
    file.errorText = CComtradeFile::tr("Config File, Line") + QLatin1Char(' ')
                     + QString::number(file.cfgLineNo) + QStringLiteral(", ") + reason;
}

bool readStationLine(CComtradeFile &file, ConfigLines &lines)
{
    QString line;
    if (!lines.next(line))
        return false;
    file.stationName = field(line, 0);
    QString text;
    if (!GetCsvField(line, 1, text))
        return false;
    file.recDevIdText = text;
    file.recDevId = text.toInt();
    if (GetCsvField(line, 2, text))
        file.revYear = text;
    return true;
}

bool readCountLine(CComtradeFile &file, ConfigLines &lines)
{
    QString line;
    if (!lines.next(line))
        return false;
    file.totalChannels = field(line, 0).toInt();
    file.analogCount = 0;
    file.digitalCount = 0;
    for (int n = 1; n <= 2; ++n) {
        QString text;
        if (!GetCsvField(line, n, text) || text.size() < 2)
            continue;
        const QChar kind = text.at(text.size() - 1).toUpper();
        text.chop(1);
        if (kind == QLatin1Char('A'))
            file.analogCount = text.toInt();
        else if (kind == QLatin1Char('D'))
            file.digitalCount = text.toInt();
    }
    // A negative count would pass the sum and size containers negatively.
    if (file.analogCount < 0 || file.digitalCount < 0
        || qint64(file.analogCount) + file.digitalCount != file.totalChannels) {
        fail(file, CComtradeFile::tr("Channel Count Error"));
        return false;
    }
    if (file.analogCount > CComtradeFile::maxChannels
        || file.digitalCount > CComtradeFile::maxChannels) {
        fail(file, CComtradeFile::tr("Channel Count Over Limited")
                       + QStringLiteral("(2048A,2048D)!"));
        return false;
    }
    return true;
}

// The four fields every channel line starts with.
template <class Channel>
void takeIdentity(QString &text, Channel &channel)
{
    channel.number = wholeNumber(takeField(text));
    channel.chId = takeField(text);
    channel.phaseId = takeField(text);
    channel.circuit = takeField(text);
}

AnalogChannel analogFromLine(QString text)
{
    AnalogChannel channel;
    takeIdentity(text, channel);
    channel.fileUnit = takeField(text);
    channel.unit = channel.fileUnit;
    channel.multiplier = takeField(text).toDouble();
    channel.adder = takeField(text).toDouble();
    channel.skew = takeField(text).toDouble();
    channel.minValue = wholeNumber(takeField(text));
    channel.maxValue = wholeNumber(takeField(text));
    channel.primary = takeField(text).toDouble();
    channel.secondary = takeField(text).toDouble();
    const QString side = takeField(text);
    const bool secondary = side.isEmpty() || side.at(0) == QLatin1Char('s')
                           || side.at(0) == QLatin1Char('S');
    channel.psCode = secondary ? 2 : 1;
    return channel;
}

DigitalChannel statusFromLine(QString text)
{
    DigitalChannel channel;
    takeIdentity(text, channel);
    channel.normalState = quint8(takeField(text).toUShort());
    return channel;
}

bool readChannelLines(CComtradeFile &file, ConfigLines &lines)
{
    QString line;
    file.analogChannels.clear();
    file.analogChannels.reserve(file.analogCount);
    for (int i = 0; i < file.analogCount; ++i) {
        if (!lines.next(line))
            return false;
        file.analogChannels.append(analogFromLine(line));
    }
    file.SetUnitMode(2);

    file.digitalChannels.clear();
    file.digitalChannels.reserve(file.digitalCount);
    for (int i = 0; i < file.digitalCount; ++i) {
        if (!lines.next(line))
            return false;
        file.digitalChannels.append(statusFromLine(line));
    }
    return true;
}

bool readFixedRates(CComtradeFile &file, ConfigLines &lines)
{
    file.sampleRates.fill(0.0, file.rateCount);
    file.segmentCounts.fill(0, file.rateCount);
    QString line;
    for (int i = 0; i < file.rateCount; ++i) {
        if (!lines.next(line))
            return false;
        const double rate = field(line, 0).toDouble();
        if (rate == 0.0)
            break;
        file.sampleRates[i] = rate;
        QString endSample;
        if (!GetCsvField(line, 1, endSample))
            break;
        file.segmentCounts[i] = std::max<qint32>(0, wholeNumber(endSample));
    }
    // The last pair of neighbouring segments that differ decides. Equal end
    // sample numbers are a segment without samples (recorders repeat the
    // last one for unused rate lines), which says nothing about the form;
    // pairs that are all equal read as counts. Where the last pair is equal
    // after rising ones, counts of equal segments look the same: the data
    // file reader settles that from the records the file holds.
    if (file.rateCount >= 2)
        file.cumulativeEndSamp = false;
    for (int k = 0; k + 1 < file.rateCount; ++k) {
        const qint64 step = qint64(file.segmentCounts.at(k + 1)) - file.segmentCounts.at(k);
        if (step != 0)
            file.cumulativeEndSamp = step > 0;
    }
    return true;
}

bool readRateLines(CComtradeFile &file, ConfigLines &lines)
{
    QString line;
    if (!lines.next(line)) // line frequency
        return false;
    file.lineFreq = field(line, 0).toDouble();

    if (!lines.next(line))
        return false;
    file.rateCount = wholeNumber(field(line, 0));
    if (file.rateCount > CComtradeFile::maxSegments)
        return false;
    if (file.rateCount >= 1)
        return readFixedRates(file, lines);

    // No rates: the data file's own time stamps give the time base.
    file.rateCount = 0;
    file.isTimeStamped = true;
    file.sampleRates.clear();
    file.segmentCounts.clear();
    if (!lines.next(line))
        return false;
    QString endSample;
    if (!GetCsvField(line, 1, endSample))
        return false;
    file.stampedSampleCount = wholeNumber(endSample);
    return true;
}

QString piece(const QStringList &pieces, int i)
{
    return i < pieces.size() ? pieces.at(i) : QString();
}

// Whether the text is one of the digit counts that recorders write as a
// plain decimal fraction of a second: ".5", ".75", ".7501", ".75011".
bool isDecimalFraction(const QString &digits)
{
    const int n = digits.size();
    if (n != 1 && n != 2 && n != 4 && n != 5)
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Milliseconds of a date line's fraction. One, two, four or five digits are
// a decimal fraction of a second, truncated to whole milliseconds (".75011"
// is 750 ms, ".5" 500 ms). Otherwise microseconds when above 1000, else
// milliseconds; a fraction that would still give a whole second or more
// (seven digits and more) is read by its first three digits.
int fractionMs(const QString &fraction)
{
    const QString digits = fraction.trimmed();
    if (isDecimalFraction(digits))
        return (digits + QStringLiteral("00")).left(3).toInt();
    const qint64 value = fraction.toLongLong();
    const qint64 ms = value > 1000 ? value / 1000 : value;
    if (ms >= 1000)
        return fraction.trimmed().left(3).toInt();
    return int(ms);
}

// The pieces of a date line d1/d2/yy,hh:mm:ss.ffffff.
struct DateLine
{
    int d1 = 0;
    int d2 = 0;
    int year = 0;
    QTime time;

    // d1 as the day and d2 as the month, or the other way round.
    QDate date(bool dayFirst) const
    {
        return dayFirst ? QDate(year, d2, d1) : QDate(year, d1, d2);
    }
    // Whether only the order other than dayFirst gives a valid date.
    bool onlyOther(bool dayFirst) const
    {
        return !date(dayFirst).isValid() && date(!dayFirst).isValid();
    }
};

DateLine dateLine(const QString &line)
{
    const int comma = line.indexOf(QLatin1Char(','));
    const QString datePart = comma < 0 ? line : line.left(comma);
    QString timePart = comma < 0 ? QString() : line.mid(comma + 1);
    const int secondComma = timePart.indexOf(QLatin1Char(','));
    if (secondComma >= 0)
        timePart.truncate(secondComma);

    DateLine parsed;
    const QStringList date = datePart.split(QLatin1Char('/'));
    parsed.d1 = piece(date, 0).toInt();
    parsed.d2 = piece(date, 1).toInt();
    const QString yearText = piece(date, 2);
    parsed.year = yearText.toInt();
    if (yearText.size() <= 2)
        parsed.year += parsed.year > 80 ? 1900 : 2000;

    const int dot = timePart.indexOf(QLatin1Char('.'));
    const QString clockText = dot < 0 ? timePart : timePart.left(dot);
    const QString fraction = dot < 0 ? QString() : timePart.mid(dot + 1);
    const QStringList clock = clockText.split(QLatin1Char(':'));
    parsed.time = QTime(piece(clock, 0).toInt(), piece(clock, 1).toInt(), piece(clock, 2).toInt(),
                        fractionMs(fraction));
    return parsed;
}

// dateOption 0 reads d1 as the month, any other value as the day. The 1999
// and later revisions write the day first, so where the setting's order
// gives no valid date for a line and the other order does, the file is read
// in the other order: that line, and the other one where that order gives
// it a valid date too (start and trigger straddling the 12th and 13th).
// Dates valid in the setting's order in a file without such a line read as
// the setting says.
bool readDateLines(CComtradeFile &file, ConfigLines &lines)
{
    const bool settingDayFirst = CWaveToolEnv::Instance()->DateOption != 0;
    QString line;
    if (!lines.next(line))
        return false;
    const DateLine start = dateLine(line);
    if (!lines.next(line))
        return false;
    const DateLine trigger = dateLine(line);

    const bool otherOrder = start.onlyOther(settingDayFirst) || trigger.onlyOther(settingDayFirst);
    const auto dateTime = [&](const DateLine &d) {
        const bool useOther = otherOrder && d.date(!settingDayFirst).isValid();
        return QDateTime(d.date(useOther ? !settingDayFirst : settingDayFirst), d.time);
    };
    file.startDateTime = dateTime(start);
    file.triggerDateTime = dateTime(trigger);

    file.ComputeTimeBase();
    file.display.lineBDot = 0;
    file.display.lineBTime = file.DotToTime(0);
    return true;
}

bool readTypeLines(CComtradeFile &file, ConfigLines &lines)
{
    QString line;
    if (!lines.next(line))
        return false;
    const QString type = field(line, 0).trimmed().toUpper();
    if (type == QLatin1String("ASCII")) {
        file.isAscii = true;
    } else if (type == QLatin1String("BINARY")) {
        file.isAscii = false;
    } else {
        fail(file, CComtradeFile::tr("Format Error!"));
        return false;
    }
    file.timeMult = lines.next(line) ? field(line, 0).toDouble() : 1.0;
    return true;
}

} // namespace

bool CComtradeFile::ReadConfigFile()
{
    isTimeStamped = false;
    QFile file(cfgPath);
    if (cfgPath.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        errorText = tr("Config Files Open Failed") + cfgPath;
        return false;
    }
    if (file.size() > maxConfigBytes) {
        errorText = tr("Config File %1 is too large").arg(cfgPath);
        return false;
    }
    QTextStream stream(&file);
    DetectTextCodec(stream);
    ConfigLines lines(stream, *this);
    return readStationLine(*this, lines) && readCountLine(*this, lines)
           && readChannelLines(*this, lines) && readRateLines(*this, lines)
           && readDateLines(*this, lines) && readTypeLines(*this, lines);
}
