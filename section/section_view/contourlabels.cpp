#include "contourlabels.h"

namespace contourlabels
{

namespace
{
// Point indices from the middle of a line of n points outwards: m, m + 1,
// m - 1, m + 2, ... A label in the middle of its line reads best.
std::vector<size_t> middleOutwards(size_t n)
{
    std::vector<size_t> order;
    order.reserve(n);
    if (n == 0)
        return order;
    const size_t m = (n - 1) / 2;
    order.push_back(m);
    for (size_t k = 1; order.size() < n; ++k) {
        if (m + k < n)
            order.push_back(m + k);
        if (k <= m)
            order.push_back(m - k);
    }
    return order;
}
} // namespace

std::vector<Label> place(const std::vector<Line>& lines, const QRectF& frame,
                         const std::function<QString(double)>& text,
                         const std::function<QRectF(const QString&)>& box, double gap)
{
    std::vector<Label> placed;
    const QRectF inside = frame.normalized();
    if (inside.isEmpty())
        return placed;
    const auto clear = [&](const QRectF& candidate) {
        // Strictly inside: a box on the frame's edge would cover its line.
        if (!(candidate.left() > inside.left() && candidate.right() < inside.right() &&
              candidate.top() > inside.top() && candidate.bottom() < inside.bottom()))
            return false;
        const QRectF apart = candidate.adjusted(-gap, -gap, gap, gap);
        for (const Label& other : placed)
            if (apart.intersects(other.box))
                return false;
        return true;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        for (size_t k : middleOutwards(line.points.size())) {
            const double value = k < line.values.size() ? line.values[k] : 0.0;
            const QString label = text(value);
            const QRectF candidate = box(label).normalized().translated(line.points[k]);
            if (!clear(candidate))
                continue;
            placed.push_back({i, k, line.points[k], candidate, label, value});
            break;
        }
    }
    return placed;
}

} // namespace contourlabels
