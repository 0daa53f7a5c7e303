#ifndef OSCIVANE_CWAVETOOLENV_H
#define OSCIVANE_CWAVETOOLENV_H

#include <QColor>
#include <QString>

// Phase colours A, B, C: default analog channel colours and, by index
// modulo 3, the on-screen colours of analog phases and status channels.
inline constexpr QColor AnalogPhaseColors[3] = {QColor(200, 0, 0), QColor(0, 200, 0),
                                                QColor(200, 200, 0)};
// Default per-channel status colours, by index modulo 3.
inline constexpr QColor DigitalPhaseColors[3] = {QColor(200, 0, 0), QColor(0, 200, 0),
                                                 QColor(200, 200, 0)};
inline constexpr QColor ExtraChannelColors[9] = {
    QColor(0, 170, 0),   QColor(170, 0, 0),  QColor(0, 0, 170),
    QColor(128, 128, 128), QColor(128, 0, 128), QColor(0, 64, 128),
    QColor(0, 0, 64),    QColor(0, 64, 64),  QColor(0, 0, 128)};

// The process-wide settings, loaded once from "wavetoolenv.ini" and
// "WaveEnvSet.ini" in the working directory. Members carry the names of
// their keys; callers read and change them directly. Changes stay in
// memory: the files are never written.
class CWaveToolEnv
{
public:
    CWaveToolEnv();
    ~CWaveToolEnv();

    // Created and loaded on the first call; the same object afterwards.
    static CWaveToolEnv *Instance();
    // A separate object with the constructor's values only (no file read).
    static CWaveToolEnv *DefaultInstance();
    // Puts the one object (same address) back to the constructor's values
    // and loads both files again from the current directory. For tests,
    // which prepare settings files; nothing in the widget calls it.
    static CWaveToolEnv *ReloadInstance();

    void LoadToolEnv();
    void LoadEnvSet();
    // Both write nothing: the settings files are only ever read.
    void SaveToolEnv();
    void SaveEnvSet();

    // Stores the number; schemes 1 to 3 set the colours, others change none.
    void SetColorScheme(int scheme);
    // All 17 colours to the black palette; ColorScheme unchanged.
    void ApplyBlackPalette();

    void SetWorkDir(const QString &dir);
    QString GetWorkDir() const;

    QString WorkDir;

    // Section "WaveToolEnv_NORTHBAY ZELDRONA CONTROL TECHNOLOGY CO.LTD".
    bool ShowWaveZone = true;
    bool ShowDigitalZone = true;
    bool ShowTimeZone = true;
    bool ShowLabel = true;
    bool ShowTriggerLine = false;
    bool ShowBaseLine = true;
    bool ShowGrid = false;
    bool ShowVertGrid = false;
    bool ShowCompLine = false;
    bool BaseCompute = false;
    bool Extensive = false;
    bool AnalysisEnable = false;
    bool IsEndStamp = true;
    // "WaveToolEnv_Language" key "Type".
    int LanguageType = 0;
    // "WaveToolEnv_DateSet": 0 or the alternative day/month order.
    int DateOption = 0;
    bool Cruise = false;

    // "WaveEnvSet.ini", section "WaveEnvTool_ZoomSet".
    double ZoomX = 1.0;
    double WaveZoomY = 1.0;
    double TagsZoomY = 1.0;
    int LeftMargin = 300;
    int TagsViewTop = 348;
    int TagsViewHgt = 232;
    int WaveViewTop = 0;
    int WaveViewHgt = 348;
    int TimeViewTop = 580;
    int TimeViewHgt = 55;
    int MinViewHgt = 0;
    float WaveHeightRate = 0.6f;

    int ColorScheme = 1;
    // Directory of the last opened recording.
    QString WaveFilePath;

    // "WaveToolEnv_ColorSet", one key per colour.
    QColor WaveBackColor;
    QColor WaveForeColor;
    QColor SectionColor;
    QColor TimeBackColor;
    QColor TimeForeColor;
    QColor NameBackColor;
    QColor NameForeColor;
    QColor statusBackColor;
    QColor statusForeColor;
    QColor GridColor;
    QColor BaseLineColor;
    QColor StaticLineColor;
    QColor MoveLineColor;
    QColor LabelBackColor;
    QColor LabelTextColor;
    QColor LabelFrameColor;
    QColor LabelConnectColor;
};

#endif
