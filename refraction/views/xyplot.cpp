/*
 * Both on-screen painting and renderToImage go through drawPlot. computeRanges takes x and y
 * ranges from the finite values of curves whose lists match in length, pads y and fits the
 * margins. The curves are then drawn onto a transparent image the size of the plot area, and
 * drawFrame places it with the axes. With autoYMin false, yMin stays as the caller left it and
 * only yMax is measured.
 */
#include "xyplot.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <cmath>

xyPlot::xyPlot(QWidget* parent) : PointLinePlot(parent) {}

xyPlot::~xyPlot() = default;

void xyPlot::addCurve(curve c)
{
    curves.push_back(std::move(c));
}

void xyPlot::clearCurves()
{
    curves.clear();
}

void xyPlot::computeRanges(const QPainter& painter)
{
    // Ranges start inverted so that the first finite value sets them.
    yMax = -DBL_MAX;
    if (autoYMin)
        yMin = DBL_MAX;
    xMin = DBL_MAX;
    xMax = -DBL_MAX;
    // Non-finite values (older saved results) and curves that are never
    // drawn (lists of different lengths) stay out of the ranges.
    for (const curve& c : curves) {
        if (c.xValues.size() != c.yValues.size())
            continue;
        for (double y : c.yValues)
            if (std::isfinite(y)) {
                yMax = std::max(yMax, y);
                if (autoYMin)
                    yMin = std::min(yMin, y);
            }
        for (double x : c.xValues)
            if (std::isfinite(x)) {
                xMin = std::min(xMin, x);
                xMax = std::max(xMax, x);
            }
    }
    marginH = 90.0;
    marginV = 90.0;
    if (!yRangeUsable())
        return;
    // For example, y from 100 to 200 gives pad 10 and a range of 90 to 210.
    const double pad = (yMax - yMin) * 0.1;
    yMax += pad;
    yMin -= pad;
    // As wide as the y numbers and the y title beside them need.
    fitMargins(painter.font(), 0.0, 90.0);
}

void xyPlot::drawPlot(QPainter& painter, int width, int height)
{
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    computeRanges(painter);
    plotWidth = width - marginH;
    plotHeight = height - marginV;
    painter.fillRect(QRect(0, 0, width, height), Qt::white);
    painter.setPen(QPen(Qt::black, 1));
    // The image is at least 1 x 1 even when the widget is smaller than its margins.
    QImage data(std::max(1, int(plotWidth)), std::max(1, int(plotHeight)),
                QImage::Format_ARGB32_Premultiplied);
    data.fill(Qt::transparent);
    {
        QPainter dataPainter(&data);
        for (const curve& c : curves)
            drawCurve(dataPainter, c);
    }
    yUnitFactor = 1.0;
    drawFrame(painter, data);
}

void xyPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawPlot(painter, width(), height());
}

void xyPlot::renderToImage(QPainter& painter, int width, int height)
{
    if (printing)
        fontScale = 1.6;
    QFont font = painter.font();
    // A font set in pixels reports pointSize -1 and keeps its size; 10 pt at scale 1.6 becomes 16
    // pt.
    if (font.pointSize() > 0)
        font.setPointSize(std::max(1, int(font.pointSize() * fontScale)));
    painter.setFont(font);
    drawPlot(painter, width, height);
}
