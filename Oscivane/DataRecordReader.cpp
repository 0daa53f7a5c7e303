#include "DataRecordReader.h"

#include <QIODevice>

#include <algorithm>

namespace {

// Bytes still to come from a device of known size, else the chunk.
qint64 bytesAhead(const QIODevice &device, qint64 chunk)
{
    if (device.isSequential())
        return chunk;
    return std::max<qint64>(0, device.size() - device.pos());
}

} // namespace

DataRecordReader::DataRecordReader(QIODevice &device, qint64 recordSize, qint64 chunkSize)
    : device(device)
    , record(std::max<qint64>(1, recordSize))
{
    // No bigger than the file: the buffer is zero-filled once, and a small
    // file should not pay for a whole chunk. A file that grows meanwhile is
    // still read whole, in more chunks.
    const qint64 chunk = std::max<qint64>(1, chunkSize / record);
    chunkRecords = std::clamp<qint64>(bytesAhead(device, chunk * record) / record, 1, chunk);
    buffer.resize(size_t(chunkRecords * record));
}

qint64 DataRecordReader::next(qint64 maxRecords, const uchar *&records)
{
    if (atEnd || maxRecords <= 0)
        return 0;
    const qint64 wanted = std::min(maxRecords, chunkRecords) * record;
    char *target = reinterpret_cast<char *>(buffer.data());
    // A read may deliver less than asked; only the end of the file stops.
    qint64 got = 0;
    while (got < wanted) {
        const qint64 n = device.read(target + got, wanted - got);
        if (n <= 0) {
            atEnd = true;
            break;
        }
        got += n;
    }
    delivered += got;
    records = buffer.data();
    return got / record;
}
