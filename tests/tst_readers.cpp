#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "DataLineReader.h"
#include "DataRecordReader.h"
#include "ReaderFixtures.h"

#include <QBuffer>
#include <QFile>

#include <climits>
#include <memory>

using namespace readerfixtures;

class TestReaders : public QObject
{
    Q_OBJECT

private slots:
    // ---- configuration file ------------------------------------------------

    void channelCountLine_data()
    {
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QString countError = "Config File, Line 2, Channel Count Error";
        QTest::newRow("status first") << "6,2D,4A" << true << 4 << 2 << "";
        QTest::newRow("analog first") << "6,4A,2D" << true << 4 << 2 << "";
        QTest::newRow("lower case") << "3,1a,2d" << true << 1 << 2 << "";
        QTest::newRow("one-character field ignored") << "2,A,2D" << true << 0 << 2 << "";
        QTest::newRow("no channels") << "0,0A,0D" << true << 0 << 0 << "";
        QTest::newRow("at the limit") << "4096,2048A,2048D" << true << 2048 << 2048 << "";
        QTest::newRow("no kind letters") << "6,4,2" << false << 0 << 0 << countError;
        QTest::newRow("sum differs") << "7,4A,2D" << false << 0 << 0 << countError;
        QTest::newRow("negative analog") << "3,-2A,5D" << false << 0 << 0 << countError;
        QTest::newRow("negative status") << "1,3A,-2D" << false << 0 << 0 << countError;
        QTest::newRow("over the limit")
            << "4100,2049A,2051D" << false << 0 << 0
            << "Config File, Line 2, Channel Count Over Limited(2048A,2048D)!";
    }

    void channelCountLine()
    {
        QFETCH(QString, countLine);
        QFETCH(bool, ok);
        QFETCH(int, analog);
        QFETCH(int, status);
        QFETCH(QString, error);
        CfgLines cfg;
        cfg.countLine = countLine;
        cfg.analog.clear();
        cfg.status.clear();
        for (int c = 0; c < analog; ++c)
            cfg.analog << QString("%1,A%1,,,V,1,0,0,-32767,32767,1,1,S").arg(c + 1);
        for (int d = 0; d < status; ++d)
            cfg.status << QString("%1,D%1,,,0").arg(d + 1);
        auto file = std::make_unique<CComtradeFile>();
        QCOMPARE(readConfig(*file, cfg.text()), ok);
        QCOMPARE(file->errorText, error);
        if (ok) {
            QCOMPARE(file->analogCount, analog);
            QCOMPARE(file->digitalCount, status);
            QCOMPARE(file->analogChannels.size(), analog);
            QCOMPARE(file->digitalChannels.size(), status);
            QCOMPARE(file->totalChannels, analog + status);
        }
    }

    void analogFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("texts"); // chId, phaseId, circuit, fileUnit, unit
        QTest::addColumn<QVector<double>>("numbers"); // a, b, skew, min, max, primary, secondary
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("psCode");
        QTest::newRow("1991, ten fields")
            << "1,Ia,A,,kA,0.01,0,0,-32767,32767" << QStringList{"Ia", "A", "", "kA", "A"}
            << QVector<double>{0.01, 0, 0, -32767, 32767, 0, 0} << 1 << 2;
        QTest::newRow("1999, primary")
            << "2,Ub,B,Line 1,kV,0.05,-1.5,12.5,-2000,2000,110,0.1,P"
            << QStringList{"Ub", "B", "Line 1", "kV", "V"}
            << QVector<double>{0.05, -1.5, 12.5, -2000, 2000, 110, 0.1} << 2 << 1;
        QTest::newRow("PS s") << "3,I,,,A,1,0,0,-1,1,1,1,s" << QStringList{"I", "", "", "A", "A"}
                              << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 3 << 2;
        QTest::newRow("PS x") << "3,I,,,A,1,0,0,-1,1,1,1,x" << QStringList{"I", "", "", "A", "A"}
                              << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 3 << 1;
        QTest::newRow("PS empty after comma")
            << "3,I,,,A,1,0,0,-1,1,1,1," << QStringList{"I", "", "", "A", "A"}
            << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 3 << 2;
        QTest::newRow("short line") << "4,F,,,Hz" << QStringList{"F", "", "", "Hz", ""}
                                    << QVector<double>{0, 0, 0, 0, 0, 0, 0} << 4 << 2;
        QTest::newRow("UTF-8 name")
            << QString::fromUtf8("5,电流Ia,A,,A,1,0,0,-1,1,1,1,S")
            << QStringList{QString::fromUtf8("电流Ia"), "A", "", "A", "A"}
            << QVector<double>{1, 0, 0, -1, 1, 1, 1} << 5 << 2;
        // Whole numbers written as decimals are numbers, truncated toward
        // zero: read as 0, max would clamp every positive count to 0.
        QTest::newRow("decimal min and max")
            << "6,Ia,A,,A,0.01,0,,-32767.000,32767.0,1,1,S" << QStringList{"Ia", "A", "", "A", "A"}
            << QVector<double>{0.01, 0, 0, -32767, 32767, 1, 1} << 6 << 2;
        QTest::newRow("decimal number, fraction, exponent")
            << "7.0,I,,,A,1,0,0,-2.9,3.2767e4,1,1,S" << QStringList{"I", "", "", "A", "A"}
            << QVector<double>{1, 0, 0, -2, 32767, 1, 1} << 7 << 2;
        QTest::newRow("beyond int, not a number")
            << "8,I,,,A,1,0,0,-1e10,12abc,1,1,S" << QStringList{"I", "", "", "A", "A"}
            << QVector<double>{1, 0, 0, double(INT_MIN), 0, 1, 1} << 8 << 2;
        QTest::newRow("not finite") << "9,I,,,A,1,0,0,-inf,nan,1,1,S"
                                    << QStringList{"I", "", "", "A", "A"}
                                    << QVector<double>{1, 0, 0, 0, 0, 1, 1} << 9 << 2;
    }

    void analogFields()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, texts);
        QFETCH(QVector<double>, numbers);
        QFETCH(int, number);
        QFETCH(int, psCode);
        CfgLines cfg;
        cfg.analog = QStringList{line};
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        const AnalogChannel &ch = file->analogChannels.at(0);
        QCOMPARE(ch.number, number);
        QCOMPARE((QStringList{ch.chId, ch.phaseId, ch.circuit, ch.fileUnit, ch.unit}), texts);
        QCOMPARE((QVector<double>{ch.multiplier, ch.adder, ch.skew, double(ch.minValue),
                                  double(ch.maxValue), ch.primary, ch.secondary}),
                 numbers);
        QCOMPARE(int(ch.psCode), psCode);
    }

    void statusFields_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("texts"); // chId, phaseId, circuit
        QTest::addColumn<int>("normalState");
        QTest::newRow("1999") << "1,Trip,A,Breaker 1,1" << 1 << QStringList{"Trip", "A", "Breaker 1"}
                              << 1;
        QTest::newRow("1991, y in the phase field")
            << "2,Close,1" << 2 << QStringList{"Close", "1", ""} << 0;
        QTest::newRow("normal state in one byte")
            << "3,X,,,257" << 3 << QStringList{"X", "", ""} << 1;
        QTest::newRow("decimal number") << "4.0,X,,,0" << 4 << QStringList{"X", "", ""} << 0;
    }

    void statusFields()
    {
        QFETCH(QString, line);
        QFETCH(int, number);
        QFETCH(QStringList, texts);
        QFETCH(int, normalState);
        CfgLines cfg;
        cfg.status = QStringList{line};
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        const DigitalChannel &ch = file->digitalChannels.at(0);
        QCOMPARE(ch.number, number);
        QCOMPARE((QStringList{ch.chId, ch.phaseId, ch.circuit}), texts);
        QCOMPARE(int(ch.normalState), normalState);
    }

    void rateLines_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cumulativeBefore");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<bool>("cumulative");
        QTest::addColumn<int>("stamped"); // -1: not time-stamped
        using R = QVector<double>;
        using C = QVector<int>;
        QTest::newRow("one segment") << QStringList{"1", "1000,500"} << false << true << R{1000}
                                     << C{500} << false << -1;
        QTest::newRow("cumulative") << QStringList{"2", "1000,500", "50,1500"} << false << true
                                    << R{1000, 50} << C{500, 1500} << true << -1;
        QTest::newRow("not cumulative") << QStringList{"2", "1000,500", "50,300"} << true << true
                                        << R{1000, 50} << C{500, 300} << false << -1;
        QTest::newRow("last pair decides")
            << QStringList{"3", "1000,500", "50,300", "25,400"} << false << true
            << R{1000, 50, 25} << C{500, 300, 400} << true << -1;
        QTest::newRow("one segment keeps the flag")
            << QStringList{"1", "1000,500"} << true << true << R{1000} << C{500} << true << -1;
        QTest::newRow("rate 0 ends the rate lines")
            << QStringList{"3", "1000,100", "0,0"} << false << true << R{1000, 0, 0}
            << C{100, 0, 0} << false << -1;
        QTest::newRow("rate line without sample number")
            << QStringList{"2", "1000"} << false << true << R{1000, 0} << C{0, 0} << false << -1;
        QTest::newRow("negative sample number")
            << QStringList{"1", "1000,-5"} << false << true << R{1000} << C{0} << false << -1;
        QTest::newRow("sample number beyond 32 bits")
            << QStringList{"1", "1000,3000000000"} << false << true << R{1000} << C{INT_MAX}
            << false << -1;
        // Read as 0, "2.0" would make the recording time-stamped and a
        // decimal end sample would drop its segment.
        QTest::newRow("decimal count and end samples")
            << QStringList{"2.0", "1000,500.0", "50,1500.00"} << false << true << R{1000, 50}
            << C{500, 1500} << true << -1;
        QTest::newRow("decimal time-stamped count")
            << QStringList{"0", "0,1200.0"} << false << true << R{} << C{} << false << 1200;
        QTest::newRow("10000 segments") << QStringList{"10000", "0,0"} << false << true
                                        << R(10000, 0.0) << C(10000, 0) << false << -1;
        QTest::newRow("nrates 0") << QStringList{"0", "0,1200"} << false << true << R{} << C{}
                                  << false << 1200;
        QTest::newRow("nrates negative")
            << QStringList{"-1", "0,7"} << false << true << R{} << C{} << false << 7;
        QTest::newRow("time-stamp line without endsamp")
            << QStringList{"0", "0"} << false << false << R{} << C{} << false << -1;
        QTest::newRow("over 10000 segments")
            << QStringList{"10001", "1000,1"} << false << false << R{} << C{} << false << -1;
    }

    void rateLines()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, cumulativeBefore);
        QFETCH(bool, ok);
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<int>, counts);
        QFETCH(bool, cumulative);
        QFETCH(int, stamped);
        CfgLines cfg;
        cfg.rates = lines;
        auto file = std::make_unique<CComtradeFile>();
        file->cumulativeEndSamp = cumulativeBefore;
        QCOMPARE(readConfig(*file, cfg.text()), ok);
        QCOMPARE(file->errorText, QString());
        if (!ok)
            return;
        QCOMPARE(file->rateCount, rates.size());
        QCOMPARE(file->sampleRates, rates);
        QCOMPARE(file->segmentCounts, counts);
        QCOMPARE(file->cumulativeEndSamp, cumulative);
        QCOMPARE(file->isTimeStamped, stamped >= 0);
        if (stamped >= 0)
            QCOMPARE(file->stampedSampleCount, stamped);
        // The date lines after the rate lines were read as such.
        QCOMPARE(file->startDateTime, QDateTime(QDate(2021, 3, 4), QTime(10, 0)));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("dateOption");
        QTest::addColumn<QDateTime>("expected");
        auto at = [](int y, int mo, int d, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(12, 30, 15, ms));
        };
        QTest::newRow("month first") << "03/04/2021,12:30:15.123456" << 0 << at(2021, 3, 4, 123);
        QTest::newRow("day first") << "03/04/2021,12:30:15.123456" << 1 << at(2021, 4, 3, 123);
        QTest::newRow("year 99") << "03/04/99,12:30:15.000" << 0 << at(1999, 3, 4, 0);
        QTest::newRow("year 80") << "03/04/80,12:30:15.000" << 0 << at(2080, 3, 4, 0);
        QTest::newRow("year 2005") << "03/04/2005,12:30:15.000" << 0 << at(2005, 3, 4, 0);
        QTest::newRow("milliseconds") << "03/04/2021,12:30:15.500" << 0 << at(2021, 3, 4, 500);
        QTest::newRow("small microseconds")
            << "03/04/2021,12:30:15.000500" << 0 << at(2021, 3, 4, 500);
        QTest::newRow("no fraction") << "03/04/2021,12:30:15" << 0 << at(2021, 3, 4, 0);
        QTest::newRow("text after the time")
            << "03/04/2021,12:30:15.5,+08" << 0 << at(2021, 3, 4, 5);
        QTest::newRow("fraction 1000") << "03/04/2021,12:30:15.1000" << 0 << at(2021, 3, 4, 100);
        QTest::newRow("seven digits") << "03/04/2021,12:30:15.1234567" << 0 << at(2021, 3, 4, 123);
        QTest::newRow("nine digits") << "03/04/2021,12:30:15.987654321" << 0
                                     << at(2021, 3, 4, 987);
    }

    void dates()
    {
        QFETCH(QString, line);
        QFETCH(int, dateOption);
        QFETCH(QDateTime, expected);
        CfgLines cfg;
        cfg.start = line;
        cfg.trigger = line;
        CWaveToolEnv::Instance()->DateOption = dateOption;
        auto file = std::make_unique<CComtradeFile>();
        const bool ok = readConfig(*file, cfg.text());
        CWaveToolEnv::Instance()->DateOption = 0;
        QVERIFY(ok);
        QVERIFY(file->startDateTime.isValid());
        QCOMPARE(file->startDateTime, expected);
        QCOMPARE(file->triggerDateTime, expected);
    }

    void timeBaseAndLineB()
    {
        CfgLines cfg;
        auto file = std::make_unique<CComtradeFile>();
        file->display.lineBDot = 7;
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->firstSampleOffsetMs, -100);
        QCOMPARE(file->startStamp,
                 quint64(QDateTime(QDate(2021, 3, 4), QTime(10, 0)).toMSecsSinceEpoch()));
        QCOMPARE(file->display.lineBDot, 0.0);
        QCOMPARE(file->display.lineBTime, -100.0);
        QCOMPARE(file->stationName, QString("Station"));
        QCOMPARE(file->recDevId, 7);
        QCOMPARE(file->revYear, QString("1999"));
        QCOMPARE(file->lineFreq, 50.0);
        QCOMPARE(file->cfgLineNo, 11);
    }

    void fileType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("ascii");
        QTest::newRow("ASCII") << "ASCII" << true << true;
        QTest::newRow("ascii") << "ascii" << true << true;
        QTest::newRow("BINARY") << "BINARY" << true << false;
        QTest::newRow("binary with blanks") << "  binary " << true << false;
        QTest::newRow("other word") << "FLOAT32" << false << true;
        QTest::newRow("empty field") << ",BINARY" << false << true;
    }

    void fileType()
    {
        QFETCH(QString, type);
        QFETCH(bool, ok);
        QFETCH(bool, ascii);
        CfgLines cfg;
        cfg.type = type;
        auto file = std::make_unique<CComtradeFile>();
        QCOMPARE(readConfig(*file, cfg.text()), ok);
        QCOMPARE(file->isAscii, ascii);
        QCOMPARE(file->errorText, ok ? QString() : QString("Config File, Line 10, Format Error!"));
    }

    void lineNumbersCountEmptyLines()
    {
        const QByteArray countLine("Station,1\n\n6,4,2\n");
        auto first = std::make_unique<CComtradeFile>();
        QVERIFY(!readConfig(*first, countLine));
        QCOMPARE(first->errorText, QString("Config File, Line 3, Channel Count Error"));

        // The file type as the twelfth physical line, after an empty line.
        CfgLines cfg;
        cfg.countLine = "2,1A,1D";
        cfg.status = QStringList{"1,Trip,,,0", ""};
        cfg.trigger += '\n';
        cfg.type = "FLOAT";
        auto second = std::make_unique<CComtradeFile>();
        QVERIFY(!readConfig(*second, cfg.text()));
        QCOMPARE(second->errorText, QString("Config File, Line 12, Format Error!"));
    }

    void timeMultiplier_data()
    {
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<double>("timeMult");
        QTest::newRow("given") << QStringList{"0.5"} << 0.5;
        QTest::newRow("file ends") << QStringList{} << 1.0;
        QTest::newRow("only empty lines") << QStringList{"", ""} << 1.0;
        QTest::newRow("later lines ignored") << QStringList{"2", "local,utc", "B,3"} << 2.0;
    }

    void timeMultiplier()
    {
        QFETCH(QStringList, tail);
        QFETCH(double, timeMult);
        CfgLines cfg;
        cfg.tail = tail;
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(readConfig(*file, cfg.text()));
        QCOMPARE(file->timeMult, timeMult);
    }

    void configFailsWithoutMessage_data()
    {
        QTest::addColumn<QByteArray>("text");
        CfgLines cfg;
        const QByteArray whole = cfg.text();
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("station without device") << QByteArray("Station\n2,1A,1D\n");
        QTest::newRow("ends in the analog lines") << QByteArray("S,1\n3,3A,0D\n1,I,,,A\n");
        QTest::newRow("ends in the status lines") << QByteArray("S,1\n2,0A,2D\n1,X\n");
        QTest::newRow("ends in the rate lines") << QByteArray("S,1\n0,0A,0D\n50\n2\n1000,4\n");
        QTest::newRow("ends before the file type")
            << whole.left(whole.indexOf("ASCII"));
    }

    void configFailsWithoutMessage()
    {
        QFETCH(QByteArray, text);
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(!readConfig(*file, text));
        QCOMPARE(file->errorText, QString());
    }

    void configOpenFails()
    {
        auto file = std::make_unique<CComtradeFile>();
        QVERIFY(!file->ReadConfigFile());
        QCOMPARE(file->errorText, QString("Config Files Open Failed"));
        file->cfgPath = workFile("missing.cfg");
        QVERIFY(!file->ReadConfigFile());
        QCOMPARE(file->errorText, "Config Files Open Failed" + workFile("missing.cfg"));
    }

    void configTooLarge()
    {
        CfgLines cfg;
        const QString path = workFile("huge.cfg");
        QVERIFY(testsupport::writeFile(path, cfg.text()));
        QFile file(path);
        QVERIFY(file.resize(64 * 1024 * 1024 + 1)); // sparse: no bytes written
        auto recording = std::make_unique<CComtradeFile>();
        recording->cfgPath = path;
        QVERIFY(!recording->ReadConfigFile());
        QCOMPARE(recording->errorText, QString("Config File %1 is too large").arg(path));
        QVERIFY(file.resize(64 * 1024 * 1024));
        QVERIFY(recording->ReadConfigFile());
    }

    // ---- fixed-rate data file ------------------------------------------------

    void fixedRateStamps_data()
    {
        QTest::addColumn<QVector<double>>("rates");
        QTest::addColumn<QVector<int>>("counts");
        QTest::addColumn<bool>("cumulative");
        QTest::addColumn<QVector<qint64>>("stamps");
        QTest::addColumn<QVector<int>>("perSegment");
        using S = QVector<qint64>;
        QTest::newRow("one segment") << QVector<double>{1000} << QVector<int>{5} << false
                                     << S{0, 1000, 2000, 3000, 4000} << QVector<int>{5};
        QTest::newRow("counts") << QVector<double>{1000, 500} << QVector<int>{3, 2} << false
                                << S{0, 1000, 2000, 3000, 5000} << QVector<int>{3, 2};
        QTest::newRow("end samples") << QVector<double>{1000, 500} << QVector<int>{3, 5} << true
                                     << S{0, 1000, 2000, 3000, 4000} << QVector<int>{3, 2};
        QTest::newRow("fractional rate") << QVector<double>{1200.7} << QVector<int>{4} << false
                                         << S{0, 833, 1666, 2500} << QVector<int>{4};
        QTest::newRow("fractional rate, gap from it")
            << QVector<double>{1200.7, 1000} << QVector<int>{2, 4} << true
            << S{0, 833, 1666, 2499} << QVector<int>{2, 2};
        QTest::newRow("fractional rate, gap from the next")
            << QVector<double>{1200.7, 1000} << QVector<int>{2, 2} << false
            << S{0, 833, 1666, 2666} << QVector<int>{2, 2};
        QTest::newRow("end samples going backwards")
            << QVector<double>{1000, 1000, 1000} << QVector<int>{4, 2, 6} << true
            << S{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000} << QVector<int>{4, 0, 4};
    }

    void fixedRateStamps()
    {
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<int>, counts);
        QFETCH(bool, cumulative);
        QFETCH(QVector<qint64>, stamps);
        QFETCH(QVector<int>, perSegment);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, true);
        setRates(*file, rates, counts, cumulative);
        QVERIFY(writeData(*file, asciiLines(QVector<qint64>(stamps.size()), 3)));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->segmentCounts, perSegment);
        QCOMPARE(file->timeStamps, stamps);
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>(stamps.size(), 3));
        QCOMPARE(file->fullScales, QVector<double>{10.0});
    }

    void asciiLineFormat_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("badLine"); // 0: reads
        QTest::newRow("exact") << 2 << QByteArray("1,0,5,1\n2,1000,6,0\n") << 0;
        QTest::newRow("CRLF and no final line feed")
            << 2 << QByteArray("1,0,5,1\r\n2,1000,6,0") << 0;
        QTest::newRow("lines after the samples ignored")
            << 1 << QByteArray("1,0,5,1\n\nbroken\n") << 0;
        QTest::newRow("too few lines") << 12 << QByteArray("1,0,5,1\n").repeated(10) << 11;
        QTest::newRow("field missing") << 3 << QByteArray("1,0,5,1\n2,0,5\n3,0,5,1\n") << 2;
        QTest::newRow("extra field") << 1 << QByteArray("1,0,5,1,9\n") << 1;
        QTest::newRow("empty line") << 3 << QByteArray("1,0,5,1\n2,0,5,1\n\n3,0,5,1\n") << 3;
    }

    void asciiLineFormat()
    {
        QFETCH(int, samples);
        QFETCH(QByteArray, text);
        QFETCH(int, badLine);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 1, true);
        setRates(*file, {1000}, {samples}, false);
        QVERIFY(writeData(*file, text));
        QCOMPARE(file->ReadDataFile(), badLine == 0);
        QCOMPARE(file->errorText, badLine == 0 ? QString()
                                               : QString::fromUtf8("数据文件 %1 行格式不正确")
                                                     .arg(badLine));
        if (badLine == 0) {
            QCOMPARE(file->analogChannels.at(0).samples.at(0), 5);
            QCOMPARE(file->digitalChannels.at(0).states.at(0), char(1));
        }
    }

    void asciiValues_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("blank before") << QByteArray(" 7") << 7 << true;
        QTest::newRow("tab and CR around") << QByteArray("\t7\r") << 7 << true;
        QTest::newRow("plus sign") << QByteArray("+7") << 7 << true;
        QTest::newRow("leading zeros") << QByteArray("007") << 7 << true;
        QTest::newRow("minus zero") << QByteArray("-0") << 0 << true;
        QTest::newRow("exponent") << QByteArray("1e3") << 0 << true;
        QTest::newRow("decimal point") << QByteArray("1.5") << 0 << true;
        QTest::newRow("inner blank") << QByteArray("- 5") << 0 << true;
        QTest::newRow("word") << QByteArray("abc") << 0 << true;
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << 0 << true;
        QTest::newRow("unicode minus") << QByteArray("\xE2\x88\x92" "5") << -5 << true;
        QTest::newRow("no-break space") << QByteArray("\xC2\xA0" "5") << 5 << true;
        QTest::newRow("full-width digit") << QByteArray("\xEF\xBC\x95") << 0 << true;
        // Missing values: the marker range and empty fields.
        QTest::newRow("largest valid") << QByteArray("99998") << 99998 << true;
        QTest::newRow("smallest valid") << QByteArray("-99999") << -99999 << true;
        QTest::newRow("missing marker") << QByteArray("99999") << 0 << false;
        QTest::newRow("below the range") << QByteArray("-100000") << 0 << false;
        QTest::newRow("largest int") << QByteArray("2147483647") << 0 << false;
        QTest::newRow("beyond int") << QByteArray("2147483648") << 0 << false;
        QTest::newRow("smallest int") << QByteArray("-2147483648") << 0 << false;
        QTest::newRow("empty") << QByteArray("") << 0 << false;
        QTest::newRow("blanks only") << QByteArray(" \t ") << 0 << false;
        QTest::newRow("no-break space only") << QByteArray("\xC2\xA0") << 0 << false;
    }

    void asciiValues()
    {
        QFETCH(QByteArray, field);
        QFETCH(int, value);
        QFETCH(bool, valid);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 3, true);
        setRates(*file, {1000}, {1}, false);
        QVERIFY(writeData(*file, "1,0," + field + ",1,257,-3\n"));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples.at(0), value);
        QCOMPARE(file->analogChannels.at(0).valid.testBit(0), valid);
        // Status channels keep the low byte of the value.
        QCOMPARE(statesOf(file->digitalChannels.at(0).states + file->digitalChannels.at(1).states
                          + file->digitalChannels.at(2).states),
                 (QVector<int>{1, 1, 253}));
    }

    // Both data readers treat the ASCII missing values alike.
    void asciiMissingValues_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::newRow("fixed rates") << false;
        QTest::newRow("time-stamped") << true;
    }

    void asciiMissingValues()
    {
        QFETCH(bool, stamped);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 2, 1, true);
        if (stamped) {
            file->isTimeStamped = true;
            file->stampedSampleCount = 4;
        } else {
            setRates(*file, {1000}, {4}, false);
        }
        QVERIFY(writeData(*file, "1,0,99999,5,99999\n"
                                 "2,1000,,-99999,1\n"
                                 "3,2000, ,99998,\n"
                                 "4,3000,12,-100000,1\n"));
        QVERIFY(stamped ? file->ReadStampedDataFile() : file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, (QVector<qint32>{0, 0, 0, 12}));
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), QString("0001"));
        QCOMPARE(file->analogChannels.at(1).samples, (QVector<qint32>{5, -99999, 99998, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(1).valid), QString("1110"));
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), (QVector<int>{0, 1, 0, 1}));
        QCOMPARE(file->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000}));
    }

    void binaryValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("valid");
        // -32768 marks a missing value, as in the time-stamped reader.
        QTest::newRow("00 80") << QByteArray("\x00\x80", 2) << 0 << "0";
        QTest::newRow("01 80") << QByteArray("\x01\x80", 2) << -32767 << "1";
        QTest::newRow("FF FF") << QByteArray("\xFF\xFF", 2) << -1 << "1";
        QTest::newRow("34 12") << QByteArray("\x34\x12", 2) << 4660 << "1";
        QTest::newRow("FF 7F") << QByteArray("\xFF\x7F", 2) << 32767 << "1";
    }

    void binaryValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, value);
        QFETCH(QString, valid);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, false);
        setRates(*file, {1000}, {1}, false);
        QVERIFY(writeData(*file, QByteArray(8, '\x11') + bytes));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>{value});
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), valid);
    }

    void binaryStatusBits()
    {
        // 17 status channels: two status words, four bytes per record.
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 17, false);
        setRates(*file, {1000}, {1}, false);
        QVERIFY(writeData(*file, record(1, 0, {9}, QByteArray("\x05\x80\x01\x00", 4))));
        QVERIFY(file->ReadDataFile());
        QVector<int> states;
        for (const DigitalChannel &ch : file->digitalChannels)
            states << int(ch.states.at(0));
        QCOMPARE(states, (QVector<int>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>{9});
    }

    void binaryShortFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVector<qint32>>("samples");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QVector<int>>("states");
        QByteArray three;
        for (qint16 i = 1; i <= 3; ++i)
            three += record(i, 0, {qint16(100 * i)}, QByteArray("\x01\x00", 2));
        QTest::newRow("complete") << three + record(4, 0, {400}, QByteArray(2, '\x01'))
                                  << QVector<qint32>{100, 200, 300, 400} << "1111"
                                  << QVector<int>{1, 1, 1, 1};
        QTest::newRow("partial last record")
            << three + QByteArray("\x04\x00\x00\x00\x00", 5) << QVector<qint32>{100, 200, 300, 0}
            << "1110" << QVector<int>{1, 1, 1, 0};
        QTest::newRow("no complete record")
            << QByteArray("\x01\x00\x00\x00\x00", 5) << QVector<qint32>(4, 0) << "0000"
            << QVector<int>(4, 0);
        QTest::newRow("empty file") << QByteArray() << QVector<qint32>(4, 0) << "0000"
                                    << QVector<int>(4, 0);
    }

    void binaryShortFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVector<qint32>, samples);
        QFETCH(QString, valid);
        QFETCH(QVector<int>, states);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 1, false);
        setRates(*file, {1000}, {4}, false);
        QVERIFY(writeData(*file, bytes));
        QVERIFY(file->ReadDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, samples);
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), valid);
        QCOMPARE(statesOf(file->digitalChannels.at(0).states), states);
        QCOMPARE(file->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000}));
    }

    void twinsReadTheSame()
    {
        auto ascii = std::make_unique<CComtradeFile>();
        auto binary = std::make_unique<CComtradeFile>();
        for (auto *file : {ascii.get(), binary.get()}) {
            const QString stem = file == ascii.get() ? "readers/twin_ascii" : "readers/twin_binary";
            file->cfgPath = testsupport::dataPath(stem + ".cfg");
            file->datPath = testsupport::dataPath(stem + ".dat");
            QVERIFY(file->ReadConfigFile());
            QVERIFY(file->ReadDataFile());
        }
        QVERIFY(ascii->isAscii);
        QVERIFY(!binary->isAscii);
        QCOMPARE(binary->segmentCounts, (QVector<int>{4, 2}));
        QCOMPARE(binary->timeStamps, (QVector<qint64>{0, 1000, 2000, 3000, 4000, 5000}));
        QCOMPARE(binary->firstSampleOffsetMs, -4);
        // Sample 4 of Ia is missing: 0x8000 in the binary twin, 99999 in
        // the ASCII one.
        QCOMPARE(binary->analogChannels.at(0).samples,
                 (QVector<qint32>{0, 100, -100, 32767, 0, 5}));
        QCOMPARE(validPattern(binary->analogChannels.at(0).valid), QString("111101"));
        QCOMPARE(validPattern(binary->analogChannels.at(2).valid), QString("111111"));
        QCOMPARE(binary->analogChannels.at(2).samples,
                 (QVector<qint32>{-20000, -10000, 0, 10000, 20000, 30000}));
        QCOMPARE(binary->analogChannels.at(2).unit, QString("V"));
        // Status channel d is 1 where (7d + 3s) mod 5 is 0.
        QCOMPARE(statesOf(binary->digitalChannels.at(16).states),
                 (QVector<int>{0, 1, 0, 0, 0, 0}));
        QCOMPARE(statesOf(binary->digitalChannels.at(5).states),
                 (QVector<int>{1, 0, 0, 0, 0, 1}));

        QCOMPARE(ascii->segmentCounts, binary->segmentCounts);
        QCOMPARE(ascii->timeStamps, binary->timeStamps);
        QCOMPARE(ascii->fullScales, QVector<double>(3, 10.0));
        QCOMPARE(ascii->fullScales, binary->fullScales);
        QCOMPARE(ascii->analogChannels.size(), binary->analogChannels.size());
        for (int c = 0; c < ascii->analogChannels.size(); ++c) {
            const AnalogChannel &a = ascii->analogChannels.at(c);
            const AnalogChannel &b = binary->analogChannels.at(c);
            QCOMPARE(a.chId, b.chId);
            QCOMPARE(a.multiplier, b.multiplier);
            QCOMPARE(a.samples, b.samples);
            QCOMPARE(a.valid, b.valid);
        }
        QCOMPARE(ascii->digitalChannels.size(), binary->digitalChannels.size());
        for (int d = 0; d < ascii->digitalChannels.size(); ++d) {
            QCOMPARE(ascii->digitalChannels.at(d).chId, binary->digitalChannels.at(d).chId);
            QCOMPARE(ascii->digitalChannels.at(d).states, binary->digitalChannels.at(d).states);
        }
    }

    void dataFailsWithoutMessage_data()
    {
        QTest::addColumn<int>("analog");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVector<int>>("counts");
        QTest::newRow("no samples") << 1 << 0 << QVector<int>{0};
        QTest::newRow("no channels") << 0 << 0 << QVector<int>{4};
    }

    void dataFailsWithoutMessage()
    {
        QFETCH(int, analog);
        QFETCH(int, status);
        QFETCH(QVector<int>, counts);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, analog, status, true);
        setRates(*file, {1000}, counts, false);
        QVERIFY(writeData(*file, "1,0,1\n"));
        QVERIFY(!file->ReadDataFile());
        QCOMPARE(file->errorText, QString());
    }

    void dataOpenFails()
    {
        for (bool stamped : {false, true}) {
            auto file = std::make_unique<CComtradeFile>();
            configure(*file, 1, 0, true);
            setRates(*file, {1000}, {4}, false);
            file->stampedSampleCount = 4;
            auto read = [&] { return stamped ? file->ReadStampedDataFile() : file->ReadDataFile(); };
            QVERIFY(!read());
            QCOMPARE(file->errorText, QString("Data File Open Failed"));
            file->datPath = workFile("missing.dat");
            QVERIFY(!read());
            QCOMPARE(file->errorText, "Data File Open Failed" + workFile("missing.dat"));
        }
    }

    // Counts a data file cannot back are refused before anything is sized.
    void sampleCountChecked_data()
    {
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<bool>("ascii");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("held"); // -1: over the recording limit
        const QByteArray twoRecords = record(1, 0, {1}) + record(2, 1000, {2});
        const QByteArray tenLines = QByteArray("1,0,5\n").repeated(10);
        QTest::newRow("endsamp 2e9") << false << false << 2000000000 << twoRecords << qint64(-1);
        QTest::newRow("binary far too short")
            << false << false << 100000000 << twoRecords << qint64(2);
        QTest::newRow("ASCII too short") << false << true << 1000 << tenLines << qint64(20);
        QTest::newRow("time-stamped count 2e9")
            << true << false << 2000000000 << twoRecords << qint64(-1);
        QTest::newRow("time-stamped binary far too short")
            << true << false << 100000000 << twoRecords << qint64(2);
        QTest::newRow("time-stamped ASCII far too short")
            << true << true << 100000000 << tenLines << qint64(20);
    }

    void sampleCountChecked()
    {
        QFETCH(bool, stamped);
        QFETCH(bool, ascii);
        QFETCH(int, count);
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, held);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, ascii);
        if (stamped)
            file->stampedSampleCount = count;
        else
            setRates(*file, {1000}, {count}, false);
        QVERIFY(writeData(*file, bytes));
        QVERIFY(!(stamped ? file->ReadStampedDataFile() : file->ReadDataFile()));
        const QString limit = QString("Too many samples: the configuration gives %1, a "
                                      "recording holds at most 268435447")
                                  .arg(count);
        QCOMPARE(file->errorText, held < 0 ? limit : tooShort(file->datPath, held, count));
        QVERIFY(file->analogChannels.at(0).samples.isEmpty());
    }

    // ---- time-stamped data file ----------------------------------------------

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
        QTest::newRow("jitter") << S{0, 1000, 2001, 3001} << R{1000, 1000000.0 / 1001, 1000}
                                << C{1, 1, 1} << 3;
        QTest::newRow("one sample") << S{5} << R{} << C{} << 0;
        QTest::newRow("all equal") << S{5, 5, 5} << R{} << C{} << 0;
        QTest::newRow("first difference 0") << S{0, 0, 1000, 2000} << R{1000} << C{3} << 3;
        QTest::newRow("repeated stamp") << S{0, 1000, 1000, 2000, 3000} << R{1000} << C{4} << 4;
        QTest::newRow("stamp going back") << S{0, 1000, 500, 1500, 2500} << R{1000} << C{4} << 4;
        QTest::newRow("first stamp after the second")
            << S{5000, 0, 1000, 2000} << R{1000} << C{3} << 3;
    }

    void segmentRebuild()
    {
        QFETCH(QVector<qint64>, stamps);
        QFETCH(QVector<double>, rates);
        QFETCH(QVector<int>, counts);
        QFETCH(int, totalDots);
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 1, 0, true);
        file->isTimeStamped = true;
        file->stampedSampleCount = stamps.size();
        QVERIFY(writeData(*file, asciiLines(stamps, 4)));
        QVERIFY(file->ReadStampedDataFile());
        QCOMPARE(file->timeStamps, stamps);
        QCOMPARE(file->rateCount, rates.size());
        QCOMPARE(file->sampleRates, rates);
        QCOMPARE(file->segmentCounts, counts);
        QCOMPARE(file->TotalDots(), totalDots);
        QCOMPARE(file->analogChannels.at(0).samples, QVector<qint32>(stamps.size(), 4));
        QCOMPARE(file->fullScales, QVector<double>{10.0});
    }

    void stampedAscii()
    {
        auto file = std::make_unique<CComtradeFile>();
        configure(*file, 2, 1, true);
        file->stampedSampleCount = 6;
        QVERIFY(writeData(*file, "1,0,99999,-99999,1\n"
                                 "2,1000,-100000,99998,100000\n"
                                 "3,2000,7\n"             // too few fields: passed over
                                 "4,3000,8,9,1,extra\n"
                                 "5,4000,abc,5,0\n"));   // the sixth line is missing
        QVERIFY(file->ReadStampedDataFile());
        QCOMPARE(file->analogChannels.at(0).samples, (QVector<qint32>{0, 0, 0, 8, 0, 0}));
        QCOMPARE(validPattern(file->analogChannels.at(0).valid), QString("000110"));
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

    // ---- line and record sources -------------------------------------------------

    // The read buffers are sized by what is left of the file, so that
    // opening a small file does not zero-fill a whole chunk.
    void sourcesSizedByTheFile()
    {
        QByteArray text("1,0,5\n2,1000,6");
        QBuffer lineDevice(&text);
        QVERIFY(lineDevice.open(QIODevice::ReadOnly));
        DataLineReader lines(lineDevice);
        QCOMPARE(lines.bufferBytes(), qint64(text.size() + 1));
        const char *begin = nullptr;
        const char *end = nullptr;
        QCOMPARE(lines.next(begin, end), DataLineReader::Line);
        QCOMPARE(QByteArray(begin, int(end - begin)), QByteArray("1,0,5"));
        QCOMPARE(lines.next(begin, end), DataLineReader::Line);
        QCOMPARE(QByteArray(begin, int(end - begin)), QByteArray("2,1000,6"));
        QCOMPARE(lines.next(begin, end), DataLineReader::End);
        QCOMPARE(lines.bufferBytes(), qint64(text.size() + 1));

        // Three records of 10 bytes and a partial fourth.
        QByteArray bytes;
        for (char r = 1; r <= 3; ++r)
            bytes += QByteArray(10, r);
        bytes += QByteArray(4, '\x04');
        QBuffer recordDevice(&bytes);
        QVERIFY(recordDevice.open(QIODevice::ReadOnly));
        DataRecordReader records(recordDevice, 10);
        QCOMPARE(records.bufferBytes(), qint64(30));
        const uchar *chunk = nullptr;
        QCOMPARE(records.next(100, chunk), qint64(3));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(chunk), 30), bytes.left(30));
        QCOMPARE(records.next(100, chunk), qint64(0));
        QCOMPARE(records.bytesRead(), qint64(34));

        // Without a complete record: room for one.
        QByteArray partial(4, '\x01');
        QBuffer partialDevice(&partial);
        QVERIFY(partialDevice.open(QIODevice::ReadOnly));
        DataRecordReader none(partialDevice, 10);
        QCOMPARE(none.bufferBytes(), qint64(10));
        QCOMPARE(none.next(100, chunk), qint64(0));
    }

    void recordReaderAcrossChunks()
    {
        QByteArray bytes;
        for (char r = 1; r <= 5; ++r)
            bytes += QByteArray(3, r);
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::ReadOnly));
        DataRecordReader records(device, 3, 7); // two records per chunk
        QCOMPARE(records.bufferBytes(), qint64(6));
        QByteArray got;
        QVector<qint64> counts;
        const uchar *chunk = nullptr;
        for (qint64 n; (n = records.next(100, chunk)) > 0;) {
            counts << n;
            got += QByteArray(reinterpret_cast<const char *>(chunk), int(n * 3));
        }
        QCOMPARE(counts, (QVector<qint64>{2, 2, 1}));
        QCOMPARE(got, bytes);
    }

    void lineReaderAcrossChunks()
    {
        QByteArray text("ab\ncdefgh\n\nxyz\r\n0123456789AB\nlast");
        QBuffer device(&text);
        QVERIFY(device.open(QIODevice::ReadOnly));
        DataLineReader lines(device, 4, 10);
        QStringList got;
        const char *begin = nullptr;
        const char *end = nullptr;
        for (;;) {
            const DataLineReader::Result r = lines.next(begin, end);
            if (r == DataLineReader::End)
                break;
            got << (r == DataLineReader::TooLong ? QString("<too long>")
                                                  : QString::fromLatin1(begin, int(end - begin)));
        }
        QCOMPARE(got, (QStringList{"ab", "cdefgh", "", "xyz\r", "<too long>", "last"}));
        QCOMPARE(lines.bytesRead(), qint64(text.size()));
    }
};

OSCIVANE_TEST_MAIN(TestReaders)
#include "tst_readers.moc"
