#ifndef OSCIVANE_UTILITIES_H
#define OSCIVANE_UTILITIES_H

#include <QBitArray>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QString>

class QTextStream;
class QWidget;

// Small stateless helpers shared by the file readers and writers.

// Reads lines until one is not empty (blanks count as text). Every line read
// raises lineCounter by one and is stored in line. False at the end of the
// stream, with line holding the last line read (unchanged if none was read).
bool ReadNextLine(QTextStream &stream, QString &line, unsigned &lineCounter);

// Field n (0-based) of a comma-separated line, untrimmed. False, with field
// unchanged, when the line has fewer than n commas or n is negative.
bool GetCsvField(const QString &line, int n, QString &field);

// Cuts the first comma-separated field off text.
void TakeCsvField(QString &text, QString &field);

// Bit n of a packed status word, counted from the least significant bit of
// the first byte. False for a negative n or a bit beyond length bytes.
bool GetBit(int n, int length, const unsigned char *bytes);
bool GetBit(int n, int length, const char *bytes);

// The last width (1 to 5) decimal digits of value, zero-padded; a width
// outside 1 to 5 gives an empty text. At width 5 the leading part is the
// whole quotient by 10000.
QString FormatDigits(int value, int width);

// Insertion after a position: below 0 to the front, 0 to size - 2 after that
// element, anything larger appends.
void InsertBits(QBitArray &target, const QBitArray &bits, int position);
void InsertBytes(QByteArray &target, const QByteArray &bytes, int position);

// Removes count elements at position; a run reaching the end cuts the
// container to position. Invalid positions and counts change nothing.
void RemoveBits(QBitArray &target, int position, int count);
void RemoveBytes(QByteArray &target, int position, int count);

void SetBackgroundColor(QWidget *widget, const QColor &color);
void SetForegroundColor(QWidget *widget, const QColor &color);
QColor BackgroundColor(const QWidget *widget);
QColor ForegroundColor(const QWidget *widget);

// Shifts the second and millisecond of t by ms without carrying into the
// minutes. When the second leaves 0 to 59 the result is the invalid
// date-time (a QDateTime cannot hold a valid date with an invalid time).
// out may be t itself.
void AddMilliseconds(const QDateTime &t, int ms, QDateTime &out);

// "%.3f " for |x| >= 0.01, else "%.5f " (with the trailing blank).
QString FormatValue(double x);

// The first of 1, 2, 4, 8, 16 not below x, 32 above 16; 1 below 1.
double PowerOfTwoStep(double x);

// 1 up to |x| = 1, 1 + int(|x|) up to 10, else |x| + 10.
double RoundUpRange(double x);

#endif
