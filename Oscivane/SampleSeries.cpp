#include "SampleSeries.h"

#include "CComtradeFile.h"

#include <algorithm>
#include <cstring>

bool SampleSeries::checkCount(CComtradeFile &file, qint64 count, qint64 fileSamples,
                              bool allowMissing)
{
    if (count > MaxSamples) {
        file.errorText = CComtradeFile::tr("Too many samples: the configuration gives %1, "
                                           "a recording holds at most %2")
                             .arg(count)
                             .arg(MaxSamples);
        return false;
    }
    const qint64 missing = count - std::max<qint64>(0, fileSamples);
    if (missing <= 0)
        return true;
    if (allowMissing) {
        const qint64 bytesPerSample = 9 + 4 * qint64(file.analogCount) + file.digitalCount;
        if (missing <= std::max(fileSamples, MissingBytesAllowed / bytesPerSample))
            return true;
    }
    file.errorText = CComtradeFile::tr("Data File %1 can hold at most %2 samples, "
                                       "too few for the %3 of the configuration")
                         .arg(file.datPath)
                         .arg(std::max<qint64>(0, fileSamples))
                         .arg(count);
    return false;
}

qint64 SampleSeries::recordSize(int analogCount, int digitalCount)
{
    return 8 + 2 * qint64(analogCount) + 2 * ((qint64(digitalCount) + 15) / 16);
}

qint64 SampleSeries::asciiCapacity(qint64 fileSize, qint64 channelCount)
{
    // A line needs channelCount + 1 commas and its line feed; the last line
    // may go without one.
    return (std::max<qint64>(0, fileSize) + 1) / (channelCount + 2);
}

SampleSeries::SampleSeries(CComtradeFile &file, int count)
{
    const int n = std::max(0, count);
    analogData.reserve(size_t(file.analogChannels.size()));
    validBits.reserve(size_t(file.analogChannels.size()));
    for (AnalogChannel &channel : file.analogChannels) {
        channel.samples = QVector<qint32>(n, 0);
        channel.valid = QBitArray(n, true);
        analogData.push_back(channel.samples.data());
        validBits.push_back(&channel.valid);
    }
    statusData.reserve(size_t(file.digitalChannels.size()));
    for (DigitalChannel &channel : file.digitalChannels) {
        channel.states = QByteArray(n, '\0');
        statusData.push_back(channel.states.data());
    }
    file.timeStamps = QVector<qint64>(n, 0);
    stampData = file.timeStamps.data();
    file.fullScales = QVector<double>(file.analogCount, 10.0);
}

void SampleSeries::setInvalid(int channel, int index)
{
    validBits[size_t(channel)]->clearBit(index);
}

void SampleSeries::markMissing(int from, int to)
{
    if (from >= to)
        return;
    const size_t length = size_t(to - from);
    for (size_t c = 0; c < analogData.size(); ++c) {
        std::fill_n(analogData[c] + from, length, 0);
        validBits[c]->fill(false, from, to);
    }
    for (char *states : statusData)
        std::memset(states + from, 0, length);
}
