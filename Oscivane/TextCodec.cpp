#include "TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

namespace {

// Decodes with a fresh converter state; clean means nothing invalid and no
// sequence left incomplete at the end.
bool decodesCleanly(const char *codecName, const QByteArray &bytes)
{
    QTextCodec *codec = QTextCodec::codecForName(codecName);
    if (!codec)
        return false;
    QTextCodec::ConverterState state;
    codec->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

bool IsCleanUtf8(const QByteArray &bytes)
{
    return decodesCleanly("UTF-8", bytes);
}

bool IsCleanGbk(const QByteArray &bytes)
{
    // Qt's GBK decoder reports nothing invalid for any input, so the byte
    // structure is checked here: ASCII, the one-byte 0x80 (the Euro sign of
    // the code page behind the codec), or a lead byte 0x81-0xFE followed by
    // a trail byte 0x40-0xFE other than 0x7F.
    const int size = bytes.size();
    for (int i = 0; i < size; ++i) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead <= 0x80)
            continue;
        if (lead == 0xFF || i + 1 >= size)
            return false;
        const unsigned char trail = static_cast<unsigned char>(bytes[++i]);
        if (trail < 0x40 || trail == 0x7F || trail == 0xFF)
            return false;
    }
    return decodesCleanly("GBK", bytes);
}

namespace {

// The encoding the readers take these bytes for: UTF-8 when they decode
// cleanly as UTF-8, else GBK when they do so as GBK; null for neither.
QTextCodec *detectedCodec(const QByteArray &bytes)
{
    if (IsCleanUtf8(bytes))
        return QTextCodec::codecForName("UTF-8");
    if (IsCleanGbk(bytes))
        return QTextCodec::codecForName("GBK");
    return nullptr;
}

} // namespace

QByteArray encodeForReaders(const QString &text)
{
    QTextCodec *locale = QTextCodec::codecForLocale();
    if (locale->canEncode(text)) {
        const QByteArray bytes = locale->fromUnicode(text);
        QTextCodec *detected = detectedCodec(bytes);
        if ((detected ? detected : locale)->toUnicode(bytes) == text)
            return bytes;
    }
    return QTextCodec::codecForName("UTF-8")->fromUnicode(text);
}

bool DetectTextCodec(QTextStream &stream)
{
    QIODevice *device = stream.device();
    if (!device || !device->isOpen() || !device->isReadable() || device->isSequential())
        return false;
    const QByteArray content = device->readAll();
    stream.seek(0);
    QTextCodec *codec = detectedCodec(content);
    if (codec)
        stream.setCodec(codec);
    return codec != nullptr;
}

bool readTextLines(const QString &path, const std::function<bool(const QString &line)> &take)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    DetectTextCodec(stream);
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (line.isEmpty() || !take(line))
            break;
    }
    return true;
}
