#ifndef OSCIVANE_TESTS_STAMPEDFIXTURES_H
#define OSCIVANE_TESTS_STAMPEDFIXTURES_H

#include "TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QTime>
#include <QVector>

// Time-stamped recordings as real recorders write them: stamps that jitter
// by a microsecond about a steady rate.
namespace stampedfixtures {

// A spread of 0 .. range - 1 that follows no short pattern; 0 for sample 0.
inline int jitter(int i, int range)
{
    return i == 0 ? 0 : int(((quint32(i) * 2654435761u) >> 16) % quint32(range));
}

// 20,700 samples at 30 Hz less 0.0015 %: steps of 33331 and 33332 µs, each
// stamp up to 1 µs late on top; the last 689.93 s after the first.
inline QVector<qint64> thirtyHertzStamps()
{
    QVector<qint64> stamps(20700);
    for (int i = 0; i < stamps.size(); ++i)
        stamps[i] = qint64(i) * 66663 / 2 + jitter(i, 2);
    return stamps;
}

// 1,360 samples at 800 Hz, 1250 µs apart, each stamp up to 1 µs early or
// late: steps of 1248 to 1252 µs.
inline QVector<qint64> eightHundredHertzStamps()
{
    QVector<qint64> stamps(1360);
    for (int i = 0; i < stamps.size(); ++i)
        stamps[i] = qint64(i) * 1250 + (i == 0 ? 0 : jitter(i, 3) - 1);
    return stamps;
}

// A time of day ms after 08:00:00.000, as a date line gives it.
inline QByteArray timeOfDay(qint64 ms)
{
    return QTime(8, 0).addMSecs(int(ms)).toString("hh:mm:ss.zzz000").toLatin1();
}

// dir/name.cfg without rates (one analog channel, "0,N") and an ASCII
// dir/name.dat whose sample i has stamp stamps[i] x scale and the value
// i % 100. The first sample lies at 08:00:00.000 of 01/02/2021, the trigger
// triggerMs later; timeMult is the configuration's time multiplier.
inline bool writeStampedRecording(const QString &dir, const QString &name,
                                  const QVector<qint64> &stamps, qint64 triggerMs,
                                  qint64 scale = 1, const QByteArray &timeMult = "1")
{
    const QByteArray cfg = "Recorder,1,1999\n1,1A,0D\n1,Ua,A,,V,1,0,0,-99999,99998,1,1,S\n50\n0\n0,"
                           + QByteArray::number(stamps.size()) + "\n01/02/2021,08:00:00.000000\n"
                           + "01/02/2021," + timeOfDay(triggerMs) + "\nASCII\n" + timeMult + "\n";
    QByteArray dat;
    dat.reserve(stamps.size() * 24);
    for (int i = 0; i < stamps.size(); ++i)
        dat += QByteArray::number(i + 1) + ',' + QByteArray::number(stamps[i] * scale) + ','
               + QByteArray::number(i % 100) + '\n';
    return testsupport::writeFile(dir + '/' + name + ".cfg", cfg)
           && testsupport::writeFile(dir + '/' + name + ".dat", dat);
}

} // namespace stampedfixtures

#endif
