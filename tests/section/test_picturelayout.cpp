// The layout of the section pictures without a renderer: the axes and the
// colour bar set around a very shallow section (sectionpicturelayout.h), and
// the placement of the contour labels on their lines (contourlabels.h).

#include "contourlabels.h"
#include "imagecompare.h"
#include "sectionpicturelayout.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Axis numbers and titles green, frame lines yellow, bar texts black, the
// strip from blue to red.
bool isNumber(QRgb c)
{
    return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60;
}
bool isLine(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80;
}
bool isStrip(QRgb c)
{
    return qGreen(c) < 40 && qRed(c) + qBlue(c) > 200;
}

QRect boundsOf(const QImage& image, const std::function<bool(QRgb)>& kind, QRect area)
{
    area &= image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (kind(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Runs of rows (Qt::Vertical) or columns holding a pixel of the kind, runs
// closer than `merge` counted as one.
int runs(const QImage& image, const std::function<bool(QRgb)>& kind, QRect area,
         Qt::Orientation across, int merge)
{
    area &= image.rect();
    const bool rows = across == Qt::Vertical;
    int count = 0, last = -1000000;
    for (int i = rows ? area.top() : area.left(); i <= (rows ? area.bottom() : area.right()); ++i) {
        bool found = false;
        for (int k = rows ? area.left() : area.top();
             k <= (rows ? area.right() : area.bottom()) && !found; ++k)
            found = kind(rows ? image.pixel(k, i) : image.pixel(i, k));
        if (!found)
            continue;
        if (i - last > merge)
            ++count;
        last = i;
    }
    return count;
}

struct BarCase {
    const char* name;
    bool horizontal;
    int evenCount; // 0: the palette's stops
    QSize section; // the rendered section, in pixels
};

class ShallowLayout : public ::testing::TestWithParam<BarCase>
{
};

// A section 134 m long and 3 m deep, rendered a few pixels high, in a room
// that leaves it no more: each axis still shows two numbers, and the bar both
// its end values, in a picture larger than the room where need be.
TEST_P(ShallowLayout, TwoNumbersPerAxisAndBothEndsOfTheBar)
{
    const BarCase& c = GetParam();
    sectionpicture::Section section;
    section.image = QImage(c.section, QImage::Format_RGB32);
    section.image.fill(QColor(90, 0, 160));
    section.frame = QRectF(QPointF(0, 0), QSizeF(c.section));

    QFont font("DejaVu Sans");
    font.setPixelSize(30);
    sectionpicture::Axes axes;
    axes.xMin = 0.0;
    axes.xMax = 134.0;
    axes.yMin = 597.0;
    axes.yMax = 600.0;
    axes.xTitle = axes.yTitle = "(m)";
    axes.font = font;
    axes.xNumbers = axes.yNumbers = QColor(0, 255, 0);
    axes.xTitleColour = axes.yTitleColour = QColor(0, 255, 255); // not counted as numbers
    axes.xLine = axes.yLine = QColor(255, 255, 0);

    sectionpicture::ColourBar bar;
    bar.lo = 408.0;
    bar.hi = 2227.0;
    bar.colourAt = [&](double v) {
        const double q = (v - bar.lo) / (bar.hi - bar.lo);
        return QColor::fromRgbF(std::clamp(q, 0.0, 1.0), 0.0, std::clamp(1.0 - q, 0.0, 1.0));
    };
    bar.evenCount = c.evenCount;
    bar.format = [](double v) { return QString::number(v, 'f', 1); };
    for (int k = 0; k <= 6; ++k) {
        const double v = bar.lo + (bar.hi - bar.lo) * k / 6.0;
        bar.labels.push_back({v, QString::number(std::round(v), 'f', 2)});
    }
    bar.title = "(m/s)";
    bar.labelFont = bar.titleFont = font;
    bar.horizontal = c.horizontal;
    bar.thickness = 12;

    const QImage picture =
        sectionpicture::compose(section, axes, bar, Qt::white, c.section + QSize(40, 40), 1.0);
    const QRect frame = boundsOf(picture, isLine, picture.rect());
    const QRect strip =
        boundsOf(picture, isStrip,
                 c.horizontal ? QRect(0, frame.bottom() + 2, picture.width(), picture.height())
                              : QRect(frame.right() + 2, 0, picture.width(), picture.height()));
    ASSERT_TRUE(frame.isValid());
    ASSERT_TRUE(strip.isValid());

    // Elevations: lines of numbers left of the frame, each crossing a row
    // beside it (the distance numbers stand lower).
    const QRect left(QPoint(0, frame.top()), QPoint(frame.left() - 1, frame.bottom()));
    const QRect elevations = boundsOf(picture, isNumber, left);
    ASSERT_TRUE(elevations.isValid());
    EXPECT_GE(runs(picture, isNumber,
                   QRect(QPoint(elevations.right() - 3, left.top()),
                         QPoint(elevations.right(), left.bottom())),
                   Qt::Vertical, 1),
              2)
        << "fewer than two elevation numbers";
    // Distances: numbers under the frame, apart by more than a digit's gap.
    const QRect under(frame.left() - 60, frame.bottom() + 2, frame.width() + 120, 40);
    EXPECT_GE(runs(picture, isNumber, under, Qt::Horizontal, 12), 2)
        << "fewer than two distance numbers";
    // The bar: two numbers at least, in one row under the strip or one
    // column beside it, with a number across each end's column or row.
    const auto dark = [](QRgb p) { return qGray(p) < 100 && !isStrip(p); };
    if (c.horizontal) {
        const QRect numbers(QPoint(0, strip.bottom() + 1),
                            QPoint(picture.width() - 1, strip.bottom() + 50));
        EXPECT_GE(runs(picture, dark, numbers, Qt::Horizontal, 12), 2) << "fewer than two";
        for (int end : {strip.left(), strip.right()})
            EXPECT_TRUE(
                boundsOf(picture, dark,
                         QRect(QPoint(end - 3, numbers.top()), QPoint(end + 3, numbers.bottom())))
                    .isValid())
                << "no number at the end at column " << end;
    } else {
        // Rows from half a number above the strip to half one below it: the
        // title above stays out.
        const QRect numbers(QPoint(strip.right() + 1, strip.top() - 18),
                            QPoint(picture.width() - 1, strip.bottom() + 18));
        EXPECT_GE(runs(picture, dark, numbers, Qt::Vertical, 1), 2) << "fewer than two";
        for (int end : {strip.top(), strip.bottom()})
            EXPECT_TRUE(
                boundsOf(picture, dark,
                         QRect(QPoint(numbers.left(), end - 2), QPoint(numbers.right(), end + 2)))
                    .isValid())
                << "no number at the end at row " << end;
    }
    if (testing::Test::HasFailure())
        picture.save(imagecompare::outputPath(QString("layout_%1.png").arg(c.name)));
}

INSTANTIATE_TEST_SUITE_P(Bars, ShallowLayout,
                         ::testing::Values(BarCase{"vertical_even", false, 7, {400, 9}},
                                           BarCase{"vertical_stops", false, 0, {400, 9}},
                                           BarCase{"horizontal_stops_narrow", true, 0, {120, 9}},
                                           BarCase{"horizontal_even_narrow", true, 7, {120, 9}}),
                         [](const ::testing::TestParamInfo<BarCase>& row) {
                             return std::string(row.param.name);
                         });

// --- Contour labels ---------------------------------------------------------

using contourlabels::Label;
using contourlabels::Line;

// A horizontal line from x0 to x1 at height y, a point every pixel.
Line horizontal(double x0, double x1, double y, double value)
{
    Line line;
    for (double x = x0; x <= x1; x += 1.0) {
        line.points.emplace_back(x, y);
        line.values.push_back(value);
    }
    return line;
}

QString number(double v)
{
    return QString::number(v, 'f', 0);
}

// Every label 40 x 20, centred on its point.
QRectF box(const QString&)
{
    return QRectF(-20.0, -10.0, 40.0, 20.0);
}

void expectApartAndInside(const std::vector<Label>& labels, const QRectF& frame, double gap)
{
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(frame.contains(labels[i].box)) << "label " << i;
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].box.adjusted(-gap, -gap, gap, gap).intersects(labels[j].box))
                << "labels " << i << " and " << j;
    }
}

// Lines closer than a label is high: the first label stands in its line's
// middle, the next ones move along their lines until they stand apart.
TEST(ContourLabels, CrowdedLinesMoveTheirLabelsAlong)
{
    const QRectF frame(0, 0, 400, 100);
    const std::vector<Line> lines = {horizontal(10, 390, 40, 1000), horizontal(10, 390, 50, 1100),
                                     horizontal(10, 390, 60, 1200)};
    const std::vector<Label> labels = contourlabels::place(lines, frame, number, box, 3.0);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].anchor, QPointF(200, 40));
    EXPECT_EQ(labels[0].text, "1000");
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].line, i);
        EXPECT_EQ(labels[i].text, number(1000 + 100 * i));
        EXPECT_EQ(labels[i].box, box(labels[i].text).translated(labels[i].anchor));
    }
    expectApartAndInside(labels, frame, 3.0);
    // The same lines give the same labels.
    const std::vector<Label> again = contourlabels::place(lines, frame, number, box, 3.0);
    ASSERT_EQ(again.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(again[i].anchor, labels[i].anchor);
}

// Where no point of a line gives a box apart from the others and inside the
// frame, the line goes without a label.
TEST(ContourLabels, FewerLabelsWhereTheyWouldOverlapOrCrossTheFrame)
{
    const QRectF frame(0, 0, 100, 100);
    const struct {
        const char* name;
        std::vector<Line> lines;
        size_t placed;
    } cases[] = {
        // Room for one 40-pixel label along a 60-pixel line, not for two.
        {"stacked", {horizontal(20, 80, 50, 1), horizontal(20, 80, 55, 2)}, 1},
        // On the frame's top edge, and 5 pixels below it (a label is 20 high).
        {"on the edge", {horizontal(10, 90, 0, 1), horizontal(10, 90, 5, 2)}, 0},
        // Outside the frame altogether.
        {"outside", {horizontal(200, 300, 50, 1)}, 0},
        {"no points", {Line{}}, 0},
        {"no lines", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Label> labels = contourlabels::place(c.lines, frame, number, box, 3.0);
        EXPECT_EQ(labels.size(), c.placed);
        expectApartAndInside(labels, frame, 3.0);
    }
    EXPECT_TRUE(contourlabels::place({horizontal(0, 10, 0, 1)}, QRectF(), number, box, 3.0).empty())
        << "an empty frame";
}

} // namespace
