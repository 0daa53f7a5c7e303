#include "HarmonicAnalyzer.h"

#include "CMessageSeam.h"

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <limits>
#include <new>

namespace {

const char *const context = "HarmonicAnalyzer";
const char *const orderZeroText = QT_TRANSLATE_NOOP("HarmonicAnalyzer",
                                                    "The Order Of Harmonic Sholud Be Greater Than 0");
const char *const rateText = QT_TRANSLATE_NOOP("HarmonicAnalyzer", "Smapling Data Reading Error");
const char *const orderHighText = QT_TRANSLATE_NOOP("HarmonicAnalyzer",
                                                    "The Order Of Harmonic Sholud Be Less Than nn");
const char *const memoryText = QT_TRANSLATE_NOOP("HarmonicAnalyzer", "Out of Memory");
const char *const inputText = QT_TRANSLATE_NOOP("HarmonicAnalyzer", "input error");
const char *const errorText = QT_TRANSLATE_NOOP("HarmonicAnalyzer", "Error");

const double twoPi = 6.283185307179586;
const double sqrtTwo = 1.4142135623730951;
const double degreesPerRadian = 57.29577951308232;

// atan(k / 64) for k = 0 .. 64.
const std::array<double, 65> &atanTable()
{
    static const std::array<double, 65> table = [] {
        std::array<double, 65> t{};
        for (std::size_t k = 0; k < t.size(); ++k)
            t[k] = std::atan(double(k) / 64);
        return t;
    }();
    return table;
}

// atan2 to within 2 ulp at about a third of the cost of std::atan2, which
// would otherwise dominate the per-sample work. The ratio of the smaller to
// the larger coordinate is split into the nearest k / 64 and a remainder u
// (|u| <= 1/128) with atan t = atan(k/64) + atan u; a short series suffices
// for atan u. NaN, infinities and zero pairs take std::atan2 and its rules.
inline double atan2Fast(double y, double x, const std::array<double, 65> &table)
{
    const double ax = std::fabs(x);
    const double ay = std::fabs(y);
    const double maxFinite = std::numeric_limits<double>::max();
    if (!(ax <= maxFinite && ay <= maxFinite) || (ax == 0 && ay == 0))
        return std::atan2(y, x);
    const bool steep = ay > ax;
    const double t = steep ? ax / ay : ay / ax;
    const int k = static_cast<int>(t * 64 + 0.5);
    const double c = k * (1.0 / 64);
    const double u = (t - c) / (1 + t * c);
    const double u2 = u * u;
    double a = table[static_cast<std::size_t>(k)]
               + (u - u * u2 * (1.0 / 3 - u2 * (1.0 / 5 - u2 * (1.0 / 7 - u2 * (1.0 / 9)))));
    if (steep)
        a = 1.5707963267948966 - a;
    if (x < 0)
        a = 3.141592653589793 - a;
    return std::signbit(y) ? -a : a;
}

std::unique_ptr<double[]> allocateDoubles(std::uint32_t count)
{
    return std::unique_ptr<double[]>(new (std::nothrow) double[count]);
}

// Positive (sign +1) or negative (sign -1) sequence from the phasors of the
// three phases, with 0.866 for sin 120 deg.
void sequenceComponent(const PhasorGroup &g, int sign, std::uint32_t i, double &re, double &im)
{
    const double ra = g.results[0][i], ia = g.results[1][i];
    const double rb = g.results[4][i], ib = g.results[5][i];
    const double rc = g.results[8][i], ic = g.results[9][i];
    re = (ra - 0.5 * (rb + rc) - sign * 0.866 * (ib - ic)) / 3;
    im = (ia - 0.5 * (ib + ic) + sign * 0.866 * (rb - rc)) / 3;
}

void storePolar(PhasorGroup &g, int first, std::uint32_t i, double re, double im)
{
    g.results[first][i] = re;
    g.results[first + 1][i] = im;
    g.results[first + 2][i] = std::sqrt(re * re + im * im);
    g.results[first + 3][i] = atan2Fast(im, re, atanTable()) * degreesPerRadian;
}

} // namespace

HarmonicAnalyzer::HarmonicAnalyzer() = default;
HarmonicAnalyzer::~HarmonicAnalyzer() = default;

void HarmonicAnalyzer::report(const QString &text)
{
    if (showEachMessageOnce && shownMessages.contains(text))
        return;
    shownMessages.append(text);
    // Without a parent and kept on top: the analysis runs inside an open,
    // before any window of the recording shows.
    CMessageSeam::current().informationOnTop(QStringLiteral("Info"), text);
}

void HarmonicAnalyzer::releaseTables()
{
    cosTable.reset();
    sinTable.reset();
}

bool HarmonicAnalyzer::PrepareOrder(const PhasorGroup &group, std::uint32_t order)
{
    // Any refusal leaves no tables: tables of an earlier N must never be
    // read with a new N.
    if (order == 0) {
        releaseTables();
        report(QCoreApplication::translate(context, orderZeroText));
        return false;
    }
    // 64-bit so that a rate near the top of the range cannot wrap.
    const std::uint64_t n = (std::uint64_t(group.sampleRate) + 25) / 50;
    pointsPerCycle = static_cast<std::uint32_t>(n);
    if (n == 0 || n > maxPointsPerCycle) {
        releaseTables();
        report(QCoreApplication::translate(context, rateText));
        return false;
    }
    if (n > 2 && order > n / 3) {
        releaseTables();
        report(QCoreApplication::translate(context, orderHighText));
        return false;
    }
    angleStep = twoPi / n;
    releaseTables();
    cosTable = allocateDoubles(pointsPerCycle);
    sinTable = cosTable ? allocateDoubles(pointsPerCycle) : nullptr;
    if (!cosTable || !sinTable) {
        releaseTables();
        report(QCoreApplication::translate(context, memoryText));
        return false;
    }
    const double step = angleStep * order;
    for (std::uint32_t i = 0; i < pointsPerCycle; ++i) {
        const double a = step * i;
        cosTable[i] = std::cos(a);
        sinTable[i] = std::sin(a);
    }
    return true;
}

// Keeps F, the window's sum of x[m] * e^(j w m), and turns it to the window's
// own phase reference with the table entry of i mod N. Updating F costs O(1)
// per sample; at every multiple of N it is summed afresh, which bounds the
// rounding drift to one cycle (and there the sums are the plain ones).
bool HarmonicAnalyzer::SlidingDft(std::uint32_t count, const double *input, double *re,
                                  double *im, double *magnitude, double *angle)
{
    if (!input || !cosTable || !sinTable || !re || !im || !magnitude || !angle
        || pointsPerCycle == 0) {
        report(QCoreApplication::translate(context, inputText));
        return false;
    }
    const std::uint32_t n = pointsPerCycle;
    const double *ct = cosTable.get();
    const double *st = sinTable.get();
    const std::array<double, 65> &atans = atanTable();
    // 2 / N for the peak value, 1 / sqrt 2 for the RMS value.
    const double scale = 2.0 / n / sqrtTwo;
    double fc = 0.0;
    double fs = 0.0;
    std::uint32_t k = 0;
    for (std::uint32_t i = n; i < count; ++i) {
        double c;
        double s;
        if (k == 0) {
            const double *window = input + (i - n);
            fc = 0.0;
            fs = 0.0;
            for (std::uint32_t j = 0; j < n; ++j) {
                fs += window[j] * st[j];
                fc += window[j] * ct[j];
            }
            c = fc;
            s = fs;
        } else {
            c = fc * ct[k] + fs * st[k];
            s = fs * ct[k] - fc * st[k];
        }
        const double r = s * scale;
        const double m = c * scale;
        re[i] = r;
        im[i] = m;
        magnitude[i] = std::sqrt(r * r + m * m);
        angle[i] = atan2Fast(m, r, atans) * degreesPerRadian;

        const double d = input[i] - input[i - n];
        fc += d * ct[k];
        fs += d * st[k];
        if (++k == n)
            k = 0;
    }
    // The first cycle has no window of its own: take the value one cycle
    // later, where a steady signal has the same phase. Positions that even
    // that does not reach (fewer than 2N samples) hold 0, as if unanalysed.
    for (std::uint32_t i = 0; i < n && i < count; ++i) {
        const bool copy = std::uint64_t(i) + n < count;
        re[i] = copy ? re[i + n] : 0.0;
        im[i] = copy ? im[i + n] : 0.0;
        magnitude[i] = copy ? magnitude[i + n] : 0.0;
        angle[i] = copy ? angle[i + n] : 0.0;
    }
    return true;
}

bool HarmonicAnalyzer::allocateResults(PhasorGroup &group, std::uint32_t count)
{
    const std::uint32_t length = group.sampleCount;
    if (group.resultCapacity < length) {
        group.ReleaseResults();
        group.resultCapacity = length;
    }
    for (std::uint32_t k = 0; k < PhasorGroup::resultSlots; ++k) {
        std::unique_ptr<double[]> &array = group.results[k];
        if (k >= count)
            array.reset();
        else if (!array)
            array = allocateDoubles(group.resultCapacity);
        if (k < count && !array) {
            group.ReleaseResults();
            report(QCoreApplication::translate(context, memoryText));
            return false;
        }
    }
    group.resultCount = count;
    group.resultLength = length;
    return true;
}

bool HarmonicAnalyzer::AnalyseChannel(PhasorGroup &group, std::uint32_t order)
{
    if (!PrepareOrder(group, order)) {
        group.ReleaseResults();
        return false;
    }
    if (!allocateResults(group, 4))
        return false;
    if (!SlidingDft(group.sampleCount, group.inputs[0], group.results[0].get(),
                    group.results[1].get(), group.results[2].get(), group.results[3].get())) {
        group.ReleaseResults();
        return false;
    }
    return true;
}

bool HarmonicAnalyzer::AnalyseThreePhase(PhasorGroup &group)
{
    if (!PrepareOrder(group, 1)) {
        group.ReleaseResults();
        return false;
    }
    if (group.channelCount != 3 && group.channelCount != 4) {
        group.ReleaseResults();
        report(QCoreApplication::translate(context, errorText) + QStringLiteral(":wave_data.numic"));
        return false;
    }
    const std::uint32_t count = group.channelCount == 3 ? 24 : 28;
    if (!allocateResults(group, count))
        return false;
    const auto dftInto = [&](int input, int first) {
        return SlidingDft(group.sampleCount, group.inputs[static_cast<std::size_t>(input)],
                          group.results[first].get(), group.results[first + 1].get(),
                          group.results[first + 2].get(), group.results[first + 3].get());
    };
    for (int k = 0; k < 3; ++k) {
        if (!dftInto(k, 4 * k)) {
            group.ReleaseResults();
            return false;
        }
    }
    for (std::uint32_t i = 0; i < group.sampleCount; ++i) {
        double re;
        double im;
        sequenceComponent(group, 1, i, re, im);
        storePolar(group, 12, i, re, im);
        sequenceComponent(group, -1, i, re, im);
        storePolar(group, 16, i, re, im);
        re = group.results[0][i] + group.results[4][i] + group.results[8][i];
        im = group.results[1][i] + group.results[5][i] + group.results[9][i];
        storePolar(group, 20, i, re, im);
    }
    if (count == 28 && !dftInto(3, 24)) {
        group.ReleaseResults();
        return false;
    }
    return true;
}

double HarmonicAnalyzer::fastAtan2(double y, double x)
{
    return atan2Fast(y, x, atanTable());
}

double HarmonicAnalyzer::AngleDeg(double y, double x)
{
    const double a = std::atan2(y, x) * degreesPerRadian;
    return a < 0 ? a + 360 : a;
}
