/*
 * Converts the raw counts of one channel to file, primary or secondary values and back, and reads
 * the series that showType selects. ValueAt and ShowValueAt both go through toSide, which applies
 * multiplier and adder first and the ratio of the two sides after them; ToRawValue goes the
 * opposite way. The summary is a cache of the samples: it is read through currentSummary, and code
 * that changes the samples has to call updateSummary to get it back.
 */
#include "AnalogChannel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const double sqrt2 = 1.414213562373;
// Side factors below this are taken as not set.
const double ratioEpsilon = 0.00001;

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// A primary-side channel shown in secondary values (mode 2).
bool primaryAsSecondary(const AnalogChannel &channel, quint8 mode)
{
    return channel.psCode == 1 && mode == 2 && channel.primary > ratioEpsilon;
}

// x through the channel's factor and offset, then to the side of value mode
// 1 or 2; a side conversion needs the factor it divides by.
double toSide(const AnalogChannel &channel, quint8 mode, double x)
{
    // Both factors stay 1 when the channel is already on the wanted side, has no side set or lacks
    // the factor to divide by. With multiplier 0.5, adder 0, primary 1000 and secondary 5, a
    // primary raw count of 200 gives 100, and 100 * 5 / 1000 = 0.5 in mode 2.
    double numerator = 1.0;
    double denominator = 1.0;
    if (primaryAsSecondary(channel, mode)) {
        numerator = channel.secondary;
        denominator = channel.primary;
    } else if (channel.psCode == 2 && mode == 1 && channel.secondary > ratioEpsilon) {
        numerator = channel.primary;
        denominator = channel.secondary;
    }
    return (x * channel.multiplier + channel.adder) * numerator / denominator;
}

// A secondary voltage or power below 1 is shown in thousandths.
double smallSecondary(const AnalogChannel &channel, double v)
{
    // The code comes from the unit text, so only "v" and "w" are scaled: 0.5 with unit V becomes
    // 500, while the same value in kV stays 0.5.
    const int code = channel.UnitCode();
    return std::fabs(v) < 1 && (code == 11 || code == 15) ? v * 1000 : v;
}

} // namespace

AnalogChannel::AnalogChannel()
    : unit(QStringLiteral("V"))
    , fileUnit(QStringLiteral("V"))
{
}

AnalogChannel &AnalogChannel::operator=(const AnalogChannel &other)
{
    if (this != &other)
        other.CopyTo(*this);
    return *this;
}

void AnalogChannel::CopyTo(AnalogChannel &other) const
{
    if (&other == this)
        return;
    other.number = number;
    other.chId = chId;
    other.phaseId = phaseId;
    other.circuit = circuit;
    other.unit = unit;
    other.fileUnit = fileUnit;
    other.multiplier = multiplier;
    other.adder = adder;
    other.skew = skew;
    other.minValue = minValue;
    other.maxValue = maxValue;
    other.primary = primary;
    other.secondary = secondary;
    other.psCode = psCode;
    other.samples = samples;
    other.valid = valid;
    // Has to go along with the samples, or the destination would keep a summary made from its
    // former ones.
    other.summary = summary;
}

void AnalogChannel::DetectPhase()
{
    // The tests run from specific to loose, and the first match decides. "UB cal" gives 2 through
    // "ub"; were the single letters tried first, its "a" would give 1.
    const QString n = chId.toLower();
    auto has = [&n](const char *text) { return n.contains(QLatin1String(text)); };
    // Untranslated, the phase words keep their capital and never match.
    if (has("ia") || has("ua") || n.contains(QCoreApplication::translate("AnalogChannel", "phase A")))
        phaseCode = 1;
    else if (has("ib") || has("ub")
             || n.contains(QCoreApplication::translate("AnalogChannel", "phase B")))
        phaseCode = 2;
    else if (has("ic") || has("uc")
             || n.contains(QCoreApplication::translate("AnalogChannel", "phase C")))
        phaseCode = 3;
    else if (has("a"))
        phaseCode = 1;
    else if (has("b"))
        phaseCode = 2;
    else if (has("c"))
        phaseCode = 3;
    else
        phaseCode = 0;
}

int AnalogChannel::UnitCode() const
{
    static const struct
    {
        const char *text;
        int code;
    } units[] = {{"kv", 10}, {"v", 11},   {"ka", 12},  {"a", 13},   {"kw", 14},
                 {"w", 15},  {"va", 16},  {"kva", 17}, {"var", 18}, {"kvar", 19}};
    // The whole text has to match once case and outer blanks are gone: " KV " gives 10, but "kV
    // rms" gives 0.
    const QString u = unit.toLower().trimmed();
    for (const auto &entry : units) {
        if (u == QLatin1String(entry.text))
            return entry.code;
    }
    return 0;
}

QString AnalogChannel::UnitName(int code, int mode)
{
    if (mode != 1 && mode != 2)
        return QString();
    // Both codes of a pair lead to the same name, since the mode alone decides the prefix: 10 and
    // 11 are both kV in mode 1 and V in mode 2. Only the text is chosen here; no value is scaled.
    const bool primarySide = mode == 1;
    switch (code) {
    case 10:
    case 11:
        return primarySide ? QStringLiteral("kV") : QStringLiteral("V");
    case 12:
    case 13:
        return QStringLiteral("A");
    case 14:
    case 15:
        return primarySide ? QStringLiteral("kW") : QStringLiteral("W");
    case 16:
    case 17:
        return primarySide ? QStringLiteral("KVA") : QStringLiteral("VA");
    case 18:
    case 19:
        return primarySide ? QStringLiteral("KVar") : QStringLiteral("Var");
    default:
        return QString();
    }
}

double AnalogChannel::clampedRaw(int dot) const
{
    qint32 c = samples.at(dot);
    if (c > maxValue)
        c = maxValue;
    else if (c < minValue)
        c = minValue;
    return c;
}

double AnalogChannel::ConvertValue(quint8 mode, double raw) const
{
    if (mode == 0)
        return raw;
    // The raw value is taken as given; ValueAt clamps it before it comes here. The step to
    // thousandths applies only to a primary channel shown in secondary values, not to one recorded
    // on the secondary side.
    const double v = toSide(*this, mode, raw);
    return primaryAsSecondary(*this, mode) ? smallSecondary(*this, v) : v;
}

bool AnalogChannel::ValueAt(int dot, quint8 mode, double *out) const
{
    if (!out)
        return true;
    if (dot < 0 || dot >= samples.size())
        *out = 0;
    else
        *out = ConvertValue(mode, clampedRaw(dot));
    return true;
}

double AnalogChannel::ToRawValue(quint8 mode, double value) const
{
    if (mode == 0)
        return value;
    double y = value;
    // Each side conversion needs both factors: a configuration without them
    // (a 1991 line gives 0 and 0) leaves the value on its own side.
    if (psCode == 1 && mode == 2 && primary > ratioEpsilon) {
        const int code = UnitCode();
        if (std::fabs(y) < 1000 && (code == 10 || code == 12 || code == 14))
            y /= 1000;
        if (std::fabs(secondary) > ratioEpsilon)
            y = y * primary / secondary;
    } else if (psCode == 2 && mode == 1 && secondary > ratioEpsilon) {
        // Leaves the primary side before the offset is taken off. With primary 1000, secondary 5,
        // multiplier 0.5 and adder 10, a value of 4000 becomes 20 here and (20 - 10) / 0.5 = 20
        // counts below.
        if (std::fabs(primary) > ratioEpsilon)
            y = y * secondary / primary;
    }
    // A multiplier of 0 maps every raw count to the adder: no count to
    // return but 0.
    if (multiplier == 0.0)
        return 0.0;
    // The result is neither rounded nor held within minValue and maxValue.
    return (y - adder) / multiplier;
}

double AnalogChannel::MaxAbsRaw() const
{
    // A current summary saves the pass over all samples; the loop below is the fallback once they
    // have changed.
    if (const SampleSummary *current = currentSummary())
        return current->maxAbs();
    qint64 best = 0;
    // Widened before the absolute value is taken, because that of the smallest qint32 does not fit
    // in 32 bits.
    for (qint32 s : samples)
        best = std::max<qint64>(best, std::llabs(qint64(s)));
    return double(best);
}

double AnalogChannel::PeakByShowType() const
{
    // What comes back is the lowest value of the selected series, not the largest. The search
    // starts at 0, so a series without negative values, or an empty one, gives 0; a lowest real
    // part of -100 gives about -141.4.
    const PhasorSeries *series = nullptr;
    double factor = 1.0;
    if (inRange(showType, 200, 299)) {
        series = &phasorRms;
        factor = sqrt2;
    } else if (inRange(showType, 300, 399) || inRange(showType, 700, 799)) {
        series = &phasorRms;
    } else if (inRange(showType, 400, 499)) {
        series = &phasorRe;
        factor = sqrt2;
    } else if (inRange(showType, 500, 599)) {
        series = &phasorIm;
        factor = sqrt2;
    } else if (inRange(showType, 600, 699)) {
        // Angles get a fixed lower bound without a look at the series.
        return -180;
    } else {
        double low = 0;
        for (qint32 s : samples)
            low = std::min(low, double(s));
        return low;
    }
    double low = 0;
    if (const double *values = series->constData()) {
        for (int i = 0, n = series->size(); i < n; ++i)
            low = std::min(low, factor * values[i]);
    }
    return low;
}

bool AnalogChannel::ShowValueAt(int dot, quint8 mode, double *out) const
{
    if (!out)
        return true;
    if (dot < 0 || dot >= samples.size()) {
        *out = 0;
        return true;
    }
    // The series that showType selects, each read against its own length
    // (outside it reads 0); RMS series are shown as peaks, the real and
    // imaginary parts as peaks after the value conversion. Angles are not
    // converted.
    double value = clampedRaw(dot);
    // The place of the root matters because of the adder. With multiplier 2, adder 10 and no side
    // change, an RMS of 100 gives 141.4 * 2 + 10 = 292.8, whereas a real part of 100 gives (200 +
    // 10) * 1.414 = 297. In mode 0 there is no adder and both places give the same.
    double rootBefore = 1.0;
    double rootAfter = 1.0;
    bool converted = true;
    if (inRange(showType, 200, 299)) {
        value = phasorRms.at(dot);
        rootBefore = sqrt2;
    } else if (inRange(showType, 700, 799)) {
        value = phasorRms.at(dot);
    } else if (inRange(showType, 400, 499)) {
        value = phasorRe.at(dot);
        rootAfter = sqrt2;
    } else if (inRange(showType, 500, 599)) {
        value = phasorIm.at(dot);
        rootAfter = sqrt2;
    } else if (inRange(showType, 600, 699)) {
        value = phasorAngle.at(dot);
        converted = false;
    }
    if (mode == 0) {
        *out = rootBefore * value * rootAfter;
        return true;
    }
    *out = converted ? toSide(*this, mode, rootBefore * value) * rootAfter : value;
    if (primaryAsSecondary(*this, mode))
        *out = smallSecondary(*this, *out);
    return true;
}

void AnalogChannel::CopyRange(AnalogChannel &other, int from, int to) const
{
    // Both ends belong to the range, so 10 to 19 copies ten samples. An invalid range, or one of a
    // single sample, leaves the destination untouched.
    if (from < 0 || from >= to || to >= samples.size())
        return;
    const int count = to - from + 1;
    other.samples = samples.mid(from, count);
    QBitArray bits(count);
    // There may be fewer validity bits than samples: with 15 bits, a copy from 10 to 19 takes over
    // five, and the other five stay clear.
    const int available = std::min(count, std::max(0, valid.size() - from));
    for (int i = 0; i < available; ++i)
        bits.setBit(i, valid.testBit(from + i));
    other.valid = bits;
    // The destination still holds the summary of its previous samples at this point.
    other.updateSummary();
}

void AnalogChannel::Detach()
{
    // The summary shares the samples, so that they get storage of their own
    // here; it describes the copy as well as it did the original.
    const bool current = summary.describes(samples);
    // Reset before the detach to let go of its share of the samples, so that they are copied only
    // if someone else shares them too. Whether it was current has to be asked beforehand, as the
    // empty summary can no longer tell.
    summary = SampleSummary();
    samples.detach();
    valid.detach();
    if (current)
        updateSummary();
}

const SampleSummary *AnalogChannel::currentSummary() const
{
    // The pointer leads to the channel's own member, so it must not outlive the channel, and a
    // later updateSummary may change what it shows.
    return summary.describes(samples) ? &summary : nullptr;
}

void AnalogChannel::updateSummary()
{
    // This check makes repeated calls cheap: the samples are gone through again only after a
    // change.
    if (!summary.describes(samples))
        summary = SampleSummary::of(samples);
}
