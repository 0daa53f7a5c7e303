// Writes the demo's sample recordings, made up here from phasor models of
// a few typical faults, into <recordings dir>/<device>/:
//   DFR01/fault_ag_1999   COMTRADE 1999 BINARY, A-phase-to-ground fault on a
//                         220 kV line: three voltages, three currents, neutral
//                         current, breaker, trip and start status channels
//   DFR02/feeder_1991     COMTRADE 1991 ASCII, B-C fault on a 10 kV feeder
//   DFR03/multirate_1999  1999 ASCII, 2 kHz / 50 Hz / 2 kHz segments
//   DFR03/stamped_1999    1999 ASCII without rates (nrates 0): the data file
//                         carries the time of every sample
//   DFR04/chengdong_bc    1999 BINARY with GBK channel names, a .HDR header
//                         and a DFRConfig .AUX document
#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextCodec>
#include <QTime>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

const double pi = 3.14159265358979323846;
// The models all run at 50 Hz. configLines writes the same 50 as the line frequency, so the two
// must change together.
const double omega = 2.0 * pi * 50.0;

// The files store value / multiplier as a whole number. A multiplier of 0.01 therefore covers up
// to 327.67 in steps of 0.01, and 0.001 covers up to 32.767. The two ratio figures are written for
// the 1999 revision only.
struct Analog
{
    QString id;
    QString phase;
    QString circuit;
    QString unit;
    double multiplier;
    double primary;
    double secondary;
    // Secondary value at a time in seconds relative to the trigger.
    std::function<double(double)> value;
};

// normal is the resting state declared in the configuration. state gives 0 or 1 for a time in
// seconds relative to the trigger, like the value of an analog channel.
struct Status
{
    QString id;
    QString phase;
    QString circuit;
    int normal;
    std::function<int(double)> state;
};

struct Segment
{
    double rate;
    int count;
};

// start is the time of the first sample, and the trigger lies preTriggerSeconds later. The
// segments are needed for a stamped recording too, because sampleTimes builds the times from them.
struct Recording
{
    QString station;
    int deviceId = 1;
    bool rev1999 = true;
    bool binary = false;
    bool stamped = false; // no rates in the configuration
    QVector<Segment> segments;
    QDateTime start;
    double preTriggerSeconds = 0.1;
    QList<Analog> analogs;
    QList<Status> statuses;
    QTextCodec *codec = nullptr; // of the configuration text; null: UTF-8 (plain ASCII)
};

// Sine of rms value and angle in degrees.
double wave(double rms, double degrees, double t)
{
    // The root of 2 turns rms into peak: 57.7 V rms peaks at 81.6 V, which is 8160 counts at a
    // multiplier of 0.01.
    return rms * std::sqrt(2.0) * std::sin(omega * t + degrees * pi / 180.0);
}

// Fault current with its decaying DC offset from fault inception at t0.
double faultWave(double rms, double degrees, double t, double t0, double tau)
{
    const double phi = degrees * pi / 180.0;
    // The offset starts as the negative of the steady wave at t0, so the sum starts from zero.
    // With 7.5 A rms at -78 degrees and t0 = 0 the wave is -10.37 A and the offset +10.37 A; after
    // one tau of 0.04 s about 3.8 A of it are left. Times before t0 would make the exponential
    // grow, so callers use this from t0 on.
    const double dc = -std::sqrt(2.0) * rms * std::sin(omega * t0 + phi) * std::exp(-(t - t0) / tau);
    return wave(rms, degrees, t) + dc;
}

// Times of all samples in seconds from the first one.
QVector<double> sampleTimes(const Recording &recording)
{
    QVector<double> times;
    double t = 0.0;
    for (const Segment &segment : recording.segments)
        for (int i = 0; i < segment.count; ++i) {
            // The step after a sample uses the rate of its own segment, so the next segment starts
            // one old interval after the last sample. With 400 samples at 2 kHz the last lies at
            // 0.1995 s and the first of the next segment at 0.2 s.
            times.append(t);
            t += 1.0 / segment.rate;
        }
    return times;
}

int toCount(const Analog &channel, double t)
{
    const long count = std::lround(channel.value(t) / channel.multiplier);
    // The limits are the ones configLines declares for each analog channel. They also make the
    // value fit the qint16 of binaryData, and -32768 is never produced.
    return static_cast<int>(std::max(-32767L, std::min(32767L, count)));
}

QString number(double value)
{
    // Ten significant digits without trailing zeros: 220000.0 becomes 220000 and 0.001 stays
    // 0.001.
    return QString::number(value, 'g', 10);
}

// A date line: dd/mm/yyyy for 1999, mm/dd/yy for 1991. The samples use a
// day equal to the month, so readers set to either order agree.
QString dateLine(const QDateTime &when, bool rev1999)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // QDateTime counts milliseconds, but the field has six digits of a second. The zeros in front
    // matter: 20 ms must become 020000, since 20000 would read as 0.2 s.
    const QString clock = QStringLiteral("%1:%2:%3.%4")
                              .arg(time.hour(), 2, 10, QLatin1Char('0'))
                              .arg(time.minute(), 2, 10, QLatin1Char('0'))
                              .arg(time.second(), 2, 10, QLatin1Char('0'))
                              .arg(time.msec() * 1000, 6, 10, QLatin1Char('0'));
    if (rev1999)
        return QStringLiteral("%1/%2/%3,%4")
            .arg(date.day(), 2, 10, QLatin1Char('0'))
            .arg(date.month(), 2, 10, QLatin1Char('0'))
            .arg(date.year())
            .arg(clock);
    // The year keeps two digits and is padded as well, so a year ending in 05 gives 05 and not 5.
    return QStringLiteral("%1/%2/%3,%4")
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(clock);
}

// Readers find the fields by position, so the order of the lines is fixed: station, channel
// counts, analog channels, status channels, frequency, rates, start, trigger, data type, time
// factor. sampleTotal is used for stamped recordings only and must be the number of records in the
// data file.
QStringList configLines(const Recording &recording, int sampleTotal)
{
    QStringList lines;
    QString first = recording.station + QLatin1Char(',') + QString::number(recording.deviceId);
    // A 1991 file has no revision field; its first line ends with the device number.
    if (recording.rev1999)
        first += QStringLiteral(",1999");
    lines << first;
    const int analogs = recording.analogs.size();
    const int statuses = recording.statuses.size();
    // The total comes first, then the parts: 7 analog and 5 status channels give 12,7A,5D.
    lines << QStringLiteral("%1,%2A,%3D").arg(analogs + statuses).arg(analogs).arg(statuses);
    for (int i = 0; i < analogs; ++i) {
        const Analog &a = recording.analogs.at(i);
        // After the multiplier come a zero offset and a zero time skew, so a reader gets the value
        // back as multiplier x count. The range at the end must match the limits in toCount. The
        // texts go in through one arg call, so a percent sign in a name is not taken for a place
        // marker.
        QString line = QStringLiteral("%1,%2,%3,%4,%5,%6,0,0,-32767,32767")
                           .arg(i + 1)
                           .arg(a.id, a.phase, a.circuit, a.unit, number(a.multiplier));
        // S declares the values as secondary ones, which is what the value functions return; the
        // two figures before it let a reader convert them to primary.
        if (recording.rev1999)
            line += QStringLiteral(",%1,%2,S").arg(number(a.primary), number(a.secondary));
        lines << line;
    }
    for (int i = 0; i < statuses; ++i) {
        const Status &s = recording.statuses.at(i);
        // The 1991 line has no fields for phase and circuit, so those are dropped there.
        if (recording.rev1999)
            lines << QStringLiteral("%1,%2,%3,%4,%5")
                         .arg(i + 1)
                         .arg(s.id, s.phase, s.circuit)
                         .arg(s.normal);
        else
            lines << QStringLiteral("%1,%2,%3").arg(i + 1).arg(s.id).arg(s.normal);
    }
    lines << QStringLiteral("50");
    if (recording.stamped) {
        // Zero rates still need one line, with rate 0 and the number of the last sample. For 200 +
        // 400 samples the two lines are 0 and 0,600.
        lines << QStringLiteral("0") << QStringLiteral("0,%1").arg(sampleTotal);
    } else {
        lines << QString::number(recording.segments.size());
        // Each rate line carries the number of the last sample at that rate, counted from the
        // start of the recording, not the length of the segment. Segments of 400, 100 and 200
        // samples give 400, 500 and 700.
        int end = 0;
        for (const Segment &segment : recording.segments) {
            end += segment.count;
            lines << QStringLiteral("%1,%2").arg(number(segment.rate)).arg(end);
        }
    }
    // Rounded to whole milliseconds, the finest step dateLine can write; a lead of 0.1 s adds 100.
    const QDateTime trigger =
        recording.start.addMSecs(qRound64(recording.preTriggerSeconds * 1000.0));
    lines << dateLine(recording.start, recording.rev1999)
          << dateLine(trigger, recording.rev1999);
    lines << (recording.binary ? QStringLiteral("BINARY") : QStringLiteral("ASCII"));
    // The time factor of 1 leaves the times in the data file as microseconds. The 1991 format has
    // no such line.
    if (recording.rev1999)
        lines << QStringLiteral("1");
    return lines;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An existing file is replaced, and a write of fewer bytes than given counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "makesamples: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray encoded(const QString &text, QTextCodec *codec)
{
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}

// Two time scales meet here: the time written counts from the first sample, while the channel
// functions expect seconds from the trigger and so get negative times at the start.
QByteArray asciiData(const Recording &recording, const QVector<double> &times)
{
    QByteArray bytes;
    const double pre = recording.preTriggerSeconds;
    for (int n = 0; n < times.size(); ++n) {
        const double t = times.at(n) - pre;
        // Rounding is done only here, so it does not add up from sample to sample. At 2400 Hz the
        // first four times are 0, 417, 833 and 1250 microseconds.
        QString line = QStringLiteral("%1,%2").arg(n + 1).arg(qRound64(times.at(n) * 1e6));
        for (const Analog &a : recording.analogs)
            line += QLatin1Char(',') + QString::number(toCount(a, t));
        for (const Status &s : recording.statuses)
            line += QLatin1Char(',') + QString::number(s.state(t));
        bytes += line.toLatin1() + "\r\n";
    }
    return bytes;
}

// Writes records of equal length without separators: 8 bytes of number and time, 2 for each analog
// channel and 2 for each status word. With 7 analog and 5 status channels that is 8 + 14 + 2 = 24
// bytes, or 28,800 for 1200 samples.
QByteArray binaryData(const Recording &recording, const QVector<double> &times)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, so this must come before the first value.
    out.setByteOrder(QDataStream::LittleEndian);
    const double pre = recording.preTriggerSeconds;
    // Rounds up to whole words: 5 or 16 channels take one word, 17 take two, and none take no word
    // at all.
    const int words = (recording.statuses.size() + 15) / 16;
    for (int n = 0; n < times.size(); ++n) {
        const double t = times.at(n) - pre;
        // The stream writes as many bytes as the type has, so the casts fix the layout of the
        // record. Microseconds in 32 bits last for about 2147 seconds.
        out << qint32(n + 1) << qint32(qRound64(times.at(n) * 1e6));
        for (const Analog &a : recording.analogs)
            out << qint16(toCount(a, t));
        QVector<quint16> status(words, 0);
        // Channel c is bit c % 16 of word c / 16, counted from the lowest bit. If channels 0, 1
        // and 4 are on, the word is 1 + 2 + 16 = 19.
        for (int c = 0; c < recording.statuses.size(); ++c)
            if (recording.statuses.at(c).state(t))
                status[c / 16] |= quint16(1u << (c % 16));
        for (quint16 word : status)
            out << word;
    }
    return bytes;
}

bool writeRecording(const QString &dir, const QString &base, const Recording &recording)
{
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "makesamples: cannot create %s\n", qPrintable(dir));
        return false;
    }
    // Both files are built from this one list, so the sample total in the configuration agrees
    // with the records in the data file.
    const QVector<double> times = sampleTimes(recording);
    // join puts line ends between the lines only; the last line gets its own here.
    const QString config = configLines(recording, times.size()).join(QStringLiteral("\r\n"))
        + QStringLiteral("\r\n");
    const QByteArray data =
        recording.binary ? binaryData(recording, times) : asciiData(recording, times);
    // The data file is written only if the configuration was. Only the configuration goes through
    // the codec, as the data holds nothing but numbers or binary records.
    return writeBytes(dir + QLatin1Char('/') + base + QStringLiteral(".cfg"),
                      encoded(config, recording.codec))
        && writeBytes(dir + QLatin1Char('/') + base + QStringLiteral(".dat"), data);
}

const QString phaseNames[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
// Indexed by the same p as phaseNames: B lags A by 120 degrees and C leads it by 120.
const double balancedAngles[3] = {0.0, -120.0, 120.0};

// One channel per phase p = 0, 1, 2, named by id from the phase letter, with
// the value value(p, t).
void addPhases(Recording &r, const std::function<QString(const QString &)> &id,
               const QString &circuit, const QString &unit, double multiplier, double primary,
               double secondary, const std::function<double(int, double)> &value)
{
    // The lambda holds copies of value and p, because the channel is used long after this call has
    // returned. Each call adds three channels in the order A, B, C, and their place in the list
    // becomes their channel number in the files.
    for (int p = 0; p < 3; ++p)
        r.analogs.append({id(phaseNames[p]), phaseNames[p], circuit, unit, multiplier, primary,
                          secondary, [value, p](double t) { return value(p, t); }});
}

// Channel ids of the English recordings: "Ua", "Ib", ...
QString voltageId(const QString &phase)
{
    return QStringLiteral("U") + phase.toLower();
}

QString currentId(const QString &phase)
{
    return QStringLiteral("I") + phase.toLower();
}

// A B-C fault from t = 0, cleared at clearAt.
struct BcFault
{
    double clearAt;
    double rms;
    double angle;
    double tau; // of the decaying DC offset
};

// Current of phase p: B and C carry the fault current in opposite
// directions, A (and every phase before the fault) its load current.
double bcFaultCurrent(const BcFault &fault, int p, double t, double loadRms, double loadAngle)
{
    // This test comes first so that the load current of phase A also stops when the breaker opens.
    if (t >= fault.clearAt)
        return 0.0;
    if (t >= 0.0 && p > 0) {
        // The two fault currents are exact opposites and cancel in the sum of the phases, as the
        // fault does not involve ground. Starting at t0 = 0, both begin at zero.
        const double sign = p == 1 ? 1.0 : -1.0;
        return sign * faultWave(fault.rms, fault.angle, t, 0.0, fault.tau);
    }
    return wave(loadRms, loadAngle, t);
}

// Breaker, trip and start of a fault from t = 0, cleared at clearAt seconds.
QList<Status> protectionStatuses(const QString &circuit, double tripAt, double clearAt)
{
    // Trip A drops out 20 ms after the fault is cleared, and the start signal lasts from 2 ms
    // until 60 ms after it. With a trip at 18 ms and clearing at 60 ms, trip is on from 18 to 80
    // ms, start from 2 to 120 ms, and the breaker opens at 60 ms.
    return {
        {QStringLiteral("CB closed"), QString(), circuit, 1,
         [clearAt](double t) { return t < clearAt ? 1 : 0; }},
        {QStringLiteral("Trip A"), QStringLiteral("A"), circuit, 0,
         [tripAt, clearAt](double t) { return t >= tripAt && t < clearAt + 0.02 ? 1 : 0; }},
        {QStringLiteral("Trip B"), QStringLiteral("B"), circuit, 0, [](double) { return 0; }},
        {QStringLiteral("Trip C"), QStringLiteral("C"), circuit, 0, [](double) { return 0; }},
        {QStringLiteral("Prot start"), QString(), circuit, 0,
         [clearAt](double t) { return t >= 0.002 && t < clearAt + 0.06 ? 1 : 0; }},
    };
}

Recording faultAg1999()
{
    Recording r;
    r.station = QStringLiteral("220kV Eastfield");
    r.deviceId = 1;
    r.binary = true;
    // 1200 samples at 2400 Hz make half a second with 48 samples per cycle; the first 240 lie
    // before the trigger.
    r.segments = {{2400.0, 1200}};
    r.start = QDateTime(QDate(2024, 6, 6), QTime(14, 32, 7, 380));
    r.preTriggerSeconds = 0.1;
    const double clearAt = 0.06;
    const QString bus = QStringLiteral("220kV Bus I");
    const QString line = QStringLiteral("Line 2201");
    addPhases(r, voltageId, bus, QStringLiteral("V"), 0.01, 220000.0, 100.0, [=](int p, double t) {
        const double angle = balancedAngles[p];
        // Before the fault and after clearing the voltages are balanced. In between, phase A sags
        // to 14 V while the two healthy phases rise slightly.
        if (!(t >= 0.0 && t < clearAt))
            return wave(57.7, angle, t);
        return p == 0 ? wave(14.0, angle - 6.0, t) : wave(60.5, angle - 4.0, t);
    });
    // After clearing, all three currents are zero, since the breaker opens every pole. During the
    // fault B and C go on carrying load current.
    addPhases(r, currentId, line, QStringLiteral("A"), 0.001, 1200.0, 1.0, [=](int p, double t) {
        if (t >= clearAt)
            return 0.0;
        if (t >= 0.0 && p == 0)
            return faultWave(7.5, -78.0, t, 0.0, 0.04);
        return wave(0.6, balancedAngles[p] - 20.0, t);
    });
    // Takes the three currents, at positions 3 to 5 because the voltages were added first; adding
    // channels before them would break the sum below. They are copied, so the new channel does not
    // refer into the list it is appended to.
    const QList<Analog> phases = r.analogs.mid(3, 3);
    // The balanced load currents add up to zero, so this channel stays at zero, give or take
    // rounding, until the fault unbalances the phases.
    r.analogs.append({QStringLiteral("3I0"), QStringLiteral("N"), line, QStringLiteral("A"),
                      0.001, 1200.0, 1.0, [phases](double t) {
                          return phases[0].value(t) + phases[1].value(t) + phases[2].value(t);
                      }});
    r.statuses = protectionStatuses(line, 0.018, clearAt);
    return r;
}

Recording feeder1991()
{
    Recording r;
    r.station = QStringLiteral("Northgate 10kV");
    r.deviceId = 7;
    r.rev1999 = false;
    r.segments = {{1200.0, 360}};
    r.start = QDateTime(QDate(1998, 8, 14), QTime(9, 5, 41, 250));
    r.preTriggerSeconds = 0.05;
    const double clearAt = 0.08;
    const QString feeder = QStringLiteral("Feeder 12");
    r.analogs.append({QStringLiteral("Ua"), QStringLiteral("A"), feeder, QStringLiteral("V"),
                      0.01, 0, 0, [](double t) { return wave(57.7, 0.0, t); }});
    // The load lags the balanced voltages by 25 degrees: 0, -120 and 120 become -25, -145 and 95.
    const double angles[3] = {-25.0, -145.0, 95.0};
    const BcFault fault{clearAt, 9.0, -150.0, 0.03};
    // The ratio figures are 0 because configLines leaves them out of a 1991 file.
    addPhases(r, currentId, feeder, QStringLiteral("A"), 0.001, 0, 0, [=](int p, double t) {
        return bcFaultCurrent(fault, p, t, 1.2, angles[p]);
    });
    r.statuses = {{QStringLiteral("Trip"), QString(), QString(), 0,
                   [=](double t) { return t >= 0.03 && t < clearAt + 0.02 ? 1 : 0; }},
                  {QStringLiteral("CB closed"), QString(), QString(), 1,
                   [=](double t) { return t < clearAt ? 1 : 0; }}};
    return r;
}

// One value per cycle in the 50 Hz segment: the peak of that cycle.
Recording multiRate1999()
{
    Recording r;
    r.station = QStringLiteral("Westbrook 110kV");
    r.deviceId = 3;
    // The segments last 0.2 s, 2 s and 0.1 s. lowStart and lowEnd below are their borders less the
    // 0.1 s before the trigger, so a change here must be carried over to them.
    r.segments = {{2000.0, 400}, {50.0, 100}, {2000.0, 200}};
    r.start = QDateTime(QDate(2023, 11, 11), QTime(3, 41, 12, 20));
    r.preTriggerSeconds = 0.1;
    const double lowStart = 0.1;  // end of the first segment, relative to the trigger
    const double lowEnd = 2.1;    // end of the 50 Hz segment
    // In the 50 Hz segment the one sample of a cycle is its peak.
    const auto sampled = [=](double rms, double angle, double t) {
        // At one sample per cycle the sine would be met at the same angle every time: a voltage at
        // 0 degrees would read as about zero throughout, and a current at -30 degrees as minus
        // half its peak. The peak shows the slow change of the rms value instead.
        if (t >= lowStart && t < lowEnd)
            return rms * std::sqrt(2.0);
        return wave(rms, angle, t);
    };
    // The rms current jumps from 0.8 to 4.0 A at the trigger and falls back with a time constant
    // of 0.6 s, so that 0.6 s later it is about 1.98 A.
    auto current = [=](double t) {
        return sampled(t < 0.0 ? 0.8 : 0.8 + 3.2 * std::exp(-t / 0.6), -30.0, t);
    };
    // The voltage mirrors the current: it dips by 9 V to 48.7 V at the trigger and recovers with
    // the same time constant.
    auto voltage = [=](double t) {
        return sampled(t < 0.0 ? 57.7 : 57.7 - 9.0 * std::exp(-t / 0.6), 0.0, t);
    };
    const QString bay = QStringLiteral("Transformer T1");
    r.analogs.append({QStringLiteral("Ua"), QStringLiteral("A"), bay, QStringLiteral("V"), 0.01,
                      110000.0, 100.0, voltage});
    r.analogs.append({QStringLiteral("Ia"), QStringLiteral("A"), bay, QStringLiteral("A"), 0.001,
                      600.0, 1.0, current});
    r.statuses = {{QStringLiteral("Motor start"), QString(), bay, 0,
                   [](double t) { return t >= 0.0 && t < 1.5 ? 1 : 0; }}};
    return r;
}

// The samples step at 1 kHz, then at 4 kHz; the data file gives their times.
Recording stamped1999()
{
    Recording r;
    r.station = QStringLiteral("Westbrook 110kV");
    r.deviceId = 3;
    r.stamped = true;
    // These rates do not reach the configuration; they only set the times in the data file, which
    // advance by 1000 microseconds for 200 samples and then by 250.
    r.segments = {{1000.0, 200}, {4000.0, 400}};
    r.start = QDateTime(QDate(2023, 11, 11), QTime(3, 52, 40, 500));
    r.preTriggerSeconds = 0.1;
    const QString bay = QStringLiteral("Capacitor C2");
    r.analogs.append({QStringLiteral("Ua"), QStringLiteral("A"), bay, QStringLiteral("V"), 0.01,
                      110000.0, 100.0, [](double t) {
                          // The voltage overshoots by 40 percent at the switching instant, and the
                          // excess fades with a time constant of 20 ms.
                          return wave(57.7, 0.0, t) * (t >= 0.0 ? 1.0 + 0.4 * std::exp(-t / 0.02)
                                                                : 1.0);
                      }});
    r.analogs.append({QStringLiteral("Ia"), QStringLiteral("A"), bay, QStringLiteral("A"), 0.001,
                      400.0, 1.0, [](double t) {
                          if (t < 0.0)
                              return 0.0;
                          return wave(2.0, 90.0, t)
                              + 6.0 * std::exp(-t / 0.004) * std::sin(2.0 * pi * 900.0 * t);
                      }});
    r.statuses = {{QStringLiteral("CB closed"), QString(), bay, 0,
                   [](double t) { return t >= 0.0 ? 1 : 0; }}};
    return r;
}

// The codec stays the property of Qt and is only referred to. It must be able to encode the
// Chinese names, which the default UTF-8 output would write as other bytes than a GBK reader
// expects.
Recording chengdongBc(QTextCodec *gbk)
{
    Recording r;
    r.station = QStringLiteral("220kV城东站");
    r.deviceId = 12;
    r.binary = true;
    r.codec = gbk;
    r.segments = {{1200.0, 720}};
    r.start = QDateTime(QDate(2025, 3, 3), QTime(21, 7, 55, 640));
    r.preTriggerSeconds = 0.1;
    const double clearAt = 0.07;
    const QString bus = QStringLiteral("220kV I母");
    const QString line = QStringLiteral("甲线");
    const auto busVoltageId = [](const QString &phase) { return QStringLiteral("I母%1相电压").arg(phase); };
    const auto lineCurrentId = [](const QString &phase) { return QStringLiteral("甲线%1相电流").arg(phase); };
    addPhases(r, busVoltageId, bus, QStringLiteral("V"), 0.01, 220000.0, 100.0, [=](int p, double t) {
        // The faulted phases move towards each other: at -150 and 150 degrees they are 60 degrees
        // apart instead of 120. Together they give 2 x 32 x cos 150 = -55.4 V, which nearly
        // balances the 57.7 V of phase A.
        if (t >= 0.0 && t < clearAt && p > 0)
            return wave(32.0, p == 1 ? -150.0 : 150.0, t);
        return wave(57.7, balancedAngles[p], t);
    });
    const BcFault fault{clearAt, 6.0, -165.0, 0.035};
    addPhases(r, lineCurrentId, line, QStringLiteral("A"), 0.001, 2400.0, 1.0, [=](int p, double t) {
        return bcFaultCurrent(fault, p, t, 0.4, balancedAngles[p] - 15.0);
    });
    // The trip is on from 25 to 90 ms and the breaker opens at 70 ms. chengdongHeader quotes the
    // 25 and 70 ms as text, so they must be changed together.
    r.statuses = {{QStringLiteral("甲线断路器合位"), QString(), line, 1,
                   [=](double t) { return t < clearAt ? 1 : 0; }},
                  {QStringLiteral("甲线保护跳闸"), QString(), line, 0,
                   [=](double t) { return t >= 0.025 && t < clearAt + 0.02 ? 1 : 0; }},
                  {QStringLiteral("重合闸动作"), QString(), line, 0, [](double) { return 0; }}};
    return r;
}

QString chengdongHeader()
{
    return QStringLiteral("录波器: 城东站故障录波器 12号\r\n"
                          "故障线路: 甲线\r\n"
                          "故障类型: BC相间故障\r\n"
                          "保护动作时间: 25ms, 断路器跳开: 70ms\r\n"
                          "\r\n"
                          "本文件由演示程序生成。\r\n");
}

QString chengdongAux()
{
    // The figures repeat what chengdongBc builds: 6 analog and 3 status channels at 1200 Hz, with
    // the currents as channels 4 to 6 because the voltages come first. The relation of the line
    // points to the bay number of the bus. The declared GB2312 agrees with the GBK bytes main
    // writes, as GBK keeps the codes of the GB2312 characters.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
        "<DFRConfig>\n"
        " <Config type=\"DEMO-12\" analog=\"6\" binary=\"3\" sample_rate=\"1200\"/>\n"
        " <Component type=\"Line\" name=\"甲线\" bay_no=\"1\">\n"
        "  <Analogs>\n"
        "   <Analog desc=\"甲线A相电流\" rec_chnl=\"4\" typeid=\"2\"/>\n"
        "   <Analog desc=\"甲线B相电流\" rec_chnl=\"5\" typeid=\"2\"/>\n"
        "   <Analog desc=\"甲线C相电流\" rec_chnl=\"6\" typeid=\"2\"/>\n"
        "  </Analogs>\n"
        "  <Binaries>\n"
        "   <Binary desc=\"甲线断路器合位\" channel=\"1\" relay_act=\"0\" recd_cntr=\"0\"/>\n"
        "   <Binary desc=\"甲线保护跳闸\" channel=\"2\" relay_act=\"1\" recd_cntr=\"1\"/>\n"
        "  </Binaries>\n"
        "  <Relations>\n"
        "   <Relation bay_no=\"2\"/>\n"
        "  </Relations>\n"
        "  <Parameters>\n"
        "   <Parameter desc=\"线路长度\" value=\"28.4\" unit=\"km\"/>\n"
        "  </Parameters>\n"
        " </Component>\n"
        " <Component type=\"Bus\" name=\"220kV I母\" bay_no=\"2\">\n"
        "  <Analogs>\n"
        "   <Analog desc=\"I母A相电压\" rec_chnl=\"1\" typeid=\"1\"/>\n"
        "  </Analogs>\n"
        "  <Binaries/>\n"
        "  <Relations/>\n"
        "  <Parameters/>\n"
        " </Component>\n"
        "</DFRConfig>\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <recordings directory>\n", argv[0]);
        return 2;
    }
    // Looked up before anything is written, so a Qt without this codec leaves no partial set of
    // recordings behind.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    if (!gbk) {
        std::fprintf(stderr, "makesamples: no GBK codec\n");
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString chengdong = root + QStringLiteral("/DFR04");
    // The chain stops at the first failure, and later recordings are then not even built. The
    // header and the .AUX file must follow their recording, because writeRecording creates the
    // directory they go into.
    const bool written = writeRecording(root + QStringLiteral("/DFR01"),
                                        QStringLiteral("fault_ag_1999"), faultAg1999())
        && writeRecording(root + QStringLiteral("/DFR02"), QStringLiteral("feeder_1991"),
                          feeder1991())
        && writeRecording(root + QStringLiteral("/DFR03"), QStringLiteral("multirate_1999"),
                          multiRate1999())
        && writeRecording(root + QStringLiteral("/DFR03"), QStringLiteral("stamped_1999"),
                          stamped1999())
        && writeRecording(chengdong, QStringLiteral("chengdong_bc"), chengdongBc(gbk))
        && writeBytes(chengdong + QStringLiteral("/chengdong_bc.HDR"),
                      gbk->fromUnicode(chengdongHeader()))
        && writeBytes(chengdong + QStringLiteral("/chengdong_bc.AUX"),
                      gbk->fromUnicode(chengdongAux()));
    return written ? 0 : 1;
}
