#pragma once
// The texts around an exported picture of the section, set with Qt on the
// rendered section: the frame with its ticks, the axis numbers and unit
// titles, and the colour bar with its numbers and title. Text sizes come from
// the fonts alone; the section image is scaled to the room the texts leave, so
// that no text runs into the section, into another text or off the picture,
// whatever the font size. Numbers that cannot stand apart are left out: an
// axis takes a longer tick step, the bar shows fewer of its numbers (always
// in one row or column, in order). Each axis keeps two numbers at least, and
// the bar its two end values: its strip is never shorter than they need.
//
// Coordinates: image pixels, y downwards. The section's extent is given in
// metres (x along the line, y the elevation, growing upwards).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace sectionpicture
{

// The rendered section: the image holds the section and what stands on it
// (markers, overlays); frame is the section's extent in the image's pixels and
// lies inside it.
struct Section {
    QImage image;
    QRectF frame;
};

struct Axes {
    double xMin = 0.0, xMax = 0.0; // metres along the line
    double yMin = 0.0, yMax = 0.0; // elevation in metres
    QString xTitle, yTitle;        // below the x numbers, left of the y numbers
    QFont font;                    // numbers and titles, in pixel size
    QColor xNumbers, yNumbers, xTitleColour, yTitleColour;
    QColor xLine, yLine; // the frame's horizontal and vertical sides and ticks
    int lineWidth = 1;
};

struct BarLabel {
    double value = 0.0;
    QString text;
};

struct ColourBar {
    std::function<QColor(double)> colourAt;
    double lo = 0.0, hi = 1.0;
    // Either numbers evenly spaced from lo to hi (evenCount of them, written by
    // format; fewer evenly spaced ones when they do not fit) or, with
    // evenCount 0, the given labels in value order (those that fit, the first
    // and the last kept first).
    int evenCount = 0;
    std::function<QString(double)> format;
    std::vector<BarLabel> labels;
    QString title;
    QFont labelFont, titleFont; // in pixel size
    QColor text = Qt::black;
    bool horizontal = false;
    int thickness = 8; // of the colour strip, in pixels
};

// The section with its axes and bar on the background, no larger than room:
// the section is scaled by the largest factor, at most maxScale, that leaves
// everything inside room. The section keeps at least half the scale it would
// have alone in room; where the texts need more, the picture is larger than
// room rather than the texts smaller. Where an axis would show fewer than two
// numbers, the section grows until it shows two, past maxScale if need be.
QImage compose(const Section& section, const Axes& axes, const ColourBar& bar,
               const QColor& background, QSize room, double maxScale);

} // namespace sectionpicture
