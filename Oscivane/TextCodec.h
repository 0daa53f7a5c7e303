#ifndef OSCIVANE_TEXTCODEC_H
#define OSCIVANE_TEXTCODEC_H

#include <functional>

class QByteArray;
class QString;
class QTextStream;

// Chooses the encoding of the text a stream reads by trial decoding of the
// whole remaining content of its device: "UTF-8" when it decodes cleanly,
// else "GBK" when it does; true when one was chosen. Otherwise the stream
// keeps its encoding. The stream is rewound to the device's first byte.
// Without an open, readable, seekable device nothing is read or changed.
bool DetectTextCodec(QTextStream &stream);

// Reads the text file at path in the encoding DetectTextCodec chooses and
// hands take its lines one by one, up to the first empty line, the end, or
// a take that returns false. False when the file cannot be opened.
bool readTextLines(const QString &path, const std::function<bool(const QString &line)> &take);

// The text in the locale's encoding, as a text stream would write it. When
// that cannot hold the text, or its bytes would be taken for another
// encoding by DetectTextCodec, UTF-8, which the detection tries first, so
// that the text always reads back as written.
QByteArray encodeForReaders(const QString &text);

// Byte-level checks behind the detection. Clean means no invalid sequence
// and no sequence cut off at the end.
bool IsCleanUtf8(const QByteArray &bytes);
bool IsCleanGbk(const QByteArray &bytes);

#endif
