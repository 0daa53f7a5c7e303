/*
 * Sets up, copies and empties a recording, and switches the units of its analog channels. Copying
 * and emptying treat the channel lists and their counts together, since readers take the counts as
 * bounds. Unit switching rewrites text in the channels and leaves samples alone. The last three
 * methods let other objects raise the recording's signals.
 */
#include "CComtradeFile.h"

CComtradeFile::CComtradeFile()
    : QObject(nullptr)
{
    // One clock reading serves both times, so they start out equal.
    startDateTime = QDateTime::currentDateTime();
    triggerDateTime = startDateTime;
}

CComtradeFile::~CComtradeFile() = default;

CComtradeFile &CComtradeFile::operator=(const CComtradeFile &other)
{
    // Without this test a self-assignment would empty its own lists below before copying them.
    if (this == &other)
        return *this;

    // Pointers into the old lists, such as a pane's selectedLabel, are invalid from here on.
    analogChannels.clear();
    digitalChannels.clear();
    labels.clear();

    headerText = other.headerText;
    stationName = other.stationName;
    recDevId = other.recDevId;
    recDevIdText = other.recDevIdText;
    revYear = other.revYear;
    lineFreq = other.lineFreq;
    rateCount = other.rateCount;
    sampleRates = other.sampleRates;
    segmentCounts = other.segmentCounts;
    startDateTime = other.startDateTime;
    triggerDateTime = other.triggerDateTime;
    isAscii = other.isAscii;
    timeMult = other.timeMult;
    timeStamps = other.timeStamps;
    infSections = other.infSections;
    firstSampleOffsetMs = other.firstSampleOffsetMs;
    isTimeStamped = other.isTimeStamped;
    stampedSampleCount = other.stampedSampleCount;
    cumulativeEndSamp = other.cumulativeEndSamp;

    // Element by element: the records are copied whole (the samples stay
    // implicitly shared until one side writes).
    analogChannels.reserve(other.analogChannels.size());
    for (const AnalogChannel &channel : other.analogChannels)
        analogChannels.append(channel);
    digitalChannels.reserve(other.digitalChannels.size());
    for (const DigitalChannel &channel : other.digitalChannels)
        digitalChannels.append(channel);

    // Counted from the copied lists, not taken from other: 3 analog and 2 digital channels give 5
    // in total.
    analogCount = analogChannels.size();
    digitalCount = digitalChannels.size();
    totalChannels = analogCount + digitalCount;

    startStamp = other.startStamp;
    fullScales = other.fullScales;
    display = other.display;
    dirPath = other.dirPath;
    baseName = other.baseName;
    errorText = other.errorText;
    hdrPath = other.hdrPath;
    cfgPath = other.cfgPath;
    datPath = other.datPath;
    infPath = other.infPath;
    dfrConfig = other.dfrConfig;
    return *this;
}

// Callers may set errorText first, as readAndPrepare does, but must build any text from cfgPath
// before the call.
bool CComtradeFile::Reset()
{
    headerText.clear();
    stationName.clear();
    revYear.clear();
    dirPath.clear();
    baseName.clear();
    hdrPath.clear();
    // With the path empty, ReadConfigFileAt reads the same file again instead of returning early.
    cfgPath.clear();
    datPath.clear();
    infPath.clear();
    recDevId = -1;
    recDevIdText.clear();
    totalChannels = 0;
    analogCount = 0;
    digitalCount = 0;
    rateCount = 0;
    lineFreq = 0.0;
    timeMult = 0.0;
    isAscii = true;
    sampleRates.clear();
    segmentCounts.clear();
    infSections.clear();
    analogChannels.clear();
    digitalChannels.clear();
    timeStamps.clear();
    fullScales.clear();
    return true;
}

void CComtradeFile::SetUnitMode(int mode)
{
    // Any other mode leaves the units as they are.
    if (mode < 0 || mode > 2)
        return;
    for (AnalogChannel &channel : analogChannels) {
        // Mode 0 restores the unit kept in fileUnit, so switching to 1 or 2 loses nothing.
        if (mode == 0)
            channel.unit = channel.fileUnit;
        else
            channel.unit = AnalogChannel::UnitName(channel.UnitCode(), mode);
    }
}

void CComtradeFile::EmitLineBChanged()
{
    emit LineBChanged();
}

void CComtradeFile::EmitLineCChanged()
{
    emit LineCChanged();
}

void CComtradeFile::EmitFileOpenOver()
{
    emit FileOpenOver();
}
