/*
 * Keeps a series as a bare length until something is written: both setters go through data(),
 * whose first call allocates the full length as zeros.
 */
#include "PhasorSeries.h"

#include <algorithm>
#include <cstring>

void PhasorSeries::fillZero(int n)
{
    length = std::max(0, n);
    values = QVector<double>();
}

void PhasorSeries::clear()
{
    fillZero(0);
}

double *PhasorSeries::data()
{
    if (length == 0)
        return nullptr;
    if (values.isEmpty())
        values = QVector<double>(length, 0.0);
    return values.data();
}

const double *PhasorSeries::constData() const
{
    return values.isEmpty() ? nullptr : values.constData();
}

void PhasorSeries::setValues(int position, const double *source, int count)
{
    if (!source || count <= 0)
        return;
    qint64 first = position;
    // Taken in 64 bits so that position + count cannot overflow. With length 10, position -2 and
    // count 5 the range is cut to 0..3, and the copy starts at source[2].
    qint64 last = qint64(position) + count; // one past the end
    first = std::max<qint64>(first, 0);
    last = std::min<qint64>(last, length);
    if (first >= last)
        return;
    double *target = data();
    std::memcpy(target + first, source + (first - position), size_t(last - first) * sizeof(double));
}

void PhasorSeries::setValue(int i, double value)
{
    if (i < 0 || i >= length)
        return;
    data()[i] = value;
}

QVector<double> PhasorSeries::toVector() const
{
    if (!values.isEmpty())
        return values;
    return QVector<double>(length, 0.0);
}

bool PhasorSeries::operator==(const PhasorSeries &other) const
{
    if (length != other.length)
        return false;
    if (values.isEmpty() && other.values.isEmpty())
        return true;
    if (!values.isEmpty() && !other.values.isEmpty())
        return values == other.values;
    // Just one side holds storage here, so the two are equal only if every held value is 0.
    const QVector<double> &held = values.isEmpty() ? other.values : values;
    return std::all_of(held.cbegin(), held.cend(), [](double v) { return v == 0.0; });
}
