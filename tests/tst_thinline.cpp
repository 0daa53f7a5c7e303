// The thin-line raster against the painter it stands in for: random
// polylines and lines of every shape the traces produce (and others), drawn
// both ways into images and into a widget painted through a region, with
// painter clips and translations, must give the same pixels.
#include "TestSupport.h"
#include "ThinLineRaster.h"

#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <random>
#include <vector>

namespace {

// A random polyline: steps of 0 or 1 pixel in x (the traces below one pixel
// a sample), long runs within one column with small steps and repeated
// points (a column's reduced trace), or wider steps; y anywhere from above
// to below the image, now and then returning to its start (a closed
// polyline has no caps).
std::vector<QPoint> randomPolyline(std::mt19937 &rng, int width, int height, int kind)
{
    const int n = 2 + int(rng() % (kind == 3 ? 60 : 30));
    std::vector<QPoint> points;
    int x = int(rng() % (width + 10)) - 5;
    for (int i = 0; i < n; ++i) {
        int y = int(rng() % (height * 3)) - height;
        if (!points.empty() && rng() % (kind == 3 ? 2 : 4) == 0)
            y = points.back().y() + int(rng() % 5) - 2;
        points.emplace_back(x, y);
        if (kind == 0)
            x += rng() % 3 == 0;
        else if (kind == 3)
            x += rng() % 8 == 0;
        else if (kind == 1)
            x += int(rng() % 7) - 1;
        else
            x += int(rng() % 40) - 10;
    }
    if (rng() % 10 == 0)
        points.push_back(points.front());
    return points;
}

QPen thinPen(int width, Qt::PenCapStyle cap = Qt::SquareCap)
{
    return QPen(QColor(10, 20, 30), width, Qt::SolidLine, cap, Qt::BevelJoin);
}

// Paints one polyline (or, with lines set, one batch of lines) either with
// the painter or with the raster, under a translation and a clip.
class LineWidget : public QWidget
{
public:
    std::vector<QPoint> points;
    std::vector<QLine> lines;
    bool useRaster = false;
    bool rasterTookOver = false;
    QPoint translation;
    QRect clipRect;
    QPen pen = thinPen(1);

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.translate(translation);
        if (clipRect.isValid())
            painter.setClipRect(clipRect);
        painter.setPen(pen);
        ThinLineRaster raster;
        if (useRaster && raster.begin(painter)) {
            rasterTookOver = true;
            raster.drawPolyline(points.data(), int(points.size()));
            raster.drawLines(lines.data(), int(lines.size()));
            return;
        }
        painter.drawPolyline(points.data(), int(points.size()));
        painter.drawLines(lines.data(), int(lines.size()));
    }
};

QString describe(const std::vector<QPoint> &points)
{
    QStringList parts;
    for (const QPoint &p : points)
        parts << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestThinLine : public QObject
{
    Q_OBJECT

private slots:
    void polylinesInImages_data();
    void polylinesInImages();
    void throughRegionsAndClips();
    void lines();
    void leavesOtherStatesToThePainter_data();
    void leavesOtherStatesToThePainter();
};

void TestThinLine::polylinesInImages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("format");
    QTest::newRow("steps of 0 or 1, RGB32") << 0 << int(QImage::Format_RGB32);
    QTest::newRow("runs within a column, RGB32") << 3 << int(QImage::Format_RGB32);
    QTest::newRow("small steps, ARGB32 premultiplied") << 1 << int(QImage::Format_ARGB32_Premultiplied);
    QTest::newRow("wide steps, ARGB32") << 2 << int(QImage::Format_ARGB32);
}

void TestThinLine::polylinesInImages()
{
    QFETCH(int, kind);
    QFETCH(int, format);
    std::mt19937 rng(20261229u + kind + qEnvironmentVariableIntValue("THINLINE_SEED"));
    const int trials = qEnvironmentVariableIsSet("THINLINE_TRIALS") ? qEnvironmentVariableIntValue("THINLINE_TRIALS") : 20000;
    for (int trial = 0; trial < trials; ++trial) {
        const int width = 20 + int(rng() % 60);
        const int height = 20 + int(rng() % 60);
        const std::vector<QPoint> points = randomPolyline(rng, width, height, kind);
        const QPen pen = thinPen(int(rng() % 2));
        QImage expected(width, height, QImage::Format(format));
        expected.fill(Qt::white);
        QImage actual = expected.copy();
        {
            QPainter painter(&expected);
            painter.setPen(pen);
            painter.drawPolyline(points.data(), int(points.size()));
        }
        {
            QPainter painter(&actual);
            painter.setPen(pen);
            ThinLineRaster raster;
            QVERIFY(raster.begin(painter));
            raster.drawPolyline(points.data(), int(points.size()));
        }
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("%1x%2: %3").arg(width).arg(height).arg(describe(points))));
    }
}

void TestThinLine::throughRegionsAndClips()
{
    // Partial repaints: the system clip of a region (one or two rectangles),
    // a painter clip and a translation, into a target larger than the widget.
    std::mt19937 rng(7);
    LineWidget widget;
    for (int trial = 0; trial < 4000; ++trial) {
        const int width = 20 + int(rng() % 50);
        const int height = 20 + int(rng() % 50);
        widget.resize(width, height);
        widget.points = randomPolyline(rng, width, height, int(rng() % 2));
        widget.translation = rng() % 2 ? QPoint(int(rng() % 9) - 4, int(rng() % 9) - 4) : QPoint();
        widget.clipRect = rng() % 3 == 0 ? QRect(rng() % 15, rng() % 15, 5 + rng() % 30, 5 + rng() % 30) : QRect();
        widget.pen = thinPen(int(rng() % 2));
        QRegion region;
        switch (rng() % 3) {
        case 1:
            region = QRect(rng() % 15, rng() % 15, 5 + rng() % 30, 5 + rng() % 30);
            break;
        case 2:
            region = QRegion(QRect(rng() % 15, rng() % 15, 5 + rng() % 30, 5 + rng() % 30))
                     + QRect(rng() % 30, rng() % 30, 5 + rng() % 20, 5 + rng() % 20);
            break;
        default:
            break;
        }
        const QPoint offset(int(rng() % 10), int(rng() % 10));
        QImage expected(width + 20, height + 20, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        QImage actual = expected.copy();
        widget.useRaster = false;
        widget.render(&expected, offset, region);
        widget.useRaster = true;
        widget.rasterTookOver = false;
        widget.render(&actual, offset, region);
        QVERIFY(widget.rasterTookOver);
        if (actual != expected)
            QFAIL(qPrintable(describe(widget.points)));
    }
}

void TestThinLine::lines()
{
    // Batches of separate lines, the bars of slow segments among them, and
    // lines without length (the engine draws those as points), with square
    // and flat caps.
    std::mt19937 rng(11);
    LineWidget widget;
    widget.resize(60, 60);
    for (int trial = 0; trial < 4000; ++trial) {
        widget.points.clear();
        widget.lines.clear();
        const int n = 1 + int(rng() % 12);
        for (int i = 0; i < n; ++i) {
            const QPoint a(int(rng() % 70) - 5, int(rng() % 70) - 5);
            const QPoint b = rng() % 5 == 0 ? a : a + QPoint(int(rng() % 5) - 2, int(rng() % 41) - 20);
            widget.lines.emplace_back(a, b);
        }
        widget.pen = thinPen(1, rng() % 2 ? Qt::SquareCap : Qt::FlatCap);
        QImage expected(60, 60, QImage::Format_RGB32);
        expected.fill(Qt::white);
        QImage actual = expected.copy();
        widget.useRaster = false;
        widget.render(&expected);
        widget.useRaster = true;
        widget.render(&actual);
        QCOMPARE(actual, expected);
    }
}

void TestThinLine::leavesOtherStatesToThePainter_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("drawable") << 0;
    QTest::newRow("dashed pen") << 1;
    QTest::newRow("wide pen") << 2;
    QTest::newRow("translucent pen") << 3;
    QTest::newRow("antialiasing") << 4;
    QTest::newRow("scaled") << 5;
    QTest::newRow("half-pixel translation") << 6;
    QTest::newRow("xor") << 7;
    QTest::newRow("16-bit image") << 8;
    QTest::newRow("opacity") << 9;
}

void TestThinLine::leavesOtherStatesToThePainter()
{
    QFETCH(int, state);
    QImage image(40, 40, state == 8 ? QImage::Format_RGB16 : QImage::Format_RGB32);
    QPainter painter(&image);
    QPen pen = thinPen(1);
    if (state == 1)
        pen.setStyle(Qt::DashLine);
    if (state == 2)
        pen.setWidth(2);
    if (state == 3)
        pen.setColor(QColor(10, 20, 30, 128));
    painter.setPen(pen);
    if (state == 4)
        painter.setRenderHint(QPainter::Antialiasing);
    if (state == 5)
        painter.scale(2, 2);
    if (state == 6)
        painter.translate(0.5, 0);
    if (state == 7)
        painter.setCompositionMode(QPainter::CompositionMode_Xor);
    if (state == 9)
        painter.setOpacity(0.5);
    ThinLineRaster raster;
    QCOMPARE(raster.begin(painter), state == 0);
}

OSCIVANE_TEST_MAIN(TestThinLine)
#include "tst_thinline.moc"
