#ifndef OSCIVANE_SAFENUMBERS_H
#define OSCIVANE_SAFENUMBERS_H

// Saturating conversions and arithmetic for pixel, sample and time values.
// Values come from files and settings and may be huge or not numbers at
// all; these keep every conversion defined, so no overflow or undefined
// cast reaches a caller.

#include <QtGlobal>

#include <climits>
#include <cmath>

// A 64-bit value held within int.
inline int narrowToInt(qint64 value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

// Integer part (toward zero) of a double, saturated near the ends of the
// 64-bit range; NaN gives 0.
inline qint64 truncateToInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return LLONG_MAX;
    if (value <= -9.2e18)
        return LLONG_MIN;
    return qint64(value);
}

// Integer part (toward zero) of a double, saturated to int; NaN gives 0,
// infinities the end they point to.
inline int truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

// As truncateToInt, but every value that is not finite gives 0: for numbers
// read from text, where an infinity is no number either.
inline int truncateFiniteToInt(double value)
{
    return std::isfinite(value) ? truncateToInt(value) : 0;
}

inline double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

inline qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b < 0 ? LLONG_MIN : LLONG_MAX;
    return sum;
}

inline qint64 saturatingMultiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return ((a < 0) != (b < 0)) ? LLONG_MIN : LLONG_MAX;
    return product;
}

#endif
