#ifndef OSCIVANE_DATALINEREADER_H
#define OSCIVANE_DATALINEREADER_H

#include <QtGlobal>

#include <vector>

class QIODevice;

// Hands out the lines of a device as byte ranges, reading it sequentially
// in large chunks: the ASCII data readers call it once per sample, so a
// line costs no read call and no allocation. A line ends at "\n" (not part
// of the range; a "\r" before it stays); the last line may end at the end of
// the device. The buffer grows only for a line longer than one chunk, and
// never beyond the line limit: a longer line is skipped whole and reported
// as too long.
class DataLineReader
{
public:
    enum Result { Line, TooLong, End };

    static constexpr qint64 DefaultChunk = 4 * 1024 * 1024;
    static constexpr qint64 DefaultLineLimit = 256 * 1024 * 1024;

    explicit DataLineReader(QIODevice &device, qint64 chunkSize = DefaultChunk,
                            qint64 lineLimit = DefaultLineLimit);

    // The next line in [begin, end), valid until the next call. TooLong and
    // End leave begin and end unchanged.
    Result next(const char *&begin, const char *&end);

    // Bytes delivered by the device so far.
    qint64 bytesRead() const { return delivered; }
    // Size of the read buffer now: one chunk at first, or for a device of
    // known size at most what is left of it plus one byte; more only for a
    // line longer than that.
    qint64 bufferBytes() const { return qint64(buffer.size()); }

private:
    // Moves the unread bytes to the front and appends what the device
    // delivers; false when it delivers nothing more.
    bool refill();
    // Skips the rest of an over-long line, up to and including its "\n".
    void skipRestOfLine();

    QIODevice &device;
    std::vector<char> buffer;
    qint64 chunk;
    qint64 limit;
    qint64 pos = 0;  // first unread byte in buffer
    qint64 fill = 0; // bytes held in buffer
    qint64 delivered = 0;
    bool atEnd = false;
};

#endif
