#ifndef OSCIVANE_DATARECORDREADER_H
#define OSCIVANE_DATARECORDREADER_H

#include <QtGlobal>

#include <vector>

class QIODevice;

// Reads the fixed-size records of a BINARY data file sequentially in large
// chunks, handing out only complete records: a partial record at the end of
// the file is not handed out. The device is expected to be open.
class DataRecordReader
{
public:
    static constexpr qint64 DefaultChunk = 4 * 1024 * 1024;

    DataRecordReader(QIODevice &device, qint64 recordSize, qint64 chunkSize = DefaultChunk);

    // Up to maxRecords complete records (at most one chunk) in records,
    // valid until the next call; the number handed out, 0 at the end.
    qint64 next(qint64 maxRecords, const uchar *&records);

    // Hands the records out in order, chunk by chunk, until maxRecords or
    // the end of the file: store(records, first, n) for records first ..
    // first + n - 1. Returns how many were handed out.
    template <class Store>
    qint64 readAll(qint64 maxRecords, Store store)
    {
        qint64 done = 0;
        while (done < maxRecords) {
            const uchar *chunk = nullptr;
            const qint64 n = next(maxRecords - done, chunk);
            if (n <= 0)
                break;
            store(chunk, done, n);
            done += n;
        }
        return done;
    }

    // Bytes delivered by the device so far.
    qint64 bytesRead() const { return delivered; }
    // Size of the read buffer: a whole number of records, at most one
    // chunk and, for a device of known size, at most what is left of it
    // (but one record).
    qint64 bufferBytes() const { return qint64(buffer.size()); }

private:
    QIODevice &device;
    qint64 record;
    qint64 chunkRecords;
    std::vector<uchar> buffer;
    qint64 delivered = 0;
    bool atEnd = false;
};

#endif
