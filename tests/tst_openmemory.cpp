#include "TestSupport.h"

#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "SampleSeries.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <memory>

#include <sys/resource.h>
#include <unistd.h>

// The opens run in child processes whose address space is limited to what
// they use plus a margin. Under AddressSanitizer an allocation that fails
// must return null, as malloc does without it, rather than end the process,
// and freed memory must not stay mapped in quarantine against the limit.
extern "C" __attribute__((visibility("default"))) const char *__asan_default_options()
{
    return "allocator_may_return_null=1:quarantine_size_mb=0";
}

namespace {

// A BINARY recording of analog channels at 1000 Hz whose configuration
// gives samples, of which the data file holds ten.
void writeRecording(const QString &name, int analog, int samples)
{
    QByteArray cfg = "Memory,1,1999\n" + QByteArray::number(analog) + ","
                     + QByteArray::number(analog) + "A,0D\n";
    for (int c = 1; c <= analog; ++c)
        cfg += QByteArray::number(c) + ",U" + QByteArray::number(c)
               + ",A,,V,0.1,0,0,-32767,32767,1,1,S\n";
    cfg += "50\n1\n1000," + QByteArray::number(samples) + "\n";
    cfg += "01/02/2021,08:00:00.000000\n01/02/2021,08:00:00.100000\nBINARY\n1\n";
    QByteArray dat;
    for (int r = 0; r < 10; ++r) {
        QByteArray record(8 + 2 * analog, '\0');
        qToLittleEndian<qint32>(r + 1, record.data());
        for (int c = 0; c < analog; ++c)
            qToLittleEndian<qint16>(qint16(100 * (c + 1)), record.data() + 8 + 2 * c);
        dat += record;
    }
    QVERIFY(testsupport::writeFile(name + ".cfg", cfg));
    QVERIFY(testsupport::writeFile(name + ".dat", dat));
}

// Bytes of the address space in use now.
qint64 addressSpaceInUse()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(0).toLongLong() * qint64(::sysconf(_SC_PAGESIZE));
}

// From now on the address space may grow by headroom bytes only.
bool limitAddressSpace(qint64 headroom)
{
    const qint64 inUse = addressSpaceInUse();
    rlimit limit{};
    if (inUse < 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    limit.rlim_cur = rlim_t(inUse + headroom);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

bool writeResult(const QStringList &lines)
{
    QFile result("result.txt");
    return result.open(QIODevice::WriteOnly) && result.write(lines.join('\n').toUtf8()) >= 0;
}

QStringList readResult()
{
    QFile result("result.txt");
    if (!result.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(result.readAll()).split('\n');
}

// How an open is asked for: by Open on name.dat in the working directory,
// or by the alternative readers on the bare data file name.bin with the
// configuration name.cfg.
enum class OpenBy { open, bareRecording, withLabels, selection };

bool openBy(OpenBy how, CComtradeFile &file, const QString &name)
{
    const QString dir = QDir::currentPath();
    switch (how) {
    case OpenBy::open:
        return file.Open(dir + '/', name + ".dat");
    case OpenBy::bareRecording:
        return file.OpenBareRecording(dir + '/' + name + ".bin", dir + '/' + name + ".cfg");
    case OpenBy::withLabels:
        return file.OpenWithLabels(dir, name + ".bin", dir, name + ".cfg");
    case OpenBy::selection: {
        // Every analog value of a record, as a channel selection names them.
        if (!file.ReadConfigFileAt(dir + '/' + name + ".cfg"))
            return false;
        QList<int> numbers;
        for (int n = 1; n <= file.analogCount; ++n)
            numbers.append(n);
        return file.ReadSelectedDataFile(dir + '/' + name + ".bin", file.analogCount, 0, numbers, {});
    }
    }
    return false;
}

// In a child whose address space may grow by headroom bytes: opens name,
// then the small recording. What happened goes into result.txt: the first
// open's result and errorText, whether the recording was left empty, and
// the second open's result.
int openInLimitedChild(const QString &name, qint64 headroom, bool baseCompute, bool extensive = false,
                       OpenBy how = OpenBy::open)
{
    return testsupport::runInChild([&] {
        if (!limitAddressSpace(headroom))
            return 3;
        CWaveToolEnv::Instance()->BaseCompute = baseCompute;
        CWaveToolEnv::Instance()->Extensive = extensive;
        const QString dir = QDir::currentPath() + '/';
        auto file = std::make_unique<CComtradeFile>();
        const bool opened = openBy(how, *file, name);
        const bool empty = file->analogChannels.isEmpty() && file->timeStamps.isEmpty()
                           && file->TotalDots() == 0;
        const QString message = file->errorText;
        // The process goes on: the next open, still under the limit, works.
        const bool next = file->Open(dir, "small.dat") && file->TotalDots() == 4;
        return writeResult({opened ? "opened" : "failed", message, empty ? "empty" : "kept",
                            next ? "next opened" : "next failed"})
                   ? 0
                   : 4;
    });
}

// In a child whose address space may grow by headroom bytes: opens
// name.dat with the expansion and the phasors as asked. result.txt then
// holds the open's result, the sample count, the segments' counts and
// rates, whether any phasor series is held, and every box the open showed
// (title and text).
int openBombInLimitedChild(const QString &name, qint64 headroom, bool extensive, bool baseCompute)
{
    return testsupport::runInChild([&] {
        if (!limitAddressSpace(headroom))
            return 3;
        CWaveToolEnv::Instance()->BaseCompute = baseCompute;
        CWaveToolEnv::Instance()->Extensive = extensive;
        testsupport::seam().clear();
        auto file = std::make_unique<CComtradeFile>();
        const bool opened = file->Open(QDir::currentPath() + '/', name + ".dat");
        QStringList segments;
        for (int k = 0; k < file->rateCount; ++k)
            segments << QString("%1 at %2").arg(file->segmentCounts.at(k)).arg(file->sampleRates.at(k));
        bool phasors = false;
        for (const AnalogChannel &channel : file->analogChannels)
            phasors = phasors || channel.phasorRe.isStored() || channel.phasorRms.isStored();
        QStringList lines{opened ? "opened" : "failed: " + file->errorText,
                          QString::number(file->TotalDots()), segments.join(", "),
                          phasors ? "phasors" : "no phasors"};
        for (const testsupport::SeamCall &call : testsupport::seam().calls)
            lines << call.kind + " " + call.title + ": " + call.text;
        return writeResult(lines) ? 0 : 4;
    });
}

// A BINARY recording of analog channels whose rate lines are given and
// whose data file is empty.
void writeEmptyRecording(const QString &name, int analog, const QByteArray &rateLines)
{
    QByteArray cfg = "Bomb,1,1999\n" + QByteArray::number(analog) + ","
                     + QByteArray::number(analog) + "A,0D\n";
    for (int c = 1; c <= analog; ++c)
        cfg += QByteArray::number(c) + ",U" + QByteArray::number(c)
               + ",A,,V,0.1,0,0,-32767,32767,1,1,S\n";
    cfg += "50\n" + rateLines;
    cfg += "01/02/2021,08:00:00.000000\n01/02/2021,08:00:00.100000\nBINARY\n1\n";
    QVERIFY(testsupport::writeFile(name + ".cfg", cfg));
    QVERIFY(testsupport::writeFile(name + ".dat", QByteArray()));
}

} // namespace

class TestOpenMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QByteArray small = "Small,1,1999\n1,1A,0D\n1,U,A,,V,0.1,0,0,-32767,32767,1,1,S\n"
                           "50\n1\n1000,4\n01/02/2021,08:00:00.000000\n"
                           "01/02/2021,08:00:00.001000\nASCII\n1\n";
        QVERIFY(testsupport::writeFile("small.cfg", small));
        QVERIFY(testsupport::writeFile("small.dat", "1,0,5\n2,1000,6\n3,2000,7\n4,3000,8\n"));
        // 64 channels x 8,000,000 samples: 2,176,000,000 bytes of series and
        // 136,534,016 of their summaries (266,668 blocks of 8 bytes each).
        writeRecording("series", 64, 8000000);
        // 8 channels x 4,000,000 samples: 164,000,000 bytes of series,
        // 8,469,440 of summaries (132,335 blocks each) and 1,024,000,000 of
        // phasor series.
        writeRecording("phasors", 8, 4000000);
        // The same as bare data files (records of values only) beside the
        // configuration.
        QVERIFY(QFile::copy("series.dat", "series.bin"));
        // 400,000 values at 1 Hz, then 10 at 1 kHz: the expansion makes
        // 240,000,000 samples of 600 Hz of the first 400,000 s.
        const QByteArray lowRate = "2\n1,400000\n1000,400010\n";
        writeEmptyRecording("expansion3", 3, lowRate);
        writeEmptyRecording("expansion64", 64, lowRate);
        // 20,010 values at 1 Hz, then 10 at 1 kHz: 12,000,010 samples.
        writeEmptyRecording("expansion1", 1, "2\n1,20000\n1000,20010\n");
        // 8 channels x 20,000,000 samples: 862,666,752 bytes of series and
        // summaries, 5,120,000,000 of phasor series.
        writeEmptyRecording("phasors8", 8, "1\n1000,20000000\n");
    }

    // Both fit the readers' budget: only the memory at hand refuses them.
    void withinTheBudget()
    {
        CComtradeFile file;
        file.analogCount = 64;
        QVERIFY(SampleSeries::checkCount(file, 8000000));
        file.analogCount = 8;
        QVERIFY(SampleSeries::checkCount(file, 4000000));
    }

    void outOfMemory_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("headroom");
        QTest::addColumn<bool>("baseCompute");
        QTest::addColumn<bool>("extensive");
        QTest::addColumn<int>("how"); // OpenBy
        QTest::addColumn<QString>("dataFile");
        QTest::addColumn<int>("needed"); // MiB, rounded up
        const qint64 mib = qint64(1) << 20;
        const int open = int(OpenBy::open);
        // 2,312,534,016 / 2^20 = 2205.4.
        QTest::newRow("sizing the series")
            << "series" << 512 * mib << false << false << open << "series.dat" << 2206;
        // The series fit; the phasor series of the third channel do not.
        // The series with their summaries, the phasor series and the
        // analysis of the one segment (an input and four results of
        // 4,000,000 doubles): (164,000,000 + 8,469,440 + 1,024,000,000 +
        // 160,000,000) / 2^20 = 1293.6.
        QTest::newRow("sizing the phasor series")
            << "phasors" << 640 * mib << true << false << open << "phasors.dat" << 1294;
        // Within the budget, but not within 128 MiB: 12,000,010 samples of
        // one channel take 12,000,010 x 12 + 1,500,002 = 145,500,122 bytes
        // and their summary 400,002 blocks of 8 bytes (375,001 of 32
        // samples, then 23,438, 1,465, 92 and 6), 3,200,016; the time stamps
        // rebuilt beside them 96,000,080 and the phase table 14 doubles:
        // 244,700,330 / 2^20 = 233.4.
        QTest::newRow("expanding the low-rate segments")
            << "expansion1" << 128 * mib << false << true << open << "expansion1.dat" << 234;
        QTest::newRow("bare recording")
            << "series" << 512 * mib << false << false << int(OpenBy::bareRecording)
            << "series.bin" << 2206;
        QTest::newRow("recording with labels")
            << "series" << 512 * mib << false << false << int(OpenBy::withLabels) << "series.bin"
            << 2206;
        QTest::newRow("selected channels")
            << "series" << 512 * mib << false << false << int(OpenBy::selection) << "series.bin"
            << 2206;
    }

    // An open that runs out of memory fails like any other: false, the
    // recording empty, a message with the size the step needed; the process
    // goes on.
    void outOfMemory()
    {
        QFETCH(QString, name);
        QFETCH(qint64, headroom);
        QFETCH(bool, baseCompute);
        QFETCH(bool, extensive);
        QFETCH(int, how);
        QFETCH(QString, dataFile);
        QFETCH(int, needed);
        QFile::remove("result.txt");
        QCOMPARE(openInLimitedChild(name, headroom, baseCompute, extensive, OpenBy(how)), 0);
        const QString path = QDir::current().absoluteFilePath(dataFile);
        QCOMPARE(readResult(), (QStringList{"failed",
                                            QString("not enough memory to open %1: %2 MiB needed")
                                                .arg(path)
                                                .arg(needed),
                                            "empty", "next opened"}));
    }

    void pastTheBudget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("extensive");
        QTest::addColumn<bool>("baseCompute");
        QTest::addColumn<QStringList>("expected");
        const QString info = "information Info: ";
        const QString stored =
            info + "The segments of 50 Hz or less are shown as stored: expanding them to 600 Hz "
                   "needs %1 MiB, a recording takes at most 4096 MiB";
        // 240,000,010 samples of 3 channels: 240,000,010 x 20 + 3 x
        // 30,000,002 + 3 summaries of 8,000,004 blocks of 8 bytes (7,500,001
        // of 32 samples, then 468,751, 29,297, 1,832, 115 and 8) =
        // 5,082,000,302 bytes of series, 1,920,000,080 of time stamps rebuilt
        // beside them, 22 doubles of phase table: 7,002,000,558 bytes,
        // 6677.6 MiB.
        QTest::newRow("expansion, 3 channels")
            << "expansion3" << true << false
            << QStringList{"opened", "400010", "400000 at 1, 10 at 1000", "no phasors",
                           stored.arg(6678)};
        // With 64 channels: 240,000,010 x 264 + 64 x 30,000,002 + 64 x
        // 64,000,032 = 69,376,004,816, with the stamps and 266 doubles
        // 71,296,007,024 bytes, 67993.2 MiB.
        QTest::newRow("expansion, 64 channels")
            << "expansion64" << true << false
            << QStringList{"opened", "400010", "400000 at 1, 10 at 1000", "no phasors",
                           stored.arg(67994)};
        // 862,666,752 bytes of series and summaries, 5,120,000,000 of
        // phasor series.
        QTest::newRow("phasors, 8 channels")
            << "phasors8" << false << true
            << QStringList{"opened", "20000000", "20000000 at 1000", "no phasors",
                           info + "Out of Memory"};
    }

    // An open whose expansion or phasors would take more than the budget
    // goes on without them, says so, and holds no more than the stored
    // series: the child may grow by 1 GiB only.
    void pastTheBudget()
    {
        QFETCH(QString, name);
        QFETCH(bool, extensive);
        QFETCH(bool, baseCompute);
        QFETCH(QStringList, expected);
        QFile::remove("result.txt");
        QCOMPARE(openBombInLimitedChild(name, qint64(1) << 30, extensive, baseCompute), 0);
        QCOMPARE(readResult(), expected);
    }

    // Within the budget nothing changes: the expansion is made and the
    // phasors are computed (148,700,138 bytes of series and summary,
    // 384,000,320 of phasor series, 480,000,000 for the analysis of the
    // 600 Hz segment).
    void withinTheBudgetAsBefore()
    {
        QFile::remove("result.txt");
        QCOMPARE(openBombInLimitedChild("expansion1", qint64(3) << 29, true, true), 0);
        QCOMPARE(readResult(), (QStringList{"opened", "12000010", "12000000 at 600, 10 at 1000",
                                            "phasors"}));
    }
};

OSCIVANE_TEST_MAIN(TestOpenMemory)
#include "tst_openmemory.moc"
