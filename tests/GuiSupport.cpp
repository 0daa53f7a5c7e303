#include "GuiSupport.h"

#include "CComtradeFile.h"
#include "CWaveShow.h"
#include "CWaveToolEnv.h"
#include "RecordingBuilder.h"
#include "TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace guisupport {

CWaveToolEnv *env()
{
    return CWaveToolEnv::Instance();
}

void useColourScheme1()
{
    env()->SetColorScheme(1);
}

QVector<qint32> samplesOf(int n, const std::function<qint32(int)> &value)
{
    QVector<qint32> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = value(i);
    return samples;
}

QByteArray statesOf(int n, const std::function<int(int)> &state)
{
    QByteArray states(n, '\0');
    // Any non-zero answer is stored as the byte 1, not as the character '1'.
    for (int i = 0; i < n; ++i)
        states[i] = state(i) ? 1 : 0;
    return states;
}

TestRecording oneSegment(int n, double rate, const QList<TestAnalog> &analog,
                         const QList<TestStatus> &status)
{
    TestRecording plan;
    plan.counts = {n};
    plan.rates = {rate};
    plan.analog = analog;
    plan.status = status;
    return plan;
}

namespace {

void addAnalog(CComtradeFile &rec, const TestAnalog &a, int index)
{
    AnalogChannel c = recording::analog(index + 1, a.chId, a.unit, a.samples);
    c.phaseCode = a.phaseCode;
    c.updateSummary();
    rec.analogChannels.append(c);

    double full = 0.0;
    for (qint32 v : a.samples)
        full = std::max(full, std::fabs(double(v)));
    rec.fullScales.append(full);
    WaveDisplayAttr &d = rec.display;
    if (full > 1e-5 && index < 2048) {
        d.analogScale[index] = d.analogHeight[index] * 45.0 / full;
        d.analogBaseScale[index] = d.analogScale[index];
    }
}

void addStatus(CComtradeFile &rec, const TestStatus &s, int index)
{
    DigitalChannel c = recording::digital(index + 1, s.chId, s.states);
    // The append below stores a copy, so the update has to come first.
    c.UpdateHasOne();
    rec.digitalChannels.append(c);
}

} // namespace

std::unique_ptr<CComtradeFile> makeRecording(const TestRecording &plan)
{
    auto rec = std::make_unique<CComtradeFile>();
    recording::setSegments(*rec, plan.counts, plan.rates);
    rec->lineFreq = 50.0;
    rec->firstSampleOffsetMs = plan.firstSampleOffsetMs;
    rec->analogCount = plan.analog.size();
    rec->digitalCount = plan.status.size();
    rec->totalChannels = rec->analogCount + rec->digitalCount;
    for (int i = 0; i < plan.analog.size(); ++i)
        addAnalog(*rec, plan.analog.at(i), i);
    for (int i = 0; i < plan.status.size(); ++i)
        addStatus(*rec, plan.status.at(i), i);
    rec->display.digitalMode = quint8(plan.digitalMode);
    // Asked for only once the segments and the offset of the first sample are set.
    rec->display.triggerDot = rec->TimeToDot(0);
    rec->baseName = QStringLiteral("test");
    return rec;
}

std::unique_ptr<CComtradeFile> makeRecording(const QVector<int> &counts, const QVector<double> &rates,
                                             int firstSampleOffsetMs)
{
    // Plan fields not set here keep the defaults of TestRecording.
    TestRecording plan;
    plan.counts = counts;
    plan.rates = rates;
    plan.firstSampleOffsetMs = firstSampleOffsetMs;
    return makeRecording(plan);
}

HostedFrame::HostedFrame(const QSize &size)
{
    host.resize(size);
    frame = new CWaveShow(&host);
}

HostedFrame::~HostedFrame() = default;

void HostedFrame::setRecording(std::unique_ptr<CComtradeFile> recording)
{
    rec = std::move(recording);
    frame->SetWaveData(rec.get());
}

void HostedFrame::showFrame()
{
    frame->ResizeFrame(host.size());
    host.show();
}

WaveDisplayAttr &HostedFrame::display()
{
    // Needs an earlier setRecording; until then there is no recording to refer to.
    return rec->display;
}

QImage grab(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; the fill gives a known colour to whatever the widget
    // leaves unpainted.
    image.fill(Qt::magenta);
    widget->render(&image);
    return image;
}

QVector<QRgb> pixelColumn(const QImage &image, int x)
{
    QVector<QRgb> pixels;
    // A column outside the image gives an empty list, in which indexesOf finds nothing.
    if (x < 0 || x >= image.width())
        return pixels;
    pixels.reserve(image.height());
    for (int y = 0; y < image.height(); ++y)
        pixels.append(image.pixel(x, y));
    return pixels;
}

QVector<QRgb> pixelRow(const QImage &image, int y)
{
    QVector<QRgb> pixels;
    if (y < 0 || y >= image.height())
        return pixels;
    pixels.reserve(image.width());
    for (int x = 0; x < image.width(); ++x)
        pixels.append(image.pixel(x, y));
    return pixels;
}

QVector<int> indexesOf(const QVector<QRgb> &pixels, const QColor &colour)
{
    QVector<int> found;
    // The mask drops the alpha byte, so 0xffff0000 and 0x00ff0000 both compare as 0xff0000.
    const QRgb want = colour.rgb() & 0xffffff;
    for (int i = 0; i < pixels.size(); ++i)
        if ((pixels.at(i) & 0xffffff) == want)
            found.append(i);
    return found;
}

bool hasColour(const QImage &image, int x, int y, const QColor &colour)
{
    if (!image.valid(x, y))
        return false;
    return (image.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      modifiers);
    // sendEvent delivers at once, so the widget has handled the event when this returns and the
    // event can live on the stack.
    QApplication::sendEvent(widget, &event);
}

void press(QWidget *widget, const QPoint &pos, Qt::MouseButton button)
{
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
}

void release(QWidget *widget, const QPoint &pos, Qt::MouseButton button)
{
    // The held buttons are those after the event, so the released one is no longer among them.
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void move(QWidget *widget, const QPoint &pos, Qt::MouseButtons buttons)
{
    // No button causes a move; those held during a drag go in the second argument.
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

namespace {

// The panes read the application's modifier state, which only spontaneous
// input events update; QtTest's key events are such. A key press carrying
// the modifiers holds them, a release carrying none lets them go.
void holdModifiers(QWidget *widget, Qt::KeyboardModifiers modifiers)
{
    QTest::keyPress(widget, Qt::Key_Shift, modifiers);
}

void dropModifiers(QWidget *widget)
{
    QTest::keyRelease(widget, Qt::Key_Shift, Qt::NoModifier);
}

} // namespace

void wheel(QWidget *widget, const QPoint &pos, int delta, Qt::KeyboardModifiers modifiers)
{
    holdModifiers(widget, modifiers);
    // The pixel delta stays zero and the turn goes into the vertical angle delta, in eighths of a
    // degree: 120 is one notch of a common wheel.
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(0, 0),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    dropModifiers(widget);
}

int pdfPageCount(const QString &path)
{
    QFile file(path);
    // -1 tells a file that cannot be opened from a document in which no page is found.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // The document holds NUL bytes: decode all of it, not up to the first.
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
    // The [^s] skips the page tree node: "/Type /Page" before a line break counts, "/Type /Pages"
    // does not.
    return text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
}

void printInto(const QString &path, bool accept)
{
    // Both values are captured by copy because the handler runs after this function has returned.
    // It sends the output to a PDF file at path and answers with accept.
    testsupport::seam().onPrint = [path, accept](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return accept;
    };
}

// Both cursors of the recording must be at 0 beforehand, because the one not clicked is expected
// to read 0 afterwards. With a button other than left or right neither may move, yet one status
// signal is still expected. A failed QCOMPARE leaves only this function, so the calling test runs
// on.
void checkPressSetsCursor(CWaveShow *frame, CComtradeFile *rec, QWidget *pane, const QPoint &pos,
                          Qt::MouseButton button, double dot, double time, bool release)
{
    // The spies count from their construction, so they must exist before the press.
    QSignalSpy status(frame, &CWaveShow::StatusEmited);
    QSignalSpy lineC(rec, &CComtradeFile::LineCChanged);
    QSignalSpy lineB(rec, &CComtradeFile::LineBChanged);
    press(pane, pos, button);
    // The parameter release hides the function of that name, hence the qualified call.
    if (release)
        guisupport::release(pane, pos, button);

    const WaveDisplayAttr &d = rec->display;
    const bool left = button == Qt::LeftButton;
    const bool right = button == Qt::RightButton;
    QCOMPARE(d.lineCDot, left ? dot : 0.0);
    QCOMPARE(d.lineCTime, left ? time : 0.0);
    QCOMPARE(d.lineBDot, right ? dot : 0.0);
    QCOMPARE(d.lineBTime, right ? time : 0.0);
    QCOMPARE(lineC.count(), left ? 1 : 0);
    QCOMPARE(lineB.count(), right ? 1 : 0);
    // One signal in total, so a release that follows the press must not add a second.
    QCOMPARE(status.count(), 1);
}

} // namespace guisupport
