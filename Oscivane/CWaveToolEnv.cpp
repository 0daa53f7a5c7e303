/*
 * Holds the settings object and fills it in layers: the constructor sets built-in values and
 * colour scheme 1, then the two loaders overwrite what the settings files supply. Tables pair each
 * key with a pointer to the member it fills, so most loading is a loop over a table. A missing
 * section leaves its members alone, while a missing key takes a fallback text that is parsed like
 * text from the file. Because of this layering, a reload has to restore the constructor's values
 * before it reads the files again.
 */
#include "CWaveToolEnv.h"

#include "IniSection.h"

#include <QDir>

#include <cmath>
#include <memory>

namespace {

const char toolEnvFile[] = "wavetoolenv.ini";
const char envSetFile[] = "WaveEnvSet.ini";
const char toolEnvGroup[] = "WaveToolEnv";
const char mainSection[] = "NORTHBAY ZELDRONA CONTROL TECHNOLOGY CO.LTD";
const char languageSection[] = "Language";
const char dateSection[] = "DateSet";
const char colorSection[] = "ColorSet";
const char envSetGroup[] = "WaveEnvTool";
const char zoomSection[] = "ZoomSet";

using ColorMember = QColor CWaveToolEnv::*;

// Pairs a key with a pointer to member, so that loading and the palettes can reach the same colour
// through its position in one table.
struct NamedColor
{
    const char *key;
    ColorMember member;
};

// The 17 colours in member order, each read from the key of its own name.
const NamedColor namedColors[17] = {
    {"WaveBackColor", &CWaveToolEnv::WaveBackColor},
    {"WaveForeColor", &CWaveToolEnv::WaveForeColor},
    {"SectionColor", &CWaveToolEnv::SectionColor},
    {"TimeBackColor", &CWaveToolEnv::TimeBackColor},
    {"TimeForeColor", &CWaveToolEnv::TimeForeColor},
    {"NameBackColor", &CWaveToolEnv::NameBackColor},
    {"NameForeColor", &CWaveToolEnv::NameForeColor},
    {"statusBackColor", &CWaveToolEnv::statusBackColor},
    {"statusForeColor", &CWaveToolEnv::statusForeColor},
    {"GridColor", &CWaveToolEnv::GridColor},
    {"BaseLineColor", &CWaveToolEnv::BaseLineColor},
    {"StaticLineColor", &CWaveToolEnv::StaticLineColor},
    {"MoveLineColor", &CWaveToolEnv::MoveLineColor},
    {"LabelBackColor", &CWaveToolEnv::LabelBackColor},
    {"LabelTextColor", &CWaveToolEnv::LabelTextColor},
    {"LabelFrameColor", &CWaveToolEnv::LabelFrameColor},
    {"LabelConnectColor", &CWaveToolEnv::LabelConnectColor},
};

// Position of SectionColor in namedColors, counted from 0. Reordering that table means changing
// this index and every palette with it.
constexpr int sectionColorIndex = 2;

// A switch or whole number read from the key of its own name, with the
// text used when the key is missing.
template <class T>
struct NamedKey
{
    const char *key;
    T CWaveToolEnv::*member;
    const char *defaultText;
};

// The text here decides a missing key, not the value the member already has. ShowLabel starts as
// true in the class, yet becomes false when its section exists without that key; it stays true
// when the whole section is absent.
const NamedKey<bool> switchKeys[] = {
    {"ShowWaveZone", &CWaveToolEnv::ShowWaveZone, "1"},
    {"ShowDigitalZone", &CWaveToolEnv::ShowDigitalZone, "1"},
    {"ShowTimeZone", &CWaveToolEnv::ShowTimeZone, "1"},
    {"ShowLabel", &CWaveToolEnv::ShowLabel, "0"},
    {"ShowBaseLine", &CWaveToolEnv::ShowBaseLine, "1"},
    {"ShowTriggerLine", &CWaveToolEnv::ShowTriggerLine, "0"},
    {"ShowGrid", &CWaveToolEnv::ShowGrid, "0"},
    {"ShowVertGrid", &CWaveToolEnv::ShowVertGrid, "0"},
    {"ShowCompLine", &CWaveToolEnv::ShowCompLine, "0"},
    {"Extensive", &CWaveToolEnv::Extensive, "0"},
    {"AnalysisEnable", &CWaveToolEnv::AnalysisEnable, "0"},
    {"IsEndStamp", &CWaveToolEnv::IsEndStamp, "1"},
    {"BaseCompute", &CWaveToolEnv::BaseCompute, "0"},
    {"Cruise", &CWaveToolEnv::Cruise, "0"},
};

// The pane geometry of "WaveEnvSet.ini".
const NamedKey<int> geometryKeys[] = {
    {"LeftMargin", &CWaveToolEnv::LeftMargin, "300"},
    {"TagsViewTop", &CWaveToolEnv::TagsViewTop, "348"},
    {"TagsViewHgt", &CWaveToolEnv::TagsViewHgt, "232"},
    {"WaveViewTop", &CWaveToolEnv::WaveViewTop, "0"},
    {"WaveViewHgt", &CWaveToolEnv::WaveViewHgt, "348"},
    {"TimeViewTop", &CWaveToolEnv::TimeViewTop, "580"},
    {"TimeViewHgt", &CWaveToolEnv::TimeViewHgt, "55"},
    {"MinViewHgt", &CWaveToolEnv::MinViewHgt, "0"},
};

// One palette in the order of namedColors; the SectionColor entry is used
// by the black palette only, the schemes leave that colour alone.
using Palette = QColor[17];

// Row 0 belongs to scheme 1, row 1 to scheme 2 and row 2 to scheme 3. The third entry of each row
// is an invalid colour that only keeps the later positions aligned with namedColors.
const Palette schemePalettes[3] = {
    {QColor(230, 237, 242, 255), QColor(0, 170, 0, 255), QColor(), QColor(230, 237, 242, 255),
     QColor(0, 0, 0, 255), QColor(230, 237, 242, 255), QColor(0, 170, 0, 255),
     QColor(230, 237, 242, 255), QColor(0, 0, 128, 255), QColor(200, 200, 200, 255),
     QColor(81, 166, 189, 255), QColor(213, 86, 13, 255), QColor(32, 32, 32, 255),
     QColor(242, 223, 145, 255), QColor(255, 128, 0, 255), QColor(0, 0, 0, 255),
     QColor(255, 128, 64, 255)},
    {QColor(50, 50, 50, 255), QColor(133, 189, 194, 255), QColor(), QColor(50, 50, 50, 255),
     QColor(255, 255, 255, 255), QColor(50, 50, 50, 255), QColor(133, 189, 194, 255),
     QColor(50, 50, 50, 255), QColor(0, 0, 128, 255), QColor(200, 200, 200, 255),
     QColor(159, 154, 5, 255), QColor(213, 86, 13, 255), QColor(32, 32, 32, 255),
     QColor(242, 223, 145, 255), QColor(255, 128, 0, 255), QColor(0, 0, 0, 255),
     QColor(255, 128, 64, 255)},
    {QColor(90, 90, 90, 0), QColor(167, 190, 227, 255), QColor(), QColor(90, 90, 90, 0),
     QColor(167, 190, 227, 255), QColor(90, 90, 90, 0), QColor(167, 190, 227, 255),
     QColor(90, 90, 90, 0), QColor(167, 190, 227, 255), QColor(200, 200, 200, 0),
     QColor(0, 200, 0, 255), QColor(213, 86, 13, 255), QColor(20, 76, 126, 255),
     QColor(242, 223, 145, 255), QColor(255, 128, 0, 255), QColor(0, 0, 0, 255),
     QColor(255, 128, 64, 255)},
};

const Palette blackPalette = {
    QColor(10, 10, 10, 255),    QColor(0, 170, 0, 255),    QColor(200, 200, 200, 255),
    QColor(10, 10, 10, 255),    QColor(255, 255, 255, 255), QColor(10, 10, 10, 255),
    QColor(0, 170, 0, 255),     QColor(10, 10, 10, 255),    QColor(0, 0, 128, 255),
    QColor(200, 200, 200, 255), QColor(81, 166, 189, 255), QColor(213, 86, 13, 255),
    QColor(32, 32, 32, 255),    QColor(242, 223, 145, 255), QColor(255, 128, 0, 255),
    QColor(0, 0, 0, 255),       QColor(255, 128, 64, 255)};

// A local static is built on first use, so the holder is ready even if another static object's
// constructor asks for it. The reference lets callers both test the pointer and fill it.
std::unique_ptr<CWaveToolEnv> &theInstance()
{
    static std::unique_ptr<CWaveToolEnv> instance;
    return instance;
}

// Resolved against the current directory at each call, not against WorkDir, so changing the
// process directory before a reload selects other files.
QString settingsPath(const char *fileName)
{
    return QDir::current().absoluteFilePath(QLatin1String(fileName));
}

// Any non-zero number counts as true, so "2" and "-1" do as well. Words such as "true" fail to
// parse, give 0 and therefore mean false.
bool toBool(const QString &text)
{
    return text.toInt(nullptr, 10) != 0;
}

// Text that is not a whole number, or one that does not fit an int such as "3000000000", gives 0.
int toInt32(const QString &text)
{
    return text.toInt(nullptr, 10);
}

// Text that is not a number counts as 0. Values that are not finite, and
// for a zoom factor values of 0 or below, would break the later integer
// conversions and divisions: such a value leaves the member as it is.
void loadReal(double &member, const QString &text, bool mustBePositive)
{
    bool ok = false;
    double value = text.toDouble(&ok);
    // Tested before ok, because an overflowing text such as "1e999" yields infinity with ok false.
    // Checking ok first would turn it into 0 instead of keeping the old value.
    if (!std::isfinite(value))
        return;
    if (!ok)
        value = 0.0;
    // Unreadable text has become 0 by now, so a zoom of "abc" is rejected here and keeps its old
    // value, whereas a member without this demand is set to 0.
    if (mustBePositive && value <= 0.0)
        return;
    member = value;
}

// Works on a double that starts as the current value, so rejected text writes the same number
// back. The second check is needed because a value such as 1e300 is finite as a double but beyond
// the range of a float.
void loadReal(float &member, const QString &text)
{
    double value = member;
    loadReal(value, text, false);
    if (std::isfinite(static_cast<float>(value)))
        member = static_cast<float>(value);
}

// Accepts "#rrggbb" and the other forms Qt knows, including colour names. Text it cannot parse
// gives an invalid colour, not the previous one.
QColor toColor(const QString &text)
{
    QColor color;
    color.setNamedColor(text);
    return color;
}

} // namespace

// WorkDir is fixed to the directory current at construction. Scheme 1 then sets 16 colours, while
// SectionColor stays invalid until a file or the black palette supplies it.
CWaveToolEnv::CWaveToolEnv()
    : WorkDir(QDir::currentPath())
    , WaveFilePath(QStringLiteral("../../data/rec"))
{
    SetColorScheme(1);
}

CWaveToolEnv::~CWaveToolEnv() = default;

// The object is stored before the loaders run, and both work on it in place. They read different
// files into different members, so neither depends on the other having run.
CWaveToolEnv *CWaveToolEnv::Instance()
{
    std::unique_ptr<CWaveToolEnv> &instance = theInstance();
    if (!instance) {
        instance = std::make_unique<CWaveToolEnv>();
        instance->LoadToolEnv();
        instance->LoadEnvSet();
    }
    return instance.get();
}

// All callers share this one object, so a change made through the pointer is seen by later callers
// as well.
CWaveToolEnv *CWaveToolEnv::DefaultInstance()
{
    static std::unique_ptr<CWaveToolEnv> defaults = std::make_unique<CWaveToolEnv>();
    return defaults.get();
}

CWaveToolEnv *CWaveToolEnv::ReloadInstance()
{
    if (!theInstance())
        return Instance();
    // Assigning into the existing object keeps pointers handed out by Instance valid. The reset
    // must come first: the loaders skip members whose section is missing, and those would
    // otherwise keep values from before the reload.
    CWaveToolEnv *env = theInstance().get();
    *env = CWaveToolEnv();
    env->LoadToolEnv();
    env->LoadEnvSet();
    return env;
}

// Sections are taken in a fixed order, and the first one missing ends the load. A file without the
// language section therefore leaves DateOption and all colours as they were, even if it holds
// their sections.
void CWaveToolEnv::LoadToolEnv()
{
    QList<IniSection> sections;
    ReadIniFile(sections, settingsPath(toolEnvFile));
    if (sections.isEmpty()) {
        SaveToolEnv();
        return;
    }
    const QString group = QLatin1String(toolEnvGroup);
    int index = FindIniSection(sections, group, QLatin1String(mainSection));
    if (index < 0)
        return;
    const IniSection &main = sections.at(index);
    for (const NamedKey<bool> &named : switchKeys)
        this->*named.member = toBool(
            GetIniValue(main, QLatin1String(named.key), QLatin1String(named.defaultText)));
    // Without this key the path becomes empty; the constructor's path survives only when the file
    // or this section is missing.
    WaveFilePath = GetIniValue(main, QStringLiteral("WaveFilePath"), QString());

    if ((index = FindIniSection(sections, group, QLatin1String(languageSection))) < 0)
        return;
    LanguageType = toInt32(GetIniValue(sections.at(index), QStringLiteral("Type"),
                                       QStringLiteral("0")));
    if ((index = FindIniSection(sections, group, QLatin1String(dateSection))) < 0)
        return;
    DateOption = toInt32(GetIniValue(sections.at(index), QStringLiteral("DateOption"),
                                     QStringLiteral("0")));
    if ((index = FindIniSection(sections, group, QLatin1String(colorSection))) < 0)
        return;
    // Each colour falls back to its own current value, so a file that names one colour changes
    // that one and keeps the RGB values of the rest.
    for (const NamedColor &named : namedColors) {
        QColor &color = this->*named.member;
        // The current colour as "#rrggbb": opaque, and black when unset.
        color = toColor(GetIniValue(sections.at(index), QLatin1String(named.key), color.name()));
    }
}

void CWaveToolEnv::LoadEnvSet()
{
    QList<IniSection> sections;
    ReadIniFile(sections, settingsPath(envSetFile));
    if (sections.isEmpty()) {
        // With no sections to read, only the three zooms and the left margin are reset; the other
        // geometry keeps its current values. This matters when the loader runs on an object that
        // was changed earlier.
        ZoomX = WaveZoomY = TagsZoomY = 1.0;
        LeftMargin = 300;
        SaveEnvSet();
        return;
    }
    const int index = FindIniSection(sections, QLatin1String(envSetGroup),
                                     QLatin1String(zoomSection));
    if (index < 0)
        return;
    const IniSection &zoom = sections.at(index);
    auto text = [&zoom](const char *key, const char *defaultText) {
        return GetIniValue(zoom, QLatin1String(key), QLatin1String(defaultText));
    };
    // Zooms must be above 0. A missing key gives 1.0, but "0" or "-2" leaves the zoom that was set
    // before.
    loadReal(ZoomX, text("ZoomX", "1.0"), true);
    loadReal(WaveZoomY, text("WaveZoomY", "1.0"), true);
    loadReal(TagsZoomY, text("TagsZoomY", "1.0"), true);
    // The default text covers only a missing key: LeftMargin is 300 without its key, but 0 when
    // the key holds text that is not a number.
    for (const NamedKey<int> &named : geometryKeys)
        this->*named.member = toInt32(text(named.key, named.defaultText));
    // The member is a float, which selects the overload without the positive check, so 0 and
    // negative rates are stored.
    loadReal(WaveHeightRate, text("WaveHeightRate", "0.6"));
}

void CWaveToolEnv::SaveToolEnv()
{
}

void CWaveToolEnv::SaveEnvSet()
{
}

// The number is stored before the range check, so scheme 7 is remembered while the colours of the
// previous scheme stay.
void CWaveToolEnv::SetColorScheme(int scheme)
{
    ColorScheme = scheme;
    if (scheme < 1 || scheme > 3)
        return;
    const Palette &palette = schemePalettes[scheme - 1];
    for (int i = 0; i < 17; ++i)
        if (i != sectionColorIndex)
            this->*namedColors[i].member = palette[i];
}

// SectionColor is set here too, and a later SetColorScheme does not undo it: going back to scheme
// 1 restores the other 16 colours and leaves this one at (200, 200, 200).
void CWaveToolEnv::ApplyBlackPalette()
{
    for (int i = 0; i < 17; ++i)
        this->*namedColors[i].member = blackPalette[i];
}

// Only stores the text. The process directory does not change, so the settings files are still
// looked up where they were.
void CWaveToolEnv::SetWorkDir(const QString &dir)
{
    WorkDir = dir;
}

QString CWaveToolEnv::GetWorkDir() const
{
    return WorkDir;
}
