// The analog traces where pixel columns hold many samples: one run per
// column, checked against the samples themselves. A sample stands at the x
// the conversions give it (DotToX) and at the row of its file value
// (ValueAt in value mode 0), base - int(v x scale / 90 x zoom); a column's
// run covers the rows of all its samples and those of the nearest sample of
// each neighbouring column, and nothing else.
#include "GuiSupport.h"
#include "TestSupport.h"

#include "CAnalogueShow.h"
#include "CComtradeFile.h"
#include "CWaveToolEnv.h"
#include "IniKey.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

using namespace guisupport;

namespace {

const QColor phaseA(200, 0, 0);

// The pane of the checks.
constexpr int paneWidth = 140;
constexpr int paneHeight = 100;
// Band height of channel 0: its base line lies at row 50.
constexpr double bandHeight = 100.0;
constexpr int baseRow = 50;

// Rows from..to of one pixel column; none while from > to.
struct Rows
{
    qint64 from = 1;
    qint64 to = 0;
    bool any() const { return from <= to; }
    void add(qint64 y)
    {
        const bool had = any();
        from = had ? std::min(from, y) : y;
        to = had ? std::max(to, y) : y;
    }
};

// One sample as the rule sees it.
struct Placed
{
    qint64 x;
    qint64 y;     // row of the trace point
    qint64 top;   // rows of its envelope bar (slow segments)
    qint64 bottom;
    bool slow;
    int segment;
};

// The samples of channel 0 whose x lies in lo .. hi, in sample order.
QVector<Placed> placedSamples(const CComtradeFile &rec, int base, double divisor, qint64 lo, qint64 hi)
{
    QVector<Placed> placed;
    const AnalogChannel &channel = rec.analogChannels.at(0);
    const WaveDisplayAttr &d = rec.display;
    qint64 dot = 0;
    for (int k = 0; k < rec.rateCount; ++k) {
        const bool slow = rec.sampleRates.at(k) < 100.1;
        const qint64 end = dot + rec.segmentCounts.at(k);
        // Only the samples near the range are placed one by one.
        qint64 from = dot;
        if (rec.DotToX(int(end - 1)) < lo)
            from = end;
        while (from < end && rec.DotToX(int(std::min(end - 1, from + 4096))) < lo)
            from += 4096;
        for (qint64 i = from; i < end; ++i) {
            const qint64 x = rec.DotToX(int(i));
            if (x > hi)
                break;
            if (x < lo)
                continue;
            double v = 0;
            channel.ValueAt(int(i), 0, &v);
            const qint64 c = qint64(v * d.analogScale[0] / divisor * d.waveZoomY);
            placed.append(Placed{x, base - c, std::min(base - c - 1, base + c + 1),
                                 std::max(base - c - 1, base + c + 1), slow, k});
        }
        dot = end;
    }
    return placed;
}

// A run by its content x and, in print, the segment it belongs to.
using RunKey = std::pair<qint64, int>;

// The runs the rule gives for content columns lo .. hi. On screen the
// segments form one trace; in print (joined false) each segment is one of
// its own, and a column shared by two segments holds both runs. Columns
// where a slow and a fast segment meet get a line of the painter's and are
// marked unsure.
std::map<RunKey, Rows> expectedRuns(const CComtradeFile &rec, int base, double divisor, qint64 lo, qint64 hi,
                                    bool joined, std::map<qint64, bool> *unsure = nullptr)
{
    const QVector<Placed> placed = placedSamples(rec, base, divisor, lo - 1, hi + 1);
    std::map<RunKey, Rows> runs;
    for (int i = 0; i < placed.size(); ++i) {
        const Placed &p = placed.at(i);
        if (p.x < lo || p.x > hi)
            continue;
        Rows &rows = runs[RunKey(p.x, joined ? 0 : p.segment)];
        if (p.slow) {
            rows.add(p.top);
            rows.add(p.bottom);
            continue;
        }
        rows.add(p.y);
        // The nearest samples of the columns beside this one.
        for (int step : {-1, 1}) {
            const int j = i + step;
            if (j < 0 || j >= placed.size())
                continue;
            const Placed &q = placed.at(j);
            if ((joined || q.segment == p.segment) && (q.x == p.x + step))
                rows.add(q.y);
        }
        if (unsure && i > 0 && placed.at(i - 1).slow)
            (*unsure)[p.x] = (*unsure)[placed.at(i - 1).x] = true;
        if (unsure && i + 1 < placed.size() && placed.at(i + 1).slow)
            (*unsure)[p.x] = (*unsure)[placed.at(i + 1).x] = true;
    }
    return runs;
}

// Which pixels of an image of w x h the runs cover with a pen of the width
// and the dash pattern (lengths in pen widths, from content x 0; empty for
// a solid pen), content x plus shift.x being the image's x.
QVector<bool> runMask(const std::map<RunKey, Rows> &runs, int width, const QVector<int> &pattern, QPoint shift,
                      int w, int h)
{
    QVector<bool> mask(w * h, false);
    int period = 0;
    for (int length : pattern)
        period += length * width;
    for (const auto &entry : runs) {
        const qint64 x = entry.first.first;
        if (period > 0) {
            qint64 at = ((x % period) + period) % period;
            int i = 0;
            while (at >= pattern.at(i) * width) {
                at -= pattern.at(i) * width;
                ++i;
            }
            if (i % 2)
                continue;
        }
        const Rows &rows = entry.second;
        const qint64 left = x + shift.x() - width / 2;
        const qint64 top = rows.from + shift.y() - width / 2;
        const qint64 bottom = rows.to + shift.y() - width / 2 + width - 1;
        for (qint64 px = std::max<qint64>(0, left); px <= std::min<qint64>(w - 1, left + width - 1); ++px)
            for (qint64 py = std::max<qint64>(0, top); py <= std::min<qint64>(h - 1, bottom); ++py)
                mask[int(py * w + px)] = true;
    }
    return mask;
}

// Compares the pixels of the colour in an image (scaled by dpr) with a
// mask, leaving out the pixel columns listed; the first difference.
QString compareMask(const QImage &image, const QVector<bool> &mask, int w, int h, int dpr, const QColor &colour,
                    const QVector<int> &skipped)
{
    for (int x = 0; x < w; ++x) {
        if (skipped.contains(x))
            continue;
        for (int y = 0; y < h; ++y) {
            for (int i = 0; i < dpr * dpr; ++i) {
                const bool inked = hasColour(image, x * dpr + i % dpr, y * dpr + i / dpr, colour);
                if (inked != mask.at(y * w + x))
                    return QStringLiteral("column %1, row %2: %3").arg(x).arg(y).arg(inked ? "drawn" : "missing");
            }
        }
    }
    return QString();
}

// The first difference between the trace of channel 0 in a pane image (the
// first width columns, scrolled by hScroll) and the runs the rule gives
// for it with a pen of one pixel; Line C, at the end of the content, is
// left out.
QString screenRunsDiffer(const QImage &image, const CComtradeFile &rec, qint64 hScroll, int width = paneWidth)
{
    const auto runs = expectedRuns(rec, baseRow, 90.0, hScroll - 1, hScroll + width, true);
    const QVector<bool> mask = runMask(runs, 1, {}, QPoint(int(-hScroll), 0), width, paneHeight);
    return compareMask(image, mask, width, paneHeight, 1, phaseA, {int(rec.TotalWidth() - hScroll)});
}

// The signals of the checks, 3000 counts at most.
QVector<qint32> signal(int kind, int n, int perColumn)
{
    quint32 state = 77;
    auto noise = [&state]() {
        state = state * 1664525u + 1013904223u;
        return int(state >> 16) % 6001 - 3000;
    };
    const double period = 37.0 * perColumn; // a cycle over 37 columns
    return samplesOf(n, [&](int i) -> qint32 {
        switch (kind) {
        case 0: // a wave with some noise
            return qint32(2800 * std::sin(2 * M_PI * i / period)) + noise() / 15;
        case 1: // noise
            return noise();
        case 2: // a constant
            return 1234;
        default: // single-sample spikes on a flat line
            return (qint64(i) * 7919) % 1733 == 0 ? ((i / 1733) % 2 ? 3000 : -3000) : 100;
        }
    });
}

// Rate segments of the checks: 0 one fast segment, 1 fast segments of three
// rates, 2 a slow segment between two fast ones.
TestRecording layoutOf(int layout, int n)
{
    TestRecording plan;
    if (layout == 0) {
        plan.counts = {n};
        plan.rates = {1000.0};
    } else if (layout == 1) {
        plan.counts = {n / 3, n / 3, n - 2 * (n / 3)};
        plan.rates = {5000.0, 1000.0, 2000.0};
    } else {
        plan.counts = {n / 3, n / 3, n - 2 * (n / 3)};
        plan.rates = {5000.0, 50.0, 1000.0};
    }
    return plan;
}

// A pane alone, of the size of the checks, without its scroll bar, showing
// a recording without cursor lines in view.
struct Pane
{
    CAnalogueShow pane;
    std::unique_ptr<CComtradeFile> rec;

    explicit Pane(std::unique_ptr<CComtradeFile> recording) : rec(std::move(recording))
    {
        pane.resize(paneWidth, paneHeight);
        pane.scrollBar->hide();
        env()->ShowBaseLine = false;
        env()->ShowTriggerLine = false;
        // Line C stands at the end of the content.
        rec->display.lineCDot = 1e9;
        pane.SetWaveData(rec.get());
    }
    ~Pane() { pane.SetWaveData(nullptr); }

    QImage shot(QImage::Format format = QImage::Format_RGB32, int dpr = 1)
    {
        QImage image(pane.size() * dpr, format);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::white);
        pane.render(&image);
        return image;
    }
};

std::unique_ptr<CComtradeFile> recordingOf(int layout, int kind, int n, int perColumn, double gain)
{
    TestRecording plan = layoutOf(layout, n);
    plan.analog = {TestAnalog{QStringLiteral("A"), QStringLiteral("V"), 1, signal(kind, n, perColumn)}};
    std::unique_ptr<CComtradeFile> rec = makeRecording(plan);
    WaveDisplayAttr &d = rec->display;
    d.analogHeight[0] = bandHeight;
    // 3000 counts 40 rows from the base line, times the gain.
    d.analogScale[0] = 40.0 * 90.0 / 3000.0 * gain;
    d.zoomX = 1.0 / (2.0 * perColumn);
    return rec;
}

// The columns the checks leave out: Line C at the end of the content, and
// the unsure ones widened by the pen.
QVector<int> skippedColumns(const CComtradeFile &rec, qint64 hScroll, const std::map<qint64, bool> &unsure,
                            int width)
{
    QVector<int> skipped{int(rec.TotalWidth() - hScroll)};
    for (const auto &entry : unsure)
        for (int dx = -width; dx <= width; ++dx)
            skipped << int(entry.first - hScroll + dx);
    return skipped;
}

// The record of a test data file: 1 analog channel.
QByteArray binaryRecord(qint32 number, qint32 stamp, qint16 value)
{
    QByteArray record(10, '\0');
    for (int b = 0; b < 4; ++b) {
        record[b] = char((number >> (8 * b)) & 0xff);
        record[4 + b] = char((stamp >> (8 * b)) & 0xff);
    }
    record[8] = char(value & 0xff);
    record[9] = char((value >> 8) & 0xff);
    return record;
}

// A recording of one analog channel Ua of the samples as a file set in the
// working directory: "rec.cfg" and "rec.dat"; rates and end samples as the
// configuration gives them (none: time-stamped, stamps 1 ms apart).
bool writeFileSet(const QVector<qint32> &samples, bool ascii, const QVector<QPair<int, int>> &rates)
{
    QByteArray cfg = "Trace test,1,1999\n1,1A,0D\n1,Ua,A,,V,1,0,0,-32767,32767,1,1,S\n50\n";
    cfg += QByteArray::number(rates.size()) + "\n";
    for (const auto &rate : rates)
        cfg += QByteArray::number(rate.first) + "," + QByteArray::number(rate.second) + "\n";
    if (rates.isEmpty())
        cfg += "0," + QByteArray::number(samples.size()) + "\n";
    cfg += "01/01/2024,10:00:00.000000\n01/01/2024,10:00:00.000000\n";
    cfg += ascii ? "ASCII\n1\n" : "BINARY\n1\n";
    QByteArray dat;
    for (int i = 0; i < samples.size(); ++i) {
        if (ascii)
            dat += QByteArray::number(i + 1) + "," + QByteArray::number(qint64(i) * 1000) + ","
                   + QByteArray::number(samples.at(i)) + "\n";
        else
            dat += binaryRecord(i + 1, i * 1000, qint16(samples.at(i)));
    }
    return testsupport::writeFile("rec.cfg", cfg) && testsupport::writeFile("rec.dat", dat);
}

// The same samples as a bare data file ("rec.bin": values only).
QByteArray bareRecords(const QVector<qint32> &samples)
{
    QByteArray bytes;
    for (qint32 v : samples) {
        bytes += char(v & 0xff);
        bytes += char((v >> 8) & 0xff);
    }
    return bytes;
}

// Puts the samples of one analog channel Ua into rec by one of the paths
// that fill or change samples: the readers of the file set ("binary",
// "ascii", "stamped binary", "stamped ascii"), the key and value open
// ("keys"), the bare readers ("bare", "buffer"), the low-rate expansion
// ("expansion": 2080 samples at 1 kHz, 40 at 50 Hz, each a cycle of 12
// samples at 600 Hz once expanded, 2080 at 1 kHz), or writes into the
// samples of an open recording ("written", then updateSummary; "prepared",
// then the display preparation).
bool loadThrough(CComtradeFile &rec, const QString &path, const QVector<qint32> &samples)
{
    const QString dir = QDir::currentPath() + QLatin1Char('/');
    const bool ascii = path == "ascii" || path == "stamped ascii";
    QVector<QPair<int, int>> rates{{1000, samples.size()}};
    if (path.startsWith("stamped"))
        rates.clear();
    if (path == "expansion")
        rates = {{1000, 2080}, {50, 2120}, {1000, 4200}};
    if (!writeFileSet(samples, ascii, rates) || !testsupport::writeFile("rec.bin", bareRecords(samples)))
        return false;
    if (path == "keys")
        return rec.OpenByKeys(
            {IniKey{QStringLiteral("path"), dir}, IniKey{QStringLiteral("filename"), QStringLiteral("rec.dat")}});
    if (path == "bare")
        return rec.OpenBareRecording(dir + "rec.bin", dir + "rec.cfg");
    if (path == "buffer") {
        const QByteArray bytes = bareRecords(samples);
        return rec.ReadConfigFileAt(dir + "rec.cfg")
               && rec.ReadSelectedDataBuffer(bytes.constData(), bytes.size(), 1, 0, {1}, {});
    }
    if ((path == "written" || path == "prepared") && !rec.analogChannels.isEmpty()) {
        AnalogChannel &channel = rec.analogChannels[0];
        for (int i = 0; i < samples.size(); ++i)
            channel.samples[i] = samples.at(i);
        if (path == "written")
            channel.updateSummary();
        else
            rec.PrepareDisplay();
        return true;
    }
    return rec.Open(dir, QStringLiteral("rec.dat"));
}

} // namespace

class TestAnalogTraces : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void runsFollowTheSamples_data();
    void runsFollowTheSamples();
    void printedRunsFollowTheSamples_data();
    void printedRunsFollowTheSamples();
    void styleChangesWithTheDensity_data();
    void styleChangesWithTheDensity();
    void summaryFollowsEveryFill_data();
    void summaryFollowsEveryFill();
    void segmentWithoutSamples();
};

void TestAnalogTraces::init()
{
    CWaveToolEnv::ReloadInstance();
    useColourScheme1();
}

void TestAnalogTraces::runsFollowTheSamples_data()
{
    QTest::addColumn<int>("perColumn"); // samples a pixel column
    QTest::addColumn<int>("position");  // 0 start, 1 middle, 2 end of the content in view
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("clip");      // 0 none, else the channel's limits are -clip .. clip / 2
    QTest::addColumn<double>("gain");   // above 1 the trace leaves the pane
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("penStyle");
    QTest::addColumn<int>("device");    // 0 direct, 1 the painter (24-bit image), 2 device pixel ratio 2
    QTest::addColumn<bool>("stale");    // the samples changed after their summary

    const int solid = int(Qt::SolidLine);
    for (int perColumn : {3, 32, 780, 5000})
        for (int position : {0, 1, 2})
            QTest::addRow("%d a column, wave, position %d", perColumn, position)
                << perColumn << position << 0 << 0 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("2 or 3 a column") << 0 << 1 << 0 << 0 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("32, three rates") << 32 << 1 << 1 << 0 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("780, three rates, end") << 780 << 2 << 1 << 1 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("32, slow between") << 32 << 1 << 2 << 0 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("780, slow between, noise") << 780 << 1 << 2 << 1 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("32, clipped") << 32 << 1 << 0 << 0 << 1200 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("780, clipped noise") << 780 << 0 << 1 << 1 << 1200 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("32, constant") << 32 << 1 << 0 << 2 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("5000, constant") << 5000 << 0 << 0 << 2 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("780, spikes") << 780 << 1 << 0 << 3 << 0 << 1.0 << 1 << solid << 0 << false;
    QTest::newRow("3, noise leaving the pane") << 3 << 1 << 0 << 1 << 0 << 3.0 << 1 << solid << 0 << false;
    QTest::newRow("780, wave leaving the pane") << 780 << 1 << 1 << 0 << 0 << 3.0 << 1 << solid << 0 << false;
    QTest::newRow("32, pen of 3") << 32 << 1 << 0 << 0 << 0 << 1.0 << 3 << solid << 0 << false;
    QTest::newRow("780, pen of 2, noise") << 780 << 1 << 0 << 1 << 0 << 1.0 << 2 << solid << 0 << false;
    QTest::newRow("780, dashed") << 780 << 1 << 0 << 0 << 0 << 1.0 << 1 << int(Qt::DashLine) << 0 << false;
    QTest::newRow("32, dotted") << 32 << 1 << 1 << 1 << 0 << 1.0 << 1 << int(Qt::DotLine) << 0 << false;
    QTest::newRow("780, dash-dot of 2") << 780 << 2 << 0 << 0 << 0 << 1.0 << 2 << int(Qt::DashDotLine) << 0
                                        << false;
    QTest::newRow("32, the painter") << 32 << 1 << 1 << 0 << 0 << 1.0 << 1 << solid << 1 << false;
    QTest::newRow("780, the painter, pen of 3") << 780 << 2 << 0 << 1 << 0 << 1.0 << 3 << solid << 1 << false;
    QTest::newRow("32, ratio 2") << 32 << 1 << 0 << 0 << 0 << 1.0 << 1 << solid << 2 << false;
    QTest::newRow("5000, ratio 2, dashed") << 5000 << 1 << 0 << 1 << 0 << 1.0 << 1 << int(Qt::DashLine) << 2
                                           << false;
    QTest::newRow("780, samples changed") << 780 << 1 << 1 << 0 << 0 << 1.0 << 1 << solid << 0 << true;
}

void TestAnalogTraces::runsFollowTheSamples()
{
    QFETCH(int, perColumn);
    QFETCH(int, position);
    QFETCH(int, layout);
    QFETCH(int, kind);
    QFETCH(int, clip);
    QFETCH(double, gain);
    QFETCH(int, penWidth);
    QFETCH(int, penStyle);
    QFETCH(int, device);
    QFETCH(bool, stale);

    // About three panes of content.
    const int columns = 3 * paneWidth;
    const int n = perColumn > 0 ? columns * perColumn : columns * 5 / 2;
    Pane view(recordingOf(layout, kind, n, std::max(perColumn, 1), gain));
    CComtradeFile &rec = *view.rec;
    WaveDisplayAttr &d = rec.display;
    if (perColumn == 0)
        d.zoomX = 0.2; // 0.4 pixels a sample: columns of 2 and 3
    d.analogPenWidth[0] = penWidth;
    d.analogPenStyle[0] = penStyle;
    AnalogChannel &channel = rec.analogChannels[0];
    if (clip > 0) {
        channel.minValue = -clip;
        channel.maxValue = clip / 2;
    }
    if (stale) {
        for (int i = 0; i < n; i += 1000)
            channel.samples[i] = -channel.samples.at(i);
        QVERIFY(!channel.currentSummary());
    } else {
        QVERIFY(channel.currentSummary());
    }
    const qint64 total = rec.TotalWidth();
    const qint64 hScroll = position == 0 ? 0 : position == 1 ? total / 2 - paneWidth / 2 : total - paneWidth / 2;
    view.pane.SetHScroll(int(hScroll));

    std::map<qint64, bool> unsure;
    // A wide pen reaches into the pane from columns beside it.
    const auto runs =
        expectedRuns(rec, baseRow, 90.0, hScroll - penWidth, hScroll + paneWidth - 1 + penWidth, true, &unsure);
    QVERIFY(!runs.empty());
    QVector<int> pattern;
    if (penStyle == Qt::DashLine)
        pattern = {4, 2};
    else if (penStyle == Qt::DotLine)
        pattern = {1, 2};
    else if (penStyle == Qt::DashDotLine)
        pattern = {4, 2, 1, 2};
    const QVector<bool> mask =
        runMask(runs, penWidth, pattern, QPoint(int(-hScroll), 0), paneWidth, paneHeight);
    const QImage image =
        device == 1 ? view.shot(QImage::Format_RGB888) : view.shot(QImage::Format_RGB32, device == 2 ? 2 : 1);
    const QString difference = compareMask(image, mask, paneWidth, paneHeight, device == 2 ? 2 : 1, phaseA,
                                           skippedColumns(rec, hScroll, unsure, penWidth));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestAnalogTraces::printedRunsFollowTheSamples_data()
{
    QTest::addColumn<int>("perColumn");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("kind");

    QTest::newRow("32 a column, wave") << 32 << 0 << 0;
    QTest::newRow("780 a column, three rates, noise") << 780 << 1 << 1;
    QTest::newRow("3 a column, three rates") << 3 << 1 << 0;
}

void TestAnalogTraces::printedRunsFollowTheSamples()
{
    QFETCH(int, perColumn);
    QFETCH(int, layout);
    QFETCH(int, kind);

    // Two page columns meet in the middle of the content. In print every
    // segment stands alone, the runs use the print scale (/ 100), and each
    // page reaches the samples beyond its edge without drawing past it.
    const int columns = 2 * paneWidth;
    Pane view(recordingOf(layout, kind, columns * perColumn, perColumn, 1.0));
    CComtradeFile &rec = *view.rec;
    rec.display.analogColor[0] = QColor(10, 20, 30);
    const qint64 middle = rec.TotalWidth() / 2;
    for (qint64 left : {middle - paneWidth, middle}) {
        QImage image(paneWidth + 40, paneHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const QPoint offset(int(20 - left), 0);
        view.pane.DrawPrint(&painter, QRect(int(left), 0, paneWidth, paneHeight), offset, true);
        painter.end();
        const auto runs = expectedRuns(rec, baseRow, 100.0, left, left + paneWidth - 1, false);
        const QVector<bool> mask = runMask(runs, 1, {}, offset, image.width(), paneHeight);
        const QString difference = compareMask(image, mask, image.width(), paneHeight, 1, QColor(10, 20, 30), {});
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("page at %1: %2").arg(left).arg(difference)));
    }
}

void TestAnalogTraces::styleChangesWithTheDensity_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("runs");

    // 0.5 pixels a sample puts two samples in every column: the painter's
    // polyline. Just below, the first three samples of the segment share a
    // column, and the whole segment is drawn in runs.
    QTest::newRow("two a column") << 0.25 << false;
    QTest::newRow("two or three a column") << 0.249 << true;
}

void TestAnalogTraces::styleChangesWithTheDensity()
{
    QFETCH(double, zoom);
    QFETCH(bool, runs);

    // A zigzag of a full band height: a polyline between two samples of a
    // column only covers the rows between them, a run also those that join
    // it to the next column.
    const int n = 2000;
    const QVector<qint32> zigzag = samplesOf(n, [](int i) { return i % 2 ? 3000 : -3000; });
    TestRecording plan = oneSegment(n, 1000.0, {TestAnalog{QStringLiteral("A"), QStringLiteral("V"), 1, zigzag}});
    Pane view(makeRecording(plan));
    CComtradeFile &rec = *view.rec;
    rec.display.analogHeight[0] = bandHeight;
    rec.display.analogScale[0] = 40.0 * 90.0 / 3000.0;
    rec.display.zoomX = zoom;
    view.pane.SetHScroll(100);
    const QImage drawn = view.shot();
    rec.display.analogPenStyle[0] = Qt::NoPen;
    QImage reference = view.shot();
    QPolygon line;
    for (int dot = 0; dot < n; ++dot) {
        const int x = rec.DotToX(dot) - 100;
        if (x >= 0 && x <= paneWidth + 1)
            line << QPoint(x, baseRow - (dot % 2 ? 40 : -40));
    }
    QPainter painter(&reference);
    painter.setPen(QPen(phaseA, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPolyline(line);
    painter.end();
    const QImage left = drawn.copy(0, 0, paneWidth - 4, paneHeight);
    const QImage right = reference.copy(0, 0, paneWidth - 4, paneHeight);
    if (!runs) {
        QCOMPARE(left, right);
        return;
    }
    const QString difference = screenRunsDiffer(drawn, rec, 100, paneWidth - 4);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(left != right);
}

void TestAnalogTraces::summaryFollowsEveryFill_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("BINARY data file") << "binary";
    QTest::newRow("ASCII data file") << "ascii";
    QTest::newRow("time-stamped BINARY data file") << "stamped binary";
    QTest::newRow("time-stamped ASCII data file") << "stamped ascii";
    QTest::newRow("key and value open") << "keys";
    QTest::newRow("bare data file") << "bare";
    QTest::newRow("bare data buffer") << "buffer";
    QTest::newRow("low-rate expansion") << "expansion";
    QTest::newRow("samples written, then updateSummary") << "written";
    QTest::newRow("samples written, then the display preparation") << "prepared";
}

void TestAnalogTraces::summaryFollowsEveryFill()
{
    QFETCH(QString, path);

    // One recording loaded twice into the same object, its spike moved
    // between the two; each time the drawing follows the samples as they
    // are, through a summary that describes them. 32 samples a column.
    const bool expansion = path == "expansion";
    const int n = expansion ? 4200 : 4160;
    std::unique_ptr<CComtradeFile> rec = std::make_unique<CComtradeFile>();
    CWaveToolEnv::Instance()->Extensive = expansion;
    for (int spike : {expansion ? 2090 : 1000, expansion ? 2110 : 3000}) {
        const QVector<qint32> samples =
            samplesOf(n, [spike](int i) { return i == spike ? 3000 : qint32(300 * std::sin(i / 50.0)); });
        QVERIFY(loadThrough(*rec, path, samples));
        const AnalogChannel &channel = rec->analogChannels.at(0);
        QVERIFY(channel.currentSummary());
        double largest = 0;
        for (qint32 v : channel.samples)
            largest = std::max(largest, std::fabs(double(v)));
        QCOMPARE(channel.MaxAbsRaw(), largest);
        QVERIFY(largest > 2500);
        WaveDisplayAttr &d = rec->display;
        d.zoomX = 1.0 / 64;
        d.analogHeight[0] = bandHeight;
        d.analogScale[0] = 40.0 * 90.0 / 3000.0;
        Pane view(std::move(rec));
        const int hScroll = expansion ? 40 : 0;
        view.pane.SetHScroll(hScroll);
        const QString difference = screenRunsDiffer(view.shot(), *view.rec, hScroll);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("spike at %1: %2").arg(spike).arg(difference)));
        rec = std::move(view.rec);
    }
}

void TestAnalogTraces::segmentWithoutSamples()
{
    // A rate segment of no samples between two dense ones draws nothing of
    // its own and does not break the trace.
    TestRecording plan;
    plan.counts = {3000, 0, 3000};
    plan.rates = {1000.0, 2000.0, 1000.0};
    plan.analog = {TestAnalog{QStringLiteral("A"), QStringLiteral("V"), 1, signal(0, 6000, 32)}};
    Pane view(makeRecording(plan));
    CComtradeFile &rec = *view.rec;
    rec.display.analogHeight[0] = bandHeight;
    rec.display.analogScale[0] = 40.0 * 90.0 / 3000.0;
    rec.display.zoomX = 1.0 / 64;
    view.pane.SetHScroll(20);
    const QString difference = screenRunsDiffer(view.shot(), rec, 20);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

OSCIVANE_TEST_MAIN(TestAnalogTraces)
#include "tst_anatraces.moc"
