#ifndef OSCIVANE_TESTS_FUZZSUPPORT_H
#define OSCIVANE_TESTS_FUZZSUPPORT_H

#include "CComtradeFile.h"
#include "CMessageSeam.h"
#include "CWaveToolEnv.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// Shared set-up of the fuzz targets: the readers take paths, so every input
// is written to a file in a private temporary directory. The settings are
// loaded there too, so that no settings file of the caller's directory
// applies; the working directory is then restored for libFuzzer's corpus
// paths.
namespace fuzzsupport {

// Swallows every box: a fuzz run must never block on a dialog.
class SilentSeam : public CMessageSeam
{
public:
    void information(QWidget *, const QString &, const QString &) override {}
    void warning(QWidget *, const QString &, const QString &) override {}
    void informationOnTop(const QString &, const QString &) override {}
    void warningOnTop(const QString &, const QString &) override {}
};

inline QTemporaryDir &workDir()
{
    static QTemporaryDir dir(QDir::tempPath() + "/oscivane-fuzz-XXXXXX");
    return dir;
}

inline void initialize()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QString caller = QDir::currentPath();
    QDir::setCurrent(workDir().path());
    CWaveToolEnv::Instance();
    QDir::setCurrent(caller);
    static SilentSeam seam;
    CMessageSeam::install(&seam);
}

// Writes bytes to the file name in the work directory; its path, or an
// empty text when it cannot be written.
inline QString writeInput(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = workDir().path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    if (size > 0 && file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        return QString();
    return path;
}

// Channel records as the configuration reader leaves them: analog
// channels alternately of unit V and A (both full-scale classes).
inline void addChannels(CComtradeFile &file, int analog, int status)
{
    file.analogCount = analog;
    file.digitalCount = status;
    file.totalChannels = analog + status;
    for (int c = 0; c < analog; ++c) {
        AnalogChannel channel;
        channel.number = c + 1;
        channel.chId = c % 2 ? QStringLiteral("Ia") : QStringLiteral("Ub");
        channel.unit = c % 2 ? QStringLiteral("A") : QStringLiteral("V");
        file.analogChannels.append(channel);
    }
    for (int d = 0; d < status; ++d) {
        DigitalChannel channel;
        channel.number = d + 1;
        file.digitalChannels.append(channel);
    }
}

// What follows a successful data read on the open road, and the
// conversions the views use on the result.
inline void afterRead(CComtradeFile &file, bool expand)
{
    if (expand)
        file.ExpandLowRateSegments();
    file.PrepareDisplay();
    const int total = file.TotalDots();
    file.DotToX(total - 1);
    file.DotToTime(total / 2);
    file.XToTime(file.TotalWidth() / 3);
    for (const AnalogChannel &channel : file.analogChannels) {
        double value = 0;
        channel.ShowValueAt(total - 1, 2, &value);
    }
}

// One input of a data-file target: its first header bytes stand for the
// configuration (bit 0 of byte 0 ASCII, bytes 1 and 2 the analog and status
// channels), configure reads what else they hold, the rest is the data
// file. After a successful read the open road follows, with the low-rate
// expansion when expand. An input shorter than its header is passed over.
inline void readDataInput(const uint8_t *data, size_t size, size_t header,
                          const std::function<void(CComtradeFile &)> &configure,
                          bool (CComtradeFile::*read)(), bool expand)
{
    if (size < header || header < 3)
        return;
    auto file = std::make_unique<CComtradeFile>();
    file->isAscii = data[0] & 1;
    addChannels(*file, data[1] % 9, data[2] % 33);
    configure(*file);
    file->datPath = writeInput("fuzz.dat", data + header, size - header);
    if (((*file).*read)())
        afterRead(*file, expand);
}

} // namespace fuzzsupport

#endif
