// The T-x layer editor and the result plots, drawn offscreen and read back
// pixel by pixel.
#include "edittraveltimeswidget.h"
#include "paintrecorder.h"
#include "refractionmodels.h"
#include "xyplot.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Qt::gray at half coverage, as the 0.5-px dashed grid pen comes out on white.
constexpr QRgb kGrid = 0xffd0d0d2;

int countInColumn(const QImage& image, int x, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixel(x, y) == colour;
    return n;
}

int countInRow(const QImage& image, int y, QRgb colour)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == colour;
    return n;
}

struct Editor {
    TomoDocument doc;
    refractionDataStructure data;
    editTravelTimesWidget plot;

    explicit Editor(const refractionmodels::Model& m)
    {
        refractionmodels::load(m, doc, data);
        for (auto& record : data.ttLayer)
            std::fill(record.layer.begin(), record.layer.end(), 0);
        plot.resize(657, 492);
        plot.setDocument(&doc);
        plot.setRefractionData(&data);
        plot.shotVisible = QBitArray(int(doc.ttArray.size()), true);
        plot.shotEnabled = QBitArray(int(doc.ttArray.size()), true);
    }
    QImage image() { return plot.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Where the last paint put a distance and a time, in the widget: the plot
    // area begins at half the margins.
    int column(double x) const
    {
        return int(plot.marginH / 2 + (x - plot.xMin + plot.xOffset) * plot.xScale);
    }
    int row(double t) const
    {
        return int(plot.marginV / 2 + plot.plotHeight - t * plot.plotHeight / (plot.maxTime * 1.1));
    }
    QPoint pickAt(size_t shot, size_t receiver) const
    {
        return {column(doc.goephonesStringSet[0][receiver].x),
                row(doc.ttArray[shot].ttMisurati[receiver])};
    }
    void move(QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &event);
    }
    void click(QPoint at)
    {
        move(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&plot, &release);
    }
};

TEST(RefractionPlots, TravelTimeGridFollowsTheStepTables)
{
    Editor e(refractionmodels::read("model_a.txt"));
    const QImage image = e.image();
    // x 0..115: a grid line every 11 m.
    for (int x = 0; x <= 110; x += 11)
        EXPECT_GE(countInColumn(image, e.column(x), kGrid), 100) << "at " << x << " m";
    EXPECT_LE(countInColumn(image, e.column(12.5), kGrid), 10);
    // 10..90 ms every 10 ms, and 100 ms in the free band at the top.
    for (int t = 10; t <= 100; t += 10)
        EXPECT_GE(countInRow(image, e.row(t / 1000.0), kGrid), 100) << "at " << t << " ms";
    EXPECT_NEAR(e.plot.maxTime, 0.0974798, 1e-7);
}

// An unpicked (0) or rejected (-99) receiver is no pick: nothing of its
// shot's colour on the time axis below it.
TEST(RefractionPlots, ReceiversWithoutAPickDrawNoPoint)
{
    for (const double time : {0.0, -99.0}) {
        SCOPED_TRACE(time);
        refractionmodels::Model m = refractionmodels::read("model_a.txt");
        m.shots[0].times[12] = time; // at 60 m, far from the shot at -2.5 m
        Editor e(m);
        std::fill(e.data.ttLayer[0].layer.begin(), e.data.ttLayer[0].layer.end(), 1);
        e.plot.shotVisible.setBit(1, false);
        const QImage image = e.image();
        auto green = [&](int x0, int x1, int y0, int y1) {
            int n = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    n += c.green() > c.red() + 40;
                }
            return n;
        };
        const int bottom = int(e.plot.height() - e.plot.marginV / 2.0);
        const int column =
            int(e.plot.marginH / 2.0 + (60.0 - e.plot.xMin + e.plot.xOffset) * e.plot.xScale);
        EXPECT_EQ(green(column - 4, column + 4, bottom - 8, e.plot.height() - 1), 0);
        // Its neighbours keep their points.
        EXPECT_GT(green(0, image.width() - 1, 0, image.height() - 1), 0);
    }
}

TEST(RefractionPlots, EmptyPlotsDrawTheFrameOnly)
{
    editTravelTimesWidget phantoms;
    phantoms.plotMode = 1;
    phantoms.resize(400, 300);
    xyPlot result;
    result.resize(400, 300);
    for (PointLinePlot* plot :
         {static_cast<PointLinePlot*>(&phantoms), static_cast<PointLinePlot*>(&result)}) {
        const QImage image = plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Frame lines at the margins, no grid anywhere.
        const int left = int(plot->marginH / 2), top = int(plot->marginV / 2);
        EXPECT_GE(countInRow(image, top, 0xff000000), 400 - 2 * left);
        EXPECT_GE(countInRow(image, 300 - top, 0xff000000), 400 - 2 * left);
        EXPECT_GE(countInColumn(image, left, 0xff000000), 300 - 2 * top);
        for (int y = 0; y < image.height(); ++y)
            EXPECT_EQ(countInRow(image, y, kGrid), 0) << y;
    }
    EXPECT_EQ(result.marginH, 90.0);
}

TEST(RefractionPlots, TwoClicksAssignARangeOfOneShot)
{
    Editor e(refractionmodels::read("model_a.txt"));
    e.plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.plot));
    e.image(); // the moves use the scales of the last paint
    const auto before = e.data.ttLayer[1].layer;
    e.plot.layerSelChange(2);
    e.click(e.pickAt(0, 7)); // receiver 7 of the shot at -2.5
    e.click(e.pickAt(0, 3));
    std::vector<int32_t> expected(24, 0);
    std::fill(expected.begin() + 3, expected.begin() + 8, 2);
    EXPECT_EQ(e.data.ttLayer[0].layer, expected);
    EXPECT_EQ(e.data.ttLayer[1].layer, before);
    EXPECT_TRUE(e.plot.layersChanged);
    const QImage image = e.image();
    // On the segment between receivers 5 and 6.
    const QPoint between = (e.pickAt(0, 5) + e.pickAt(0, 6)) / 2;
    int blue = 0;
    for (int y = between.y() - 2; y <= between.y() + 2; ++y)
        for (int x = between.x() - 2; x <= between.x() + 2; ++x)
            blue += image.pixel(x, y) == 0xff1266bb;
    EXPECT_GT(blue, 0);

    // Receiver 2 cannot take layer 3 while receiver 3, farther out, holds 2.
    e.plot.layerSelChange(3);
    e.click(e.pickAt(0, 2));
    e.click(e.pickAt(0, 2));
    EXPECT_EQ(e.data.ttLayer[0].layer, expected);
}

TEST(RefractionPlots, ClicksWithoutAPointedPickChangeNothing)
{
    refractionmodels::Model unpicked = refractionmodels::read("model_a.txt");
    for (auto& s : unpicked.shots)
        std::fill(s.times.begin(), s.times.end(), 0.0);
    refractionmodels::Model firstEmpty = refractionmodels::read("model_a.txt");
    firstEmpty.shots.insert(firstEmpty.shots.begin(), {57.5, {}, {}});
    for (const auto& m : {unpicked, firstEmpty}) {
        Editor e(m);
        e.plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&e.plot));
        e.image();
        const auto before = e.data.ttLayer;
        e.plot.layerSelChange(2);
        for (int i = 0; i < 2; ++i) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPoint(100, 100), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&e.plot, &release);
        }
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(e.data.ttLayer[i].layer, before[i].layer);
        EXPECT_FALSE(e.plot.layersChanged);
    }
}

TEST(RefractionPlots, ResultPlotPadsTheRangeAndSizesTheMarginForItsNumbers)
{
    xyPlot plot;
    plot.autoYMin = true;
    plot.addCurve({{0, 50, 100}, {400, 800, 1200}, 0x009900, 2, 0});
    plot.addCurve({{0, 50, 100}, {900, 2600, 1500}, 0xAA0000, 2, 2});
    plot.addCurve({{0, 50}, {1e6}, 0x0000ff, 2, 1}); // lists differ: skipped
    QImage image(1500, 833, QImage::Format_RGB32);
    QPainter painter(&image);
    plot.printing = true;
    plot.renderToImage(painter, 1500, 833);
    EXPECT_DOUBLE_EQ(plot.yMin, 180.0);
    EXPECT_DOUBLE_EQ(plot.yMax, 2820.0);
    EXPECT_EQ(plot.fontScale, 1.6);
    // The widest number, 3000.00 in the numbers' font (0.8 of the plot's),
    // stands left of the axis; its title stands further out (AxisTitlesClear...).
    QFont numbers = painter.font();
    numbers.setPointSize(int(numbers.pointSize() * 0.8));
    EXPECT_GT(plot.marginH / 2,
              QFontMetricsF(numbers).horizontalAdvance(QStringLiteral("3000.00")) + 8);
    EXPECT_DOUBLE_EQ(plot.plotWidth, 1500 - plot.marginH);
    EXPECT_GE(plot.marginV, 90.0);
    EXPECT_DOUBLE_EQ(plot.plotHeight, 833 - plot.marginV);
    // A non-finite ordinate stays out of the range.
    plot.addCurve({{0}, {std::nan("")}, 0, 2, 1});
    plot.renderToImage(painter, 1500, 833);
    EXPECT_DOUBLE_EQ(plot.yMax, 2820.0);
}

// A text as drawn, in widget pixels: the box its font's metrics give it
// (advance by ascent plus descent), turned with the painter.
struct DrawnText {
    QString text;
    QRectF box;
};

std::vector<DrawnText> drawnTexts(QWidget& plot)
{
    PaintRecorder recorder(plot.width(), plot.height());
    {
        QPainter painter(&recorder);
        plot.render(&painter);
    }
    std::vector<DrawnText> texts;
    for (const RecordedText& t : recorder.texts()) {
        const QFontMetricsF metrics(t.font);
        const QPointF at = t.transform.inverted().map(t.origin);
        const QRectF box(at.x(), at.y() - metrics.ascent(), metrics.horizontalAdvance(t.text),
                         metrics.ascent() + metrics.descent());
        texts.push_back({t.text, t.transform.mapRect(box)});
    }
    return texts;
}

// The axis titles ("time (ms)", "(m)") and the plot title stand clear of every
// axis number and inside the widget, at the dialog's font and at smaller and
// larger ones: the T-x plot and a result plot, the titles the dialog gives
// them.
TEST(RefractionPlots, AxisTitlesClearTheNumbersAtEveryFontSize)
{
    struct Case {
        const char* name;
        int pointSize; // 0: the widget's own font
    };
    const Case cases[] = {{"dialog font", 0}, {"small", 6}, {"large", 14}, {"very large", 22}};
    Editor e(refractionmodels::read("model_a.txt"));
    e.plot.plotTitle = "Travel times";
    e.plot.xLabel = "(m)";
    e.plot.yLabel = "time (ms)";
    xyPlot result;
    result.resize(657, 492);
    result.autoYMin = true;
    result.addCurve({{0, 50, 115}, {850, 1900, 2400}, 0x009900, 2, 2});
    result.plotTitle = "Velocity";
    result.xLabel = "(m)";
    result.yLabel = "m/s";
    const QFont dialogFont = e.plot.font();
    for (PointLinePlot* plot :
         {static_cast<PointLinePlot*>(&e.plot), static_cast<PointLinePlot*>(&result)})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << plot->plotTitle.constData() << ", " << c.name);
            QFont font = dialogFont;
            if (c.pointSize > 0)
                font.setPointSize(c.pointSize);
            plot->setFont(font);
            const std::vector<DrawnText> texts = drawnTexts(*plot);
            const auto isTitle = [&](const QString& text) {
                return text == QString::fromUtf8(plot->xLabel) ||
                       text == QString::fromUtf8(plot->yLabel) ||
                       text == QString::fromUtf8(plot->plotTitle);
            };
            int titles = 0, numbers = 0;
            for (const DrawnText& t : texts) {
                EXPECT_TRUE(QRectF(plot->rect()).contains(t.box))
                    << t.text.toStdString() << " leaves the plot";
                (isTitle(t.text) ? titles : numbers)++;
            }
            EXPECT_EQ(titles, 3);
            EXPECT_GT(numbers, 10);
            for (const DrawnText& title : texts)
                for (const DrawnText& number : texts)
                    if (isTitle(title.text) && !isTitle(number.text)) {
                        EXPECT_FALSE(title.box.intersects(number.box))
                            << title.text.toStdString() << " runs into "
                            << number.text.toStdString();
                    }
        }
}
} // namespace
