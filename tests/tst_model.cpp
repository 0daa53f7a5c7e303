#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "RecordingBuilder.h"

#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <new>

namespace {

const double sqrt2 = 1.414213562373;
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

std::unique_ptr<CComtradeFile> makeRecording(const QVector<int> &counts, const QVector<double> &rates,
                                             double zoom = 1.0, int offset = 0, int rateCount = -1)
{
    auto rec = std::make_unique<CComtradeFile>();
    rec->segmentCounts = counts;
    rec->sampleRates = rates;
    rec->rateCount = rateCount < 0 ? counts.size() : rateCount;
    rec->display.samplingWidth = 2.0;
    rec->display.zoomX = zoom;
    rec->firstSampleOffsetMs = offset;
    return rec;
}

AnalogChannel makeAnalog(const QString &unit, quint8 psCode, double primary, double secondary,
                         double multiplier, double adder, const QVector<qint32> &samples)
{
    AnalogChannel c = recording::analog(0, QString(), unit, samples);
    c.psCode = psCode;
    c.primary = primary;
    c.secondary = secondary;
    c.multiplier = multiplier;
    c.adder = adder;
    return c;
}

// Applies one named conversion of the recording to an argument.
double convert(const CComtradeFile &rec, const QString &op, double arg)
{
    const int n = int(arg);
    if (op == "TotalDots")
        return rec.TotalDots();
    if (op == "TotalWidth")
        return rec.TotalWidth();
    if (op == "SegmentStartDot")
        return rec.SegmentStartDot(n);
    if (op == "SegmentStartX")
        return rec.SegmentStartX(n);
    if (op == "SegmentEndX")
        return rec.SegmentEndX(n);
    if (op == "SegmentStartTime")
        return rec.SegmentStartTime(n);
    if (op == "SegmentEndTime")
        return rec.SegmentEndTime(n);
    if (op == "DotToX")
        return rec.DotToX(n);
    if (op == "XToDot")
        return rec.XToDot(n);
    if (op == "DotToTime")
        return rec.DotToTime(n);
    if (op == "TimeToDot")
        return rec.TimeToDot(n);
    if (op == "TimeToX")
        return rec.TimeToX(arg);
    if (op == "XToTime")
        return rec.XToTime(n);
    qFatal("unknown conversion %s", qPrintable(op));
    return 0;
}

QDateTime at(int h, int m, int s, int ms)
{
    return QDateTime(QDate(2021, 3, 4), QTime(h, m, s, ms));
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    // ---- conversions --------------------------------------------------
    void conversions_data()
    {
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<int>("rateCount"); // -1: the number of counts
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("op");
        QTest::addColumn<double>("arg");
        QTest::addColumn<double>("expected");

        const QVector<int> one{1000};
        const QVector<double> k1{1000};
        // One segment of 1000 samples at 1000 Hz, first sample 100 ms before
        // the trigger; P = 2 at zoom 1.
        auto z1 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << one << k1 << -1 << 1.0 << -100 << QString(op) << arg << expected;
        };
        z1("z1 DotToX(10)", "DotToX", 10, 20);
        z1("z1 XToDot(21)", "XToDot", 21, 10.5);
        z1("z1 DotToTime(10)", "DotToTime", 10, -90);
        z1("z1 TimeToDot(-90)", "TimeToDot", -90, 10);
        z1("z1 TimeToX(-90)", "TimeToX", -90, 20);
        z1("z1 XToTime(21)", "XToTime", 21, -90);
        z1("z1 TotalWidth", "TotalWidth", 0, 2000);
        z1("z1 TotalDots", "TotalDots", 0, 1000);
        z1("z1 SegmentEndX(0)", "SegmentEndX", 0, 2000);
        z1("z1 SegmentEndX(-1)", "SegmentEndX", -1, -1);
        z1("z1 SegmentStartTime(0)", "SegmentStartTime", 0, -100);
        z1("z1 SegmentEndTime(0)", "SegmentEndTime", 0, 900);
        z1("z1 TimeToX after the end", "TimeToX", 901, -1);
        z1("z1 DotToX(TotalDots)", "DotToX", 1000, 0);
        z1("z1 DotToTime(TotalDots)", "DotToTime", 1000, 0);
        z1("z1 XToDot beyond TotalWidth", "XToDot", 2001, 0);
        z1("z1 XToTime beyond TotalWidth", "XToTime", 2001, 0);
        z1("z1 negative dot in first segment", "DotToX", -5, -10);
        z1("z1 time before first sample", "TimeToX", -110, -18); // int(0.5 - 10) = -9
        z1("z1 TimeToDot after the end", "TimeToDot", 901, 0);

        // Zoom 1.25: P = int(2.5 + 0.5) = 3.
        auto z125 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << one << k1 << -1 << 1.25 << -100 << QString(op) << arg << expected;
        };
        z125("z1.25 DotToX(10)", "DotToX", 10, 30);
        z125("z1.25 XToDot(30)", "XToDot", 30, 10);
        z125("z1.25 TotalWidth", "TotalWidth", 0, 3000);
        z125("z1.25 XToTime(31)", "XToTime", 31, -90);
        z125("z1.25 TimeToX(-90)", "TimeToX", -90, 30);

        // Zoom 0.5: the base step W = 2 scaled, products formed as integers first.
        auto z05 = [&](const char *tag, const char *op, double arg, double expected) {
            QTest::newRow(tag) << one << k1 << -1 << 0.5 << -100 << QString(op) << arg << expected;
        };
        z05("z0.5 TotalWidth", "TotalWidth", 0, 1000);
        z05("z0.5 DotToX(3)", "DotToX", 3, 3);
        z05("z0.5 XToDot(3)", "XToDot", 3, 3.0);
        z05("z0.5 XToTime(7)", "XToTime", 7, -93); // int(0.5 + 14) / 2 = 7 samples
        z05("z0.5 TimeToX(-93)", "TimeToX", -93, 7);
        QTest::newRow("z0.75 DotToX(3) truncates 4.5")
            << one << k1 << -1 << 0.75 << -100 << QString("DotToX") << 3.0 << 4.0;

        // Two segments: 100 samples at 1000 Hz, then 50 at 100 Hz.
        const QVector<int> two{100, 50};
        const QVector<double> r2{1000, 100};
        auto seg2 = [&](const char *tag, double zoom, const char *op, double arg, double expected) {
            QTest::newRow(tag) << two << r2 << -1 << zoom << 0 << QString(op) << arg << expected;
        };
        seg2("two SegmentStartTime(1)", 1.0, "SegmentStartTime", 1, 100);
        seg2("two SegmentEndTime(1)", 1.0, "SegmentEndTime", 1, 600);
        seg2("two DotToTime(120)", 1.0, "DotToTime", 120, 300);
        seg2("two TimeToDot(300)", 1.0, "TimeToDot", 300, 120);
        seg2("two SegmentStartX(1)", 1.0, "SegmentStartX", 1, 200);
        seg2("two SegmentEndX(1)", 1.0, "SegmentEndX", 1, 300);
        seg2("two SegmentStartDot(1)", 1.0, "SegmentStartDot", 1, 100);
        seg2("two DotToX(120)", 1.0, "DotToX", 120, 240);
        seg2("two XToDot(240)", 1.0, "XToDot", 240, 120);
        seg2("two XToTime(241)", 1.0, "XToTime", 241, 300);
        seg2("two TimeToX(300)", 1.0, "TimeToX", 300, 240);
        seg2("two TimeToX after the end", 1.0, "TimeToX", 601, -1);
        seg2("two TotalWidth", 1.0, "TotalWidth", 0, 300);
        seg2("two z0.5 SegmentStartX(1)", 0.5, "SegmentStartX", 1, 100);
        seg2("two z0.5 SegmentEndX(1)", 0.5, "SegmentEndX", 1, 150);
        seg2("two z0.5 DotToX(120)", 0.5, "DotToX", 120, 120);

        // A segment whose rate is not a finite number above 0 has no rate:
        // duration 0, skipped by the time-to-sample and time-to-pixel searches.
        const QVector<int> pair{100, 100};
        auto badRate = [&](const char *tag, double rate, const char *op, double arg, double expected) {
            QTest::newRow(tag) << pair << QVector<double>{rate, 1000} << -1 << 1.0 << 0 << QString(op)
                               << arg << expected;
        };
        badRate("negative rate: no duration", -1000, "SegmentStartTime", 1, 0);
        badRate("negative rate: dot time is segment start", -1000, "DotToTime", 50, 0);
        badRate("negative rate: skipped by TimeToDot", -1000, "TimeToDot", 10, 10);
        badRate("negative rate: skipped by TimeToX", -1000, "TimeToX", 10, 220);
        badRate("infinite rate: skipped by TimeToX", inf, "TimeToX", 0, 200);
        badRate("infinite rate: no duration", inf, "SegmentEndTime", 0, 0);
        badRate("NaN rate: XToTime gives segment start", notANumber, "XToTime", 50, 0);
        badRate("rate 0: XToTime gives segment start", 0, "XToTime", 50, 0);
        badRate("rate 0: SegmentEndTime is start", 0, "SegmentEndTime", 0, 0);

        // Segment loops stay inside the first rateCount segments.
        const QVector<int> three{100, 100, 100};
        const QVector<double> r3{1000, 1000, 1000};
        QTest::newRow("rateCount bounds SegmentStartX")
            << three << r3 << 2 << 1.0 << 0 << QString("SegmentStartX") << 3.0 << 400.0;
        QTest::newRow("rateCount bounds SegmentEndX")
            << three << r3 << 2 << 1.0 << 0 << QString("SegmentEndX") << 2.0 << 400.0;
        QTest::newRow("rateCount bounds TotalDots")
            << three << r3 << 2 << 1.0 << 0 << QString("TotalDots") << 0.0 << 200.0;
        QTest::newRow("rateCount beyond vectors")
            << three << r3 << 7 << 1.0 << 0 << QString("SegmentStartX") << 9.0 << 600.0;
        QTest::newRow("rateCount beyond vectors: end time")
            << three << r3 << 7 << 1.0 << 0 << QString("SegmentEndTime") << 5.0 << 300.0;

        // More than 10000 segments (the time-stamped reader makes them):
        // the conversions use the first 10000.
        const QVector<int> many(10002, 1);
        const QVector<double> manyRates(10002, 1000);
        QTest::newRow("10000 segments: TotalDots")
            << many << manyRates << -1 << 1.0 << 0 << QString("TotalDots") << 0.0 << 10000.0;
        QTest::newRow("10000 segments: SegmentStartX(10002)")
            << many << manyRates << -1 << 1.0 << 0 << QString("SegmentStartX") << 10002.0 << 20000.0;
        QTest::newRow("10000 segments: SegmentEndX(10001)")
            << many << manyRates << -1 << 1.0 << 0 << QString("SegmentEndX") << 10001.0 << 20000.0;
        QTest::newRow("10000 segments: DotToX(10000)")
            << many << manyRates << -1 << 1.0 << 0 << QString("DotToX") << 10000.0 << 0.0;

        // Sizes and widths in 64-bit arithmetic, saturated when narrowed.
        QTest::newRow("TotalDots of 4e9 samples saturates")
            << QVector<int>{2000000000, 2000000000} << QVector<double>{1000, 1000} << -1 << 1.0 << 0
            << QString("TotalDots") << 0.0 << double(INT_MAX);
        QTest::newRow("width of 1.5e9 samples at zoom 0.5")
            << QVector<int>{1500000000} << k1 << -1 << 0.5 << 0 << QString("TotalWidth") << 0.0
            << 1500000000.0;
        QTest::newRow("width of 1.5e9 samples at zoom 1 saturates")
            << QVector<int>{1500000000} << k1 << -1 << 1.0 << 0 << QString("TotalWidth") << 0.0
            << double(INT_MAX);
        QTest::newRow("x of a late sample saturates")
            << QVector<int>{2000000000} << k1 << -1 << 1.0 << 0 << QString("DotToX")
            << 1999999999.0 << double(INT_MAX);
        QTest::newRow("second segment start after 2e9 samples")
            << QVector<int>{2000000000, 10} << QVector<double>{1000, 1000} << -1 << 0.5 << 0
            << QString("SegmentStartX") << 1.0 << 2000000000.0;
        QTest::newRow("negative count counts as 0")
            << QVector<int>{100, -50, 10} << r3 << -1 << 1.0 << 0 << QString("TotalDots") << 0.0
            << 110.0;
    }

    void conversions()
    {
        QFETCH(QVector<int>, counts);
        QFETCH(QVector<double>, rates);
        QFETCH(int, rateCount);
        QFETCH(double, zoom);
        QFETCH(int, offset);
        QFETCH(QString, op);
        QFETCH(double, arg);
        QFETCH(double, expected);
        auto rec = makeRecording(counts, rates, zoom, offset, rateCount);
        QCOMPARE(convert(*rec, op, arg), expected);
    }

    void wideCountsStayUnnarrowed()
    {
        auto rec = makeRecording({2000000000, 2000000000}, {1000, 1000});
        QCOMPARE(rec->totalDotCount(), Q_INT64_C(4000000000));
    }

    // For zoom 1 and above XToDot(DotToX(a)) == a.
    void pixelRoundTrip()
    {
        for (double zoom : {1.0, 1.25, 2.0, 16.0}) {
            auto rec = makeRecording({100, 50}, {1000, 100}, zoom);
            for (int a : {0, 1, 99, 100, 149})
                QCOMPARE(rec->XToDot(rec->DotToX(a)), double(a));
        }
    }

    void noSegmentGivesNothing()
    {
        auto rec = makeRecording({}, {});
        QCOMPARE(rec->TotalDots(), 0);
        QCOMPARE(rec->TotalWidth(), 0);
        QCOMPARE(rec->TimeToX(0), -1);
        QCOMPARE(rec->DotToX(0), 0);
        QCOMPARE(rec->XToDot(0), 0.0);
        QCOMPARE(rec->SegmentEndX(0), 0);
    }

    // ---- time base ----------------------------------------------------
    void timeBase_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("trigger");
        QTest::addColumn<int>("offset");

        QTest::newRow("trigger 100 ms later") << at(10, 0, 0, 0) << at(10, 0, 0, 100) << -100;
        QTest::newRow("start before midnight") << at(23, 59, 59, 900) << at(0, 0, 0, 100) << -200;
        QTest::newRow("start after midnight") << at(0, 0, 0, 100) << at(23, 59, 59, 900) << 200;
        QTest::newRow("both in hour 0") << at(0, 0, 1, 0) << at(0, 0, 0, 500) << 500;
        // The time-of-day difference wraps into -12 h .. +12 h.
        QTest::newRow("start in hour 0, trigger in hour 1")
            << at(0, 59, 59, 900) << at(1, 0, 0, 100) << -200;
        QTest::newRow("start in hour 1, trigger in hour 0")
            << at(1, 0, 0, 100) << at(0, 59, 59, 900) << 200;
        QTest::newRow("exactly 12 h stays") << at(12, 0, 0, 0) << at(0, 0, 0, 0) << -43200000;
        QTest::newRow("dates do not take part")
            << QDateTime(QDate(2020, 1, 1), QTime(10, 0, 0)) << at(10, 0, 1, 0) << -1000;
        // A date-time keeps an invalid time only together with an invalid
        // date (with a valid date Qt takes midnight).
        QTest::newRow("invalid start time") << QDateTime(QDate(2021, 13, 4), QTime(25, 0, 0))
                                            << at(10, 0, 0, 0) << 0;
        QTest::newRow("invalid trigger time") << at(10, 0, 0, 0) << QDateTime() << 0;
        QTest::newRow("invalid date keeps the times")
            << QDateTime(QDate(2021, 13, 4), QTime(10, 0, 0)) << at(10, 0, 0, 250) << -250;
    }

    void timeBase()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, trigger);
        QFETCH(int, offset);
        auto rec = std::make_unique<CComtradeFile>();
        rec->startDateTime = start;
        rec->triggerDateTime = trigger;
        rec->ComputeTimeBase();
        QCOMPARE(rec->firstSampleOffsetMs, offset);
    }

    void startStampFromStart()
    {
        auto rec = makeRecording({1000}, {1000});
        rec->startDateTime = QDateTime(QDate(1970, 1, 2), QTime(0, 0, 1, 250), Qt::UTC);
        rec->triggerDateTime = rec->startDateTime;
        rec->ComputeTimeBase();
        QCOMPARE(rec->startStamp, quint64(86401250));
        QCOMPARE(rec->DotToAbsTime(10), qint64(86401260));
        QCOMPARE(rec->DotToAbsTime(1000), qint64(86401250));
    }

    // The stamp has a value before any time base is computed (the copy
    // assignment reads it).
    void startStampStartsAtZero()
    {
        void *raw = ::operator new(sizeof(CComtradeFile));
        std::memset(raw, 0xFF, sizeof(CComtradeFile));
        auto *rec = new (raw) CComtradeFile;
        const quint64 stamp = rec->startStamp;
        rec->~CComtradeFile();
        ::operator delete(raw);
        QCOMPARE(stamp, quint64(0));
    }

    // ---- recording object ---------------------------------------------
    void constructorDefaults()
    {
        const QDateTime before = QDateTime::currentDateTime();
        auto rec = std::make_unique<CComtradeFile>();
        const QDateTime after = QDateTime::currentDateTime();
        QCOMPARE(rec->firstSampleOffsetMs, -6000);
        QCOMPARE(rec->startDateTime, rec->triggerDateTime);
        QVERIFY(rec->startDateTime >= before && rec->startDateTime <= after);
        QCOMPARE(rec->recDevId, -1);
        QVERIFY(rec->isAscii);
        QVERIFY(!rec->isTimeStamped && !rec->cumulativeEndSamp);
        QCOMPARE(rec->rateCount, 0);
        QCOMPARE(rec->lineFreq, 0.0);
        QVERIFY(rec->parent() == nullptr);
        QCOMPARE(rec->display.selectedAnalog, -1);
    }

    void copyAssignment()
    {
        auto src = std::make_unique<CComtradeFile>();
        src->stationName = "Station";
        src->headerText = "head\n";
        src->revYear = "1999";
        src->recDevId = 7;
        src->lineFreq = 50;
        src->rateCount = 1;
        src->sampleRates = {1000};
        src->segmentCounts = {3};
        src->timeStamps = {0, 1000, 2000};
        src->isAscii = false;
        src->timeMult = 1;
        src->isTimeStamped = true;
        src->stampedSampleCount = 4;
        src->cumulativeEndSamp = true;
        src->firstSampleOffsetMs = -40;
        src->startStamp = 123456;
        AnalogChannel a = makeAnalog("kV", 1, 110, 0.1, 0.01, 0, {1, 2, 3});
        a.chId = "Ua";
        a.phaseCode = 1;
        a.phasorRms.fillZero(3);
        a.phasorRms.setValue(2, 4.5);
        src->analogChannels << a << a;
        DigitalChannel d;
        d.chId = "Trip";
        d.states = QByteArray("\x00\x01\x00", 3);
        d.hasOne = true;
        src->digitalChannels << d;
        src->analogCount = 2;
        src->digitalCount = 1;
        src->totalChannels = 99; // disagrees with the lists
        src->fullScales = {3, 3};
        src->display.zoomX = 4.0;
        src->display.analogGroup[1] = 0;
        src->dirPath = "/rec/";
        src->baseName = "rec";
        src->errorText = "why";
        src->hdrPath = "/rec/rec.hdr";
        src->cfgPath = "/rec/rec.cfg";
        src->datPath = "/rec/rec.dat";
        src->infPath = "/rec/rec.inf";
        src->auxPath = "/rec/rec.aux";
        src->cfgLineNo = 12;
        src->dfrConfig.type = "DFR";
        IniSection section;
        section.group = "G";
        src->infSections << section;
        src->labels << WaveLabel();

        auto dst = std::make_unique<CComtradeFile>();
        dst->labels << WaveLabel() << WaveLabel();
        dst->auxPath = "/own.aux";
        dst->cfgLineNo = 3;
        dst->analogChannels << AnalogChannel() << AnalogChannel() << AnalogChannel();

        *dst = *src;

        QCOMPARE(dst->stationName, QString("Station"));
        QCOMPARE(dst->headerText, QString("head\n"));
        QCOMPARE(dst->revYear, QString("1999"));
        QCOMPARE(dst->recDevId, 7);
        QCOMPARE(dst->sampleRates, src->sampleRates);
        QCOMPARE(dst->segmentCounts, src->segmentCounts);
        QCOMPARE(dst->timeStamps, src->timeStamps);
        QCOMPARE(dst->startDateTime, src->startDateTime);
        QVERIFY(!dst->isAscii && dst->isTimeStamped && dst->cumulativeEndSamp);
        QCOMPARE(dst->stampedSampleCount, 4);
        QCOMPARE(dst->firstSampleOffsetMs, -40);
        QCOMPARE(dst->startStamp, quint64(123456));
        QCOMPARE(dst->analogChannels.size(), 2);
        QCOMPARE(dst->analogChannels[1].samples, a.samples);
        QCOMPARE(dst->analogChannels[1].phaseCode, 1); // records are copied whole
        QCOMPARE(dst->analogChannels[1].phasorRms, a.phasorRms);
        QCOMPARE(dst->digitalChannels.size(), 1);
        QCOMPARE(dst->digitalChannels[0].states, d.states);
        QVERIFY(dst->digitalChannels[0].hasOne);
        QCOMPARE(dst->analogCount, 2);
        QCOMPARE(dst->digitalCount, 1);
        QCOMPARE(dst->totalChannels, 3);
        QCOMPARE(dst->fullScales, src->fullScales);
        QCOMPARE(dst->display.zoomX, 4.0);
        QCOMPARE(dst->display.analogGroup[1], 0);
        QCOMPARE(dst->dirPath, QString("/rec/"));
        QCOMPARE(dst->baseName, QString("rec"));
        QCOMPARE(dst->errorText, QString("why"));
        QCOMPARE(dst->hdrPath, src->hdrPath);
        QCOMPARE(dst->cfgPath, src->cfgPath);
        QCOMPARE(dst->datPath, src->datPath);
        QCOMPARE(dst->infPath, src->infPath);
        QCOMPARE(dst->infSections.size(), 1);
        QCOMPARE(dst->dfrConfig.type, QString("DFR"));
        // Not copied.
        QVERIFY(dst->labels.isEmpty());
        QCOMPARE(dst->auxPath, QString("/own.aux"));
        QCOMPARE(dst->cfgLineNo, 3);
    }

    void resetKeepsWhatTheNextOpenReuses()
    {
        auto rec = std::make_unique<CComtradeFile>();
        rec->headerText = "h";
        rec->stationName = "s";
        rec->revYear = "1999";
        rec->dirPath = "d";
        rec->baseName = "b";
        rec->hdrPath = rec->cfgPath = rec->datPath = rec->infPath = "p";
        rec->auxPath = "aux";
        rec->recDevId = 3;
        rec->totalChannels = rec->analogCount = rec->digitalCount = rec->rateCount = 1;
        rec->lineFreq = 60;
        rec->timeMult = 2;
        rec->isAscii = false;
        rec->sampleRates = {1000};
        rec->segmentCounts = {1};
        rec->infSections << IniSection();
        rec->analogChannels << AnalogChannel();
        rec->digitalChannels << DigitalChannel();
        rec->timeStamps = {0};
        rec->fullScales = {1};
        rec->errorText = "reason";
        rec->cfgLineNo = 9;
        rec->isTimeStamped = true;
        rec->stampedSampleCount = 5;
        rec->cumulativeEndSamp = true;
        rec->startStamp = 77;
        rec->firstSampleOffsetMs = -12;
        rec->labels << WaveLabel();
        rec->display.zoomX = 3.0;
        rec->display.lineCDot = 42;
        rec->dfrConfig.type = "DFR";
        const QDateTime start = rec->startDateTime;

        QVERIFY(rec->Reset());

        QVERIFY(rec->headerText.isEmpty() && rec->stationName.isEmpty() && rec->revYear.isEmpty());
        QVERIFY(rec->dirPath.isEmpty() && rec->baseName.isEmpty());
        QVERIFY(rec->hdrPath.isEmpty() && rec->cfgPath.isEmpty() && rec->datPath.isEmpty()
                && rec->infPath.isEmpty());
        QCOMPARE(rec->recDevId, -1);
        QCOMPARE(rec->totalChannels + rec->analogCount + rec->digitalCount + rec->rateCount, 0);
        QCOMPARE(rec->lineFreq, 0.0);
        QCOMPARE(rec->timeMult, 0.0);
        QVERIFY(rec->isAscii);
        QVERIFY(rec->sampleRates.isEmpty() && rec->segmentCounts.isEmpty());
        QVERIFY(rec->infSections.isEmpty() && rec->analogChannels.isEmpty()
                && rec->digitalChannels.isEmpty());
        QVERIFY(rec->timeStamps.isEmpty() && rec->fullScales.isEmpty());
        // Left alone.
        QCOMPARE(rec->errorText, QString("reason"));
        QCOMPARE(rec->auxPath, QString("aux"));
        QCOMPARE(rec->cfgLineNo, 9);
        QVERIFY(rec->isTimeStamped && rec->cumulativeEndSamp);
        QCOMPARE(rec->stampedSampleCount, 5);
        QCOMPARE(rec->startStamp, quint64(77));
        QCOMPARE(rec->firstSampleOffsetMs, -12);
        QCOMPARE(rec->startDateTime, start);
        QCOMPARE(rec->labels.size(), 1);
        QCOMPARE(rec->display.zoomX, 3.0);
        QCOMPARE(rec->display.lineCDot, 42.0);
        QCOMPARE(rec->dfrConfig.type, QString("DFR"));
    }

    void unitMode_data()
    {
        QTest::addColumn<QString>("fileUnit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("unit");

        QTest::newRow("v mode 1") << "v" << 1 << "kV";
        QTest::newRow("kV mode 1") << "kV" << 1 << "kV";
        QTest::newRow("kV mode 2") << "kV" << 2 << "V";
        QTest::newRow("Hz mode 1") << "Hz" << 1 << "";
        QTest::newRow("Hz mode 0") << "Hz" << 0 << "Hz";
        QTest::newRow("kA mode 2") << "kA" << 2 << "A";
        QTest::newRow("w mode 1") << "w" << 1 << "kW";
        QTest::newRow("kw mode 2") << "kw" << 2 << "W";
        QTest::newRow("va mode 1") << "va" << 1 << "KVA";
        QTest::newRow("kVA mode 2") << "kVA" << 2 << "VA";
        QTest::newRow("var mode 1") << "var" << 1 << "KVar";
        QTest::newRow("kvar mode 2") << "kvar" << 2 << "Var";
        QTest::newRow("other mode keeps unit") << "kV" << 3 << "kV";
    }

    void unitMode()
    {
        QFETCH(QString, fileUnit);
        QFETCH(int, mode);
        QFETCH(QString, unit);
        auto rec = std::make_unique<CComtradeFile>();
        AnalogChannel c;
        c.unit = c.fileUnit = fileUnit;
        rec->analogChannels << c;
        rec->SetUnitMode(mode);
        QCOMPARE(rec->analogChannels[0].unit, unit);
    }

    void unitModeZeroRestoresFileUnit()
    {
        auto rec = std::make_unique<CComtradeFile>();
        AnalogChannel c;
        c.unit = c.fileUnit = "Hz";
        rec->analogChannels << c;
        rec->SetUnitMode(1);
        QCOMPARE(rec->analogChannels[0].unit, QString());
        rec->SetUnitMode(2);
        QCOMPARE(rec->analogChannels[0].unit, QString());
        rec->SetUnitMode(0);
        QCOMPARE(rec->analogChannels[0].unit, QString("Hz"));
    }

    // The configuration reader sets mode 2 after the analog lines; a kV
    // primary channel then shows small secondary values scaled to V.
    void secondaryUnitsAfterUnitMode()
    {
        auto rec = std::make_unique<CComtradeFile>();
        rec->analogChannels << makeAnalog("kV", 1, 110, 0.1, 0.01, 0, {1000});
        rec->SetUnitMode(2);
        const AnalogChannel &c = rec->analogChannels[0];
        QCOMPARE(c.unit, QString("V"));
        QCOMPARE(c.fileUnit, QString("kV"));
        double value = 0;
        c.ValueAt(0, 0, &value);
        QCOMPARE(value, 1000.0);
        c.ValueAt(0, 1, &value);
        QCOMPARE(value, 10.0);
        c.ValueAt(0, 2, &value);
        QVERIFY(qFuzzyCompare(value, 10.0 * 0.1 / 110 * 1000));
    }

    void emitters()
    {
        auto rec = std::make_unique<CComtradeFile>();
        QSignalSpy b(rec.get(), &CComtradeFile::LineBChanged);
        QSignalSpy c(rec.get(), &CComtradeFile::LineCChanged);
        QSignalSpy o(rec.get(), &CComtradeFile::FileOpenOver);
        rec->EmitLineBChanged();
        rec->EmitLineCChanged();
        rec->EmitLineCChanged();
        rec->EmitFileOpenOver();
        QCOMPARE(b.count(), 1);
        QCOMPARE(c.count(), 2);
        QCOMPARE(o.count(), 1);
    }

    // ---- group and slot queries, lookups, labels ------------------------
    void groupAndSlotQueries()
    {
        auto rec = std::make_unique<CComtradeFile>();
        QCOMPARE(rec->MaxAnalogGroup(), -1);
        QCOMPARE(rec->MaxDigitalSlot(), -1);
        QVERIFY(rec->IsAnalogGroupFree(0));
        rec->analogCount = 3;
        rec->digitalCount = 2;
        rec->display.analogGroup[0] = 0;
        rec->display.analogGroup[1] = 0;
        rec->display.analogGroup[2] = 5;
        rec->display.analogGroup[3] = 9; // beyond analogCount
        rec->display.digitalSlot[1] = -1;
        QCOMPARE(rec->MaxAnalogGroup(), 5);
        QVERIFY(!rec->IsAnalogGroupFree(0));
        QVERIFY(rec->IsAnalogGroupFree(1));
        QVERIFY(rec->IsAnalogGroupFree(9));
        QCOMPARE(rec->MaxDigitalSlot(), 0);
        QVERIFY(rec->IsDigitalSlotFree(1));
        QVERIFY(!rec->IsDigitalSlotFree(-1));
        rec->analogCount = 5000; // never beyond the 2048 slots
        QCOMPARE(rec->MaxAnalogGroup(), 2047);
    }

    void findByName()
    {
        auto rec = std::make_unique<CComtradeFile>();
        AnalogChannel a;
        a.chId = "Ia";
        AnalogChannel b;
        b.chId = "Ia";
        b.number = 2;
        rec->analogChannels << a << b;
        DigitalChannel d;
        d.chId = "Trip";
        rec->digitalChannels << d;
        QCOMPARE(rec->FindAnalogByName("Ia"), &rec->analogChannels[0]);
        QVERIFY(rec->FindAnalogByName("ia") == nullptr);
        QCOMPARE(rec->FindDigitalByName("Trip"), &rec->digitalChannels[0]);
        QVERIFY(rec->FindDigitalByName("trip") == nullptr);
    }

    void labelAt_data()
    {
        QTest::addColumn<bool>("showLabel");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("hit"); // index into the labels, -1 none

        // Label 0: box at DotToX(10) = 20, y 10, 60 x 60; label 1 overlaps it.
        QTest::newRow("inside") << true << QPoint(40, 40) << 0;
        QTest::newRow("top-left corner") << true << QPoint(20, 10) << 0;
        QTest::newRow("right edge") << true << QPoint(80, 40) << 0;
        QTest::newRow("bottom edge") << true << QPoint(40, 70) << 0;
        QTest::newRow("right of the box") << true << QPoint(81, 15) << -1;
        QTest::newRow("only the later box") << true << QPoint(90, 75) << 1;
        QTest::newRow("ShowLabel off") << false << QPoint(40, 40) << -1;
    }

    void labelAt()
    {
        QFETCH(bool, showLabel);
        QFETCH(QPoint, point);
        QFETCH(int, hit);
        auto rec = makeRecording({1000}, {1000});
        WaveLabel first;
        first.boxDot = 10;
        first.boxY = 10;
        first.boxSize = QSize(60, 60);
        WaveLabel second = first;
        second.boxDot = 20;
        second.boxY = 20;
        rec->labels << first << second;
        rec->display.waveZoomY = 1.0;
        CWaveToolEnv *env = CWaveToolEnv::Instance();
        const bool saved = env->ShowLabel;
        env->ShowLabel = showLabel;
        WaveLabel *found = rec->LabelAt(point);
        env->ShowLabel = saved;
        QCOMPARE(found, hit < 0 ? nullptr : &rec->labels[hit]);
    }

    void labelBoxFollowsAmplitudeZoom()
    {
        auto rec = makeRecording({1000}, {1000});
        rec->display.waveZoomY = 2.0;
        WaveLabel label;
        label.boxDot = 0;
        label.boxY = 10.0;
        label.boxSize = QSize(10, 10);
        rec->labels << label;
        CWaveToolEnv *env = CWaveToolEnv::Instance();
        const bool saved = env->ShowLabel;
        env->ShowLabel = true;
        QVERIFY(rec->LabelAt(QPoint(5, 15)) == nullptr);
        QVERIFY(rec->LabelAt(QPoint(5, 20)) != nullptr);
        env->ShowLabel = saved;
    }

    // ---- channel records ------------------------------------------------
    void analogValues_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("psCode");
        QTest::addColumn<double>("primary");
        QTest::addColumn<double>("secondary");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("raw");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");

        // kV primary channel, 110 / 0.1, a = 0.01; unit "V" after mode 2.
        QTest::newRow("primary channel, file values") << "V" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 0 << 1000.0;
        QTest::newRow("primary channel, primary values") << "V" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 1 << 10.0;
        QTest::newRow("primary channel, secondary values below 1 scaled by 1000")
            << "V" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 2 << 10.0 * 0.1 / 110 * 1000;
        QTest::newRow("unit kV is not scaled by 1000")
            << "kV" << 1 << 110.0 << 0.1 << 0.01 << 1000 << 2 << 10.0 * 0.1 / 110;
        QTest::newRow("primary 0: no side conversion") << "V" << 1 << 0.0 << 0.1 << 0.01 << 1000 << 2 << 10.0;
        QTest::newRow("secondary channel, primary values") << "A" << 2 << 1000.0 << 1.0 << 1.0 << 2 << 1 << 2000.0;
        QTest::newRow("secondary channel, secondary values") << "A" << 2 << 1000.0 << 1.0 << 1.0 << 2 << 2 << 2.0;
        QTest::newRow("psCode 0 never converted") << "A" << 0 << 1000.0 << 1.0 << 1.0 << 2 << 1 << 2.0;
        QTest::newRow("1991 line: factors 0") << "A" << 2 << 0.0 << 0.0 << 0.5 << 4 << 1 << 2.0;
        QTest::newRow("clamped to maxValue") << "A" << 2 << 1.0 << 1.0 << 1.0 << 40000 << 0 << 32767.0;
        QTest::newRow("clamped to minValue") << "A" << 2 << 1.0 << 1.0 << 1.0 << -40000 << 1 << -32767.0;
    }

    void analogValues()
    {
        QFETCH(QString, unit);
        QFETCH(int, psCode);
        QFETCH(double, primary);
        QFETCH(double, secondary);
        QFETCH(double, multiplier);
        QFETCH(int, raw);
        QFETCH(int, mode);
        QFETCH(double, expected);
        const AnalogChannel c = makeAnalog(unit, quint8(psCode), primary, secondary, multiplier, 0, {raw});
        double value = -1;
        QVERIFY(c.ValueAt(0, quint8(mode), &value));
        QVERIFY(qFuzzyCompare(value + 1, expected + 1));
        value = -1;
        QVERIFY(c.ShowValueAt(0, quint8(mode), &value));
        QVERIFY(qFuzzyCompare(value + 1, expected + 1));
    }

    void valueOutsideSamples()
    {
        const AnalogChannel c = makeAnalog("V", 2, 1, 1, 1, 5, {10, 20});
        for (int dot : {-1, 2}) {
            double value = -1;
            QVERIFY(c.ValueAt(dot, 1, &value));
            QCOMPARE(value, 0.0);
            value = -1;
            QVERIFY(c.ShowValueAt(dot, 1, &value));
            QCOMPARE(value, 0.0);
        }
    }

    void showTypes_data()
    {
        QTest::addColumn<int>("showType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("expected");

        // Sample 7, phasor re 3, im 4, rms 5, angle 30; secondary channel
        // 1000 / 1 with a = 2, b = 1.
        QTest::newRow("raw, mode 0") << 0 << 0 << 7.0;
        QTest::newRow("peak, mode 0") << 250 << 0 << sqrt2 * 5;
        QTest::newRow("300 shows raw") << 350 << 0 << 7.0;
        QTest::newRow("re, mode 0") << 400 << 0 << sqrt2 * 3;
        QTest::newRow("im, mode 0") << 599 << 0 << sqrt2 * 4;
        QTest::newRow("angle, mode 0") << 600 << 0 << 30.0;
        QTest::newRow("rms, mode 0") << 700 << 0 << 5.0;
        QTest::newRow("800 shows raw") << 800 << 0 << 7.0;
        QTest::newRow("raw, mode 1") << 0 << 1 << (7.0 * 2 + 1) * 1000;
        QTest::newRow("peak, mode 1") << 200 << 1 << (sqrt2 * 5 * 2 + 1) * 1000;
        QTest::newRow("re, mode 1") << 400 << 1 << (3.0 * 2 + 1) * 1000 * sqrt2;
        QTest::newRow("im, mode 1") << 500 << 1 << (4.0 * 2 + 1) * 1000 * sqrt2;
        QTest::newRow("angle, mode 1 unscaled") << 650 << 1 << 30.0;
        QTest::newRow("rms, mode 1") << 799 << 1 << (5.0 * 2 + 1) * 1000;
        QTest::newRow("rms, mode 2") << 700 << 2 << 11.0;
    }

    void showTypes()
    {
        QFETCH(int, showType);
        QFETCH(int, mode);
        QFETCH(double, expected);
        AnalogChannel c = makeAnalog("A", 2, 1000, 1, 2, 1, {0, 7});
        for (PhasorSeries *s : {&c.phasorRe, &c.phasorIm, &c.phasorRms, &c.phasorAngle})
            s->fillZero(2);
        c.phasorRe.setValue(1, 3);
        c.phasorIm.setValue(1, 4);
        c.phasorRms.setValue(1, 5);
        c.phasorAngle.setValue(1, 30);
        c.showType = showType;
        double value = 0;
        QVERIFY(c.ShowValueAt(1, quint8(mode), &value));
        QVERIFY(qFuzzyCompare(value, expected));
    }

    // A primary channel shown as secondary values: every series below 1,
    // the angle included, is scaled by 1000 for a unit of class v or w.
    void showValueScalesSmallSecondary()
    {
        AnalogChannel c = makeAnalog("V", 1, 110, 0.1, 0.01, 0, {1000});
        c.phasorAngle.fillZero(1);
        c.phasorAngle.setValue(0, 0.5);
        c.showType = 600;
        double value = 0;
        QVERIFY(c.ShowValueAt(0, 2, &value));
        QCOMPARE(value, 500.0);
    }

    // Every reader of a phasor series checks the index against the series'
    // own length, which need not cover every sample.
    void showValueBeyondShortSeries()
    {
        AnalogChannel c = makeAnalog("A", 2, 1, 1, 1, 0, QVector<qint32>(10, 3));
        c.phasorRms.fillZero(5);
        c.phasorRms.setValue(4, 2.0);
        c.showType = 700;
        double value = -1;
        QVERIFY(c.ShowValueAt(4, 0, &value));
        QCOMPARE(value, 2.0);
        QVERIFY(c.ShowValueAt(7, 0, &value));
        QCOMPARE(value, 0.0);
        c.showType = 400; // phasorRe never sized
        QVERIFY(c.ShowValueAt(7, 1, &value));
        QCOMPARE(value, 0.0);
    }

    void toRawValue_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("psCode");
        QTest::addColumn<double>("primary");
        QTest::addColumn<double>("secondary");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<double>("adder");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");

        QTest::newRow("mode 0 unchanged") << "V" << 1 << 110.0 << 0.1 << 0.01 << 0.0 << 0 << 9.0 << 9.0;
        QTest::newRow("secondary of primary kV channel") << "kV" << 1 << 110.0 << 0.1 << 0.01 << 0.0 << 2
                                                         << 9.0 << 990.0;
        QTest::newRow("secondary of primary V channel") << "V" << 1 << 110.0 << 0.1 << 0.01 << 0.0 << 2
                                                        << 9.0 << 990000.0;
        QTest::newRow("primary of secondary channel") << "A" << 2 << 1000.0 << 1.0 << 1.0 << 1.0 << 1
                                                      << 3000.0 << 2.0;
        QTest::newRow("1991 line: factors 0") << "A" << 2 << 0.0 << 0.0 << 0.5 << 0.0 << 1 << 2.0 << 4.0;
        // Guarded divisors: a missing factor leaves the value on its side.
        QTest::newRow("secondary 0 on a primary channel")
            << "V" << 1 << 110.0 << 0.0 << 0.01 << 0.0 << 2 << 5.0 << 500.0;
        QTest::newRow("primary 0 on a secondary channel")
            << "A" << 2 << 0.0 << 1.0 << 0.5 << 0.0 << 1 << 2.0 << 4.0;
        QTest::newRow("multiplier 0") << "A" << 2 << 1.0 << 1.0 << 0.0 << 3.0 << 1 << 2.0 << 0.0;
    }

    void toRawValue()
    {
        QFETCH(QString, unit);
        QFETCH(int, psCode);
        QFETCH(double, primary);
        QFETCH(double, secondary);
        QFETCH(double, multiplier);
        QFETCH(double, adder);
        QFETCH(int, mode);
        QFETCH(double, value);
        QFETCH(double, expected);
        const AnalogChannel c = makeAnalog(unit, quint8(psCode), primary, secondary, multiplier, adder, {});
        const double raw = c.ToRawValue(quint8(mode), value);
        QVERIFY(std::isfinite(raw));
        QVERIFY(qFuzzyCompare(raw + 1, expected + 1));
    }

    void unitCode_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("code");

        QTest::newRow("kv") << "kV" << 10;
        QTest::newRow("kv with trailing blank") << "kV " << 10;
        QTest::newRow("v") << "V" << 11;
        QTest::newRow("ka") << "KA" << 12;
        QTest::newRow("a") << "a" << 13;
        QTest::newRow("kw") << "kW" << 14;
        QTest::newRow("w") << "W" << 15;
        QTest::newRow("va") << "VA" << 16;
        QTest::newRow("kva") << "kVA" << 17;
        QTest::newRow("var") << "Var" << 18;
        QTest::newRow("kvar with blanks") << " KVar " << 19;
        QTest::newRow("mV") << "mV" << 0;
        QTest::newRow("Hz") << "Hz" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void unitCode()
    {
        QFETCH(QString, unit);
        QFETCH(int, code);
        AnalogChannel c;
        c.unit = unit;
        QCOMPARE(c.UnitCode(), code);
    }

    void detectPhase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("phase");

        QTest::newRow("Ia") << "Ia" << 1;
        QTest::newRow("Ib") << "Ib" << 2;
        QTest::newRow("Ic") << "Ic" << 3;
        QTest::newRow("Ua") << "Ua" << 1;
        QTest::newRow("Ubc") << "Ubc" << 2;
        QTest::newRow("Uca") << "Uca" << 3;
        QTest::newRow("3U0") << "3U0" << 0;
        QTest::newRow("3I0") << "3I0" << 0;
        QTest::newRow("Freq") << "Freq" << 0;
        QTest::newRow("Voltage") << "Voltage" << 1;
        QTest::newRow("Breaker") << "Breaker" << 1;
        QTest::newRow("Bus") << "Bus" << 2;
        QTest::newRow("Curr") << "Curr" << 3;
        QTest::newRow("phase B word untranslated") << "phase B" << 1;
    }

    void detectPhase()
    {
        QFETCH(QString, name);
        QFETCH(int, phase);
        AnalogChannel c;
        c.phaseCode = 9;
        c.chId = name;
        c.DetectPhase();
        QCOMPARE(c.phaseCode, phase);
    }

    void peakByShowType_data()
    {
        QTest::addColumn<int>("showType");
        QTest::addColumn<QVector<qint32>>("samples");
        QTest::addColumn<QVector<double>>("rms"); // empty: all-zero series
        QTest::addColumn<double>("expected");

        QTest::newRow("raw counts") << 0 << QVector<qint32>{5, -7, 3} << QVector<double>{} << -7.0;
        QTest::newRow("never above 0") << 0 << QVector<qint32>{5, 3} << QVector<double>{} << 0.0;
        QTest::newRow("angle") << 650 << QVector<qint32>{5} << QVector<double>{} << -180.0;
        QTest::newRow("peak of rms") << 250 << QVector<qint32>{5, 3} << QVector<double>{1, -2} << -2 * sqrt2;
        QTest::newRow("rms for 300") << 300 << QVector<qint32>{5, 3} << QVector<double>{1, -2} << -2.0;
        QTest::newRow("all-zero rms") << 700 << QVector<qint32>{5, 3} << QVector<double>{} << 0.0;
    }

    void peakByShowType()
    {
        QFETCH(int, showType);
        QFETCH(QVector<qint32>, samples);
        QFETCH(QVector<double>, rms);
        QFETCH(double, expected);
        AnalogChannel c = makeAnalog("A", 2, 1, 1, 1, 0, samples);
        c.phasorRms.fillZero(samples.size());
        c.phasorRms.setValues(0, rms.constData(), rms.size());
        c.showType = showType;
        QVERIFY(qFuzzyCompare(c.PeakByShowType() + 10, expected + 10));
    }

    void maxAbsRaw()
    {
        QCOMPARE(makeAnalog("A", 2, 1, 1, 1, 0, {5, -7, 3}).MaxAbsRaw(), 7.0);
        QCOMPARE(makeAnalog("A", 2, 1, 1, 1, 0, {}).MaxAbsRaw(), 0.0);
        QCOMPARE(makeAnalog("A", 2, 1, 1, 1, 0, {INT_MIN}).MaxAbsRaw(), 2147483648.0);
    }

    void analogAssignmentKeepsDerivedState()
    {
        AnalogChannel src = makeAnalog("kV", 1, 110, 0.1, 0.01, 2, {1, 2});
        src.chId = "Ua";
        src.phaseCode = 1;
        src.phasorRms.fillZero(2);
        src.phasorsDone = true;
        src.showType = 700;
        AnalogChannel dst;
        dst.phaseCode = 3;
        dst.showType = 250;
        dst = src;
        QCOMPARE(dst.chId, QString("Ua"));
        QCOMPARE(dst.unit, QString("kV"));
        QCOMPARE(dst.adder, 2.0);
        QCOMPARE(dst.samples, src.samples);
        QCOMPARE(dst.valid, src.valid);
        QCOMPARE(dst.phaseCode, 3);
        QCOMPARE(dst.showType, 250);
        QVERIFY(!dst.phasorsDone);
        QCOMPARE(dst.phasorRms.size(), 0);

        const AnalogChannel copy(src); // construction copies everything
        QCOMPARE(copy.phaseCode, 1);
        QCOMPARE(copy.showType, 700);
        QVERIFY(copy.phasorsDone);
    }

    void copyRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("size"); // -1: unchanged

        QTest::newRow("2..5") << 2 << 5 << 4;
        QTest::newRow("0..9") << 0 << 9 << 10;
        QTest::newRow("to beyond last") << 2 << 10 << -1;
        QTest::newRow("one sample refused") << 4 << 4 << -1;
        QTest::newRow("negative from") << -1 << 3 << -1;
    }

    void copyRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, size);
        AnalogChannel src = makeAnalog("A", 2, 1, 1, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        src.valid.clearBit(3);
        AnalogChannel dst = makeAnalog("A", 2, 1, 1, 1, 0, {42});
        src.CopyRange(dst, from, to);
        DigitalChannel dsrc;
        dsrc.states = QByteArray("\x00\x01\x00\x01\x00\x01\x00\x01\x00\x01", 10);
        DigitalChannel ddst;
        ddst.states = QByteArray(1, '\x01');
        dsrc.CopyRange(ddst, from, to);
        if (size < 0) {
            QCOMPARE(dst.samples, QVector<qint32>{42});
            QCOMPARE(ddst.states, QByteArray(1, '\x01'));
            return;
        }
        QCOMPARE(dst.samples.size(), size);
        QCOMPARE(dst.valid.size(), size);
        QCOMPARE(ddst.states.size(), size);
        for (int i = 0; i < size; ++i) {
            QCOMPARE(dst.samples[i], from + i);
            QCOMPARE(dst.valid.testBit(i), from + i != 3);
            QCOMPARE(int(ddst.states[i]), (from + i) % 2);
        }
    }

    void digitalRecord()
    {
        DigitalChannel d;
        d.states = QByteArray("\x00\x02\x00", 3);
        d.UpdateHasOne();
        QVERIFY(!d.hasOne);
        d.states = QByteArray("\x00\x01", 2);
        d.UpdateHasOne();
        QVERIFY(d.hasOne);

        d.number = 4;
        d.chId = "Trip";
        d.phaseId = "A";
        d.circuit = "L1";
        d.normalState = 1;
        DigitalChannel other;
        other.states = QByteArray(3, '\x01');
        other.hasOne = true;
        d.CopyTo(other);
        QCOMPARE(other.number, 4);
        QCOMPARE(other.chId, QString("Trip"));
        QCOMPARE(other.circuit, QString("L1"));
        QCOMPARE(other.normalState, quint8(1));
        QVERIFY(other.states.isEmpty());
        QVERIFY(other.hasOne);
    }

    void detachEndsSharing()
    {
        AnalogChannel a = makeAnalog("A", 2, 1, 1, 1, 0, {1, 2});
        AnalogChannel b(a);
        b.Detach();
        QVERIFY(b.samples.isDetached());
        QVERIFY(a.samples.isDetached());
        DigitalChannel d;
        d.states = "ab";
        DigitalChannel e(d);
        e.Detach();
        QVERIFY(e.states.isDetached());
    }

    // ---- phasor series without storage -----------------------------------
    void zeroSeriesHoldsNoStorage()
    {
        PhasorSeries s;
        s.fillZero(1000000);
        QCOMPARE(s.size(), 1000000);
        QVERIFY(!s.isStored());
        QVERIFY(s.constData() == nullptr);
        QCOMPARE(s.at(0), 0.0);
        QCOMPARE(s.at(999999), 0.0);
        QCOMPARE(s.at(-1), 0.0);
        QCOMPARE(s.at(1000000), 0.0);

        s.setValue(5, 2.5);
        QVERIFY(s.isStored());
        QCOMPARE(s.at(5), 2.5);
        QCOMPARE(s.at(4), 0.0);
        s.fillZero(10); // back to no storage
        QVERIFY(!s.isStored());
        QCOMPARE(s.at(5), 0.0);
    }

    void seriesWritesStayInside()
    {
        PhasorSeries s;
        s.fillZero(4);
        const double values[] = {1, 2, 3, 4, 5, 6};
        s.setValues(2, values, 6);
        QCOMPARE(s.toVector(), (QVector<double>{0, 0, 1, 2}));
        s.setValues(-3, values, 5);
        QCOMPARE(s.toVector(), (QVector<double>{4, 5, 1, 2}));
        s.setValue(4, 9);
        QCOMPARE(s.size(), 4);

        PhasorSeries zero;
        zero.fillZero(4);
        PhasorSeries stored;
        stored.fillZero(4);
        stored.data();
        QVERIFY(zero == stored); // logical content
        stored.setValue(0, 1);
        QVERIFY(zero != stored);
    }
};

OSCIVANE_TEST_MAIN(TestModel)
#include "tst_model.moc"
