// The time-stamped data file reader: samples, stamps and the sampling-rate
// segments it rebuilds from them.
#include "TestSupport.h"

#include "CComtradeFile.h"
#include "ReaderFixtures.h"

#include <cmath>
#include <memory>

using namespace readerfixtures;

namespace {

// A time-stamped recording of one analog channel read from an ASCII file
// whose samples have these stamps and the value 4; null when the read fails.
std::unique_ptr<CComtradeFile> readStamped(const QVector<qint64> &stamps, double timeMult = 0.0)
{
    auto file = std::make_unique<CComtradeFile>();
    configure(*file, 1, 0, true);
    file->isTimeStamped = true;
    file->timeMult = timeMult;
    file->stampedSampleCount = stamps.size();
    if (!writeData(*file, asciiLines(stamps, 4)) || !file->ReadStampedDataFile())
        return nullptr;
    return file;
}

} // namespace

class TestStampedReader : public QObject
{
    Q_OBJECT

private slots:
    void segmentRebuild_data()
    {
        QTest::addColumn<QVector<qint64>>("stamps");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<int>("totalDots");
        using S = QVector<qint64>;
        using R = QVector<double>;
        using C = QVector<int>;
        QTest::newRow("one segment") << S{0, 1000, 2000, 3000} << R{1000} << C{3} << 3;
        QTest::newRow("two segments") << S{0, 1000, 2000, 4000, 6000} << R{1000, 500} << C{2, 2}
                                      << 4;
        QTest::newRow("4000 Hz") << S{0, 250, 500, 750, 1000, 1250} << R{4000} << C{5} << 5;
        // A microsecond of jitter is no new rate: one segment, its rate from
        // its first and last stamps.
        QTest::newRow("jitter") << S{0, 1000, 2001, 3001} << R{3000000.0 / 3001} << C{3} << 3;
        // Steps of 1000 +-1 µs, then of 2000 +-1 µs.
        QTest::newRow("new rate among jitter")
            << S{0, 1000, 2001, 3000, 5001, 7000, 9001} << R{1000, 3000000.0 / 6001} << C{3, 3}
            << 6;
        QTest::newRow("one sample") << S{5} << R{} << C{} << 0;
        QTest::newRow("all equal") << S{5, 5, 5} << R{} << C{} << 0;
        // A stamp that is not after the one before is placed between its
        // neighbours: sample 1 at 0.5 ms, the rest on their stamps.
        QTest::newRow("first difference 0")
            << S{0, 0, 1000, 2000} << R{2000, 1000} << C{2, 1} << 3;
        QTest::newRow("repeated stamp")
            << S{0, 1000, 1000, 2000, 3000} << R{1000, 2000, 1000} << C{1, 2, 1} << 4;
        QTest::newRow("stamp going back")
            << S{0, 1000, 500, 1500, 2500} << R{1000, 4000, 1000} << C{1, 2, 1} << 4;
        // The first stamp is the odd one: the first sample lies a step
        // before the second.
        QTest::newRow("first stamp after the second")
            << S{5000, 0, 1000, 2000} << R{1000} << C{3} << 3;
        // A second stamp before a first one that is not the odd one.
        QTest::newRow("second stamp before the first")
            << S{100, 0, 2100, 3100} << R{1000} << C{3} << 3;
        // A line passed over reads as stamp 0: its neighbours place it.
        QTest::newRow("stamp 0 inside") << S{0, 1000, 2000, 0, 4000, 5000} << R{1000} << C{5} << 5;
    }

    void segmentRebuild()
    {
        QFETCH(QVector<qint64>, stamps);
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<int>, counts);
        QFETCH(int, totalDots);
        auto file = readStamped(stamps);
        QVERIFY(file);
        QCOMPARE(file->timeStamps, stamps);
        QCOMPARE(file->rateCount, rates.size());
        QCOMPARE(file->sampleRates, rates);
        QCOMPARE(file->segmentCounts, counts);
        QCOMPARE(file->TotalDots(), totalDots);
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>(stamps.size(), 4));
        QCOMPARE(file->fullScales, QVector<double>{10.0});
    }

    // Steps of 1000 µs, then of 1009 µs: less than a new rate, but the
    // times would drift. The segment ends at the last sample that its line
    // from the first stamp keeps within 0.5 ms of every stamp: sample 276
    // (from sample 277 on the slope (200000 + 1009 k) / (200 + k) passes
    // 200000 + 500 at sample 200).
    void driftOpensASegment()
    {
        QVector<qint64> stamps(400);
        for (int i = 0; i < stamps.size(); ++i)
            stamps[i] = i <= 200 ? 1000 * i : 200000 + 1009 * (i - 200);
        auto file = readStamped(stamps);
        QVERIFY(file);
        QCOMPARE(file->segmentCounts, (QVector<int>{276, 123}));
        QCOMPARE(file->sampleRates, (QVector<double>{276e6 / 276684, 1e6 / 1009}));
        file->firstSampleOffsetMs = 0;
        for (int i = 0; i < file->TotalDots(); ++i)
            QVERIFY2(std::fabs(file->DotToTime(i) - stamps.at(i) / 1000.0) <= 1.0,
                     qPrintable(QString::number(i)));
    }

    void stampsTimesTheMultiplier_data()
    {
        QTest::addColumn<double>("timeMult");
        QTest::addColumn<QVector<qint64>>("stamps"); // microseconds
        QTest::addColumn<QVector<double>>("rates");
        using S = QVector<qint64>;
        QTest::newRow("stamps in ms") << 1000.0 << S{0, 100000, 200000, 300000, 500000, 700000}
                                      << QVector<double>{10, 5};
        QTest::newRow("stamps in units of 2.5 us")
            << 2.5 << S{0, 250, 500, 750, 1250, 1750} << QVector<double>{4000, 2000};
        // A multiplier that is no positive number leaves the stamps in us.
        QTest::newRow("multiplier 0") << 0.0 << S{0, 100, 200, 300, 500, 700}
                                      << QVector<double>{10000, 5000};
        QTest::newRow("negative multiplier") << -5.0 << S{0, 100, 200, 300, 500, 700}
                                             << QVector<double>{10000, 5000};
    }

    // The stamps count in units of the time multiplier.
    void stampsTimesTheMultiplier()
    {
        QFETCH(double, timeMult);
        QFETCH(QVector<qint64>, stamps);
        QFETCH(QVector<double>, rates);
        auto file = readStamped({0, 100, 200, 300, 500, 700}, timeMult);
        QVERIFY(file);
        QCOMPARE(file->timeStamps, stamps);
        QCOMPARE(file->sampleRates, rates);
        QCOMPARE(file->segmentCounts, (QVector<int>{3, 2}));
    }

    void stampedAscii()
    {
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 2, 1, true);
        file->revYear = "1999";
        file->stampedSampleCount = 6;
        QVERIFY(writeData(*file, "1,0,99999,-99999,1\n"
                                 "2,1000,-100000,99998,100000\n"
                                 "3,2000,7\n"             // too few fields: passed over
                                 "4,3000,8,9,1,extra\n"
                                 "5,4000,abc,5,0\n"));   // "abc" is no reading; the sixth line is missing
        QVERIFY(file->ReadStampedDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, (QVector<qint32>{0, 0, 0, 8, 0, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), QString("000100"));
        QCOMPARE(file->analogChannels.at(1).samples, (QVector<qint32>{-99999, 99998, 0, 9, 5, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(1).valid), QString("110110"));
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), (QVector<int>{1, 0, 0, 1, 0, 0}));
        QCOMPARE(file->timeStamps, (QVector<qint64>{0, 1000, 0, 3000, 4000, 0}));
    }

    void stampedBinary()
    {
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 2, 1, false);
        file->stampedSampleCount = 5;
        const QByteArray on("\x01\x00", 2);
        QByteArray bytes = record(1, -1, {-32768, -32767}, on) + record(2, 999, {5, 6}, on)
                           + record(3, 1999, {7, -32768}, QByteArray(2, '\0'));
        bytes += QByteArray("\x04\x00\x00\x00\xA0\x0F", 6); // a partial fourth record
        QVERIFY(writeData(*file, bytes));
        QVERIFY(file->ReadStampedDataFile());
        QCOMPARE(file->timeStamps, (QVector<qint64>{-1, 999, 1999, 0, 0}));
        QCOMPARE(file->analogChannels.at(0).samples, (QVector<qint32>{0, 5, 7, 0, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), QString("01100"));
        QCOMPARE(file->analogChannels.at(1).samples, (QVector<qint32>{-32767, 6, 0, 0, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(1).valid), QString("11000"));
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), (QVector<int>{1, 1, 0, 0, 0}));
        QCOMPARE(file->rateCount, 1);
        QCOMPARE(file->segmentCounts, QVector<int>{4});
    }

    void stampedCountBelowOne()
    {
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, true);
        QVERIFY(writeData(*file, "1,0,1\n"));
        QVERIFY(!file->ReadStampedDataFile());
        QCOMPARE(file->errorText, QString());
    }

};

OSCIVANE_TEST_MAIN(TestStampedReader)
#include "tst_stampedreader.moc"
