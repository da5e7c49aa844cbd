// The geometry plot, checked in the rendered image: marker positions and
// colours, ticks, labels and frame, degenerate extents, and the enlarged view.

#include "geometrytesthelpers.h"
#include "paintrecorder.h"
#include "showgeometry.h"
#include "zoomgeometry_dialog.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace
{
const QColor Green("#6dcc73");
const QColor Black("#000000");
const QColor White("#ffffff");

using Spreads = std::vector<std::vector<Point2D>>;
using Shots = std::vector<TravelTime>;

TravelTime shotAt(double x, double z)
{
    TravelTime shot;
    shot.shotPos2d = {x, z};
    return shot;
}

// The plot drawn with a plot area of (width - 60) x (height - 60) pixels, 30
// from the top, the right and the bottom, whatever room its elevation labels
// take on the left: 500 x 300 gives a 440 x 240 plot area. The widget is
// widened by what the labels need beyond the least margin of 30; shift
// receives that (the plot area's left edge is 30 + shift).
QImage render(const Spreads* spreads, const Shots* shots, QSize size = {500, 300},
              int* shift = nullptr)
{
    showGeometry plot;
    plot.resize(size);
    plot.geometrySpreads = spreads;
    plot.geometryShots = shots;
    plot.grab(); // lays the margins out
    plot.resize(size.width() + plot.plotLeft - 30, size.height());
    const QImage image = plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (spreads || shots) {
        EXPECT_EQ(plot.plotWidth, size.width() - 60);
    }
    if (shift)
        *shift = plot.plotLeft - 30;
    return image;
}

QColor at(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Whether a pixel of the colour lies in the rectangle, inclusive.
bool anyIn(const QImage& image, QRect area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) == colour)
                return true;
    return false;
}

// The half-pixel grid pen (160, 160, 164) covers its pixels by half: a grey
// between that colour and white, a little bluer than it is red or green.
bool anyGridIn(const QImage& image, QRect area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = at(image, x, y);
            if (c.red() == c.green() && c.blue() > c.red() && c.red() >= 160 && c.red() < 255)
                return true;
        }
    return false;
}

// The bounding box of the pixels in area that are not white.
QRect inked(const QImage& image, QRect area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) != White)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Spread 0 = {(0, 100), (100, 110)}, shot 0 at (50, 105), shot 1 at (25, 102.5):
// xScale 4, px = (x + 5) * 4; zScale 20, pz = 240 - (z + 1) * 20 + 2000.
// Columns below are written for a plot area at 30 and moved by dx, the room
// the labels "105" and "110" take beyond the least margin.
class GeometryPlot : public ::testing::Test
{
protected:
    Spreads spreads{{{0, 100}, {100, 110}}};
    Shots shots{shotAt(50, 105), shotAt(25, 102.5)};
    int dx = 0;
    QImage image = render(&spreads, &shots, {500, 300}, &dx);
};

TEST_F(GeometryPlot, ReceiversAreDownwardTrianglesWithStems)
{
    for (QPoint apex : {QPoint(50 + dx, 250), QPoint(450 + dx, 50)}) {
        SCOPED_TRACE(QString("apex %1,%2").arg(apex.x()).arg(apex.y()).toStdString());
        EXPECT_EQ(at(image, apex.x(), apex.y()), Green);
        for (int dy = 1; dy <= 4; ++dy)
            EXPECT_EQ(at(image, apex.x(), apex.y() + dy), Green) << "stem " << dy;
        // The legs rise to the top edge 5 pixels above, 5 to each side.
        EXPECT_EQ(at(image, apex.x() - 3, apex.y() - 3), Green);
        EXPECT_EQ(at(image, apex.x() + 3, apex.y() - 3), Green);
        for (int dx = -5; dx <= 5; ++dx)
            EXPECT_EQ(at(image, apex.x() + dx, apex.y() - 5), Green) << "top edge " << dx;
        EXPECT_NE(at(image, apex.x(), apex.y() - 2), Green) << "the triangle is not filled";
    }
}

TEST_F(GeometryPlot, ShotsAreRectanglesRestingOnTheirPosition)
{
    struct ShotBox {
        QRect outline;
        QColor colour;
    };
    // Shot 0 takes the first colour, shot 1 the last of the list.
    for (const ShotBox& box :
         {ShotBox{QRect(QPoint(245 + dx, 146), QPoint(255 + dx, 150)), Green},
          ShotBox{QRect(QPoint(145 + dx, 196), QPoint(155 + dx, 200)), Black}}) {
        const QRect r = box.outline;
        SCOPED_TRACE(QString("shot at %1,%2").arg(r.left()).arg(r.top()).toStdString());
        for (int x = r.left(); x <= r.right(); ++x) {
            EXPECT_EQ(at(image, x, r.top()), box.colour) << "top " << x;
            EXPECT_EQ(at(image, x, r.bottom()), box.colour) << "bottom " << x;
        }
        for (int y = r.top(); y <= r.bottom(); ++y) {
            EXPECT_EQ(at(image, r.left(), y), box.colour) << "left " << y;
            EXPECT_EQ(at(image, r.right(), y), box.colour) << "right " << y;
            EXPECT_NE(at(image, r.left() - 1, y), box.colour);
            EXPECT_NE(at(image, r.right() + 1, y), box.colour);
        }
        EXPECT_NE(at(image, r.left() + 2, r.top() + 2), box.colour) << "not filled";
        for (int y = r.bottom(); y <= r.bottom() + 4; ++y)
            EXPECT_EQ(at(image, r.left() + 5, y), box.colour) << "stem " << y;
    }
}

TEST_F(GeometryPlot, XTicksStartOneStepAboveTheFirstWholeMetre)
{
    // Major ticks every 10 m from 10: 8 pixels up from the axis.
    for (int column : {90 + dx, 130 + dx, 450 + dx}) {
        for (int y = 22; y <= 30; ++y)
            EXPECT_EQ(at(image, column, y), Black) << "column " << column << " row " << y;
        EXPECT_NE(at(image, column, 21), Black) << "column " << column;
    }
    // The extra "0" tick at x = 0.
    for (int y = 22; y <= 30; ++y)
        EXPECT_EQ(at(image, 50 + dx, y), Black) << "row " << y;
    // Minor ticks every 2 m are 3 pixels high.
    for (int column : {58 + dx, 66 + dx, 98 + dx}) {
        EXPECT_EQ(at(image, column, 27), Black) << "column " << column;
        EXPECT_NE(at(image, column, 26), Black) << "column " << column;
    }
    // Labels are centred on their tick, their baseline at row 21.
    const QRect label10 = inked(image, QRect(QPoint(70 + dx, 0), QPoint(110 + dx, 21)));
    ASSERT_TRUE(label10.isValid());
    EXPECT_NEAR(label10.center().x(), 90 + dx, 2);
    EXPECT_LE(label10.bottom(), 21);
    EXPECT_GE(label10.bottom(), 19);
}

// The texts of a plot of that size, as it draws them.
std::vector<RecordedText> plotTexts(const Spreads* spreads, const Shots* shots, QSize size)
{
    showGeometry plot;
    plot.resize(size);
    plot.geometrySpreads = spreads;
    plot.geometryShots = shots;
    PaintRecorder recorder(size.width(), size.height());
    {
        QPainter painter(&recorder);
        plot.render(&painter);
    }
    return recorder.texts();
}

// The elevation labels as drawn, in drawing order, with their baselines.
std::vector<std::pair<QString, double>> elevationTexts(const Spreads* spreads, const Shots* shots,
                                                       QSize size)
{
    std::vector<std::pair<QString, double>> texts;
    for (const RecordedText& t : plotTexts(spreads, shots, size))
        if (t.origin.y() > 30) // below the band of the distance labels
            texts.emplace_back(t.text, t.origin.y());
    return texts;
}

TEST_F(GeometryPlot, ZTicksLabelTheElevationItself)
{
    // Elevations 105 and 110; nothing at 100 (the first tick is one step above).
    for (int row : {150, 50}) {
        for (int x = 25; x <= 30; ++x)
            EXPECT_EQ(at(image, x + dx, row), Black) << "row " << row << " column " << x;
        EXPECT_NE(at(image, 24 + dx, row), Black) << "row " << row;
        // The label "105" or "110" ends 8 pixels left of the axis, centred on
        // the tick, whole: blank on its left.
        const QRect label = inked(image, QRect(QPoint(0, row - 12), QPoint(24 + dx, row + 12)));
        ASSERT_TRUE(label.isValid()) << "row " << row;
        EXPECT_LE(label.right(), 22 + dx);
        EXPECT_GE(label.right(), 19 + dx);
        EXPECT_GT(label.left(), 0);
        EXPECT_NEAR(label.center().y(), row, 2);
        EXPECT_GT(label.width(), 12) << "three characters";
    }
    EXPECT_NE(at(image, 26 + dx, 250), Black) << "no major tick at 100 m";
    EXPECT_EQ(at(image, 28 + dx, 130), Black) << "minor tick at 106 m";

    // The texts: the elevations as they are, upwards on the plot, no minus sign.
    const auto texts = elevationTexts(&spreads, &shots, {500, 300});
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].first, "105");
    EXPECT_EQ(texts[1].first, "110");
    EXPECT_GT(texts[0].second, texts[1].second) << "105 stands below 110";

    // A line at 540 to 605 m and shots below sea level keep their signs.
    const Spreads high{{{0, 540}, {100, 605}}};
    for (const auto& [text, baseline] : elevationTexts(&high, nullptr, {500, 300})) {
        EXPECT_FALSE(text.startsWith('-')) << text.toStdString();
        EXPECT_GE(text.toDouble(), 540.0) << text.toStdString();
        EXPECT_LE(text.toDouble(), 605.0) << text.toStdString();
    }
    const Shots deep{shotAt(0, -20), shotAt(100, -5)};
    const auto below = elevationTexts(nullptr, &deep, {500, 300});
    ASSERT_FALSE(below.empty());
    for (const auto& [text, baseline] : below)
        EXPECT_TRUE(text.startsWith('-')) << text.toStdString();
}

TEST_F(GeometryPlot, FrameAndDashedGrid)
{
    for (int y = 30; y <= 270; ++y) {
        EXPECT_EQ(at(image, 30 + dx, y), Black) << "left border " << y;
        EXPECT_EQ(at(image, 470 + dx, y), Black) << "right border " << y;
    }
    for (int x = 30 + dx; x <= 470 + dx; ++x) {
        EXPECT_EQ(at(image, x, 30), Black) << "x axis " << x;
        EXPECT_EQ(at(image, x, 270), Black) << "bottom border " << x;
    }
    EXPECT_TRUE(anyGridIn(image, QRect(QPoint(90 + dx, 60), QPoint(90 + dx, 240)))) << "x = 10";
    EXPECT_TRUE(anyGridIn(image, QRect(QPoint(60 + dx, 150), QPoint(440 + dx, 150)))) << "z = 105";
    EXPECT_FALSE(anyGridIn(image, QRect(QPoint(60 + dx, 100), QPoint(440 + dx, 100))))
        << "no line there";
    EXPECT_FALSE(anyGridIn(image, QRect(QPoint(91 + dx, 60), QPoint(129 + dx, 60))))
        << "between x lines";
}

// Colours: receivers take spread mod 17, shots count down from the first
// colour through the 18-colour list.
struct ColourCase {
    const char* name;
    bool shot;
    size_t index;
    QColor colour;
};

class MarkerColours : public ::testing::TestWithParam<ColourCase>
{
};

TEST_P(MarkerColours, Rendered)
{
    const ColourCase& c = GetParam();
    // The marker under test alone at (50, 5); every other marker at a corner.
    Spreads spreads{{{0, 0}, {100, 10}}};
    Shots shots;
    if (c.shot) {
        shots.assign(c.index + 1, shotAt(0, 0));
        shots.back() = shotAt(50, 5);
    } else {
        spreads.resize(c.index + 1, {{0, 0}, {100, 10}});
        spreads.back() = {{50, 5}};
    }
    int dx = 0;
    const QImage image = render(&spreads, &shots, {500, 300}, &dx);
    // Both markers stand on (250, 150): the shot's left edge and the receiver's stem.
    const QPoint probe = c.shot ? QPoint(245 + dx, 148) : QPoint(250 + dx, 152);
    EXPECT_EQ(at(image, probe.x(), probe.y()).name(), c.colour.name());
}

INSTANTIATE_TEST_SUITE_P(Table, MarkerColours,
                         ::testing::Values(ColourCase{"Shot0", true, 0, QColor("#6dcc73")},
                                           ColourCase{"Shot1", true, 1, QColor("#000000")},
                                           ColourCase{"Shot2", true, 2, QColor("#0030aa")},
                                           ColourCase{"Shot3", true, 3, QColor("#1de9b6")},
                                           ColourCase{"Shot18", true, 18, QColor("#6dcc73")},
                                           ColourCase{"Spread16", false, 16, QColor("#0030aa")},
                                           ColourCase{"Spread17", false, 17, QColor("#6dcc73")}),
                         [](const ::testing::TestParamInfo<ColourCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(GeometryPlotExtents, OneAbscissaPutsMarkersAtTheLeftEdgeWithoutTicks)
{
    for (double x : {50.0, 0.0}) {
        SCOPED_TRACE(x);
        Spreads spreads{{{x, 100}, {x, 110}}};
        int dx = 0;
        const QImage image = render(&spreads, nullptr, {500, 300}, &dx);
        // The apex lies under the frame; the right half of the triangle shows.
        EXPECT_EQ(at(image, 31 + dx, 249), Green);
        EXPECT_EQ(at(image, 35 + dx, 245), Green) << "right end of the top edge";
        EXPECT_NE(at(image, 36 + dx, 245), Green);
        // No x tick, except the "0" tick when the line lies at x = 0.
        EXPECT_EQ(anyIn(image, QRect(QPoint(31 + dx, 22), QPoint(469 + dx, 28)), Black), false);
        EXPECT_EQ(at(image, 30 + dx, 22) == Black, x == 0.0);
    }
}

TEST(GeometryPlotExtents, OneElevationPutsMarkersAtMidHeightWithOneTick)
{
    Spreads spreads{{{0, 100}, {100, 100}}};
    int dx = 0;
    const QImage image = render(&spreads, nullptr, {500, 300}, &dx);
    EXPECT_EQ(at(image, 50 + dx, 150), Green);
    EXPECT_EQ(at(image, 450 + dx, 150), Green);
    for (int y = 31; y < 270; ++y)
        EXPECT_EQ(at(image, 26 + dx, y) == Black, y == 150) << "row " << y;
    EXPECT_TRUE(anyGridIn(image, QRect(QPoint(60 + dx, 150), QPoint(440 + dx, 150))));
}

TEST(GeometryPlotExtents, NoDataPaintsNothing)
{
    QWidget plain;
    plain.resize(500, 300);
    const QImage background = plain.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(render(nullptr, nullptr), background);
}

TEST(GeometryPlotExtents, EmptyListsDrawNoTicks)
{
    Spreads spreads;
    Shots shots;
    const QImage image = render(&spreads, &shots);
    // Frame only: nothing in the margins above and left of it.
    EXPECT_FALSE(inked(image, QRect(0, 0, 500, 30)).isValid());
    EXPECT_FALSE(inked(image, QRect(0, 0, 30, 300)).isValid());
    EXPECT_EQ(at(image, 30, 100), Black);
}

TEST(GeometryPlotExtents, TinyAndHugeSpansFinish)
{
    // A z span of two ulps: its tick step is below the spacing of doubles there.
    const double z1 = std::nextafter(std::nextafter(100.0, 200.0), 200.0);
    Spreads tiny{{{0, 100}, {10, z1}}};
    EXPECT_FALSE(render(&tiny, nullptr).isNull());
    Spreads huge{{{-1e300, -1e300}, {1e300, 1e300}}};
    EXPECT_FALSE(render(&huge, nullptr).isNull());
    Spreads small{{{0, 0}, {10, 1}}};
    EXPECT_FALSE(render(&small, nullptr, {40, 40}).isNull()) << "smaller than its margins";
}

TEST(GeometryPlotZoom, ReleaseOpensTheEnlargedPlotWithTheSameData)
{
    Spreads spreads{{{0, 100}, {100, 110}}};
    Shots shots{shotAt(50, 105)};
    showGeometry plot;
    plot.resize(500, 300);
    plot.geometrySpreads = &spreads;
    plot.geometryShots = &shots;

    bool opened = false;
    whenModal<zoomGeometry_Dialog>([&](zoomGeometry_Dialog* dialog) {
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), "Dialog");
        EXPECT_EQ(dialog->minimumSize(), QSize(340, 240));
        auto* enlarged = dialog->findChild<showGeometry*>("widget");
        ASSERT_NE(enlarged, nullptr);
        const QImage image = enlarged->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect plotArea(31, 31, image.width() - 62, image.height() - 62);
        EXPECT_TRUE(anyIn(image, plotArea, Green)) << "markers in the enlarged plot";
        auto* close = dialog->findChild<QPushButton*>("pushButton");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), "Close");
        EXPECT_LE(close->maximumWidth(), 90);
        EXPECT_LE(close->maximumHeight(), 35);
        close->click();
    });
    QTest::mouseRelease(&plot, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_TRUE(opened);
}

// The labels as drawn, each a box from its font's metrics (advance by ascent
// plus descent); elevation labels are those below the band of the distance
// labels.
struct Labels {
    std::vector<QRectF> distances, elevations;
};

Labels drawnLabels(const Spreads* spreads, const Shots* shots, QSize size)
{
    Labels labels;
    for (const RecordedText& t : plotTexts(spreads, shots, size)) {
        const QFontMetricsF metrics(t.font);
        const QRectF box(t.origin.x(), t.origin.y() - metrics.ascent(),
                         metrics.horizontalAdvance(t.text), metrics.ascent() + metrics.descent());
        (t.origin.y() > 30 ? labels.elevations : labels.distances).push_back(box);
    }
    return labels;
}

// The labels stand whole inside the widget and apart, in the geometry
// dialog's plot, a narrow one and the enlarged one: a line of geophones at
// 600 m, and only shots, one of them without its elevation (a span of 605 m
// over the plot's height).
TEST(GeometryPlotLabels, LabelsWholeAndApart)
{
    const Spreads geophones{{{0, 600}, {50, 612}, {115, 605}}};
    const Shots lineShots{shotAt(-2.5, 604), shotAt(117.5, 606)};
    const Spreads none;
    const Shots onlyShots{shotAt(0, 0), shotAt(57.5, 605.3), shotAt(115, 605.1)};
    const struct {
        const char* name;
        const Spreads* spreads;
        const Shots* shots;
    } surveys[] = {{"geophones", &geophones, &lineShots}, {"shots only", &none, &onlyShots}};
    for (const auto& survey : surveys)
        for (const QSize size : {QSize(500, 180), QSize(250, 180), QSize(719, 270)}) {
            SCOPED_TRACE(testing::Message() << survey.name << " " << size.width());
            const Labels labels = drawnLabels(survey.spreads, survey.shots, size);
            EXPECT_GE(labels.elevations.size(), 2u);
            EXPECT_GE(labels.distances.size(), 2u);
            for (const auto* axis : {&labels.elevations, &labels.distances}) {
                const std::vector<QRectF>& boxes = *axis;
                for (size_t i = 0; i < boxes.size(); ++i) {
                    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(boxes[i]))
                        << "label " << i << " is cut";
                    for (size_t j = i + 1; j < boxes.size(); ++j)
                        EXPECT_FALSE(boxes[i].intersects(boxes[j]))
                            << "labels " << i << " and " << j << " overprint";
                }
            }
        }
}
} // namespace
