/*
 * Test helpers that judge rendered images. compareWithBaseline converts the image to RGB32 and
 * checks it against a stored PNG, first by size and then by mean channel difference. Whenever the
 * check cannot pass, it saves the rendering to the output folder. inkRuns scans rows or columns
 * for pixels darker than grey 128 and merges neighbouring ones into runs; inkBounds builds a box
 * from the outermost runs in both directions. colourDistance and redPixels give simpler per-pixel
 * measures.
 */
#include "imagecompare.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace imagecompare
{
QString outputPath(const QString& fileName)
{
    // The folder is created on every call, so a later save into the returned path does not fail
    // for a missing directory.
    QDir().mkpath(TERVANELO_TEST_OUTPUT);
    return QString(TERVANELO_TEST_OUTPUT) + "/" + fileName;
}

int colourDistance(QColor a, QColor b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

Result compareWithBaseline(const QImage& image, const QString& name, double tolerance)
{
    Result result;
    const QString baselinePath = QString(TERVANELO_BASELINES) + "/" + name + ".png";
    const QString savedPath = outputPath(name + ".png");
    // Converting to RGB32 lets the comparison loop read every row as QRgb words, whatever format
    // the caller's image had.
    const QImage rendered = image.convertToFormat(QImage::Format_RGB32);

    // With no baseline, only TERVANELO_UPDATE_BASELINES set exactly to "1" writes one and passes;
    // any other value, or none, fails with the rendering saved.
    if (!QFileInfo::exists(baselinePath)) {
        const char* update = std::getenv("TERVANELO_UPDATE_BASELINES");
        if (update && QString(update) == "1") {
            QDir().mkpath(QFileInfo(baselinePath).path());
            rendered.save(baselinePath);
            result.ok = true;
            result.message = "baseline written: " + baselinePath;
            return result;
        }
        rendered.save(savedPath);
        result.message = "no baseline " + baselinePath + "; rendered image saved as " + savedPath;
        return result;
    }

    // The baseline gets the same conversion, so both scan lines share one pixel layout.
    const QImage baseline = QImage(baselinePath).convertToFormat(QImage::Format_RGB32);
    if (baseline.size() != rendered.size()) {
        rendered.save(savedPath);
        result.message = QString("size %1x%2 differs from baseline %3x%4; saved as %5")
                             .arg(rendered.width())
                             .arg(rendered.height())
                             .arg(baseline.width())
                             .arg(baseline.height())
                             .arg(savedPath);
        return result;
    }

    double sum = 0.0;
    // Example: in a 2x1 image where one pixel differs by 30 in red alone, sum is 30 and the mean
    // is 30 / (3*2*1) = 5.
    for (int y = 0; y < rendered.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(baseline.constScanLine(y));
        for (int x = 0; x < rendered.width(); ++x)
            sum += std::abs(qRed(a[x]) - qRed(b[x])) + std::abs(qGreen(a[x]) - qGreen(b[x])) +
                   std::abs(qBlue(a[x]) - qBlue(b[x]));
    }
    result.meanDifference = sum / (3.0 * rendered.width() * rendered.height());
    // A mean exactly equal to tolerance still passes.
    result.ok = result.meanDifference <= tolerance;
    if (!result.ok) {
        rendered.save(savedPath);
        result.message = QString("mean difference %1 exceeds %2; rendered image saved as %3")
                             .arg(result.meanDifference)
                             .arg(tolerance)
                             .arg(savedPath);
    }
    return result;
}
std::vector<std::pair<int, int>> inkRuns(const QImage& image, QRect area, Qt::Orientation across)
{
    // Clipping to the image keeps every pixel() call below inside it.
    area = area.intersected(image.rect());
    // With Qt::Vertical each index i is a row and the inner loop walks its columns; otherwise i is
    // a column and the inner loop walks its rows.
    const bool rows = across == Qt::Vertical;
    const int first = rows ? area.top() : area.left();
    const int last = rows ? area.bottom() : area.right();
    std::vector<std::pair<int, int>> runs;
    for (int i = first; i <= last; ++i) {
        bool ink = false;
        const int from = rows ? area.left() : area.top();
        const int to = rows ? area.right() : area.bottom();
        // The scan of a line stops at its first dark pixel.
        for (int k = from; k <= to && !ink; ++k)
            ink = qGray(rows ? image.pixel(k, i) : image.pixel(i, k)) < 128;
        if (!ink)
            continue;
        // A run is extended only when it ended on the previous line, so ink in rows 3, 4, 5 and 8
        // gives runs (3,5) and (8,8).
        if (!runs.empty() && runs.back().second == i - 1)
            runs.back().second = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

QRect inkBounds(const QImage& image, QRect area)
{
    const auto rows = inkRuns(image, area, Qt::Vertical);
    const auto columns = inkRuns(image, area, Qt::Horizontal);
    // A row holding ink implies some column does too, so checking rows alone decides the null
    // result.
    if (rows.empty())
        return {};
    return QRect(QPoint(columns.front().first, rows.front().first),
                 QPoint(columns.back().second, rows.back().second));
}

int redPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 only when red beats both green and blue by more than 60:
            // (200,100,100) counts, (200,150,100) does not.
            count += c.red() - c.green() > 60 && c.red() - c.blue() > 60;
        }
    return count;
}

} // namespace imagecompare
