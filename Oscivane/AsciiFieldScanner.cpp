#include "AsciiFieldScanner.h"

#include "SafeNumbers.h"

#include <QByteArray>
#include <QString>
#include <QStringRef>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// White space as QString::simplified and the number conversion see it,
// within ASCII.
inline bool isBlank(unsigned char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// Bytes that mean the same as bytes and as UTF-8 text: printable ASCII and
// the blanks. Anything else (UTF-8 sequences, control bytes) might be a
// Unicode space or minus sign, so such a line takes the QString road.
inline bool isPlain(unsigned char c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 9 && c <= 13);
}

constexpr quint64 maxMagnitude = ~quint64(0);

// The value of a long run of digits; false when it does not fit 64 bits.
bool exactMagnitude(const unsigned char *begin, const unsigned char *end, quint64 &magnitude)
{
    magnitude = 0;
    for (const unsigned char *p = begin; p < end; ++p) {
        const unsigned digit = unsigned(*p - '0');
        if (magnitude > (maxMagnitude - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    return true;
}
constexpr quint64 int64Limit = quint64(1) << 63; // |INT64_MIN|

// A field that is no whole number of 64 bits may still be a number: a
// decimal or exponent form ("12.5", "1e3") or digits beyond 64 bits. Such a
// number gives its integer part (toward zero, saturated); false for text
// that is no finite number.
template <typename Text>
bool decimalValue(const Text &text, qint64 &value)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    value = truncateToInt64(d);
    return true;
}

// decimalValue of the bytes [begin, end) of a plain field less its blanks
// (0 for text); out of line, off the path of whole numbers.
Q_NEVER_INLINE bool otherNumber(const unsigned char *begin, const unsigned char *end, qint64 &value)
{
    while (end > begin && isBlank(end[-1]))
        --end;
    value = 0;
    return decimalValue(QByteArray::fromRawData(reinterpret_cast<const char *>(begin), int(end - begin)),
                        value);
}

} // namespace

AsciiFieldScanner::AsciiFieldScanner(int wanted)
    : values(size_t(std::max(0, wanted)), 0)
    , kinds(size_t(std::max(0, wanted)), Empty)
    , wantedFields(std::max(0, wanted))
{
}

int AsciiFieldScanner::scan(const char *begin, const char *end)
{
    fallback = false;
    const auto *p = reinterpret_cast<const unsigned char *>(begin);
    const auto *e = reinterpret_cast<const unsigned char *>(end);
    int field = 0;
    for (;;) {
        // [blanks] [sign] digits [blanks], then "," or the end of the line.
        while (p < e && isBlank(*p))
            ++p;
        const bool blank = p >= e || *p == ',';
        const unsigned char *fieldBegin = p;
        bool negative = false;
        if (p < e && (*p == '+' || *p == '-')) {
            negative = *p == '-';
            ++p;
        }
        const unsigned char *digitsBegin = p;
        quint64 magnitude = 0;
        for (; p < e && unsigned(*p - '0') < 10u; ++p)
            magnitude = magnitude * 10 + unsigned(*p - '0');
        const bool digits = p != digitsBegin;
        // Up to 19 digits cannot wrap; longer runs are summed again with care.
        const bool overflow = p - digitsBegin > 19 && !exactMagnitude(digitsBegin, p, magnitude);
        while (p < e && isBlank(*p))
            ++p;
        bool integer = digits && !overflow
                       && (negative ? magnitude <= int64Limit : magnitude < int64Limit);
        if (p < e && *p != ',') {
            integer = false;
            for (; p < e && *p != ','; ++p) {
                if (!isPlain(*p))
                    return scanSlow(begin, end);
            }
        }
        if (field < wantedFields) {
            qint64 value = 0;
            bool number = integer;
            if (integer) {
                value = negative ? qint64(0 - magnitude) : qint64(magnitude);
            } else if (!blank) {
                number = otherNumber(fieldBegin, p, value);
            }
            values[size_t(field)] = value;
            kinds[size_t(field)] = blank ? Empty : number ? Number : Text;
        }
        ++field;
        if (p >= e)
            return field;
        ++p; // the comma
    }
}

int AsciiFieldScanner::scanSlow(const char *begin, const char *end)
{
    fallback = true;
    const QString line = QString::fromUtf8(begin, int(end - begin)).simplified();
    const QVector<QStringRef> parts = line.splitRef(QLatin1Char(','), Qt::KeepEmptyParts);
    const int converted = std::min(parts.size(), wantedFields);
    for (int i = 0; i < converted; ++i) {
        const QStringRef part = parts.at(i).trimmed();
        bool number = false;
        qint64 value = part.toLongLong(&number);
        if (!number && !part.isEmpty())
            number = decimalValue(part, value);
        values[size_t(i)] = number ? value : 0;
        kinds[size_t(i)] = part.isEmpty() ? Empty : number ? Number : Text;
    }
    return parts.size();
}
