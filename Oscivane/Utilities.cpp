/*
 * Splits text lines into comma fields, reads bits from packed bytes, edits bit and byte arrays,
 * and formats and rounds numbers. Nothing is kept between calls; results go back through return
 * values or reference parameters. The bit and byte editors share insertionIndex and
 * removalIgnored, so both kinds of array follow the same position rules.
 */
#include "Utilities.h"

#include <QPalette>
#include <QTextStream>
#include <QTime>
#include <QWidget>

#include <cmath>

bool ReadNextLine(QTextStream &stream, QString &line, unsigned &lineCounter)
{
    while (!stream.atEnd()) {
        line = stream.readLine();
        // Skipped empty lines count too, so a counter started at 0 holds the line number of the
        // text returned.
        ++lineCounter;
        if (!line.isEmpty())
            return true;
    }
    return false;
}

bool GetCsvField(const QString &line, int n, QString &field)
{
    if (n < 0)
        return false;
    int start = 0;
    // Each pass steps over one comma, so start ends just behind the nth one. In "a,,c" field 1 is
    // empty but found, and field 2 starts at index 3 and runs to the end.
    for (int skipped = 0; skipped < n; ++skipped) {
        const int comma = line.indexOf(QLatin1Char(','), start);
        if (comma < 0)
            return false;
        start = comma + 1;
    }
    const int end = line.indexOf(QLatin1Char(','), start);
    field = end < 0 ? line.mid(start) : line.mid(start, end - start);
    return true;
}

void TakeCsvField(QString &text, QString &field)
{
    const int comma = text.indexOf(QLatin1Char(','));
    // Without a comma the whole text is the last field. "a" and "a," both leave text empty, so it
    // does not tell them apart afterwards.
    if (comma < 0) {
        field = text;
        text.clear();
        return;
    }
    field = text.left(comma);
    text = text.mid(comma + 1);
}

bool GetBit(int n, int length, const unsigned char *bytes)
{
    // A negative n is refused first because -1 / 8 is 0 in C++ and would pass the length test.
    // With length 2, bit 15 is the top bit of the second byte and bit 16 is refused.
    if (n < 0 || !bytes || n / 8 >= length)
        return false;
    return (bytes[n / 8] >> (n % 8)) & 1u;
}

bool GetBit(int n, int length, const char *bytes)
{
    return GetBit(n, length, reinterpret_cast<const unsigned char *>(bytes));
}

QString FormatDigits(int value, int width)
{
    if (width < 1 || width > 5)
        return QString();
    const int digits[5] = {value / 10000, value % 10000 / 1000, value % 1000 / 100,
                           value % 100 / 10, value % 10};
    QString text;
    // Takes digits from the right end: 12345 at width 3 gives "345", 7 at width 2 gives "07".
    for (int i = 5 - width; i < 5; ++i)
        text += QString::asprintf("%d", digits[i]);
    return text;
}

namespace {

// Index at which inserted elements start, per the shared insertion rule.
int insertionIndex(int oldSize, int position)
{
    if (position < 0)
        return 0;
    if (position <= oldSize - 2)
        return position + 1;
    return oldSize;
}

// True when a removal of count at position changes nothing.
bool removalIgnored(int size, int position, int count)
{
    return count <= 0 || position < 0 || position >= size;
}

} // namespace

void InsertBits(QBitArray &target, const QBitArray &bits, int position)
{
    const QBitArray inserted = bits; // target and bits may be one array
    const int oldSize = target.size();
    const int count = inserted.size();
    if (count == 0)
        return;
    const int at = insertionIndex(oldSize, position);
    target.resize(oldSize + count);
    // Moving from the top down keeps a bit from being overwritten before it has been moved itself.
    for (int i = oldSize - 1; i >= at; --i)
        target.setBit(i + count, target.testBit(i));
    for (int i = 0; i < count; ++i)
        target.setBit(at + i, inserted.testBit(i));
}

void InsertBytes(QByteArray &target, const QByteArray &bytes, int position)
{
    const QByteArray inserted = bytes;
    target.insert(insertionIndex(target.size(), position), inserted);
}

void RemoveBits(QBitArray &target, int position, int count)
{
    const int size = target.size();
    if (removalIgnored(size, position, count))
        return;
    // Summed in 64 bits because position plus a huge count could overflow int. Removing 4 of 10
    // bits at 3 moves bits 7 to 9 down to 3 and leaves 6.
    if (qint64(position) + count < size) {
        for (int i = position; i + count < size; ++i)
            target.setBit(i, target.testBit(i + count));
        target.resize(size - count);
    } else {
        target.resize(position);
    }
}

void RemoveBytes(QByteArray &target, int position, int count)
{
    const int size = target.size();
    if (removalIgnored(size, position, count))
        return;
    if (qint64(position) + count < size)
        target.remove(position, count);
    else
        target.truncate(position);
}

namespace {

void setRoleColor(QWidget &widget, QPalette::ColorRole role, const QColor &color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

} // namespace

void SetBackgroundColor(QWidget *widget, const QColor &color)
{
    if (widget)
        setRoleColor(*widget, widget->backgroundRole(), color);
}

void SetForegroundColor(QWidget *widget, const QColor &color)
{
    if (widget)
        setRoleColor(*widget, widget->foregroundRole(), color);
}

QColor BackgroundColor(const QWidget *widget)
{
    return widget ? widget->palette().color(widget->backgroundRole()) : QColor();
}

QColor ForegroundColor(const QWidget *widget)
{
    return widget ? widget->palette().color(widget->foregroundRole()) : QColor();
}

void AddMilliseconds(const QDateTime &t, int ms, QDateTime &out)
{
    const QTime time = t.time();
    const qint64 total = qint64(time.msec()) + ms;
    // Rounds down, so that rest stays within 0 to 999 for negative totals too. From 10.200 s, -250
    // ms gives total -50, shift -1 and rest 950, hence 9.950 s.
    const qint64 shift = total >= 0 ? total / 1000 : -((999 - total) / 1000);
    const qint64 rest = total - 1000 * shift;
    const qint64 second = time.second() + shift;
    if (!time.isValid() || second < 0 || second > 59) {
        out = QDateTime();
        return;
    }
    QDateTime result = t;
    result.setTime(QTime(time.hour(), time.minute(), int(second), int(rest)));
    out = result;
}

QString FormatValue(double x)
{
    return QString::asprintf(std::fabs(x) >= 0.01 ? "%.3f " : "%.5f ", x);
}

double PowerOfTwoStep(double x)
{
    // Written as a negation so that NaN also gives 1.
    if (!(x >= 1.0))
        return 1.0;
    for (double step = 1.0; step <= 16.0; step *= 2.0)
        if (step >= x)
            return step;
    return 32.0;
}

double RoundUpRange(double x)
{
    const double a = std::fabs(x);
    if (a <= 1.0)
        return 1.0;
    // A whole number moves up too: 7.3 gives 8, and 10 gives 11.
    if (a <= 10.0)
        return 1.0 + std::floor(a);
    return (a / 10.0 + 1.0) * 10.0;
}
