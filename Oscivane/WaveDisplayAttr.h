#ifndef OSCIVANE_WAVEDISPLAYATTR_H
#define OSCIVANE_WAVEDISPLAYATTR_H

#include <QColor>
#include <QtGlobal>

// Display and cursor state of one recording. Slot i of the analog arrays
// belongs to analog channel i, of the status arrays to status channel i;
// groupHidden is indexed by band (group) number. Fixed arrays keep the
// record a plain value that is copied whole; it is large, so its owner
// lives on the heap or inside another object, never on the stack.
// Times are milliseconds relative to the trigger, dots sample indices.
class WaveDisplayAttr
{
public:
    static constexpr int analogSlotCount = 2048;
    static constexpr int digitalSlotCount = 2048;

    // Status pane modes, the values of digitalMode.
    enum StatusMode : quint8 {
        StatusAllChannels = 0,
        StatusActiveOnly = 1, // only the channels that ever become 1
        StatusHidden = 2,
    };

    // Takes the initial zoom factors and name column width from the
    // settings (created and loaded on first use).
    WaveDisplayAttr();

    // Default colours, pens, heights, groups and slots for every channel,
    // scales back to the last computed ones; zoom, cursors and modes stay.
    void ResetGroups();
    // Base sizes and zoom factors back to 1, band heights and scales of
    // every analog slot reset; everything else stays.
    void ResetZoom();

    double samplingWidth;      // pixels per sample before zoomX
    double gridHeight;         // grid step of the grid painter
    double stateChannelHeight; // status row height before tagsZoomY
    double zoomX;
    double waveZoomY;
    double tagsZoomY;
    quint8 valueType; // 0 file values, 1 primary, 2 secondary
    int nameRowHeight;

    QColor analogColor[analogSlotCount]; // colour printing and colour dialog
    int analogPenStyle[analogSlotCount]; // Qt::PenStyle value
    int analogPenWidth[analogSlotCount];
    double analogHeight[analogSlotCount]; // band height before waveZoomY
    double analogScale[analogSlotCount];  // v * scale / 90 * waveZoomY pixels
    double analogBaseScale[analogSlotCount]; // scale as last prepared
    int analogGroup[analogSlotCount];
    bool groupHidden[analogSlotCount]; // by band number
    bool analogPrinted[analogSlotCount];

    QColor digitalColor[digitalSlotCount];
    int digitalPenStyle[digitalSlotCount];
    int digitalPenWidth[digitalSlotCount];
    int digitalSlot[digitalSlotCount]; // display row; -1 hides the channel
    bool digitalPrinted[digitalSlotCount];

    int nameColumnWidth;

    double lineBTime;
    double lineBDot;
    double triggerTime; // nothing changes it
    double triggerDot;  // set by the display preparation
    double lineCTime;
    double lineCDot;
    double hoverTime;
    double hoverDot;

    int selectedAnalog;  // outside 0..2047: none
    int selectedDigital; // outside 0..2047: none
    quint8 digitalMode;  // a StatusMode value
    QColor defaultWaveColor; // analog traces without phase A, B or C
};

#endif
