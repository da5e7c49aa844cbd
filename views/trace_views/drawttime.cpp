/*
 * Paints the travel-time chart. Each paint recomputes the time and distance ranges from the
 * document's records and spreads, derives pixel scales for the plot area, renders the curves into
 * an off-screen image and then draws the grid, the image, the axes and the unit labels around it.
 * computeRanges must run before computeScales, and both must run before any drawing, because
 * distanceToX, timeToRow and the tick helpers read the ranges and scales they set. Everywhere, a
 * record whose spread index is out of range is skipped, and each record is cut to the shorter of
 * its times and its spread.
 */
#include "drawttime.h"

#include "chartlabels.h"
#include "chartsteps.h"
#include "pixel.h"
#include "shotcolors.h"
#include "tomodocument.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{

// Least room in pixels between the plot and each edge of the widget.
constexpr double kInset = 45.0;

// Receiver positions beyond this are no survey line; their ticks would
// overflow the integer arithmetic of the axis.
constexpr double kLargestTickPosition = 1e15;

// Shared by the time grid and the distance grid so both look the same.
QPen gridPen()
{
    return QPen(QColor(160, 160, 164), 0.5, Qt::DashLine);
}

} // namespace

drawTTime::drawTTime(QWidget* parent) : QWidget(parent) {}

drawTTime::~drawTTime() = default;

void drawTTime::setDocument(TomoDocument* doc)
{
    document = doc;
}

void drawTTime::setShotIndex(int index)
{
    shotIndex = index;
}

void drawTTime::enable()
{
    setEnabled(true);
}

void drawTTime::resizeEvent(QResizeEvent*)
{
    // Repaints only when there is a document that reports picks; an empty chart is left as it is.
    if (document && document->hasPicks())
        update();
}

void drawTTime::computeRanges()
{
    // These sentinels stay crossed (min above max) when no receiver is found, which is how
    // hasDistanceTicks knows there is nothing to tick.
    maxTime = 0.0;
    minDistance = 999999999.0;
    maxDistance = -999999999.0;
    if (!document)
        return;
    bool anyReceiver = false;
    for (const TravelTime& record : document->ttArray) {
        // A record may name no spread, or have more picks than its spread has
        // receivers (a shot moved to a shorter spread).
        if (record.indexStesa >= document->goephonesStringSet.size())
            continue;
        const std::vector<Point2D>& spread = document->goephonesStringSet[record.indexStesa];
        const size_t m = std::min(record.ttMisurati.size(), spread.size());
        for (size_t j = 0; j < m; ++j) {
            const double t = record.ttMisurati[j];
            if (std::isfinite(t))
                maxTime = std::max(maxTime, t);
            // The positions of receivers with non-finite times still widen the distance range, so
            // the frame covers the whole spread.
            minDistance = std::min(minDistance, spread[j].x);
            maxDistance = std::max(maxDistance, spread[j].x);
            anyReceiver = true;
        }
    }
    // Computed curves above the picks would leave the frame.
    if (showComputedTimes && !previewMode && maxTime > 0.0)
        for (const TravelTime& record : document->ttArray) {
            if (record.indexStesa >= document->goephonesStringSet.size())
                continue;
            const size_t m = std::min(record.ttCalcolati.size(),
                                      document->goephonesStringSet[record.indexStesa].size());
            for (size_t j = 0; j < m; ++j)
                if (drawnTime(record.ttCalcolati[j]))
                    maxTime = std::max(maxTime, record.ttCalcolati[j]);
        }
    // All receivers at one position would give an infinite scale.
    if (anyReceiver && minDistance == maxDistance) {
        // A single receiver at x = 10 gives the range 9.5 to 10.5.
        minDistance -= 0.5;
        maxDistance += 0.5;
    }
}

void drawTTime::computeScales(double width, double height)
{
    const double span = std::fabs(maxDistance - minDistance);
    // The span is stretched by 10%, half on each side. For a span of 100 m and a width of 550 px,
    // the scale is 5 px/m and the margin is 5 m, so minDistance maps to 25 px and maxDistance to
    // 525 px.
    distanceScale = width / (span * 1.1);
    distanceMargin = span * 0.1 * 0.5;
    // maxTime lands at 1/1.1 of the height. For 0.1 s and 440 px the scale is 4000 px/s and 0.1 s
    // maps to row 40. The scale stays 0 without times.
    timeScale = maxTime != 0.0 ? height / (maxTime * 1.1) : 0.0;
}

double drawTTime::distanceToX(double x, double width) const
{
    return clampedPixel((x + distanceMargin - minDistance) * distanceScale, pixelLow(width),
                        pixelHigh(width));
}

double drawTTime::timeToRow(double t, double height) const
{
    // Rows grow downwards, so t = 0 sits on the bottom edge and later times rise.
    return clampedPixel(height - timeScale * t, pixelLow(height), pixelHigh(height));
}

void drawTTime::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    computeRanges();
    // The plot keeps its inset unless the tick and unit labels need more room.
    const double tms = maxTime > 0.0 ? std::fabs(maxTime) * 1000.0 : 0.0;
    const ChartLabelRoom room = chartLabelRoom(QFontMetricsF(painter.font()), tms);
    // Rounded up to whole pixels, so the labels never overlap the plot.
    const double x0 = std::max(kInset, std::ceil(room.left));
    const double y0 = kInset;
    // The plot takes whatever is left and can fall below one pixel on a small widget.
    plotWidth = width() - x0 - kInset;
    plotHeight = height() - y0 - std::max(kInset, std::ceil(room.bottom));
    computeScales(plotWidth, plotHeight);

    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    QImage image;
    // Below one pixel no image is made; only the frame, axes and labels are drawn.
    if (plotWidth >= 1.0 && plotHeight >= 1.0) {
        image = QImage(int(plotWidth), int(plotHeight), QImage::Format_ARGB32_Premultiplied);
        // Transparent, so the grid drawn first shows through between the curves.
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        drawTTCalc(imagePainter, image.width(), image.height());
    }

    drawGridLines(painter, x0, plotHeight, y0);
    painter.save();
    painter.setPen(gridPen());
    for (long long m : majorDistanceTicks()) {
        // The same mapping as distanceToX, but unclamped and shifted by x0 into widget
        // coordinates.
        const double x = (double(m) - minDistance + distanceMargin) * distanceScale + x0;
        painter.drawLine(QLineF(x, y0, x, plotHeight + y0));
    }
    painter.restore();

    if (!image.isNull())
        painter.drawImage(QRectF(x0, y0, plotWidth, plotHeight), image);
    drawDistanceAxis(painter, plotWidth, plotHeight + y0, x0);
    drawTimeAxis(painter, x0, plotHeight, y0);

    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(QLineF(x0, y0, x0, plotHeight + y0));
    drawUnitLabels(painter, x0, y0, plotWidth, plotHeight, tms);
}

void drawTTime::drawTTCalc(QPainter& painter, double width, double height)
{
    // With no positive time timeScale is 0 and every row would collapse onto the bottom edge.
    if (!document || maxTime == 0.0)
        return;
    // Measured curves go first, so the dashed computed curves lie on top of them.
    drawCurves(painter, width, height, false);
    if (showComputedTimes && !previewMode) {
        std::cout << "initDrawTTCalc" << std::endl;
        drawCurves(painter, width, height, true);
    }
}

void drawTTime::drawCurves(QPainter& painter, double width, double height, bool computed)
{
    for (size_t i = 0; i < document->ttArray.size(); ++i) {
        const TravelTime& record = document->ttArray[i];
        if (record.indexStesa >= document->goephonesStringSet.size())
            continue;
        const std::vector<Point2D>& spread = document->goephonesStringSet[record.indexStesa];
        const std::vector<double>& times = computed ? record.ttCalcolati : record.ttMisurati;
        const size_t m = std::min(times.size(), spread.size());

        QColor colour = shotColor(i);
        // twoColors overrides the per-shot colour, so all shots share black for picks and red for
        // computed times.
        if (twoColors)
            colour = computed ? QColor(Qt::red) : QColor(Qt::black);
        // In preview only the current shot's measured curve is 3 px wide.
        const double lineWidth = !computed && previewMode && int(i) == shotIndex ? 3.0 : 1.0;
        const QPen linePen(colour, lineWidth, computed ? Qt::DashLine : Qt::SolidLine,
                           Qt::SquareCap, Qt::BevelJoin);
        const QPen pointPen(colour, 4.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);

        for (size_t j = 0; j < m; ++j) {
            // Unpicked (0), rejected (negative), uncomputed (0) and infinite
            // times have no place on the chart; neither have the lines to them.
            if (!drawnTime(times[j]))
                continue;
            const QPointF here(distanceToX(spread[j].x, width), timeToRow(times[j], height));
            // A segment joins only neighbouring receivers whose times are both drawn, so a gap in
            // the picks breaks the curve instead of bridging it.
            if (j > 0 && drawnTime(times[j - 1])) {
                painter.setPen(linePen);
                painter.drawLine(QLineF(distanceToX(spread[j - 1].x, width),
                                        timeToRow(times[j - 1], height), here.x(), here.y()));
            }
            painter.setPen(pointPen);
            painter.drawPoint(here);
        }
    }
}

void drawTTime::drawGridLines(QPainter& painter, double x0, double height, double y0)
{
    // The grid works in milliseconds; row divides by 1000 because timeScale is in px/s.
    const double tms = std::fabs(maxTime) * 1000.0;
    if (maxTime == 0.0 || !std::isfinite(tms))
        return;
    const double step = chartTimeSteps(tms).major;
    painter.save();
    painter.setPen(gridPen());
    auto row = [&](double t) {
        // The clamp keeps rows bounded when a time lies far outside the plot.
        return clampedPixel(height - t * timeScale / 1000.0 + y0, -1e6, 1e6);
    };
    forEachTimeGridValue(tms, step, y0, row, [&](double v) {
        painter.drawLine(QLineF(x0, row(v), x0 + plotWidth, row(v)));
    });
    painter.restore();
}

bool drawTTime::hasDistanceTicks() const
{
    // Fails on the crossed sentinels of an empty range and on positions too large for long long.
    return minDistance <= maxDistance && std::fabs(minDistance) <= kLargestTickPosition &&
           std::fabs(maxDistance) <= kLargestTickPosition;
}

std::vector<long long> drawTTime::majorDistanceTicks() const
{
    std::vector<long long> ticks;
    if (!hasDistanceTicks())
        return ticks;
    const long long major = chartDistanceSteps(std::fabs(maxDistance - minDistance)).major;
    const long long c = (long long)std::ceil(minDistance);
    // For minDistance 12.3 and major 10: c = 13 and r = 3, so the ticks start at 20 and continue
    // at 30, 40 and so on up to maxDistance.
    const long long r = c % major;
    for (long long m = r == 0 ? c : c - r + major; double(m) <= maxDistance; m += major)
        ticks.push_back(m);
    return ticks;
}

void drawTTime::drawDistanceAxis(QPainter& painter, double width, double yBase, double x0)
{
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(QLineF(x0, yBase, x0 + width, yBase));
    // Top edge of the frame, drawn with the distance axis.
    painter.drawLine(QLineF(x0, yBase - plotHeight, x0 + width, yBase - plotHeight));

    if (!hasDistanceTicks())
        return;
    const QFontMetrics metrics = painter.fontMetrics();
    auto xOf = [&](double m) { return (m - minDistance + distanceMargin) * distanceScale + x0; };
    for (long long m : majorDistanceTicks()) {
        const double x = xOf(double(m));
        painter.drawLine(QLineF(x, yBase, x, yBase + 5.0));
        const QString label = QString::number(m);
        // The label is centred under its tick, with its baseline 1.1 line heights below the axis.
        painter.drawText(int(x - metrics.horizontalAdvance(label) / 2.0),
                         int(yBase + 1.1 * metrics.height()), label);
    }

    const long long minor = chartDistanceSteps(std::fabs(maxDistance - minDistance)).minor;
    if (minor > 0) {
        const long long c = (long long)std::ceil(minDistance);
        for (long long m = c - c % minor + minor; double(m) <= maxDistance; m += minor)
            painter.drawLine(QLineF(xOf(double(m)), yBase, xOf(double(m)), yBase + 3.0));
    }
    // Zero gets a 5 px tick whenever the range contains it, whether or not a major tick falls
    // there.
    if (minDistance <= 0.0 && 0.0 <= maxDistance)
        painter.drawLine(QLineF(xOf(0.0), yBase, xOf(0.0), yBase + 5.0));
}

void drawTTime::drawTimeAxis(QPainter& painter, double x0, double height, double y0)
{
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(QLineF(x0, y0, x0, height + y0));
    painter.drawLine(QLineF(x0 + plotWidth, y0, x0 + plotWidth, height + y0));
    const double tms = std::fabs(maxTime) * 1000.0;
    if (maxTime == 0.0 || !std::isfinite(tms))
        return;

    const TickSteps steps = chartTimeSteps(tms);
    const QFontMetrics metrics = painter.fontMetrics();
    auto row = [&](double t) {
        return clampedPixel(height - t * timeScale / 1000.0 + y0, -1e6, 1e6);
    };
    // Unlabelled 3 px ticks at every minor step from 0 up to tms.
    for (int k = 0; k * steps.minor <= tms; ++k)
        painter.drawLine(QLineF(x0, row(k * steps.minor), x0 - 3.0, row(k * steps.minor)));
    auto major = [&](double t) {
        painter.drawLine(QLineF(x0, row(t), x0 - 5.0, row(t)));
        // Up to six significant digits, so steps such as 0.5 ms print without trailing zeros.
        const QString label = QString::number(t, 'g', 6);
        painter.drawText(int(x0 - 8.0 - metrics.horizontalAdvance(label)),
                         int(row(t) + 0.5 * metrics.ascent()), label);
    };
    int k = 0;
    for (; k * steps.major <= tms; ++k)
        major(k * steps.major);
    // After the loop, k times major is past tms. That tick is still labelled if it falls inside
    // the 10% headroom. For example, with tms 95 and major 10, 100 ms lies below the top edge and
    // gets a label.
    if (row(k * steps.major) > y0)
        major(k * steps.major);
}
