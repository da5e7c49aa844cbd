#pragma once
// Where the value labels of the contour lines stand: at most one label per
// line, centred on a point of the line, its box whole inside the frame and
// apart from every label placed before it. A line on which no point gives
// such a box goes without a label, so crowded lines and large fonts give
// fewer labels rather than labels on top of each other or over the frame.
//
// The same lines, frame and boxes always give the same labels: lines are
// taken in order, and each line's points from its middle outwards.
//
// Coordinates are display pixels, whichever way y runs; a box is given
// relative to the point the label stands on, as the text renderer measures it.

#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace contourlabels
{

struct Line {
    std::vector<QPointF> points; // in line order
    std::vector<double> values;  // the value at each point
};

struct Label {
    size_t line = 0;  // index in the lines placed
    size_t point = 0; // index of the point the label stands on
    QPointF anchor;   // that point
    QRectF box;       // the label's box on the display
    QString text;
    double value = 0.0;
};

// text(value) is what a label of the value reads; box(text) its box relative
// to its anchor. Boxes keep gap pixels from each other; the frame's edges
// count as touching.
std::vector<Label> place(const std::vector<Line>& lines, const QRectF& frame,
                         const std::function<QString(double)>& text,
                         const std::function<QRectF(const QString&)>& box, double gap);

} // namespace contourlabels
