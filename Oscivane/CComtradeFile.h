#ifndef OSCIVANE_CCOMTRADEFILE_H
#define OSCIVANE_CCOMTRADEFILE_H

#include "AnalogChannel.h"
#include "CLBQConfigFile.h"
#include "DigitalChannel.h"
#include "IniSection.h"
#include "WaveDisplayAttr.h"
#include "WaveLabel.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>

// One opened COMTRADE recording with everything the views need to show it:
// configuration, samples, time base, recorder document, user labels, display
// and cursor state, companion paths and the reason of the last failure.
// The display record holds fixed 2048-slot arrays, so an instance lives on
// the heap or inside a heap object, never on the stack. It has no Qt parent;
// copy assignment is the only way to copy it.
class CComtradeFile : public QObject
{
    Q_OBJECT

public:
    // Capacities of a configuration file.
    static constexpr int maxChannels = 2048;
    static constexpr int maxSegments = 10000;

    CComtradeFile();
    ~CComtradeFile() override;
    CComtradeFile(const CComtradeFile &) = delete;
    // Copies the recording (labels excepted: the destination's list is left
    // empty; auxPath and cfgLineNo stay the destination's own).
    CComtradeFile &operator=(const CComtradeFile &other);

    QString revYear;
    bool isAscii = true;
    QString headerText;
    QString stationName;
    qint32 recDevId = -1;
    // The recording device identification as the configuration gives it:
    // recorders write text ("IED123", "001(T)"), of which recDevId holds
    // only the number. The writers write it back where it still reads as
    // recDevId, so that a saved copy keeps the recorder's id.
    QString recDevIdText;
    qint32 totalChannels = 0;
    qint32 analogCount = 0;
    qint32 digitalCount = 0;
    double lineFreq = 0.0;
    qint32 rateCount = 0;
    double timeMult = 0.0;
    bool isTimeStamped = false;
    qint32 stampedSampleCount = 0;
    bool cumulativeEndSamp = false;
    QVector<double> sampleRates;
    QVector<qint32> segmentCounts;
    QDateTime startDateTime;
    QDateTime triggerDateTime;
    QVector<qint64> timeStamps; // microseconds from the first sample
    QList<IniSection> infSections;
    QList<AnalogChannel> analogChannels;
    QList<DigitalChannel> digitalChannels;
    CLBQConfigFile dfrConfig;
    QList<WaveLabel> labels;
    WaveDisplayAttr display;
    quint64 startStamp = 0; // first sample, ms since the epoch
    QVector<double> fullScales;
    qint32 firstSampleOffsetMs = -6000; // first sample relative to the trigger
    QString dirPath;
    QString baseName;
    QString errorText;
    qint32 cfgLineNo = 0;
    QString hdrPath;
    QString cfgPath;
    QString datPath;
    QString infPath;
    QString auxPath;

    // Empties the recording for a new load; leaves errorText, auxPath,
    // cfgLineNo, the time-stamp flags, both date-times, the time base,
    // dfrConfig, labels and display alone. Always true.
    bool Reset();
    // Sets every analog channel's unit for value mode 0, 1 or 2.
    void SetUnitMode(int mode);

    void EmitLineBChanged();
    void EmitLineCChanged();
    void EmitFileOpenOver();

    // Opening and reading (each reader works on the members and keeps the
    // reason of a failure in errorText).
    bool Open(const QString &dir, const QString &fileName);
    bool ReadHeaderFile();
    bool ReadConfigFile();
    bool ReadDataFile();
    bool ReadStampedDataFile();
    void PrepareDisplay();
    bool ExpandLowRateSegments();
    // Fills the phase table of the low-rate expansion: for segment s and
    // analog channel c, entries (s * analogCount + c) * 2 and the next one
    // hold the start and end phase in degrees.
    int SegmentPhases(double *table, qint64 size);

    // Time base and conversions between sample index, time (ms relative to
    // the trigger) and pixel x at the current zoom (before scrolling).
    void ComputeTimeBase();
    int TotalDots() const;
    int ChannelCount() const;
    int TotalWidth() const;
    int SegmentStartDot(int k) const;
    int SegmentStartX(int k) const;
    int SegmentEndX(int k) const;
    int SegmentStartTime(int k) const;
    int SegmentEndTime(int k) const;
    int DotToX(int dot) const;
    double XToDot(int x) const;
    int DotToTime(int dot) const;
    int TimeToDot(int time) const;
    int TimeToX(double time) const;
    double XToTime(int x) const;
    qint64 DotToAbsTime(int dot) const;
    // Whether the trigger lies within the recording's time, so that the
    // trigger line has a sample to stand on.
    bool TriggerInRecording() const;

    int MaxAnalogGroup() const;
    int MaxDigitalSlot() const;
    bool IsAnalogGroupFree(int group) const;
    bool IsDigitalSlotFree(int slot) const;
    AnalogChannel *FindAnalogByName(const QString &name);
    DigitalChannel *FindDigitalByName(const QString &name);
    // The user label whose box contains the point (edges included), or null;
    // always null while the setting ShowLabel is off.
    WaveLabel *LabelAt(const QPoint &point);

    // Sum of the segment counts in 64-bit arithmetic, unnarrowed: what the
    // readers check before they size anything.
    qint64 totalDotCount() const;
    // Number of segments the conversions look at: rateCount, at most
    // maxSegments and never beyond the two segment vectors.
    int segmentLimit() const;
    // Sample count of segment i (0 when negative or out of range).
    int segmentCount(int i) const;
    // Whether segment i has a usable rate: a finite number of at least
    // 0.00001 Hz.
    bool segmentHasRate(int i) const;

    // ---- Writers of the file set, the .INF file, display options, key and
    // value interface and alternative readers (nothing in the widget calls
    // them; they belong to the recording component).

    // Writes HDR, CFG, DAT, INF, LABEL and AUX with one base name into dir.
    bool SaveAs(const QString &dir, const QString &fileName);
    bool WriteConfigFile();
    bool WriteDataFile();
    bool WriteHeaderFile();
    bool WriteInfFile();
    bool ReadInfFile();
    // Append the configuration text, with or without the channel lines.
    void ConfigText(QString &text) const;
    void ConfigHeaderText(QString &text) const;

    // Display attributes from "displayoption.attr" in the working directory.
    void LoadDisplayOptions();

    // Keys "path", "filename" and (for saving) "filetype".
    bool OpenByKeys(const QList<IniKey> &keys);
    bool SaveByKeys(const QList<IniKey> &keys);
    void SetFilePaths(const QString &dir, const QString &fileName);
    static bool RemoveAnalogByNumber(QList<AnalogChannel> &channels, int number);
    static bool RemoveDigitalByNumber(QList<DigitalChannel> &channels, int number);
    static bool FindAnalogByNumber(const QList<AnalogChannel> &channels, int number,
                                   AnalogChannel &channel);
    static bool FindDigitalByNumber(const QList<DigitalChannel> &channels, int number,
                                    DigitalChannel &channel);

    // Bare binary data (records of sample values only) and channel subsets.
    bool ReadConfigFileAt(const QString &path);
    bool WriteConfigFileAt(const QString &path);
    bool ReadBareDataFile();
    bool OpenBareDataFile(const QString &dataPath);
    bool OpenBareRecording(const QString &dataPath, const QString &configPath);
    bool OpenWithLabels(const QString &dataDir, const QString &dataFileName,
                        const QString &configDir, const QString &configFileName);
    void SelectChannels(const QList<int> &analogNumbers, const QList<int> &digitalNumbers,
                        float rate, int count);
    bool ReadSelectedDataFile(const QString &dataPath, int analogPerRecord, int digitalPerRecord,
                              const QList<int> &analogNumbers, const QList<int> &digitalNumbers);
    bool ReadSelectedDataBuffer(const char *bytes, int length, int analogPerRecord,
                                int digitalPerRecord, const QList<int> &analogNumbers,
                                const QList<int> &digitalNumbers);

signals:
    void LineBChanged();
    void LineCChanged();
    void FileOpenOver();
};

#endif
