#ifndef OSCIVANE_PHASORSERIES_H
#define OSCIVANE_PHASORSERIES_H

#include <QVector>

// One per-sample series of an analog channel's fundamental phasor (real
// part, imaginary part, RMS or angle). The series are computed only when the
// settings ask for it; otherwise they are all zero. An all-zero series holds
// no storage, only its length, so that a large recording does not carry four
// zero-filled arrays of doubles per channel. Every position reads 0 until the
// series is written, and every position outside the series reads 0 as well.
class PhasorSeries
{
public:
    PhasorSeries() = default;

    // Logical number of entries.
    int size() const { return length; }
    bool isEmpty() const { return length == 0; }
    // True once values are held; false while every entry is 0.
    bool isStored() const { return !values.isEmpty(); }

    // The entry at i; 0 for every i outside 0 .. size() - 1.
    double at(int i) const
    {
        return (i >= 0 && i < values.size()) ? values.at(i) : 0.0;
    }
    double operator[](int i) const { return at(i); }

    // n entries, all 0, without storage (releases held values).
    void fillZero(int n);
    // No entries.
    void clear();

    // Writable storage of size() entries, allocated (all 0) on first use.
    double *data();
    // The held values, or nullptr while the series is all zero.
    const double *constData() const;

    // Writes count values from source at positions position ..; positions
    // outside the series are left out.
    void setValues(int position, const double *source, int count);
    void setValue(int i, double value);

    // Full copy of the logical content.
    QVector<double> toVector() const;

    // Compares the logical content.
    bool operator==(const PhasorSeries &other) const;
    bool operator!=(const PhasorSeries &other) const { return !(*this == other); }

private:
    int length = 0;
    QVector<double> values; // empty, or exactly length entries
};

#endif
