#include "DataRecordReader.h"

#include <QIODevice>

#include <algorithm>

DataRecordReader::DataRecordReader(QIODevice &device, qint64 recordSize, qint64 chunkSize)
    : device(device)
    , record(std::max<qint64>(1, recordSize))
    , chunkRecords(std::max<qint64>(1, chunkSize / record))
{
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
