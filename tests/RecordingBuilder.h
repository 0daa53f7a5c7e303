#ifndef OSCIVANE_TESTS_RECORDINGBUILDER_H
#define OSCIVANE_TESTS_RECORDINGBUILDER_H

#include "CComtradeFile.h"

#include <QBitArray>
#include <QByteArray>
#include <QVector>

#include <cmath>
#include <memory>

// Recordings built in memory, as the readers would leave them, for tests of
// the operations that run after reading. The wave view's recordings
// (guisupport::makeRecording) and the writers' fixtures are built from the
// same pieces.
namespace recording {

struct Segment
{
    double rate;
    int count;
};

// An analog channel with every sample valid.
inline AnalogChannel analog(int number, const QString &chId, const QString &unit,
                            const QVector<qint32> &samples)
{
    AnalogChannel channel;
    channel.number = number;
    channel.chId = chId;
    channel.unit = unit;
    channel.fileUnit = unit;
    channel.samples = samples;
    channel.valid = QBitArray(samples.size(), true);
    return channel;
}

// The value conversion of a channel: value = multiplier x sample + adder,
// on the primary or secondary side (psCode) of a primary / secondary ratio.
inline void setConversion(AnalogChannel &channel, double multiplier, double adder, quint8 psCode,
                          double primary, double secondary)
{
    channel.multiplier = multiplier;
    channel.adder = adder;
    channel.psCode = psCode;
    channel.primary = primary;
    channel.secondary = secondary;
}

// An analog channel with the given value conversion (number 0, no name).
inline AnalogChannel makeAnalog(const QString &unit, quint8 psCode, double primary,
                                double secondary, double multiplier, double adder,
                                const QVector<qint32> &samples)
{
    AnalogChannel channel = analog(0, QString(), unit, samples);
    setConversion(channel, multiplier, adder, psCode, primary, secondary);
    return channel;
}

inline DigitalChannel digital(int number, const QString &chId, const QByteArray &states)
{
    DigitalChannel channel;
    channel.number = number;
    channel.chId = chId;
    channel.states = states;
    return channel;
}

// The rate segments, and the time stamps of their samples in microseconds
// from the first: sample i lies one period of its segment after sample
// i - 1, rounded to a whole microsecond (a segment without a usable rate
// adds no time).
inline void setSegments(CComtradeFile &file, const QVector<int> &counts,
                        const QVector<double> &rates)
{
    file.rateCount = counts.size();
    file.segmentCounts = counts;
    file.sampleRates = rates;
    file.timeStamps.clear();
    double us = 0.0;
    for (int k = 0; k < counts.size(); ++k) {
        const double rate = rates.value(k);
        const double step = rate > 0.0 && std::isfinite(rate) ? 1e6 / rate : 0.0;
        for (int l = 0; l < counts.at(k); ++l) {
            file.timeStamps.append(qint64(std::llround(us)));
            us += step;
        }
    }
}

// A recording with the given segments, analog channels U1, U2, ... (unit V)
// and status channels S1, S2, ...; every series holds the segments' total
// of zeros.
inline std::unique_ptr<CComtradeFile> make(const QVector<Segment> &segments, int analogCount,
                                           int statusCount = 0)
{
    auto file = std::make_unique<CComtradeFile>();
    QVector<int> counts;
    QVector<double> rates;
    int total = 0;
    for (const Segment &segment : segments) {
        counts.append(segment.count);
        rates.append(segment.rate);
        total += std::max(0, segment.count);
    }
    setSegments(*file, counts, rates);
    file->analogCount = analogCount;
    file->digitalCount = statusCount;
    file->totalChannels = analogCount + statusCount;
    for (int c = 0; c < analogCount; ++c)
        file->analogChannels.append(
            analog(c + 1, QStringLiteral("U%1").arg(c + 1), QStringLiteral("V"), QVector<qint32>(total, 0)));
    for (int d = 0; d < statusCount; ++d)
        file->digitalChannels.append(
            digital(d + 1, QStringLiteral("S%1").arg(d + 1), QByteArray(total, '\0')));
    return file;
}

// round(amplitude * sin(360 * k / perCycle + phaseDeg)) for k = 0 .. count - 1.
inline QVector<qint32> sine(int count, double amplitude, int perCycle, double phaseDeg = 0.0)
{
    QVector<qint32> values(count);
    for (int k = 0; k < count; ++k)
        values[k] = qint32(std::lround(amplitude
                                       * std::sin((360.0 * k / perCycle + phaseDeg) * M_PI / 180)));
    return values;
}

// Writes values into the samples of channel c from sample first on.
inline void put(CComtradeFile &file, int c, int first, const QVector<qint32> &values)
{
    QVector<qint32> &samples = file.analogChannels[c].samples;
    for (int k = 0; k < values.size() && first + k < samples.size(); ++k)
        samples[first + k] = values.at(k);
}

} // namespace recording

#endif
