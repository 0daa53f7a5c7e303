#ifndef OSCIVANE_TESTS_RECORDINGBUILDER_H
#define OSCIVANE_TESTS_RECORDINGBUILDER_H

#include "CComtradeFile.h"

#include <QBitArray>
#include <QByteArray>
#include <QVector>

#include <cmath>
#include <memory>

// Recordings built in memory, as the readers would leave them, for tests of
// the operations that run after reading.
namespace recording {

struct Segment
{
    double rate;
    int count;
};

// A recording with the given segments, analog channels (unit V) and status
// channels; every series holds the segments' total of zeros, and sample i
// is stamped at the end of the previous sample's period (the first at 0).
inline std::unique_ptr<CComtradeFile> make(const QVector<Segment> &segments, int analog,
                                           int status = 0)
{
    auto file = std::make_unique<CComtradeFile>();
    int total = 0;
    for (const Segment &segment : segments) {
        file->sampleRates.append(segment.rate);
        file->segmentCounts.append(segment.count);
        total += std::max(0, segment.count);
    }
    file->rateCount = segments.size();
    file->analogCount = analog;
    file->digitalCount = status;
    file->totalChannels = analog + status;
    qint64 stamp = 0;
    for (const Segment &segment : segments) {
        for (int k = 0; k < segment.count; ++k) {
            file->timeStamps.append(stamp);
            if (segment.rate > 0 && std::isfinite(segment.rate))
                stamp += qint64(1000000.0 / segment.rate);
        }
    }
    for (int c = 0; c < analog; ++c) {
        AnalogChannel channel;
        channel.number = c + 1;
        channel.chId = QStringLiteral("U%1").arg(c + 1);
        channel.samples = QVector<qint32>(total, 0);
        channel.valid = QBitArray(total, true);
        file->analogChannels.append(channel);
    }
    for (int d = 0; d < status; ++d) {
        DigitalChannel channel;
        channel.number = d + 1;
        channel.chId = QStringLiteral("S%1").arg(d + 1);
        channel.states = QByteArray(total, '\0');
        file->digitalChannels.append(channel);
    }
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
