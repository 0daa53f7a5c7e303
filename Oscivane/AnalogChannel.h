#ifndef OSCIVANE_ANALOGCHANNEL_H
#define OSCIVANE_ANALOGCHANNEL_H

#include "PhasorSeries.h"
#include "SampleSummary.h"

#include <QBitArray>
#include <QString>
#include <QVector>

// One analog channel of a recording: the fields of its configuration line,
// its raw samples and what the display preparation derives from them.
// A value is shown in one of three value modes: 0 file values (the raw
// count, clamped), 1 primary values, 2 secondary values.
struct AnalogChannel
{
    AnalogChannel();
    AnalogChannel(const AnalogChannel &other) = default;
    AnalogChannel(AnalogChannel &&other) = default;
    // Copies the configuration fields, samples, validity bits and the
    // summary of the samples only; the destination keeps its phase, phasor
    // series, phasorsDone and showType.
    AnalogChannel &operator=(const AnalogChannel &other);
    ~AnalogChannel() = default;

    int number = 0;
    QString chId;
    QString phaseId;
    QString circuit;
    QString unit;     // unit name of the current value mode
    QString fileUnit; // unit as read from the configuration
    double multiplier = 1.0;
    double adder = 0.0;
    double skew = 1.0;
    int minValue = -32767;
    int maxValue = 32767;
    double primary = 1.0;
    double secondary = 1.0;
    quint8 psCode = 0; // 1 primary, 2 secondary, 0 not set
    QVector<qint32> samples;
    QBitArray valid;
    // Extremes of the samples by block, for drawing many samples a pixel
    // and for the full scale; it describes the samples only while they are
    // as it found them (currentSummary).
    SampleSummary summary;
    int phaseCode = 0; // 0 none, 1 A, 2 B, 3 C
    PhasorSeries phasorRe;
    PhasorSeries phasorIm;
    PhasorSeries phasorRms;
    PhasorSeries phasorAngle;
    bool phasorsDone = false;
    int showType = 0;

    // Sets phaseCode from the channel name.
    void DetectPhase();
    // Unit class of unit: 10 kv, 11 v, 12 ka, 13 a, 14 kw, 15 w, 16 va,
    // 17 kva, 18 var, 19 kvar, 0 anything else.
    int UnitCode() const;
    // Unit name of a unit class in value mode 1 or 2; empty otherwise.
    static QString UnitName(int code, int mode);

    // Clamped raw count in the given mode; 0 outside the samples. Always true.
    bool ValueAt(int dot, quint8 mode, double *out) const;
    double ConvertValue(quint8 mode, double raw) const;
    double ToRawValue(quint8 mode, double value) const;
    double MaxAbsRaw() const;
    double PeakByShowType() const;
    // Value of the series that showType selects; 0 outside the samples.
    // Always true.
    bool ShowValueAt(int dot, quint8 mode, double *out) const;

    void CopyTo(AnalogChannel &other) const;
    void CopyRange(AnalogChannel &other, int from, int to) const;
    void Detach();

    // The raw count at dot clamped to [minValue, maxValue]; dot must index
    // samples.
    double clampedRaw(int dot) const;

    // The summary, when it describes the samples as they are; null after
    // they changed without updateSummary.
    const SampleSummary *currentSummary() const;
    // Summarises the samples, unless the summary already describes them.
    // Whoever changes samples calls it afterwards (the readers and the
    // expansion do; the display preparation makes sure of it).
    void updateSummary();
};

#endif
