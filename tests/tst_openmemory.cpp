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

// In a child whose address space may grow by headroom bytes: opens
// name.dat, then the small recording. What happened goes into result.txt:
// the first open's result and errorText, whether the recording was left
// empty, and the second open's result.
int openInLimitedChild(const QString &name, qint64 headroom, bool baseCompute)
{
    return testsupport::runInChild([&] {
        const qint64 inUse = addressSpaceInUse();
        rlimit limit{};
        if (inUse < 0 || ::getrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
        limit.rlim_cur = rlim_t(inUse + headroom);
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return 3;
        CWaveToolEnv::Instance()->BaseCompute = baseCompute;
        const QString dir = QDir::currentPath() + '/';
        auto file = std::make_unique<CComtradeFile>();
        const bool opened = file->Open(dir, name + ".dat");
        const bool empty = file->analogChannels.isEmpty() && file->timeStamps.isEmpty()
                           && file->TotalDots() == 0;
        const QString message = file->errorText;
        // The process goes on: the next open, still under the limit, works.
        const bool next = file->Open(dir, "small.dat") && file->TotalDots() == 4;
        QFile result("result.txt");
        if (!result.open(QIODevice::WriteOnly))
            return 4;
        result.write(QStringList{opened ? "opened" : "failed", message, empty ? "empty" : "kept",
                                 next ? "next opened" : "next failed"}
                         .join('\n')
                         .toUtf8());
        return 0;
    });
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
        QTest::addColumn<int>("needed"); // MiB, rounded up
        // 2,312,534,016 / 2^20 = 2205.4.
        QTest::newRow("sizing the series") << "series" << (qint64(512) << 20) << false << 2206;
        // The series fit; the phasor series of the third channel do not.
        // (164,000,000 + 8,469,440 + 1,024,000,000) / 2^20 = 1141.04.
        QTest::newRow("sizing the phasor series")
            << "phasors" << (qint64(640) << 20) << true << 1142;
    }

    // An open that runs out of memory fails like any other: false, the
    // recording empty, a message with the size needed; the process goes on.
    void outOfMemory()
    {
        QFETCH(QString, name);
        QFETCH(qint64, headroom);
        QFETCH(bool, baseCompute);
        QFETCH(int, needed);
        QFile::remove("result.txt");
        QCOMPARE(openInLimitedChild(name, headroom, baseCompute), 0);
        QFile result("result.txt");
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(result.readAll()).split('\n');
        const QString path = QDir::current().absoluteFilePath(name + ".dat");
        QCOMPARE(lines, (QStringList{"failed",
                                     QString("not enough memory to open %1: %2 MiB needed")
                                         .arg(path)
                                         .arg(needed),
                                     "empty", "next opened"}));
    }
};

OSCIVANE_TEST_MAIN(TestOpenMemory)
#include "tst_openmemory.moc"
