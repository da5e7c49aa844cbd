/*
 * Paints one shot's seismic traces as wiggles and lets the user pick first-break times on them
 * with the mouse. shotIndex addresses a travel-time record whose traceSetID names the trace set
 * drawn; shotRecord and shotTraceSet resolve both and throw std::out_of_range, which each drawing
 * layer catches to stop early. drawShot stores drawWidth and drawHeight and renders the trace and
 * mark layers into a transparent image of that size. It then draws grid, image, axes and unit
 * labels around it, so timeToY and every layer rely on drawShot having set those sizes. Mouse
 * handlers turn a cursor position into a trace column and time and write it through the document.
 */
#include "drawtraces.h"

#include "drawttime.h"
#include "pixel.h"
#include "shotcolors.h"
#include "tomodocument.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <stdexcept>

namespace
{

const QColor kWiggle(45, 85, 35);
const QColor kWiggleRejected(255, 105, 30);
const QColor kWiggleUnusable(255, 0, 0, 128);
const QColor kPositiveLobe(0, 0, 0);
const QColor kPositiveLobeAtEnd(128, 128, 128);
const QColor kNegativeLobe(150, 110, 60, 95);
const QColor kRejectedLobe(220, 160, 160, 190);
const QColor kTwoPolarityLobe(192, 192, 192);
const QColor kTwoPolarityRejectedLobe(200, 180, 180, 200);
const QColor kTwoPolarityWiggle(79, 106, 25);
const QColor kPickMark(255, 0, 0);
const QColor kComputedMark(0, 128, 0);
const QColor kBeforeTimeZero(130, 130, 0, 65);
const QColor kGrid(160, 160, 164);

// Values of -1 or less are marks, not times.
bool isRejected(double pick)
{
    return pick <= -1.0;
}

// A trace without a finite, positive spread of values (constant samples, no
// samples, a NaN or infinite sample) has no amplitude scale.
bool hasAmplitudeScale(double range)
{
    return std::isfinite(range) && range > 0.0;
}

// Empty input gives 0 rather than dividing by zero.
double mean(const std::vector<double>& v)
{
    double sum = 0.0;
    for (double x : v)
        sum += x;
    return v.empty() ? 0.0 : sum / double(v.size());
}

double largest(const std::vector<double>& v)
{
    // Empty input gives the lowest double, so largest minus mean is never a positive finite range
    // and the trace is not drawn.
    return v.empty() ? std::numeric_limits<double>::lowest()
                     : *std::max_element(v.begin(), v.end());
}

struct TickSteps {
    double major;
    double minor;
};

// Grid and label steps of the trace panel's time axis, from the record length in ms.
TickSteps recordTickSteps(double tms)
{
    // Examples: a 200 ms record gets 10 ms majors and 2 ms minors; from 500 ms up, the major is a
    // tenth of the length, truncated, and the minor a fifth of that, so 1000 ms gives 100 and 20.
    if (tms < 10.0)
        return {2.0, 1.0};
    if (tms < 25.0)
        return {5.0, 1.0};
    if (tms < 50.0)
        return {5.0, 2.5};
    if (tms < 250.0)
        return {10.0, 2.0};
    if (tms < 500.0)
        return {25.0, 12.5};
    const double major = std::trunc(tms / 10.0);
    return {major, std::trunc(major / 5.0)};
}

// Record length in seconds of a trace with the given sample count. A missing
// interval (DBL_MAX, zero, not finite) has none: the grid and the time axis
// would otherwise count to infinity.
bool recordLength(size_t samples, double interval, double& seconds)
{
    // Example: 1024 samples at 0.00025 s give 0.256 s.
    if (!(std::isfinite(interval) && interval > 0.0 && interval < DBL_MAX))
        return false;
    // A product that overflows to infinity is refused too.
    seconds = double(samples) * interval;
    return std::isfinite(seconds) && seconds > 0.0;
}

// Where the time axis's unit, read upwards, has its baseline origin: left of
// the numbers at mid-height when it stands clear of them there, else in the
// gap between two numbers nearest the middle that holds it, else above the
// first number. Clear means a few pixels from every number's box.
QPointF timeUnitOrigin(const QFontMetrics& metrics, const QString& unit,
                       const std::vector<QRect>& numbers, double middle, int deviceHeight)
{
    const int ascent = metrics.ascent();
    const int descent = metrics.descent();
    const int length = metrics.horizontalAdvance(unit);
    // The clearance grows with the font: a quarter of the ascent, at least 2 pixels.
    const int gap = std::max(2, ascent / 4);
    int numbersLeft = std::numeric_limits<int>::max();
    for (const QRect& box : numbers)
        numbersLeft = std::min(numbersLeft, box.left());
    // As near the numbers as their left edge allows, never off the panel.
    const double x =
        std::max(double(ascent), std::min(1.1 * ascent, double(numbersLeft - gap - descent)));
    // The unit's box when its middle stands at row y.
    const auto boxAt = [&](double y) {
        // Rotated by -90 degrees the text runs upward from its origin, so its box spans ascent
        // left and descent right of x, and length vertically around y.
        return QRectF(x - ascent, y - length / 2.0, ascent + descent, length);
    };
    const auto clear = [&](double y) {
        const QRectF box = boxAt(y).adjusted(-gap, -gap, gap, gap);
        // Leaving the device at the top or bottom counts as a collision.
        if (box.top() < 0.0 || box.bottom() > deviceHeight)
            return false;
        for (const QRect& n : numbers)
            if (box.intersects(QRectF(n)))
                return false;
        return true;
    };
    // The baseline starts at the bottom of the box, because the text reads upward.
    const auto origin = [&](double y) { return QPointF(x, y + length / 2.0); };
    if (clear(middle))
        return origin(middle);

    std::vector<QRect> sorted = numbers;
    std::sort(sorted.begin(), sorted.end(),
              [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    // Each candidate is the midpoint between one number's bottom and the next number's top; the
    // candidates are tried nearest the middle first.
    std::vector<double> gaps;
    for (size_t i = 1; i < sorted.size(); ++i)
        gaps.push_back((sorted[i - 1].bottom() + 1 + sorted[i].top()) / 2.0);
    std::sort(gaps.begin(), gaps.end(),
              [&](double a, double b) { return std::fabs(a - middle) < std::fabs(b - middle); });
    for (double y : gaps)
        if (clear(y))
            return origin(y);
    if (!sorted.empty()) {
        const double above = sorted.front().top() - gap - length / 2.0;
        if (clear(above))
            return origin(above);
    }
    // When no place is clear, the unit goes to the middle anyway, over the numbers.
    return origin(middle);
}

} // namespace

// Colours of one wiggle: the line, positive lobes closed by a zero crossing, a positive lobe still
// open at the trace's end, and negative lobes.
struct drawTraces::WiggleStyle {
    QColor stroke;
    QColor positiveFill;
    QColor positiveEndFill;
    QColor negativeFill; // invalid: negative lobes are not filled
};

// A number of the time axis: its text, where it is drawn, the box it covers
// (advance by the font's height) and the row of its tick.
struct drawTraces::TimeLabel {
    QString text;
    QPoint baseline;
    QRect box;
    int tickRow = 0;
};

// A cursor mapped onto the shown shot: column is a trace index as a double, possibly negative or
// past the last trace; time is in seconds from the first trace's delay and interval; traces and
// entries are the counts setPick checks column against.
struct drawTraces::CursorPosition {
    double column = -1.0; // floor((x - 55) / tw)
    double time = 0.0;    // s
    double delay0 = 0.0;
    bool usableTimeScale = false;
    size_t traces = 0;
    size_t entries = 0;
};

drawTraces::drawTraces(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers moves with no button pressed, so the tooltip follows the cursor.
    setMouseTracking(true);
}

drawTraces::~drawTraces() = default;

void drawTraces::setCutWaveForm(bool cut)
{
    // Each setter repaints at once, so the option shows without waiting for another event.
    cutWaveForm = cut;
    repaint();
}

void drawTraces::setFillWiggle(bool fill)
{
    fillWiggle = fill;
    repaint();
}

void drawTraces::setShowAllPicks(bool show)
{
    showAllPicks = show;
    repaint();
}

void drawTraces::setShowSimulatedTimes(bool show)
{
    showSimulatedTimes = show;
    repaint();
}

void drawTraces::setZoomInWindow(bool zoomIn)
{
    zoomInWindow = zoomIn;
    repaint();
}

void drawTraces::setZoom(double a, double b)
{
    timeZoom = a;
    amplitudeZoom = b;
    repaint();
}

void drawTraces::setShowFiltered(bool show)
{
    showFiltered = show;
    repaint();
}

void drawTraces::setDocument(TomoDocument* doc)
{
    document = doc;
}

void drawTraces::setShot(int i)
{
    shotIndex = i;
    // waveType follows the first trace's kind, NotLoaded for an empty set; an index outside the
    // trace sets leaves waveType as it was.
    if (document && i >= 0 && size_t(i) < document->traceSets.size()) {
        const TraceSet& set = document->traceSets[size_t(i)];
        waveType = set.traces.empty() ? Trace::NotLoaded : set.traces.front().kind;
    }
}

const TravelTime& drawTraces::shotRecord() const
{
    // Negative indices throw the same exception as the lookups, so callers need only one catch.
    if (shotIndex < 0)
        throw std::out_of_range("negative shot index");
    return document->travelTimeAt(uint32_t(shotIndex));
}

const TraceSet& drawTraces::shotTraceSet() const
{
    // Throws std::out_of_range when the record's set does not exist.
    return document->traceSets.at(shotRecord().traceSetID);
}

size_t drawTraces::drawingSampleCount(const Trace& trace) const
{
    // Two-polarity shots are measured by their DX recording.
    return waveType == Trace::Ordinary ? trace.samples.size() : trace.samplesDX.size();
}

double drawTraces::timeToY(const Trace& trace, double t) const
{
    // Example: drawHeight 500 over 1000 samples gives 0.5 px a sample; with a 0.0005 s interval
    // and no delay, t = 0.1 s is sample 200, row 100. drawHeight is the one drawShot last stored.
    const double pps = drawHeight / double(drawingSampleCount(trace));
    return (t - trace.delay) / trace.sampleInterval * pps;
}

void drawTraces::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The margins are removed here; drawShot places the image half a margin in from the left and
    // top.
    drawShot(painter, width() - horizontalMargin, height() - verticalMargin);
}

void drawTraces::drawShot(QPainter& painter, double width, double height)
{
    drawWidth = width;
    drawHeight = height;
    const QPaintDevice* device = painter.device();
    painter.fillRect(QRect(0, 0, device->width(), device->height()), Qt::white);
    painter.setPen(QPen(Qt::black, 1));

    // Capped at 32768 pixels a side; a zero size or no trace sets leaves only the white
    // background.
    const int imageWidth = clampedPixel(width, 0.0, 1 << 15);
    const int imageHeight = clampedPixel(height, 0.0, 1 << 15);
    if (!document || document->traceSets.empty() || imageWidth <= 0 || imageHeight <= 0) {
        painter.end();
        return;
    }

    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32_Premultiplied);
    // Transparent, so the grid drawn beneath it on the widget shows between the wiggles.
    image.fill(Qt::transparent);
    QPainter imagePainter(&image);
    if (waveType == Trace::Ordinary)
        drawTracesWaveType3(imagePainter);
    else if (waveType == Trace::TwoPolarity)
        drawTracesWaveType2(imagePainter);
    else
        std::cerr << "Unknown wave type. Cannot be drawn." << std::endl;
    drawPicks(imagePainter);
    if (document->has_tomographic_info && showSimulatedTimes)
        drawComputedTimeMarks(imagePainter);
    // The translucent band before time zero is painted over the wiggles and picks.
    drawNegativeTimeZone(imagePainter);
    if (showAllPicks)
        drawOtherShotsPicks(imagePainter);
    imagePainter.end();

    const double left = horizontalMargin / 2.0;
    const double top = verticalMargin / 2.0;
    // Grid, then image, then axes: the image covers the grid and the axes cover the image's edges.
    drawGridLines(painter, left, drawHeight, top);
    painter.drawImage(QPointF(left, top), image);
    drawTimeAxis(painter, left, drawHeight, top);
    drawShotAxis(painter, drawWidth, left);
    drawUnitLabels(painter);
    painter.end();
}

void drawTraces::drawUnitLabels(QPainter& painter)
{
    const double left = horizontalMargin / 2.0;
    const double top = verticalMargin / 2.0;
    painter.setPen(QPen(Qt::black, 1));
    const QFontMetrics metrics = painter.fontMetrics();

    const QString metres = "(m)";
    painter.drawText(int(left + drawWidth / 2.0 - metrics.horizontalAdvance(metres) / 2.0),
                     int(top - 4.0 - 1.2 * metrics.ascent()), metres);

    const QString milliseconds = "(ms)";
    std::vector<QRect> numbers;
    // The time numbers are laid out again here so the rotated unit can be kept off them.
    for (const TimeLabel& label : timeLabels(painter, left, top))
        numbers.push_back(label.box);
    const QPointF origin = timeUnitOrigin(metrics, milliseconds, numbers, top + drawHeight / 2.0,
                                          painter.device()->height());
    painter.save();
    painter.translate(origin);
    painter.rotate(-90.0);
    painter.drawText(0, 0, milliseconds);
    painter.restore();
}

void drawTraces::drawZeroLine(QPainter& painter, double xc)
{
    painter.setPen(QPen(Qt::black, 1));
    // Truncated to the same pixel column that drawWiggle uses as its zero line.
    const double x = std::trunc(xc);
    painter.drawLine(QLineF(x, 0.0, x, drawHeight));
}

void drawTraces::drawWiggle(QPainter& painter, const std::vector<double>& v, size_t points,
                            double mean, double xc, double tw, double pps, const WiggleStyle& style)
{
    const double range = amplitudeRange;
    // A deviation equal to amplitudeRange reaches half a column from the centre. Example: column
    // 40 px, range 2: scale is 10 px a unit, so a sample 1 above the mean at zoom 1 lands 10 px
    // right of xc.
    const double scale = (tw / 2.0) / range;
    const double xLow = pixelLow(drawWidth), xHigh = pixelHigh(drawWidth);
    const double yLow = pixelLow(drawHeight), yHigh = pixelHigh(drawHeight);
    const int zeroX = int(std::trunc(xc));

    auto amplitude = [&](size_t j) {
        double a = (v[j] - mean) * amplitudeZoom;
        // Clipping holds each deviation to plus or minus the range, keeping the wiggle inside its
        // column.
        if (cutWaveForm && std::fabs(a) >= range)
            a = std::copysign(range, a);
        return a;
    };
    // Without clipping a large zoom throws points far out; they are held a few
    // image widths away so that every later product fits in 64 bits.
    auto pointAt = [&](size_t j, double a) {
        return QPoint(clampedPixel(xc + a * scale, xLow, xHigh),
                      clampedPixel(double(j) * pps, yLow, yHigh));
    };
    // Where the segment meets the zero line: a float slope with an integer
    // intercept; a vertical segment has no crossing and gives its start.
    auto crossing = [&](QPoint p0, QPoint p1) {
        if (p1.x() == p0.x())
            return p0;
        const double slope = double(p1.y() - p0.y()) / double(p1.x() - p0.x());
        // The intercept is the segment's y at x = 0, computed in 64 bits so the products of
        // clamped points cannot overflow; it is then evaluated at the zero line.
        const int64_t intercept =
            (int64_t(p1.x()) * p0.y() - int64_t(p0.x()) * p1.y()) / int64_t(p1.x() - p0.x());
        return QPoint(zeroX, clampedPixel(xc * slope + double(intercept), yLow, yHigh));
    };
    // Noise before the first break makes thousands of small lobes per trace:
    // the brushes are made once, so that switching between them is cheap.
    const QBrush positiveBrush(style.positiveFill), endBrush(style.positiveEndFill),
        negativeBrush(style.negativeFill.isValid() ? style.negativeFill : QColor(Qt::transparent));
    painter.setPen(Qt::NoPen);
    auto fill = [&](const std::vector<QPoint>& lobe, const QBrush& brush) {
        // Opened and closed on one segment, a lobe is a line back to its
        // start: it covers no pixel.
        if (!fillWiggle || lobe.size() < 4)
            return;
        painter.setBrush(brush);
        painter.drawPolygon(lobe.data(), int(lobe.size()));
    };

    // Styles with an invalid negative colour never open negative lobes.
    const bool negativeLobes = style.negativeFill.isValid();
    std::vector<QPoint> wiggle;
    wiggle.reserve(points);
    std::vector<QPoint> positive, negative;
    QPoint positiveStart, negativeStart;
    bool positiveOpen = false, negativeOpen = false;

    QPoint p0 = pointAt(0, amplitude(0));
    wiggle.push_back(p0);
    for (size_t j = 0; j + 1 < points; ++j) {
        const double b = amplitude(j + 1);
        const QPoint p1 = pointAt(j + 1, b);
        wiggle.push_back(p1);
        const QPoint z = crossing(p0, p1);
        // A lobe opens at the crossing into its sign, takes the previous point on each further
        // sample of that sign, and closes with the crossing out and a return to its start. Zero
        // counts as negative.
        if (b > 0.0) {
            if (negativeOpen) {
                negative.push_back(z);
                negative.push_back(negativeStart);
                fill(negative, negativeBrush);
                negativeOpen = false;
            }
            if (!positiveOpen) {
                positive.assign(1, z);
                positiveStart = z;
                positiveOpen = true;
            } else {
                positive.push_back(p0);
            }
        } else {
            if (positiveOpen) {
                positive.push_back(z);
                positive.push_back(positiveStart);
                fill(positive, positiveBrush);
                positiveOpen = false;
            }
            if (negativeLobes) {
                if (!negativeOpen) {
                    negative.assign(1, z);
                    negativeStart = z;
                    negativeOpen = true;
                } else {
                    negative.push_back(p0);
                }
            }
        }
        p0 = p1;
    }
    // A negative lobe still open at the end is dropped.
    if (positiveOpen) {
        // A positive lobe still open is closed along the last row back to the zero line, with the
        // end colour.
        positive.insert(positive.end(), {p0, QPoint(zeroX, p0.y()), positiveStart});
        fill(positive, endBrush);
    }

    painter.setBrush(Qt::NoBrush);
    // The stroke is drawn last, over the fills.
    painter.setPen(QPen(style.stroke, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawPolyline(wiggle.data(), int(wiggle.size()));
}

void drawTraces::drawTracesWaveType3(QPainter& painter)
{
    // A missing record, set or pick, or no filtered samples to show, ends the
    // layer at that trace.
    try {
        const TravelTime& record = shotRecord();
        const TraceSet& set = shotTraceSet();
        const size_t n = set.traces.size();
        const double tw = drawWidth / double(n);
        for (size_t i = 0; i < n; ++i) {
            const Trace& trace = set.traces[i];
            const double pick = record.ttMisurati.at(i);
            if (showFiltered && trace.filtered.empty())
                return;
            const std::vector<double>& v = showFiltered ? trace.filtered : trace.samples;
            const double average = showFiltered ? trace.meanFiltered() : trace.meanSamples();
            // The range is the largest value minus the mean, so troughs deeper than the highest
            // peak reach past half a column unless clipped.
            amplitudeRange =
                (showFiltered ? largest(trace.filtered) : trace.maxSamples()) - average;
            // Rows are spaced by the raw sample count, for filtered samples too.
            const double pps = drawHeight / double(trace.samples.size());
            const double xc = double(i) * tw + tw / 2.0;

            // No samples make pps infinite and constant samples give a zero range: the wiggle is
            // skipped but the zero line is still drawn.
            if (hasAmplitudeScale(amplitudeRange) && std::isfinite(pps)) {
                WiggleStyle style{kWiggle, kPositiveLobe, kPositiveLobeAtEnd, kNegativeLobe};
                if (isRejected(pick)) {
                    // Pick::Rejected strokes orange and any other mark of -1 or less strokes
                    // translucent red; both fill every lobe in pale red.
                    style.stroke = pick == Pick::Rejected ? kWiggleRejected : kWiggleUnusable;
                    style.positiveFill = style.positiveEndFill = style.negativeFill = kRejectedLobe;
                }
                drawWiggle(painter, v, v.size(), average, xc, tw, pps, style);
            }
            drawZeroLine(painter, xc);
        }
    } catch (const std::out_of_range&) {
    }
}

void drawTraces::drawTracesWaveType2(QPainter& painter)
{
    try {
        const TravelTime& record = shotRecord();
        const TraceSet& set = shotTraceSet();
        const size_t n = set.traces.size();
        const double tw = drawWidth / double(n);
        for (size_t i = 0; i < n; ++i) {
            const Trace& trace = set.traces[i];
            const double pick = record.ttMisurati.at(i);
            // Both recordings are placed by the DX recording's length.
            const size_t points = trace.samplesDX.size();
            const double pps = drawHeight / double(points);
            const double xc = double(i) * tw + tw / 2.0;
            // The invalid negative colour leaves negative lobes unfilled; a rejected pick changes
            // only the positive fill.
            const WiggleStyle style{kTwoPolarityWiggle,
                                    isRejected(pick) ? kTwoPolarityRejectedLobe : kTwoPolarityLobe,
                                    kTwoPolarityLobe, QColor()};
            // DX and SX are drawn over each other in one column and style; an SX shorter than DX
            // ends the layer, and a longer one is cut to DX's length.
            for (const std::vector<double>* v : {&trace.samplesDX, &trace.samplesSX}) {
                if (v->size() < points)
                    return;
                const double average = mean(*v);
                amplitudeRange = largest(*v) - average;
                if (hasAmplitudeScale(amplitudeRange) && std::isfinite(pps))
                    drawWiggle(painter, *v, points, average, xc, tw, pps, style);
            }
            drawZeroLine(painter, xc);
        }
    } catch (const std::out_of_range&) {
    }
}

void drawTraces::drawPicks(QPainter& painter)
{
    if (!pickingEnabled)
        return;
    try {
        const TravelTime& record = shotRecord();
        const TraceSet& set = shotTraceSet();
        const double tw = drawWidth / double(set.traces.size());
        painter.setPen(QPen(kPickMark, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (size_t i = 0; i < set.traces.size(); ++i) {
            // An unpicked 0 lands on the time-zero row; a -1 mark lies one second above it and is
            // usually left out by the range test below.
            const double y = timeToY(set.traces[i], record.ttMisurati.at(i));
            if (!std::isfinite(y))
                continue;
            const double xc = double(i) * tw + tw / 2.0;
            // Marks far off the image are invisible; leave them out of the rasteriser.
            if (y > -drawHeight && y < 2.0 * drawHeight)
                painter.drawLine(QLineF(xc - tw / 3.0, y, xc + tw / 3.0, y));
            // Every mark below the top row emits pick_added, once per mark on every paint.
            if (y > 0.0)
                emit pick_added();
        }
    } catch (const std::out_of_range&) {
        std::cerr << "Eccezione disegno ticks" << std::endl;
    }
}

void drawTraces::drawComputedTimeMarks(QPainter& painter)
{
    if (!pickingEnabled)
        return;
    try {
        const TravelTime& record = shotRecord();
        const TraceSet& set = shotTraceSet();
        const double tw = drawWidth / double(set.traces.size());
        painter.setPen(QPen(kComputedMark, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        for (size_t i = 0; i < set.traces.size(); ++i) {
            const double y = timeToY(set.traces[i], record.ttCalcolati.at(i));
            if (!std::isfinite(y))
                continue;
            const double xc = double(i) * tw + tw / 2.0;
            if (y > -drawHeight && y < 2.0 * drawHeight) {
                // Computed times show as an X, 8 px tall and two-thirds of a column wide, which
                // tells them apart from the red picks.
                painter.drawLine(QLineF(xc - tw / 3.0, y - 4.0, xc + tw / 3.0, y + 4.0));
                painter.drawLine(QLineF(xc - tw / 3.0, y + 4.0, xc + tw / 3.0, y - 4.0));
            }
            if (y > 0.0)
                emit pick_added();
        }
    } catch (const std::out_of_range&) {
        std::cerr << "Eccezione disegno ticks" << std::endl;
    }
}

void drawTraces::drawNegativeTimeZone(QPainter& painter)
{
    if (!pickingEnabled)
        return;
    try {
        const Trace& first = shotTraceSet().traces.at(0);
        // Only a negative delay on the first trace puts rows before time zero on the image.
        if (!(first.delay < 0.0))
            return;
        const double bandHeight = timeToY(first, 0.0);
        if (!std::isfinite(bandHeight))
            return;
        // Example: delay -0.01 s, interval 0.0005 s and 0.5 px a sample give 20 samples, a 10 px
        // band. The height is capped at twice the image height.
        painter.fillRect(
            QRectF(0.0, 0.0, horizontalMargin + drawWidth, std::min(bandHeight, 2.0 * drawHeight)),
            kBeforeTimeZero);
    } catch (const std::out_of_range&) {
    }
}

void drawTraces::drawOtherShotsPicks(QPainter& painter)
{
    const double yLow = pixelLow(drawHeight), yHigh = pixelHigh(drawHeight);
    // drawShot calls this only after checking document, so it is not null here.
    for (size_t s = 0; s < document->ttArray.size(); ++s) {
        // s is compared with shotIndex as a record index.
        if (int(s) == shotIndex)
            continue;
        const TravelTime& other = document->ttArray[s];
        // Imported records have no trace set to place their picks on.
        if (other.traceSetID >= document->traceSets.size())
            continue;
        const TraceSet& set = document->traceSets[other.traceSetID];
        const size_t ns = set.traces.size();
        const double tws = drawWidth / double(ns);
        // Each record gets its own colour from shotColor, by record index.
        painter.setPen(QPen(shotColor(s), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // Receivers without a trace in the set are not drawn.
        for (size_t k = 1; k < other.ttMisurati.size() && k < ns; ++k) {
            const double t0 = other.ttMisurati[k - 1], t1 = other.ttMisurati[k];
            // A segment needs both ends picked: 0 and rejection marks break the line.
            if (!(t0 > 0.0 && t1 > 0.0))
                continue;
            const double y0 = timeToY(set.traces[k - 1], t0);
            const double y1 = timeToY(set.traces[k], t1);
            if (!std::isfinite(y0) || !std::isfinite(y1))
                continue;
            painter.drawLine(QLineF(double(k - 1) * tws + tws / 2.0, clampedPixel(y0, yLow, yHigh),
                                    double(k) * tws + tws / 2.0, clampedPixel(y1, yLow, yHigh)));
        }
    }
}

void drawTraces::drawGridLines(QPainter& painter, double left, double /*height*/, double top)
{
    try {
        // Trace set number shotIndex: the shot index doubles as the set index here.
        if (shotIndex < 0)
            return;
        const Trace& first = document->traceSets.at(size_t(shotIndex)).traces.at(0);
        double seconds = 0.0;
        // No usable interval or no samples means no grid.
        if (!recordLength(drawingSampleCount(first), first.sampleInterval, seconds))
            return;
        const double tms = seconds * 1000.0;
        const double step = recordTickSteps(tms).major;
        // Pixels per second over the drawn height, the device height minus both margins. Example:
        // a 256 ms record with 25 ms steps gets 11 lines, at 0 to 250 ms.
        const double pxs = (painter.device()->height() - 2.0 * top) / seconds;
        const double yLow = -1e6, yHigh = 1e6;
        painter.setPen(QPen(kGrid, 0.5, Qt::DashLine));
        for (int k = 0; k * step <= tms; ++k) {
            const int y = clampedPixel(k * step * pxs / 1000.0 + top, yLow, yHigh);
            painter.drawLine(QLineF(left, y, left + drawWidth, y));
        }
    } catch (const std::out_of_range&) {
    }
}

std::vector<drawTraces::TimeLabel> drawTraces::timeLabels(const QPainter& painter, double left,
                                                          double top) const
{
    std::vector<TimeLabel> labels;
    try {
        const Trace& first = shotTraceSet().traces.at(0);
        double seconds = 0.0;
        if (!recordLength(drawingSampleCount(first), first.sampleInterval, seconds))
            return labels;
        const double tms = seconds * 1000.0;
        const double step = recordTickSteps(tms).major;
        const double pxs = (painter.device()->height() - 2.0 * top) / seconds;
        const double yLow = -1e6, yHigh = 1e6;
        const QFontMetrics metrics = painter.fontMetrics();
        for (int k = 0; k * step <= tms; ++k) {
            // Example: with a -10 ms delay the tick at 0 reads -10 and the one at 25 reads 15.
            const double t = k * step;
            TimeLabel label;
            label.tickRow = clampedPixel(t * pxs / 1000.0 + top, yLow, yHigh);
            // The first sample reads as the delay.
            label.text = QString::number(t + first.delay * 1000.0, 'g', 6);
            const int advance = metrics.horizontalAdvance(label.text);
            // Right-aligned 8 px left of the axis.
            const int x = int(left - 8.0 - advance);
            // The baseline is lowered by half the ascent so the text centres on its tick.
            const int baseline =
                clampedPixel(t * pxs / 1000.0 + top + metrics.ascent() / 2.0, yLow, yHigh);
            label.box = QRect(x, baseline - metrics.ascent(), advance, metrics.height());
            label.baseline = QPoint(x, baseline);
            labels.push_back(label);
        }
    } catch (const std::out_of_range&) {
    }
    return labels;
}

void drawTraces::drawTimeAxis(QPainter& painter, double left, double height, double top)
{
    try {
        const Trace& first = shotTraceSet().traces.at(0);
        double seconds = 0.0;
        if (!recordLength(drawingSampleCount(first), first.sampleInterval, seconds))
            return;
        const double tms = seconds * 1000.0;
        const TickSteps steps = recordTickSteps(tms);
        const double pxs = (painter.device()->height() - 2.0 * top) / seconds;
        const double yLow = -1e6, yHigh = 1e6;

        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QLineF(left, top, left, top + height));
        painter.drawLine(QLineF(left + drawWidth, top, left + drawWidth, top + height));
        // Minor ticks are 3 px long; the 5 px major ticks come with their numbers from timeLabels,
        // the same layout drawUnitLabels keeps the unit off.
        for (int k = 0; k * steps.minor <= tms; ++k) {
            const int y = clampedPixel(k * steps.minor * pxs / 1000.0 + top, yLow, yHigh);
            painter.drawLine(QLineF(left, y, left - 3.0, y));
        }
        for (const TimeLabel& label : timeLabels(painter, left, top)) {
            painter.drawLine(QLineF(left, label.tickRow, left - 5.0, label.tickRow));
            painter.drawText(label.baseline, label.text);
        }
    } catch (const std::out_of_range&) {
    }
}

void drawTraces::drawShotAxis(QPainter& painter, double width, double left)
{
    const double top = verticalMargin / 2.0;
    try {
        const TravelTime& record = shotRecord();
        const TraceSet& set = shotTraceSet();
        const QFontMetrics metrics = painter.fontMetrics();
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(QLineF(left, top, left + width, top));
        painter.drawLine(QLineF(left, top + drawHeight, left + width, top + drawHeight));

        const size_t n = set.traces.size();
        if (n > 0) {
            const double tw = width / double(n);
            const std::vector<Point2D>& spread = document->spreadAt(record.indexStesa);
            // Every fifth trace is labelled with its receiver x from the record's spread; a spread
            // shorter than the set throws and leaves the title undrawn.
            for (size_t i = 0; i < n; i += 5) {
                const QString label = QString::number(spread.at(i).x, 'g', 6);
                const double xc = double(i) * tw + tw / 2.0;
                painter.drawText(
                    int(std::trunc(xc) + left - metrics.horizontalAdvance(label) / 2.0), 56, label);
            }
        }
        // The title gives the record's 2-D shot x.
        const QString title = tr("Shot position: ") + QString::number(record.shotPos2d.x, 'g', 6);
        painter.drawText(int(left + width / 2.0 - metrics.horizontalAdvance(title) / 2.0),
                         metrics.height() + 4, title);
    } catch (const std::out_of_range&) {
    }
}

bool drawTraces::cursorPosition(const QPoint& pos, CursorPosition& at) const
{
    // Bounds are checked here instead of caught, and any failure simply reports no position.
    if (!document || document->traceSets.empty() || shotIndex < 0 ||
        size_t(shotIndex) >= document->ttArray.size())
        return false;
    const TravelTime& record = document->ttArray[size_t(shotIndex)];
    if (record.traceSetID >= document->traceSets.size())
        return false;
    const TraceSet& set = document->traceSets[record.traceSetID];
    if (set.traces.empty())
        return false;

    // Sizes come from the widget's current size, not from the last paint's drawWidth.
    const double w = width() - horizontalMargin;
    const double h = height() - verticalMargin;
    const double tw = w / double(set.traces.size());
    const Trace& first = set.traces.front();
    const double pps = h / double(drawingSampleCount(first));
    const double dt0 = first.sampleInterval;

    // floor, not truncation: a cursor just left of the first column is no trace.
    at.column = std::floor((pos.x() - horizontalMargin / 2.0) / tw);
    // Time uses the first trace's delay and interval for every column.
    at.time = (pos.y() - verticalMargin / 2.0) / pps * dt0 + first.delay;
    at.delay0 = first.delay;
    at.usableTimeScale =
        std::isfinite(dt0) && dt0 > 0.0 && dt0 < DBL_MAX && std::isfinite(pps) && pps > 0.0;
    at.traces = set.traces.size();
    at.entries = record.ttMisurati.size();
    return true;
}

bool drawTraces::setPick(const CursorPosition& at, Qt::KeyboardModifiers modifiers)
{
    if (!(at.column >= 0.0 && at.column < double(at.traces) && at.column < double(at.entries)))
        return false;
    double value = Pick::Unusable;
    // Shift marks the trace unusable wherever the cursor is, with no time checks.
    if (modifiers != Qt::ShiftModifier) {
        // A time before the first sample, or at or before the shot (which
        // would also read as a mark: 0 not picked, -1 or less rejected), is
        // no first break.
        if (!at.usableTimeScale || !std::isfinite(at.time) || at.time < at.delay0 ||
            !(at.time > 0.0))
            return false;
        value = at.time;
    }
    // setPickTime receives the record index and the trace column.
    document->setPickTime(uint32_t(shotIndex), uint32_t(at.column), value);
    // A linked travel-time view is re-pointed at this shot and refreshed.
    if (travelTimeView) {
        travelTimeView->setShotIndex(shotIndex);
        travelTimeView->setDocument(document);
        travelTimeView->update();
    }
    document->modified = true;
    emit pick_edited();
    // update schedules a repaint rather than painting now.
    update();
    return true;
}

void drawTraces::mouseMoveEvent(QMouseEvent* event)
{
    CursorPosition at;
    if (!cursorPosition(event->pos(), at))
        return;
    // Channels are numbered from 1; a cursor left of the first trace reads 0.
    const int channel = std::isfinite(at.column) ? clampedPixel(at.column, -1.0, 1e9) + 1 : 0;
    setToolTip(tr("ch: <b>%1</b> Time: %2")
                   .arg(QString::number(channel), QString::number(at.time, 'g', 6)));
    setToolTipDuration(1000);
    emit mouse_moved(shotIndex);
    // Dragging with only the left button held picks along the way.
    if (event->buttons() == Qt::LeftButton && pickingEnabled)
        setPick(at, event->modifiers());
}

void drawTraces::mouseReleaseEvent(QMouseEvent* event)
{
    CursorPosition at;
    if (!pickingEnabled || !cursorPosition(event->pos(), at))
        return;
    setPick(at, event->modifiers());
    // Shows the repaints at once. Pending commands run here too and may remove
    // this panel, so nothing may follow.
    QCoreApplication::processEvents();
}
