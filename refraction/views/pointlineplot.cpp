/*
 * Supplies the drawing shared by the refraction plots: a derived widget sets the ranges, calls
 * fitMargins, sets plotWidth and plotHeight, renders its data into an image with setXScale and its
 * own y scale, then calls drawFrame. drawFrame lays the dashed grid under that image and the axes,
 * numbers, labels and title over it, placing the image at half the margins from the widget's
 * corner. The grid and axis routines read xScale and yScale as last set, by setXScale, drawCurve
 * or the derived class, so the scales must be set for the image size before drawFrame runs. The y
 * steps are chosen in shown units, the data range times yUnitFactor.
 */
#include "pointlineplot.h"

#include "chartsteps.h"
#include "pixel.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace
{
// Lines beyond this many are no grid any more (a huge offset against a tiny
// range); the loops stop there instead of running for ever.
constexpr int kMostLines = 1000;
// Axis positions beyond this overflow the integer tick arithmetic.
constexpr double kLargestTickPosition = 1e15;

// NaN and infinities fail this, as do zero and negative values.
bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

// R is the shown y range: 120 gives a 10-unit grid, 3 gives 0.6, and past 10000 the step is a
// tenth of the range truncated, so 23456 gives 2345.
double gridStep(double R)
{
    if (R <= 5)
        return R / 5;
    if (R < 10)
        return 2;
    if (R <= 25)
        return 2.5;
    if (R <= 50)
        return 5;
    if (R <= 250)
        return 10;
    if (R <= 500)
        return 50;
    if (R <= 1000)
        return 200;
    if (R <= 5000)
        return 500;
    if (R <= 10000)
        return 1000;
    return std::trunc(R / 10);
}

struct YSteps {
    double major, minor;
};

YSteps axisSteps(double R)
{
    if (R < 1)
        return {R / 5, R / 10};
    if (R <= 2)
        return {0.5, 0.25};
    if (R <= 5)
        return {1, 0.5};
    if (R < 10)
        return {2, 1};
    if (R <= 25)
        return {2.5, 1.25};
    if (R <= 50)
        return {5, 2.5};
    if (R <= 250)
        return {10, 2};
    if (R <= 500)
        return {50, 10};
    if (R <= 1000)
        return {200, 100};
    if (R <= 5000)
        return {500, 100};
    if (R <= 10000)
        return {1000, 500};
    const double major = std::trunc(R / 10);
    return {major, std::trunc(major / 5)};
}

QPen gridPen()
{
    return QPen(QBrush(Qt::gray), 0.5, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
}

QPen blackPen(double width = 1.0)
{
    return QPen(QBrush(Qt::black), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The font scaled by a factor (point size truncated), with a weight.
QFont scaledFont(QFont f, double factor, int weight)
{
    // Point size is used when set, pixel size otherwise, and never falls below 1: a 9 pt font at
    // 0.8 becomes 7 pt.
    if (f.pointSize() > 0)
        f.setPointSize(std::max(1, int(f.pointSize() * factor)));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(f.pixelSize() * factor)));
    f.setWeight(weight);
    return f;
}

// The axis numbers' font: 0.8 of the plot's, normal weight.
QFont numberFont(const QFont& plot)
{
    return scaledFont(plot, 0.8, QFont::Normal);
}

// A y axis number as drawn; the margin is measured on the same text.
QString yNumberText(double v)
{
    // Always two decimals, so 12.5 is written as 12.50.
    return QString::number(v, 'f', 2);
}

// Between an axis title and the numbers it names.
double titleGap(const QFontMetricsF& title)
{
    // At least 2 pixels: a title 15 pixels high gives a 3-pixel gap.
    return std::max(2.0, 0.2 * title.height());
}

// The x title's baseline below the axis: 2.2 ascents, or lower where the
// numbers (baseline 1.1 of their line heights below the axis) need it.
double xTitleDrop(const QFontMetricsF& title, const QFontMetricsF& numbers)
{
    // With title ascent 11 and gap 3, numbers 12 high with descent 3, the second term wins: 13.2 +
    // 3 + 3 + 11 = 30.2 against 24.2.
    return std::max(2.2 * title.ascent(),
                    1.1 * numbers.height() + numbers.descent() + titleGap(title) + title.ascent());
}

// The painter's font while this lives; the old one comes back when it goes
// out of scope.
class ScopedFont
{
public:
    ScopedFont(QPainter& painter, const QFont& font) : painter(painter), old(painter.font())
    {
        painter.setFont(font);
    }
    ~ScopedFont() { painter.setFont(old); }
    // No copies, so the old font is restored exactly once.
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    QPainter& painter;
    QFont old;
};

// Every drawn coordinate goes through clampedPixel with the bounds pixelLow and pixelHigh give for
// that size.
int px(double v, double size)
{
    return clampedPixel(v, pixelLow(size), pixelHigh(size));
}

// For s at or above 0 this is the first multiple of step not below s: s 7 and step 5 give 10, s 10
// gives 10.
long long tickStart(long long s, long long step)
{
    return s % step == 0 ? s : s - s % step + step;
}
} // namespace

PointLinePlot::PointLinePlot(QWidget* parent) : QWidget(parent) {}

PointLinePlot::~PointLinePlot() = default;

// Positions past 1e15 are refused so the tick loops' casts to long long stay in range.
bool PointLinePlot::xRangeUsable() const
{
    return std::isfinite(xMin) && std::isfinite(xMax) && xMin <= xMax &&
           std::fabs(xMin) < kLargestTickPosition && std::fabs(xMax) < kLargestTickPosition;
}

bool PointLinePlot::yRangeUsable() const
{
    return std::isfinite(yMin) && std::isfinite(yMax) && yMin <= yMax;
}

// The 1.1 and the 5 % offset centre the range with 5 % of it free on each side: xMin 0, xMax 100
// and width 550 give xScale 5 and xOffset 5, so 0 lands at column 25 and 100 at column 525.
bool PointLinePlot::setXScale(double width)
{
    if (!xRangeUsable())
        return false;
    const double range = std::fabs(xMax - xMin);
    xScale = width / (range * 1.1);
    xOffset = range * 0.1 * 0.5;
    return positiveFinite(xScale);
}

int PointLinePlot::column(double x, double width) const
{
    return px((x - xMin + xOffset) * xScale, width);
}

int PointLinePlot::row(double y, double height) const
{
    return px(height - (y - yMin) * yScale, height);
}

// Overwrites yScale from the y range, so the grid and y axis drawn afterwards use this curve's
// scale.
void PointLinePlot::drawCurve(QPainter& painter, const curve& c)
{
    const double W = painter.device()->width();
    const double H = painter.device()->height();
    if (!setXScale(W) || !yRangeUsable())
        return;
    const double dy = yMax - yMin;
    if (dy == 0)
        return;
    yScale = H / (dy * 1.1);
    if (!positiveFinite(yScale) || c.xValues.size() != c.yValues.size())
        return;
    // The pen is 4 pixels wide, so points drawn below show as squares.
    painter.setPen(QPen(QBrush(QColor(QRgb(c.color & 0xFFFFFFu))), 4, Qt::SolidLine, Qt::SquareCap,
                        Qt::BevelJoin));
    const auto finite = [&](size_t k) {
        return std::isfinite(c.xValues[k]) && std::isfinite(c.yValues[k]);
    };
    const auto point = [&](size_t k) {
        return QPoint(column(c.xValues[k], W), row(c.yValues[k], H));
    };
    // Style 0 draws lines, 1 points, 2 both; any other value draws nothing.
    if (c.style == 0 || c.style == 2)
        for (size_t k = 1; k < c.xValues.size(); ++k)
            if (finite(k - 1) && finite(k))
                painter.drawLine(point(k - 1), point(k));
    if (c.style == 1 || c.style == 2)
        for (size_t k = 0; k < c.xValues.size(); ++k)
            if (finite(k))
                painter.drawPoint(point(k));
}

void PointLinePlot::drawHorizontalGridLines(QPainter& painter, double left, double height,
                                            double top)
{
    if (!yRangeUsable() || yMax == yMin || !positiveFinite(yScale) || !positiveFinite(yUnitFactor))
        return;
    // Steps are chosen in shown units, so a range of 0.05 s with yUnitFactor 1000 is treated as
    // 50.
    const double R = std::fabs(yMax - yMin) * yUnitFactor;
    const double step = gridStep(R);
    if (!positiveFinite(step))
        return;
    painter.setPen(gridPen());
    const double bottom = top + height;
    // The first line is the multiple of step at or below yMin in shown units (truncation toward
    // zero).
    const double start = step * std::trunc(yMin * yUnitFactor / step);
    const auto rowOf = [&](double v) {
        return px(bottom - (v / yUnitFactor - yMin) * yScale, bottom);
    };
    int k = 0;
    for (; k < kMostLines && start + k * step <= yMax * yUnitFactor; ++k) {
        const int y = rowOf(start + k * step);
        // A row at or below the bottom edge is skipped, leaving that edge to the x axis line.
        if (bottom - y > 0)
            painter.drawLine(px(left, left), y, px(left + plotWidth, left + plotWidth), y);
    }
    const int y = rowOf(start + k * step);
    if (y > top)
        painter.drawLine(px(left, left), y, px(left + plotWidth, left + plotWidth), y);
}

void PointLinePlot::drawVerticalGridLines(QPainter& painter, double bottom, double left)
{
    if (!xRangeUsable() || !positiveFinite(xScale))
        return;
    // Vertical lines use the same major spacing as the x axis ticks, so each line meets a numbered
    // tick.
    const long long S = chartDistanceSteps(std::fabs(xMax - xMin)).major;
    if (S <= 0)
        return;
    painter.setPen(gridPen());
    const long long first = tickStart((long long)std::ceil(xMin), S);
    const int yTop = px(bottom - plotHeight, bottom);
    const int yBottom = px(bottom, bottom);
    // kMostLines caps the loop; the integer positions keep the lines on whole-unit multiples of S.
    for (int k = 0; k < kMostLines && double(first + k * S) <= xMax; ++k) {
        const int X =
            px((double(first + k * S) - xMin + xOffset) * xScale + left, left + plotWidth);
        painter.drawLine(X, yTop, X, yBottom);
    }
}

void PointLinePlot::drawXAxisScale(QPainter& painter, double width, double bottom, double left)
{
    painter.setPen(blackPen());
    const int l = px(left, left), r = px(left + width, left + width);
    const int b = px(bottom, bottom), t = px(bottom - plotHeight, bottom);
    // Bottom and top frame lines are drawn even when the range is unusable and no ticks follow.
    painter.drawLine(l, b, r, b);
    painter.drawLine(l, t, r, t);
    if (!xRangeUsable() || !positiveFinite(xScale))
        return;
    const DistanceSteps steps = chartDistanceSteps(std::fabs(xMax - xMin));
    if (steps.major <= 0)
        return;
    const long long s = (long long)std::ceil(xMin);
    const auto columnOf = [&](double v) {
        return px((v - xMin + xOffset) * xScale + left, left + width);
    };
    ScopedFont font(painter, numberFont(painter.font()));
    const QFontMetricsF metrics(painter.font());
    const long long first = tickStart(s, steps.major);
    for (int k = 0; k < kMostLines && double(first + k * steps.major) <= xMax; ++k) {
        const long long v = first + k * steps.major;
        const int X = columnOf(double(v));
        painter.drawLine(X, b, X, b + 5);
        // Each number is centred under its tick, with the baseline 1.1 line heights of the number
        // font below the axis.
        const QString text = QString::number(v);
        painter.drawText(int(X - metrics.horizontalAdvance(text) / 2),
                         int(bottom + 1.1 * metrics.height()), text);
    }
    if (steps.minor != 0) {
        const long long m = steps.minor;
        // Minor ticks start at the first multiple of m above s for s at or above 0, so s 0 and m 2
        // start at 2; the major ticks cover shared positions.
        const long long firstMinor = s - s % m + m;
        for (int k = 0; k < kMostLines && double(firstMinor + k * m) <= xMax; ++k) {
            const int X = columnOf(double(firstMinor + k * m));
            painter.drawLine(X, b, X, b + 3);
        }
    }
    // Zero gets a major-length tick whenever the range spans it.
    if (xMin <= 0 && xMax >= 0) {
        const int X = columnOf(0.0);
        painter.drawLine(X, b, X, b + 5);
    }
}

void PointLinePlot::drawYAxisScale(QPainter& painter, double left, double height, double top)
{
    painter.setPen(blackPen());
    const int l = px(left, left), r = px(left + plotWidth, left + plotWidth);
    const int t = px(top, top), b = px(top + height, top + height);
    // Left and right frame lines come first, so they are there even when the y range cannot be
    // scaled.
    painter.drawLine(l, t, l, b);
    painter.drawLine(r, t, r, b);
    if (!yRangeUsable() || yMax == yMin || !positiveFinite(yScale) || !positiveFinite(yUnitFactor))
        return;
    const YSteps steps = axisSteps(std::fabs(yMax - yMin) * yUnitFactor);
    if (!positiveFinite(steps.major) || !positiveFinite(steps.minor))
        return;
    const double bottom = top + height;
    const double end = yMax * yUnitFactor;
    const auto rowOf = [&](double v) {
        return px(bottom - (v / yUnitFactor - yMin) * yScale, bottom);
    };
    const double minorStart = steps.minor * std::trunc(yMin * yUnitFactor / steps.minor);
    for (int k = 0; k < kMostLines && minorStart + k * steps.minor <= end; ++k) {
        const int y = rowOf(minorStart + k * steps.minor);
        // Minor ticks point 3 pixels out from the left axis, skipping the bottom edge as the grid
        // does.
        if (bottom - y > 0)
            painter.drawLine(l, y, l - 3, y);
    }
    ScopedFont font(painter, numberFont(painter.font()));
    const QFontMetricsF metrics(painter.font());
    const auto majorTick = [&](double v) {
        const int y = rowOf(v);
        painter.drawLine(l, y, l - 5, y);
        const QString text = yNumberText(v);
        // Numbers end 8 pixels left of the axis, the same 8 pixels fitMargins reserves.
        painter.drawText(int(left - 8 - metrics.horizontalAdvance(text)),
                         int(y + metrics.ascent() / 2), text);
    };
    const double majorStart = steps.major * std::trunc(yMin * yUnitFactor / steps.major);
    int k = 0;
    for (; k < kMostLines && majorStart + k * steps.major <= end; ++k)
        if (bottom - rowOf(majorStart + k * steps.major) > 0)
            majorTick(majorStart + k * steps.major);
    // As with the grid, the first major value past yMax is labelled if it still lies below the top
    // edge.
    if (rowOf(majorStart + k * steps.major) > top)
        majorTick(majorStart + k * steps.major);
}

void PointLinePlot::drawXAxisLabel(QPainter& painter, double width, double bottom, double left,
                                   const QByteArray& text)
{
    painter.setPen(blackPen());
    const QFontMetricsF metrics(painter.font());
    const QString label = QString::fromUtf8(text);
    // The baseline uses xTitleDrop with the axis number font, so the title clears the numbers
    // drawYAxisScale writes.
    painter.drawText(int(width / 2 + left - metrics.horizontalAdvance(label) / 2),
                     int(bottom + xTitleDrop(metrics, QFontMetricsF(numberFont(painter.font())))),
                     label);
}

double PointLinePlot::widestYNumber(const QFontMetricsF& numbers) const
{
    if (!yRangeUsable() || yMax == yMin || !positiveFinite(yUnitFactor))
        return 0.0;
    const YSteps steps = axisSteps(std::fabs(yMax - yMin) * yUnitFactor);
    if (!positiveFinite(steps.major))
        return 0.0;
    // Every major value drawYAxisScale may write, and the one past the range.
    const double start = steps.major * std::trunc(yMin * yUnitFactor / steps.major);
    double widest = 0.0;
    // With yMax 0.048 s and major step 5, this measures 0.00 to 50.00, one value past the range.
    for (int k = 0; k < kMostLines && start + (k - 1) * steps.major <= yMax * yUnitFactor; ++k)
        widest = std::max(widest, numbers.horizontalAdvance(yNumberText(start + k * steps.major)));
    return widest;
}

void PointLinePlot::fitMargins(const QFont& font, double leastH, double leastV)
{
    const QFontMetricsF title(font);
    const QFontMetricsF numbers(numberFont(font));
    // Left: the y title where drawYAxisLabel puts it (1.1 ascents in), then a
    // gap, then the numbers ending 8 pixels short of the axis.
    const double left =
        1.1 * title.ascent() + title.descent() + titleGap(title) + widestYNumber(numbers) + 8.0;
    // Bottom: the x title under the numbers, and a gap to the edge.
    const double bottom = xTitleDrop(title, numbers) + title.descent() + titleGap(title);
    // Margins count both sides, hence twice the rounded-up side: a left side of 37.3 gives 76, and
    // the least of 90 then wins.
    marginH = std::max(leastH, 2.0 * std::ceil(left));
    marginV = std::max(leastV, 2.0 * std::ceil(bottom));
}

void PointLinePlot::drawYAxisLabel(QPainter& painter, double left, double height, double top,
                                   const QByteArray& text)
{
    painter.drawLine(px(left, left), px(top, top), px(left, left), px(top + height, top + height));
    painter.setPen(blackPen());
    const QFontMetricsF metrics(painter.font());
    const QString label = QString::fromUtf8(text);
    painter.save();
    // Moved 1.1 ascents in from the left edge and to the vertical centre plus half the text width,
    // so after turning by -90 degrees the label reads upward, centred on the plot.
    painter.translate(int(1.1 * metrics.ascent()),
                      int(metrics.horizontalAdvance(label) / 2 + height / 2 + top));
    // save and restore keep the translation and rotation from reaching later drawing.
    painter.rotate(-90);
    painter.drawText(0, 0, label);
    painter.restore();
}

void PointLinePlot::drawTitle(QPainter& painter, double width, double titleBand, double left,
                              const QByteArray& text)
{
    // The title is 1.2 times the plot font at weight 75; ScopedFont puts the old font back on
    // return.
    ScopedFont font(painter, scaledFont(painter.font(), 1.2, 75));
    painter.setPen(blackPen());
    const QFontMetricsF metrics(painter.font());
    const QString title = QString::fromUtf8(text);
    // drawFrame passes a quarter of the vertical margin, the middle of the top margin, as the
    // baseline band.
    painter.drawText(int(width / 2 + left - metrics.horizontalAdvance(title) / 2),
                     int(metrics.ascent() / 2 + titleBand), title);
}

void PointLinePlot::drawFrame(QPainter& painter, const QImage& data)
{
    const double left = marginH / 2, top = marginV / 2;
    const double bottom = top + plotHeight;
    // The grid goes first so the data image, transparent where empty, covers it.
    drawHorizontalGridLines(painter, left, plotHeight, top);
    drawVerticalGridLines(painter, bottom, left);
    // The image sits at half the margins, the same offset mouse handlers subtract from pointer
    // positions.
    painter.drawImage(QPoint(int(left), int(top)), data);
    drawXAxisScale(painter, plotWidth, bottom, left);
    drawYAxisScale(painter, left, plotHeight, top);
    drawXAxisLabel(painter, plotWidth, bottom, left, xLabel);
    drawYAxisLabel(painter, left, plotHeight, top, yLabel);
    drawTitle(painter, plotWidth, marginV / 4, left, plotTitle);
}
