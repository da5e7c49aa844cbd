#include "sectionpicturelayout.h"

#include "chartlabels.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sectionpicture
{
namespace
{

// Beyond this many ticks the numbers are a wall of ink anyway; the loops stop.
constexpr int MostTicks = 1000;

struct Text {
    QRectF box; // as it stands on the picture (turned texts: the turned box)
    QString text;
    QFont font;
    double ascent = 0.0; // of the font
    QColor colour;
    bool upwards = false; // turned a quarter to read upwards
};

struct Line {
    QLineF line;
    QColor colour;
    int width = 1;
};

struct Layout {
    QRectF section; // where the scaled section image stands
    QRectF strip;   // the bar's colours; empty without a bar
    bool horizontalStrip = false;
    std::vector<Text> texts;
    std::vector<Line> lines;
    QRectF bounds;
    // The numbers shown on each axis and on the bar.
    int xNumbers = 0, yNumbers = 0, barNumbers = 0;
};

// Metrics as drawn on an image: pixel fonts keep their size on any screen.
QFontMetricsF metricsOf(const QFont& font)
{
    const QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(font, &device);
}

// The fonts' metrics, measured once: the layout is tried at several scales
// with the same fonts.
struct Metrics {
    QFontMetricsF axes, labels, titles;
};

double emOf(const QFont& font, const QFontMetricsF& metrics)
{
    return font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
}

// Between a text and what it stands beside.
double gapOf(const QFont& font, const QFontMetricsF& metrics)
{
    return std::max(2.0, 0.3 * emOf(font, metrics));
}

double textHeight(const QFontMetricsF& metrics)
{
    return metrics.ascent() + metrics.descent();
}

// The smallest of 1, 2, 5 x 10^k not below v.
double niceStepAtLeast(double v)
{
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= v * (1.0 - 1e-9))
            return m * p;
    return 10.0 * p;
}

// The next of 1, 2, 5 x 10^k above step (itself one of them).
double nextNiceStep(double step)
{
    const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / p;
    return m < 1.5 ? 2.0 * p : m < 3.5 ? 5.0 * p : 10.0 * p;
}

std::vector<double> tickValues(double lo, double hi, double step)
{
    std::vector<double> values;
    if (!(step > 0.0) || !std::isfinite(lo) || !std::isfinite(hi))
        return values;
    const double first = std::ceil(lo / step - 1e-9) * step;
    for (int k = 0; k < MostTicks; ++k) {
        const double v = first + k * step;
        if (v > hi + 1e-9 * step)
            break;
        values.push_back(std::fabs(v) < 1e-9 * step ? 0.0 : v);
    }
    return values;
}

QString tickText(double v, double step)
{
    const int decimals = step >= 1.0 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
    return QString::number(v, 'f', decimals);
}

struct Ticks {
    double step = 0.0;
    std::vector<double> values;
};

// The smallest distance between two neighbouring values; infinite for fewer
// than two.
double closest(const std::vector<double>& values)
{
    double d = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < values.size(); ++i)
        d = std::min(d, values[i] - values[i - 1]);
    return d;
}

// The axis numbers: at least two of them and about eight at most, the first
// set that fits (fits tells). Tried in turn: every multiple of a nice step,
// finest step first; then the first and the last multiple of a step, widest
// pair first; then a single number mid-axis, which the caller takes as too
// little room. None for an empty or non-finite axis.
Ticks axisTicks(double lo, double hi, const std::function<bool(const Ticks&)>& fits)
{
    const double range = hi - lo;
    if (!(range > 0.0) || !std::isfinite(range))
        return {};
    std::vector<Ticks> ladder;
    for (double step = niceStepAtLeast(range / 8.0); ladder.size() < 60;
         step = nextNiceStep(step)) {
        Ticks ticks{step, tickValues(lo, hi, step)};
        if (ticks.values.size() < 2)
            break;
        if (fits(ticks))
            return ticks;
        ladder.push_back(std::move(ticks));
    }
    for (const Ticks& ticks : ladder) {
        const Ticks ends{ticks.step, {ticks.values.front(), ticks.values.back()}};
        if (fits(ends))
            return ends;
    }
    if (ladder.empty())
        return {};
    // The finest step's number nearest the middle.
    const std::vector<double>& values = ladder.front().values;
    const auto middle = std::min_element(values.begin(), values.end(), [&](double a, double b) {
        return std::fabs(a - (lo + hi) / 2.0) < std::fabs(b - (lo + hi) / 2.0);
    });
    return {ladder.front().step, {*middle}};
}

// The labels a bar shows along a strip of the given length: no two closer
// than gap pixels, their extents along the strip given by extent.
std::vector<BarLabel> fittingBarLabels(const ColourBar& bar, double length, double gap,
                                       const std::function<double(const QString&)>& extent)
{
    const auto position = [&](double v) {
        return bar.hi > bar.lo ? (v - bar.lo) / (bar.hi - bar.lo) * length : 0.0;
    };
    const auto apart = [&](const BarLabel& a, const BarLabel& b) {
        return std::fabs(position(b.value) - position(a.value)) >=
               (extent(a.text) + extent(b.text)) / 2.0 + gap;
    };
    if (bar.evenCount > 0) {
        // Fewer numbers, still evenly spaced from end to end.
        for (int k = std::max(bar.evenCount, 2); k >= 1; --k) {
            std::vector<BarLabel> labels;
            for (int i = 0; i < k; ++i) {
                const double v = k == 1 ? bar.lo : bar.lo + (bar.hi - bar.lo) * i / (k - 1);
                labels.push_back({v, bar.format ? bar.format(v) : QString::number(v)});
            }
            bool fit = true;
            for (size_t i = 1; i < labels.size() && fit; ++i)
                fit = apart(labels[i - 1], labels[i]);
            if (fit)
                return labels;
        }
        return {};
    }
    // The first label, those that stand apart from the one before, and the
    // last one in place of those it would run into.
    std::vector<size_t> kept;
    for (size_t i = 0; i < bar.labels.size(); ++i)
        if (kept.empty() || apart(bar.labels[kept.back()], bar.labels[i]))
            kept.push_back(i);
    const size_t last = bar.labels.size() - 1;
    if (!kept.empty() && kept.back() != last) {
        while (kept.size() > 1 && !apart(bar.labels[kept.back()], bar.labels[last]))
            kept.pop_back();
        if (apart(bar.labels[kept.back()], bar.labels[last]))
            kept.push_back(last);
    }
    std::vector<BarLabel> labels;
    for (size_t i : kept)
        labels.push_back(bar.labels[i]);
    return labels;
}

// The numbers at the bar's two ends.
std::vector<BarLabel> endLabels(const ColourBar& bar)
{
    if (bar.evenCount > 0 || bar.labels.empty()) {
        const auto text = [&](double v) { return bar.format ? bar.format(v) : QString::number(v); };
        return {{bar.lo, text(bar.lo)}, {bar.hi, text(bar.hi)}};
    }
    return {bar.labels.front(), bar.labels.back()};
}

QRectF boxOf(const Line& l)
{
    const double half = l.width / 2.0;
    return QRectF(l.line.p1(), l.line.p2()).normalized().adjusted(-half, -half, half, half);
}

double rightOf(const std::vector<Text>& texts, double start)
{
    for (const Text& t : texts)
        start = std::max(start, t.box.right());
    return start;
}

double bottomOf(const std::vector<Text>& texts, double start)
{
    for (const Text& t : texts)
        start = std::max(start, t.box.bottom());
    return start;
}

void layOutAxes(Layout& l, const QRectF& frame, const Axes& axes, const QFontMetricsF& metrics)
{
    const double em = emOf(axes.font, metrics);
    const double gap = gapOf(axes.font, metrics);
    const double tick = std::max(3.0, 0.4 * em);
    const double height = textHeight(metrics);
    const int w = std::max(1, axes.lineWidth);

    l.lines.push_back({QLineF(frame.topLeft(), frame.topRight()), axes.xLine, w});
    l.lines.push_back({QLineF(frame.bottomLeft(), frame.bottomRight()), axes.xLine, w});
    l.lines.push_back({QLineF(frame.topLeft(), frame.bottomLeft()), axes.yLine, w});
    l.lines.push_back({QLineF(frame.topRight(), frame.bottomRight()), axes.yLine, w});

    // Numbers keep clear of the frame and of whatever stands on the section.
    const double below = std::max(frame.bottom(), l.section.bottom()) + tick + gap;
    const double leftEdge = std::min(frame.left(), l.section.left()) - tick - gap;

    const double xRange = axes.xMax - axes.xMin;
    const double xPixels = xRange > 0.0 ? frame.width() / xRange : 0.0;
    const auto xFits = [&](const Ticks& ticks) {
        double widest = 0.0;
        for (double v : ticks.values)
            widest = std::max(widest, metrics.horizontalAdvance(tickText(v, ticks.step)));
        return closest(ticks.values) * xPixels >= widest + em;
    };
    const Ticks xTicks =
        xPixels > 0.0 && std::isfinite(xPixels) ? axisTicks(axes.xMin, axes.xMax, xFits) : Ticks{};
    std::vector<Text> xTexts;
    std::vector<QRectF> xBoxes;
    for (double v : xTicks.values) {
        const double x = frame.left() + (v - axes.xMin) * xPixels;
        l.lines.push_back({QLineF(x, frame.bottom(), x, frame.bottom() + tick), axes.xLine, w});
        const QString text = tickText(v, xTicks.step);
        const double width = metrics.horizontalAdvance(text);
        xBoxes.emplace_back(x - width / 2.0, below, width, height);
        xTexts.push_back({xBoxes.back(), text, axes.font, metrics.ascent(), axes.xNumbers});
    }
    l.xNumbers = int(xTexts.size());

    const double yRange = axes.yMax - axes.yMin;
    const double yPixels = yRange > 0.0 ? frame.height() / yRange : 0.0;
    const auto yBox = [&](double v, double step) {
        const double width = metrics.horizontalAdvance(tickText(v, step));
        const double y = frame.bottom() - (v - axes.yMin) * yPixels;
        return QRectF(leftEdge - width, y - height / 2.0, width, height);
    };
    // At the lower left corner the distance numbers come first: a set of
    // elevations is taken only if two of its numbers stay clear of them.
    const auto yFits = [&](const Ticks& ticks) {
        int clear = 0;
        for (double v : ticks.values)
            clear += labelClear(yBox(v, ticks.step), xBoxes, gap, gap);
        return clear >= 2 && closest(ticks.values) * yPixels >= height + 0.5 * em;
    };
    const Ticks yTicks =
        yPixels > 0.0 && std::isfinite(yPixels) ? axisTicks(axes.yMin, axes.yMax, yFits) : Ticks{};
    double numbersLeft = leftEdge;
    for (double v : yTicks.values) {
        const double y = frame.bottom() - (v - axes.yMin) * yPixels;
        l.lines.push_back({QLineF(frame.left(), y, frame.left() - tick, y), axes.yLine, w});
        const QRectF box = yBox(v, yTicks.step);
        if (labelClear(box, xBoxes, gap, gap)) {
            l.texts.push_back(
                {box, tickText(v, yTicks.step), axes.font, metrics.ascent(), axes.yNumbers});
            numbersLeft = std::min(numbersLeft, box.left());
            ++l.yNumbers;
        }
    }
    const double numbersBottom = bottomOf(xTexts, below);
    l.texts.insert(l.texts.end(), xTexts.begin(), xTexts.end());

    if (!axes.xTitle.isEmpty()) {
        const double width = metrics.horizontalAdvance(axes.xTitle);
        l.texts.push_back(
            {QRectF(frame.center().x() - width / 2.0, numbersBottom + gap, width, height),
             axes.xTitle, axes.font, metrics.ascent(), axes.xTitleColour});
    }
    if (!axes.yTitle.isEmpty()) {
        const double width = metrics.horizontalAdvance(axes.yTitle);
        l.texts.push_back(
            {QRectF(numbersLeft - gap - height, frame.center().y() - width / 2.0, height, width),
             axes.yTitle, axes.font, metrics.ascent(), axes.yTitleColour, true});
    }
}

void layOutBar(Layout& l, const QRectF& frame, const ColourBar& bar, const QFontMetricsF& labels,
               const QFontMetricsF& titles, double axesGap)
{
    if (!bar.colourAt)
        return;
    const double gap = gapOf(bar.labelFont, labels);
    const double height = textHeight(labels);
    const double titleHeight = textHeight(titles);
    const double titleWidth = titles.horizontalAdvance(bar.title);
    const double thickness = std::max(1, bar.thickness);
    // Each number's place is notched into the strip's edge.
    const double notch = std::ceil(thickness / 3.0);
    const double apart = std::max(gap, axesGap) * 2.0;
    l.horizontalStrip = bar.horizontal;

    if (bar.horizontal) {
        // Under everything else: the title, the strip, one row of numbers.
        double top = bottomOf(l.texts, l.section.bottom());
        for (const Line& line : l.lines)
            top = std::max(top, boxOf(line).bottom());
        top += apart;
        if (!bar.title.isEmpty()) {
            l.texts.push_back(
                {QRectF(frame.center().x() - titleWidth / 2.0, top, titleWidth, titleHeight),
                 bar.title, bar.titleFont, titles.ascent(), bar.text});
            top += titleHeight + gap;
        }
        // Half the frame, and room for the two end numbers side by side at
        // least, however narrow the section.
        double ends = 0.0;
        for (const BarLabel& label : endLabels(bar))
            ends = std::max(ends, labels.horizontalAdvance(label.text));
        const double length = std::max(0.5 * frame.width(), 2.0 * ends + 2.0 * gap);
        l.strip = QRectF(frame.center().x() - length / 2.0, top, length, thickness);
        const auto shown = fittingBarLabels(bar, l.strip.width(), gap, [&](const QString& t) {
            return labels.horizontalAdvance(t);
        });
        l.barNumbers = int(shown.size());
        for (const BarLabel& label : shown) {
            const double x =
                l.strip.left() + (bar.hi > bar.lo
                                      ? (label.value - bar.lo) / (bar.hi - bar.lo) * l.strip.width()
                                      : 0.0);
            l.lines.push_back(
                {QLineF(x, l.strip.bottom() - notch, x, l.strip.bottom()), bar.text, 1});
            const double width = labels.horizontalAdvance(label.text);
            l.texts.push_back({QRectF(x - width / 2.0, l.strip.bottom() + gap, width, height),
                               label.text, bar.labelFont, labels.ascent(), bar.text});
        }
        return;
    }

    // Right of everything else, along the frame: the strip, one column of
    // numbers, the title above.
    double right = rightOf(l.texts, std::max(l.section.right(), frame.right()));
    for (const Line& line : l.lines)
        right = std::max(right, boxOf(line).right());
    // Along the frame, and long enough for its two end numbers and some of
    // its colours between them however shallow the section: centred on it.
    const double length = std::max(frame.height(), 4.0 * height);
    l.strip = QRectF(right + apart, frame.center().y() - length / 2.0, thickness, length);
    const auto shown =
        fittingBarLabels(bar, l.strip.height(), gap, [&](const QString&) { return height; });
    l.barNumbers = int(shown.size());
    double top = l.strip.top();
    for (const BarLabel& label : shown) {
        const double y =
            l.strip.bottom() -
            (bar.hi > bar.lo ? (label.value - bar.lo) / (bar.hi - bar.lo) * l.strip.height() : 0.0);
        l.lines.push_back({QLineF(l.strip.right() - notch, y, l.strip.right(), y), bar.text, 1});
        const double width = labels.horizontalAdvance(label.text);
        const QRectF box(l.strip.right() + gap, y - height / 2.0, width, height);
        l.texts.push_back({box, label.text, bar.labelFont, labels.ascent(), bar.text});
        top = std::min(top, box.top());
    }
    if (!bar.title.isEmpty())
        l.texts.push_back({QRectF(l.strip.left(), top - gap - titleHeight, titleWidth, titleHeight),
                           bar.title, bar.titleFont, titles.ascent(), bar.text});
}

Layout layOut(const Section& section, const Axes& axes, const ColourBar& bar,
              const Metrics& metrics, double scale)
{
    Layout l;
    l.section = QRectF(0.0, 0.0, section.image.width() * scale, section.image.height() * scale);
    const QRectF frame(section.frame.left() * scale, section.frame.top() * scale,
                       section.frame.width() * scale, section.frame.height() * scale);
    layOutAxes(l, frame, axes, metrics.axes);
    layOutBar(l, frame, bar, metrics.labels, metrics.titles, gapOf(axes.font, metrics.axes));

    l.bounds = l.section;
    for (const Text& t : l.texts)
        l.bounds |= t.box;
    for (const Line& line : l.lines)
        l.bounds |= boxOf(line);
    if (!l.strip.isEmpty())
        l.bounds |= l.strip;
    return l;
}

// Whole pixels around the layout's bounds.
QRect pixelBounds(const Layout& l)
{
    const int left = int(std::floor(l.bounds.left()));
    const int top = int(std::floor(l.bounds.top()));
    const int right = int(std::ceil(l.bounds.right()));
    const int bottom = int(std::ceil(l.bounds.bottom()));
    return QRect(QPoint(left, top), QSize(std::max(1, right - left), std::max(1, bottom - top)));
}

void drawStrip(QPainter& painter, const Layout& l, const ColourBar& bar)
{
    if (l.strip.isEmpty())
        return;
    const QRectF& s = l.strip;
    const auto valueAt = [&](double along, double length) {
        return length > 0.0 ? bar.lo + (bar.hi - bar.lo) * along / length : bar.lo;
    };
    if (l.horizontalStrip) {
        for (int x = int(std::floor(s.left())); x < int(std::ceil(s.right())); ++x)
            painter.fillRect(QRectF(x, s.top(), 1.0, s.height()),
                             bar.colourAt(valueAt(x + 0.5 - s.left(), s.width())));
    } else {
        for (int y = int(std::floor(s.top())); y < int(std::ceil(s.bottom())); ++y)
            painter.fillRect(QRectF(s.left(), y, s.width(), 1.0),
                             bar.colourAt(valueAt(s.bottom() - y - 0.5, s.height())));
    }
}

void drawText(QPainter& painter, const Text& t)
{
    painter.setFont(t.font);
    painter.setPen(t.colour);
    if (!t.upwards) {
        painter.drawText(QPointF(t.box.left(), t.box.top() + t.ascent), t.text);
        return;
    }
    painter.save();
    painter.translate(t.box.left() + t.ascent, t.box.bottom());
    painter.rotate(-90.0);
    painter.drawText(QPointF(0.0, 0.0), t.text);
    painter.restore();
}

} // namespace

QImage compose(const Section& section, const Axes& axes, const ColourBar& bar,
               const QColor& background, QSize room, double maxScale)
{
    room = room.expandedTo(QSize(1, 1));
    const QSizeF base = section.image.size();
    if (base.isEmpty()) {
        QImage empty(room, QImage::Format_RGB32);
        empty.fill(background);
        return empty;
    }
    const auto fits = [&](const Layout& l) {
        const QRect b = pixelBounds(l);
        return b.width() <= room.width() && b.height() <= room.height();
    };

    // The texts keep their size whatever the section's scale, bar the number
    // of ticks and bar numbers: a few rounds settle it. The section keeps at
    // least half the scale it would have alone.
    const double alone =
        std::min({room.width() / base.width(), room.height() / base.height(), maxScale});
    const double least = 0.5 * alone;
    const Metrics metrics{metricsOf(axes.font), metricsOf(bar.labelFont), metricsOf(bar.titleFont)};
    double scale = alone;
    Layout l = layOut(section, axes, bar, metrics, scale);
    for (int round = 0; round < 6; ++round) {
        // A pixel to spare for the rounding of the bounds.
        const double textWidth = l.bounds.width() - scale * base.width();
        const double textHeight = l.bounds.height() - scale * base.height();
        const double next =
            std::max(least, std::min({(room.width() - 1 - textWidth) / base.width(),
                                      (room.height() - 1 - textHeight) / base.height(), maxScale}));
        if (std::fabs(next - scale) <= 1e-3 * scale)
            break;
        scale = next;
        l = layOut(section, axes, bar, metrics, scale);
    }
    while (!fits(l) && scale > least) {
        scale = std::max(least, scale * 0.97);
        l = layOut(section, axes, bar, metrics, scale);
    }
    // Two numbers on each axis and on the bar at least: where the section is
    // too small to hold them apart, it grows, and the picture past room.
    const auto spans = [](double lo, double hi) { return hi > lo && std::isfinite(hi - lo); };
    const auto complete = [&](const Layout& candidate) {
        return (!spans(axes.xMin, axes.xMax) || candidate.xNumbers >= 2) &&
               (!spans(axes.yMin, axes.yMax) || candidate.yNumbers >= 2) &&
               (!bar.colourAt || !spans(bar.lo, bar.hi) || candidate.barNumbers >= 2);
    };
    for (int round = 0; round < 40 && !complete(l); ++round) {
        scale *= 1.1;
        l = layOut(section, axes, bar, metrics, scale);
    }

    const QRect bounds = pixelBounds(l);
    QImage picture(bounds.size(), QImage::Format_RGB32);
    picture.fill(background);
    {
        QPainter painter(&picture);
        painter.translate(-bounds.topLeft());
        // Nearest pixels, as the section was rendered.
        painter.drawImage(l.section, section.image);
        drawStrip(painter, l, bar);
        for (const Line& line : l.lines) {
            painter.setPen(QPen(line.colour, line.width, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(line.line);
        }
        for (const Text& t : l.texts)
            drawText(painter, t);
    }
    return picture;
}

} // namespace sectionpicture
