#ifndef OSCIVANE_ASCIIFIELDSCANNER_H
#define OSCIVANE_ASCIIFIELDSCANNER_H

#include <QtGlobal>

#include <vector>

// Splits one line of an ASCII data file at "," and converts its leading
// fields to integers, with the results of decoding the line as UTF-8,
// simplifying its white space, splitting it keeping empty parts and
// converting each part with QString::toLongLong; a part that is no whole
// number of 64 bits but a finite number (a decimal or exponent form, or
// more digits) gives its integer part toward zero, saturated; any other
// part is text and gives 0. Lines of printable ASCII and blanks are
// scanned straight from the bytes; any other byte sends the line through
// that QString road, so both give the same numbers.
class AsciiFieldScanner
{
public:
    // Converts at most `wanted` leading fields; later ones are only counted.
    explicit AsciiFieldScanner(int wanted);

    // Scans [begin, end) and returns the number of fields (at least 1).
    int scan(const char *begin, const char *end);

    // Field i (below the wanted count and the last scan's field count) as
    // toLongLong gives it.
    qint64 longValue(int i) const { return values[size_t(i)]; }
    // Whether field i (as for longValue) held nothing but white space.
    bool isEmpty(int i) const { return kinds[size_t(i)] == Empty; }
    // Whether field i (as for longValue) held a number.
    bool isNumber(int i) const { return kinds[size_t(i)] == Number; }

    // Whether the last scan had to take the QString road.
    bool usedFallback() const { return fallback; }

private:
    int scanSlow(const char *begin, const char *end);

    enum Kind : char { Empty, Number, Text };

    std::vector<qint64> values;
    std::vector<Kind> kinds;
    int wantedFields;
    bool fallback = false;
};

#endif
