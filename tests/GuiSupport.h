#ifndef OSCIVANE_TESTS_GUISUPPORT_H
#define OSCIVANE_TESTS_GUISUPPORT_H

#include <QByteArray>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class CComtradeFile;
class CWaveShow;
class CWaveToolEnv;
class WaveDisplayAttr;

// Helpers for the tests of the wave view: small recordings built in code,
// the colour scheme the pixel checks assume, grabs of panes into images and
// synthetic mouse and wheel events that take the way real ones take
// (event filters, propagation to the parent).
namespace guisupport {

// One analog channel of a test recording.
struct TestAnalog
{
    QString chId;
    QString unit = QStringLiteral("V");
    int phaseCode = 0; // 0 none, 1 A, 2 B, 3 C
    QVector<qint32> samples;
};

// One status channel of a test recording.
struct TestStatus
{
    QString chId;
    QByteArray states; // one byte 0 or 1 per sample
};

// A recording: rate segments, channels, where the first sample lies
// relative to the trigger, and the status-pane mode.
struct TestRecording
{
    QVector<int> counts;
    QVector<double> rates;
    int firstSampleOffsetMs = 0;
    int digitalMode = 0;
    QList<TestAnalog> analog;
    QList<TestStatus> status;
};

// The settings every view reads.
CWaveToolEnv *env();

// Puts the settings' colours to scheme 1 (the one the pixel checks use).
void useColourScheme1();

// A recording as the wave view expects one after an open: counts, rates,
// time stamps (microseconds from the first sample), channels with their
// samples, their summaries and valid bits, hasOne flags, per-channel full
// scales (largest absolute sample) and drawing scales (band height x 45 /
// full scale), the trigger sample and the given status-pane mode.
std::unique_ptr<CComtradeFile> makeRecording(const TestRecording &plan);
// The same for a recording without channels: only its rate segments and
// where its first sample lies.
std::unique_ptr<CComtradeFile> makeRecording(const QVector<int> &counts, const QVector<double> &rates,
                                             int firstSampleOffsetMs = 0);

// n samples from a function of the sample index.
QVector<qint32> samplesOf(int n, const std::function<qint32(int)> &value);
// n state bytes from a function of the sample index (any non-zero gives 1).
QByteArray statesOf(int n, const std::function<int(int)> &state);

// One segment of n samples at rate Hz with the given channels: the common
// case in a single call.
TestRecording oneSegment(int n, double rate, const QList<TestAnalog> &analog = {},
                         const QList<TestStatus> &status = {});

// A frame inside a host widget of the given size, as the wave widget holds
// it. A view of a test gives it its recording and then shows it.
struct HostedFrame
{
    std::unique_ptr<CComtradeFile> rec;
    QWidget host;
    CWaveShow *frame = nullptr;

    explicit HostedFrame(const QSize &size);
    // The host (and with it the frame) goes before the recording it shows.
    ~HostedFrame();
    // Keeps the recording and gives it to the frame.
    void setRecording(std::unique_ptr<CComtradeFile> recording);
    // Lays the frame out at the host's size and shows the host offscreen.
    void showFrame();
    WaveDisplayAttr &display();
};

// Renders a widget (and its children) into an RGB32 image of its size.
QImage grab(QWidget *widget);
// The colours of one pixel column or row of an image.
QVector<QRgb> pixelColumn(const QImage &image, int x);
QVector<QRgb> pixelRow(const QImage &image, int y);
// Indexes of the entries that equal the colour (alpha ignored).
QVector<int> indexesOf(const QVector<QRgb> &pixels, const QColor &colour);
// Whether a pixel has the colour (alpha ignored).
bool hasColour(const QImage &image, int x, int y, const QColor &colour);

// Sends a mouse event the way the toolkit delivers one (event filters, then
// the widget, then the parents while it stays ignored). pos is in widget
// coordinates; buttons are the buttons held after the event.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void press(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton);
void release(QWidget *widget, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton);
// A move with the given buttons held.
void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons = Qt::NoButton);
// A vertical wheel step of delta (120 a notch) at pos.
void wheel(QWidget *widget, const QPoint &pos, int delta,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Pages in a PDF file the print path wrote; -1 when it cannot be read.
int pdfPageCount(const QString &path);
// Scripts the print dialog to print into a PDF file at path, accepted or
// (with accept false) rejected.
void printInto(const QString &path, bool accept = true);

// Presses button at pos on a pane of frame (showing rec, both cursors at
// their start, 0) and checks what a press on any pane does: left moves
// Line C, right Line B to dot at time ms, any other neither; the other
// cursor stays; the frame reports once. With release the button is let
// go before the checks.
void checkPressSetsCursor(CWaveShow *frame, CComtradeFile *rec, QWidget *pane, const QPoint &pos,
                          Qt::MouseButton button, double dot, double time, bool release = false);

} // namespace guisupport

#endif
