#include "DataLineReader.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

DataLineReader::DataLineReader(QIODevice &device, qint64 chunkSize, qint64 lineLimit)
    : device(device)
    , chunk(std::max<qint64>(1, chunkSize))
    , limit(std::max<qint64>(1, lineLimit))
{
    // No bigger than the file (and one byte, so that its end shows without
    // growing the buffer): the buffer is zero-filled once, and a small file
    // should not pay for a whole chunk.
    qint64 size = std::min(chunk, limit + 1);
    if (!device.isSequential())
        size = std::min(size, std::max<qint64>(0, device.size() - device.pos()) + 1);
    buffer.resize(size_t(size));
}

DataLineReader::Result DataLineReader::next(const char *&begin, const char *&end)
{
    qint64 scanFrom = pos;
    for (;;) {
        const char *base = buffer.data();
        const void *newline = std::memchr(base + scanFrom, '\n', size_t(fill - scanFrom));
        if (newline) {
            begin = base + pos;
            end = static_cast<const char *>(newline);
            pos = end - base + 1;
            return Line;
        }
        if (fill - pos > limit) {
            skipRestOfLine();
            return TooLong;
        }
        if (atEnd) {
            if (pos == fill)
                return End;
            begin = base + pos;
            end = base + fill;
            pos = fill;
            return Line;
        }
        // Only the bytes that arrive now still need searching.
        const qint64 searched = fill - pos;
        if (!refill())
            atEnd = true;
        scanFrom = pos + searched;
    }
}

bool DataLineReader::refill()
{
    if (pos > 0) {
        std::memmove(buffer.data(), buffer.data() + pos, size_t(fill - pos));
        fill -= pos;
        pos = 0;
    }
    if (fill == qint64(buffer.size())) {
        // A line longer than the buffer: room for it, up to one byte past
        // the limit so that an over-long line shows as such.
        const qint64 grown = std::min(qint64(buffer.size()) * 2, limit + 1);
        if (grown <= fill)
            return false;
        buffer.resize(size_t(grown));
    }
    const qint64 got = device.read(buffer.data() + fill, qint64(buffer.size()) - fill);
    if (got <= 0)
        return false;
    fill += got;
    delivered += got;
    return true;
}

void DataLineReader::skipRestOfLine()
{
    for (;;) {
        const char *base = buffer.data();
        const void *newline = std::memchr(base + pos, '\n', size_t(fill - pos));
        if (newline) {
            pos = static_cast<const char *>(newline) - base + 1;
            return;
        }
        pos = 0;
        fill = 0;
        if (atEnd)
            return;
        const qint64 got = device.read(buffer.data(), qint64(buffer.size()));
        if (got <= 0) {
            atEnd = true;
            return;
        }
        fill = got;
        delivered += got;
    }
}
