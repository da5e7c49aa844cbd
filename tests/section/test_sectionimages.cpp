// Section pictures: both off-screen renderers against baselines, their sizes
// and failures, the colour range of exports, the screenshot and the VTK to
// Qt image conversion.

#include "builtinpalette.h"
#include "imagecompare.h"
#include "refractiondatastructure.h"
#include "sectionfixture.h"
#include "testenv.h"
#include "vtkviewer.h"

#include <vtkCubeAxesActor.h>
#include <vtkImageData.h>
#include <vtkProperty.h>
#include <vtkTextProperty.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace
{

using sectionfixture::setSection;
using sectionfixture::showView;

// Mean channel difference allowed against a baseline (0..255).
constexpr double Tolerance = 1.0;

int countPixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += wanted(image.pixelColor(x, y));
    return count;
}

bool near(QColor c, int r, int g, int b, int tolerance)
{
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

using Renderer = bool (vtkViewer::*)(int, std::string, const QColor&, bool, bool, int, double);
struct Engine {
    const char* name;
    Renderer render;
};
const Engine Engines[] = {{"old", &vtkViewer::renderToImage},
                          {"new", &vtkViewer::renderExportImage}};

class SectionImages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.setDocument(&doc);
        dir = testenv::freshDir("images");
    }

    TomoDocument doc;
    vtkViewer view;
    std::string dir;
};

} // namespace

// One display type per case, so the long renders spread over the shards.
struct BaselineCase {
    int type;
    bool equidistant, horizontal;
    const char* suffix;
};

void PrintTo(const BaselineCase& c, std::ostream* os)
{
    *os << "type " << c.type << c.suffix;
}

class SectionBaselines : public SectionImages, public ::testing::WithParamInterface<BaselineCase>
{
};

TEST_P(SectionBaselines, BothRenderersMatchTheirBaselines)
{
    const BaselineCase& c = GetParam();
    refractionDataStructure refraction;
    sectionfixture::setShowcase(doc, refraction);
    view.refractionData = &refraction;
    view.showRefraction = true;
    view.setPalette(builtIn("Dark rainbow"));
    showView(view, 640, 400);
    sectionfixture::showcaseContours(view);

    // The export colours the family the view shows with the palette's range.
    sectionfixture::fitPalette(view, c.type);
    view.showProfile(c.type);
    for (const Engine& engine : Engines) {
        SCOPED_TRACE(testing::Message() << engine.name << " type " << c.type << c.suffix);
        const std::string path = dir + "/picture.png";
        ASSERT_TRUE((view.*engine.render)(c.type, path, QColor(255, 255, 255), c.equidistant,
                                          c.horizontal, 1024, 1.0));
        const QString name = QString("%1_type%2%3").arg(engine.name).arg(c.type).arg(c.suffix);
        const auto result = imagecompare::compareWithBaseline(QImage(QString::fromStdString(path)),
                                                              name, Tolerance);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    DisplayTypes, SectionBaselines,
    ::testing::Values(BaselineCase{2, true, false, ""}, BaselineCase{3, true, false, ""},
                      BaselineCase{4, true, false, ""}, BaselineCase{5, true, false, ""},
                      BaselineCase{7, true, false, ""}, BaselineCase{8, true, false, ""},
                      BaselineCase{9, true, false, ""}, BaselineCase{10, true, false, ""},
                      BaselineCase{11, true, false, ""}, BaselineCase{12, true, false, ""},
                      BaselineCase{5, false, true, "_annotated_horizontal"}),
    [](const ::testing::TestParamInfo<BaselineCase>& row) {
        return "type" + std::to_string(row.param.type) +
               (row.param.horizontal ? "_annotated_horizontal" : "");
    });

TEST_F(SectionImages, SizesAndMargins)
{
    setSection(doc, 10, 40, [](uint32_t r, uint32_t) { return 1000.0 + 100.0 * r; });
    view.setPalette(builtIn("Blue to red"));
    showView(view, 400, 300);
    view.showProfile(5);
    const QColor background(200, 220, 240);

    // The render is 4096 x 1024; the title band adds 5 x 50 pixels.
    ASSERT_TRUE(view.renderToImage(5, dir + "/old.png", background, true, false, 4096, 1.0));
    const QImage old(QString::fromStdString(dir + "/old.png"));
    EXPECT_EQ(old.size(), QSize(4096, 1274));
    EXPECT_EQ(old.pixelColor(0, 0), background);
    EXPECT_DOUBLE_EQ(view.exportScale, 1.0);

    // The cropped render fits 60-pixel margins, under a title band.
    ASSERT_TRUE(view.renderExportImage(5, dir + "/new.png", background, true, false, 4096, 1.0));
    const QImage fresh(QString::fromStdString(dir + "/new.png"));
    EXPECT_LE(fresh.width(), 4096);
    EXPECT_GT(fresh.height(), 240);
    const auto isBackground = [&](QColor c) { return c == background; };
    EXPECT_EQ(countPixels(fresh, QRect(0, 0, 60, fresh.height()), isBackground),
              60 * fresh.height());
    EXPECT_EQ(countPixels(fresh, QRect(0, fresh.height() - 60, fresh.width(), 60), isBackground),
              60 * fresh.width());
    EXPECT_LT(
        countPixels(fresh, QRect(60, 0, fresh.width() - 120, fresh.height() - 60), isBackground),
        (fresh.width() - 120) * (fresh.height() - 60));
}

TEST_F(SectionImages, FailuresKeepTheOlderPictureAndSayWhy)
{
    // No section shown yet: nothing to render, and an older picture stays.
    for (const Engine& engine : Engines) {
        SCOPED_TRACE(engine.name);
        vtkViewer blank;
        const std::string older = dir + "/older.png";
        std::ofstream(older) << "an older picture";
        testing::internal::CaptureStderr();
        EXPECT_FALSE((blank.*engine.render)(5, older, Qt::white, true, false, 1024, 1.0));
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
        EXPECT_EQ(testenv::readText(older), "an older picture");
    }

    setSection(doc, 4, 16, [](uint32_t r, uint32_t) { return 1000.0 + 100.0 * r; });
    showView(view, 400, 300);
    view.showProfile(5);
    // A missing folder, a folder standing at the path, and a full disk
    // through a link: refused with the reason, nothing created or replaced.
    std::filesystem::create_directory(dir + "/folder.png");
    std::filesystem::create_symlink("/dev/full", dir + "/full.png");
    const struct {
        std::string path;
        const char* reason;
    } targets[] = {
        {dir + "/missing/p.png", "does not exist"},
        {dir + "/folder.png", "not a regular file"},
        {dir + "/full.png", "not a regular file"},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.path);
        for (const Engine& engine : Engines) {
            SCOPED_TRACE(engine.name);
            testing::internal::CaptureStderr();
            EXPECT_FALSE((view.*engine.render)(5, t.path, Qt::white, true, false, 512, 1.0));
            testing::internal::GetCapturedStderr();
            EXPECT_NE(view.pictureProblem().find(t.reason), std::string::npos)
                << view.pictureProblem();
        }
        testing::internal::CaptureStderr();
        EXPECT_FALSE(view.saveScreenshot(t.path, 1.0));
        testing::internal::GetCapturedStderr();
        EXPECT_NE(view.pictureProblem().find(t.reason), std::string::npos) << view.pictureProblem();
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/folder.png"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "/full.png"));

    // A success clears the reason.
    EXPECT_TRUE(view.saveScreenshot(dir + "/shot.png", 1.0));
    EXPECT_EQ(view.pictureProblem(), "");
}

TEST_F(SectionImages, VelocityExportIgnoresARangeFittedToAnotherFamily)
{
    // 1000 m/s with a 1500 m/s block, and one 2000 m/s cell in a corner.
    setSection(doc, 20, 100, [](uint32_t r, uint32_t c) {
        if (r == 19 && c == 99)
            return 2000.0;
        return r >= 5 && r < 15 && c >= 45 && c < 55 ? 1500.0 : 1000.0;
    });
    ColorPalette palette = builtIn("Blue to red");
    palette.min_db = 1000;
    palette.max_db = 2000;
    view.setPalette(palette);
    showView(view, 640, 400);
    // The main window fits the palette to the Laplacian it shows.
    view.showProfile(10);
    palette.min_db = -500;
    palette.max_db = 500;
    view.setPalette(palette);

    for (const Engine& engine : Engines) {
        SCOPED_TRACE(engine.name);
        const std::string path = dir + "/velocity.png";
        ASSERT_TRUE((view.*engine.render)(5, path, Qt::white, true, false, 1024, 1.0));
        const QImage image(QString::fromStdString(path));
        // Velocity over its own range, 1000 .. 2000: the block is half-way.
        const int block =
            countPixels(image, image.rect(), [](QColor c) { return near(c, 128, 0, 128, 3); });
        const int surrounding =
            countPixels(image, image.rect(), [](QColor c) { return near(c, 0, 0, 255, 3); });
        EXPECT_GT(block, 150); // the block is about 20 x 15 pixels
        EXPECT_GT(surrounding, 10 * block);
    }
}

// What a picture's pixels say, below its title line: the axes' numbers and
// titles (drawn green here), the frame with its ticks (yellow), the colour
// bar's texts (grey to black) and the bar's colours (the palette runs from
// blue to red without green).
struct PictureInk {
    QImage picture;
    int first = 0;         // the first row below the title line
    QRect frame;           // between the frame's lines, the lines included
    QRect band;            // the bar's colour strip
    QImage numbers, lines; // masks, 255 where the pixel is of the kind
    std::vector<QPoint> barText;

    static bool isNumber(QRgb c) { return qGreen(c) > qRed(c) + 60 && qGreen(c) > qBlue(c) + 60; }
    static bool isLine(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80; }
    static bool isBarText(QRgb c)
    {
        return std::abs(qRed(c) - qGreen(c)) < 24 && std::abs(qGreen(c) - qBlue(c)) < 24 &&
               QColor(c).value() < 160;
    }
    static bool isPalette(QRgb c) { return qGreen(c) < 40 && qRed(c) + qBlue(c) > 200; }

    explicit PictureInk(const QImage& image, bool horizontalBar)
        : picture(image.convertToFormat(QImage::Format_RGB32)),
          numbers(picture.size(), QImage::Format_Grayscale8),
          lines(picture.size(), QImage::Format_Grayscale8)
    {
        const auto titleLines = imagecompare::inkRuns(picture, picture.rect(), Qt::Vertical);
        first = titleLines.empty() ? 0 : titleLines[0].second + 1;
        numbers.fill(0);
        lines.fill(0);
        std::vector<int> lineRows(picture.height()), lineColumns(picture.width());
        for (int y = first; y < picture.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (isNumber(row[x]))
                    numbers.setPixel(x, y, 255);
                else if (isLine(row[x])) {
                    lines.setPixel(x, y, 255);
                    ++lineRows[y];
                    ++lineColumns[x];
                } else if (isBarText(row[x]))
                    barText.push_back({x, y});
            }
        }
        // The frame's sides are the longest lines; ticks are short.
        const auto sides = [](const std::vector<int>& counts) {
            const int longest = *std::max_element(counts.begin(), counts.end());
            int lo = -1, hi = -1;
            for (int i = 0; i < int(counts.size()); ++i)
                if (longest > 0 && counts[i] >= longest / 2) {
                    lo = lo < 0 ? i : lo;
                    hi = i;
                }
            return std::make_pair(lo, hi);
        };
        const auto [top, bottom] = sides(lineRows);
        const auto [left, right] = sides(lineColumns);
        frame = QRect(QPoint(left, top), QPoint(right, bottom));
        // The strip stands below the frame or right of it.
        for (int y = first; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if ((horizontalBar ? y > frame.bottom() + 2 : x > frame.right() + 2) &&
                    isPalette(picture.pixel(x, y)))
                    band |= QRect(x, y, 1, 1);
    }

    static bool set(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x] != 0; }
    int count(const QImage& mask, const QRect& area) const
    {
        int n = 0;
        const QRect a = area & mask.rect();
        for (int y = a.top(); y <= a.bottom(); ++y)
            for (int x = a.left(); x <= a.right(); ++x)
                n += set(mask, x, y);
        return n;
    }
    bool near(const QImage& mask, QPoint p, int distance) const
    {
        return count(mask, QRect(p - QPoint(distance, distance),
                                 QSize(2 * distance + 1, 2 * distance + 1))) > 0;
    }
    // The rows of the first line of numbers under the frame.
    int xNumbersHeight() const
    {
        QImage below = picture.copy(QRect(frame.left(), frame.bottom() + 2, frame.width(),
                                          picture.height() - frame.bottom() - 2));
        for (int y = 0; y < below.height(); ++y)
            for (int x = 0; x < below.width(); ++x)
                below.setPixel(x, y,
                               isNumber(below.pixel(x, y)) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        const auto rows = imagecompare::inkRuns(below, below.rect(), Qt::Vertical);
        return rows.empty() ? 0 : rows[0].second - rows[0].first + 1;
    }
};

// Mask runs: the maximal runs of rows (Qt::Vertical) or columns
// (Qt::Horizontal) of area that hold a set pixel, runs less than `merge`
// apart counted as one (the digits of one number).
std::vector<std::pair<int, int>> maskRuns(const QImage& mask, QRect area, Qt::Orientation across,
                                          int merge = 1)
{
    area &= mask.rect();
    const bool rows = across == Qt::Vertical;
    std::vector<std::pair<int, int>> runs;
    for (int i = rows ? area.top() : area.left(); i <= (rows ? area.bottom() : area.right()); ++i) {
        bool set = false;
        for (int k = rows ? area.left() : area.top();
             k <= (rows ? area.right() : area.bottom()) && !set; ++k)
            set = PictureInk::set(mask, rows ? k : i, rows ? i : k);
        if (!set)
            continue;
        if (!runs.empty() && i - runs.back().second <= merge)
            runs.back().second = i;
        else
            runs.push_back({i, i});
    }
    return runs;
}

// The checks every picture passes, whatever its grid, renderer and scale:
// the axes' numbers and titles stand outside the frame, clear of its lines
// and ticks; the colour bar's title and numbers keep clear of the axes;
// nothing is cut off at the picture's edges; the bar's numbers stand in one
// row (one column) beside its strip, two at least where they are readable.
void expectTextsApartAndWhole(const PictureInk& ink, bool horizontal, bool readable)
{
    const QImage& picture = ink.picture;
    ASSERT_TRUE(ink.frame.isValid()) << "no frame";
    ASSERT_TRUE(ink.band.isValid()) << "no colour strip";
    if (readable) {
        EXPECT_GT(ink.count(ink.numbers, picture.rect()), 50) << "no axis numbers";
        EXPECT_GT(ink.barText.size(), 50u) << "no colour bar numbers";
    }
    // Axis numbers: outside the frame, off its lines and ticks, inside the
    // picture.
    EXPECT_EQ(ink.count(ink.numbers, ink.frame), 0) << "axis numbers inside the frame";
    int onLines = 0, numbersAtEdge = 0;
    for (int y = ink.first; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (PictureInk::set(ink.numbers, x, y)) {
                onLines += ink.near(ink.lines, {x, y}, 1);
                numbersAtEdge += x < 2 || x >= picture.width() - 2 || y >= picture.height() - 2;
            }
    EXPECT_EQ(onLines, 0) << "axis numbers on the frame's lines or ticks";
    EXPECT_EQ(numbersAtEdge, 0) << "axis numbers cut off";
    // The bar's texts: clear of the axes, inside the picture. (Dark grey
    // inside the frame is the section's own: contour lines and labels.)
    int touching = 0, atEdge = 0;
    for (const QPoint& p : ink.barText) {
        if (ink.frame.adjusted(-1, -1, 1, 1).contains(p))
            continue;
        atEdge += p.x() < 2 || p.x() >= picture.width() - 2 || p.y() >= picture.height() - 2;
        touching += ink.near(ink.numbers, p, 3) || ink.near(ink.lines, p, 3);
    }
    EXPECT_EQ(touching, 0) << "the colour bar's texts run into the axes";
    EXPECT_EQ(atEdge, 0) << "the colour bar's texts are cut off";
    // One row of numbers under a horizontal strip; beside a vertical one,
    // lines of numbers that begin in one column.
    if (horizontal) {
        const auto rows =
            imagecompare::inkRuns(picture,
                                  QRect(QPoint(0, ink.band.bottom() + 1),
                                        QPoint(picture.width() - 1, picture.height() - 1)),
                                  Qt::Vertical);
        EXPECT_EQ(rows.size(), readable ? 1u : rows.size()) << "the bar's numbers leave their row";
        EXPECT_LE(rows.size(), 1u) << "the bar's numbers leave their row";
    } else {
        const QRect beside(QPoint(ink.band.right() + 1, ink.band.top()),
                           QPoint(picture.width() - 1, ink.band.bottom()));
        const auto lines = imagecompare::inkRuns(picture, beside, Qt::Vertical);
        if (readable) {
            EXPECT_GE(lines.size(), 2u) << "fewer than two numbers on the bar";
        }
        // Left-aligned, bar the glyphs' own side bearings.
        std::set<int> starts;
        int tallest = 0;
        for (const auto& [top, bottom] : lines) {
            starts.insert(imagecompare::inkBounds(picture, QRect(QPoint(beside.left(), top),
                                                                 QPoint(beside.right(), bottom)))
                              .left());
            tallest = std::max(tallest, bottom - top + 1);
        }
        if (!starts.empty()) {
            EXPECT_LE(*starts.rbegin() - *starts.begin(), std::max(2, tallest / 6))
                << "the bar's numbers leave their column";
        }
    }
}

// Colours the view's axes as PictureInk reads them: numbers and titles
// green, lines yellow. Both renderers take their axes' colours from there.
void colourAxesForInk(vtkViewer& view)
{
    for (int axis = 0; axis < 2; ++axis) {
        view.cubeAxes->GetTitleTextProperty(axis)->SetColor(0.0, 1.0, 0.0);
        view.cubeAxes->GetLabelTextProperty(axis)->SetColor(0.0, 1.0, 0.0);
    }
    view.cubeAxes->GetXAxesLinesProperty()->SetColor(1.0, 1.0, 0.0);
    view.cubeAxes->GetYAxesLinesProperty()->SetColor(1.0, 1.0, 0.0);
}

// Seven stops from blue to red, as many numbers as a long palette has, and
// no green that PictureInk would take for the axes.
ColorPalette sevenStops()
{
    ColorPalette seven = builtIn("Blue to red");
    seven.color_gradient.color.clear();
    for (int k = 0; k <= 6; ++k)
        seven.color_gradient.color.push_back({k / 6.0, 0.0, 1.0 - k / 6.0, k / 6.0});
    return seven;
}

// From the smallest font scale to the largest, in both renderers, with either
// bar and either kind of bar numbers, the texts stand apart and whole
// (expectTextsApartAndWhole). The classic renderer's axis numbers grow with
// the scale.
TEST_F(SectionImages, ColourBarClearOfTheAxesAtFontScales)
{
    refractionDataStructure refraction;
    sectionfixture::setShowcase(doc, refraction);
    view.setPalette(sevenStops());
    view.showMarkers = false;
    showView(view, 640, 400);
    sectionfixture::fitPalette(view, 5);
    view.showProfile(5);
    colourAxesForInk(view);

    for (const Engine& engine : Engines)
        for (const bool horizontal : {false, true})
            for (const bool equidistant : {true, false}) {
                std::map<double, int> numberHeights;
                for (const double scale : {0.1, 1.0, 2.5, 4.0}) {
                    SCOPED_TRACE(testing::Message()
                                 << engine.name << " horizontal " << horizontal << " equidistant "
                                 << equidistant << " scale " << scale);
                    const std::string path = dir + "/profile.png";
                    ASSERT_TRUE((view.*engine.render)(5, path, Qt::white, equidistant, horizontal,
                                                      2048, scale));
                    const PictureInk ink(QImage(QString::fromStdString(path)), horizontal);
                    expectTextsApartAndWhole(ink, horizontal, scale >= 1.0);
                    numberHeights[scale] = ink.xNumbersHeight();
                    if (testing::Test::HasFailure())
                        ink.picture.save(imagecompare::outputPath(QString("bar_%1_%2_%3_%4.png")
                                                                      .arg(engine.name)
                                                                      .arg(horizontal)
                                                                      .arg(equidistant)
                                                                      .arg(scale)));
                }
                // The scale reaches the classic renderer's axis numbers too.
                if (engine.render == &vtkViewer::renderToImage) {
                    EXPECT_GE(numberHeights[2.5], 2 * numberHeights[1.0]);
                }
            }
}

// A shallow, wide section (134 m x 30 m) in both renderers at font scales 1,
// 2.5 and 4, with each contour label setting ("Less", "Normal", "More";
// each row also takes one kind of colour bar). At every scale:
// - the section is at least half as wide as the new renderer draws it at
//   scale 1;
// - each axis shows two numbers at least, the colour bar its two end values;
// - the contour labels, as their placement measured them, stand apart and
//   inside the section, and some are placed;
// - the texts stand apart and whole (expectTextsApartAndWhole).
struct ShallowCase {
    const Engine* engine;
    double scale;
    int labels; // 0 "Less", 1 "Normal", 2 "More"
};

void PrintTo(const ShallowCase& c, std::ostream* os)
{
    *os << c.engine->name << " scale " << c.scale << " labels " << c.labels;
}

class ShallowSections : public SectionImages, public ::testing::WithParamInterface<ShallowCase>
{
};

TEST_P(ShallowSections, SectionNumbersAndLabelsReadable)
{
    const ShallowCase& c = GetParam();
    sectionfixture::setShallowWide(doc);
    view.setPalette(sevenStops());
    showView(view, 640, 400);
    sectionfixture::shallowContours(view);
    sectionfixture::fitPalette(view, 2);
    view.showProfile(2);
    colourAxesForInk(view);
    // Titles cyan, so that only numbers are counted below.
    for (int axis = 0; axis < 2; ++axis)
        view.cubeAxes->GetTitleTextProperty(axis)->SetColor(0.0, 1.0, 1.0);
    view.setContourLabelMinPoints(c.labels);
    // The bar: evenly spaced numbers, the palette's stops, the stops under
    // the section.
    const bool equidistant = c.labels == 0;
    const bool horizontal = c.labels == 2;

    const std::string path = dir + "/shallow.png";
    // The new renderer's section at scale 1 with the same bar, once per bar.
    static std::map<std::pair<bool, bool>, int> references;
    int& reference = references[{equidistant, horizontal}];
    if (reference == 0) {
        ASSERT_TRUE(view.renderExportImage(2, path, Qt::white, equidistant, horizontal, 2048, 1.0));
        reference = PictureInk(QImage(QString::fromStdString(path)), horizontal).frame.width();
    }
    ASSERT_GT(reference, 900) << "the new renderer's section at scale 1";

    ASSERT_TRUE(
        (view.*c.engine->render)(2, path, Qt::white, equidistant, horizontal, 2048, c.scale));
    const PictureInk ink(QImage(QString::fromStdString(path)), horizontal);
    const QImage& picture = ink.picture;
    expectTextsApartAndWhole(ink, horizontal, true);
    EXPECT_GE(2 * ink.frame.width(), reference) << "the section is narrower than half";

    // Elevations: one line per number, left of the frame, each ending at the
    // column the numbers are aligned on.
    const QRect left(QPoint(0, ink.first), QPoint(ink.frame.left() - 1, ink.frame.bottom()));
    const QRect leftInk = [&] {
        QRect box;
        for (int y = left.top(); y <= left.bottom(); ++y)
            for (int x = left.left(); x <= left.right(); ++x)
                if (PictureInk::set(ink.numbers, x, y))
                    box |= QRect(x, y, 1, 1);
        return box;
    }();
    ASSERT_TRUE(leftInk.isValid()) << "no elevation numbers";
    const QRect lastDigits(QPoint(leftInk.right() - 3, ink.frame.top() - leftInk.height()),
                           QPoint(leftInk.right(), ink.frame.bottom() + leftInk.height()));
    EXPECT_GE(maskRuns(ink.numbers, lastDigits, Qt::Vertical).size(), 2u)
        << "fewer than two elevation numbers";
    // Distances: the first line of numbers under the frame.
    const int height = ink.xNumbersHeight();
    ASSERT_GT(height, 0) << "no distance numbers";
    int top = ink.frame.bottom() + 2;
    while (top < picture.height() && ink.count(ink.numbers, QRect(ink.frame.left() - 200, top,
                                                                  ink.frame.width() + 400, 1)) == 0)
        ++top;
    const QRect row(QPoint(0, top), QPoint(picture.width() - 1, top + height - 1));
    EXPECT_GE(maskRuns(ink.numbers, row, Qt::Horizontal, height / 2).size(), 2u)
        << "fewer than two distance numbers";

    // The bar's two end values: numbers centred on both ends of its strip,
    // whose ink crosses the end's row (column).
    if (horizontal) {
        const int below = ink.band.bottom() + 1;
        for (int end : {ink.band.left(), ink.band.right()})
            EXPECT_FALSE(imagecompare::inkRuns(
                             picture,
                             QRect(QPoint(end - 4, below), QPoint(end + 4, picture.height() - 1)),
                             Qt::Vertical)
                             .empty())
                << "no number at the strip's end at column " << end;
    } else {
        const int beside = ink.band.right() + 1;
        for (int end : {ink.band.top(), ink.band.bottom()})
            EXPECT_FALSE(imagecompare::inkRuns(
                             picture,
                             QRect(QPoint(beside, end - 2), QPoint(picture.width() - 1, end + 2)),
                             Qt::Vertical)
                             .empty())
                << "no number at the strip's end at row " << end;
    }

    // The contour labels from their boxes as the placement measured them.
    const vtkViewer::ContourLabelPlacement& placement = view.contourLabelPlacement();
    ASSERT_FALSE(placement.frame.isEmpty());
    EXPECT_GE(placement.lines, 2u);
    EXPECT_FALSE(placement.labels.empty()) << "no contour label at all";
    for (size_t i = 0; i < placement.labels.size(); ++i) {
        const QRectF& box = placement.labels[i].box;
        EXPECT_FALSE(box.isEmpty());
        EXPECT_TRUE(placement.frame.contains(box)) << "label " << i << " crosses the frame";
        for (size_t j = i + 1; j < placement.labels.size(); ++j)
            EXPECT_FALSE(box.intersects(placement.labels[j].box))
                << "labels " << i << " and " << j << " overlap";
    }
    if (testing::Test::HasFailure())
        picture.save(imagecompare::outputPath(
            QString("shallow_%1_%2_%3.png").arg(c.engine->name).arg(c.scale).arg(c.labels)));
}

std::vector<ShallowCase> shallowCases()
{
    std::vector<ShallowCase> cases;
    for (const Engine& engine : Engines)
        for (double scale : {1.0, 2.5, 4.0})
            for (int labels : {0, 1, 2})
                cases.push_back({&engine, scale, labels});
    return cases;
}

std::string shallowName(const ::testing::TestParamInfo<ShallowCase>& row)
{
    static const char* const settings[] = {"Less", "Normal", "More"};
    return std::string(row.param.engine->name) + "_scale" +
           std::to_string(int(row.param.scale * 10)) + "_" + settings[row.param.labels];
}

INSTANTIATE_TEST_SUITE_P(ScalesAndLabels, ShallowSections, ::testing::ValuesIn(shallowCases()),
                         shallowName);

// The screenshot is the view times the typed scale, whole or not, with its
// texts (and lines) scaled with it: nothing it shows on screen runs over the
// picture's edges, and the title keeps its size relative to the picture.
TEST_F(SectionImages, ScreenshotEnlargesTheView)
{
    setSection(doc, 10, 40, [](uint32_t r, uint32_t) { return 1000.0 + 100.0 * r; });
    doc.title = "Screenshot";
    view.setPalette(builtIn("Blue to red"));
    showView(view, 800, 600);
    view.showProfile(5);

    // The title's letters: the first line of ink in the left half of the top quarter.
    const auto titleHeight = [](const QImage& shot) {
        const auto runs = imagecompare::inkRuns(
            shot, QRect(0, 0, shot.width() / 2, shot.height() / 4), Qt::Vertical);
        return runs.empty() ? 0 : runs.front().second - runs.front().first + 1;
    };
    int screenTitle = 0;
    for (const double scale : {1.0, 0.5, 1.5, 2.0, 2.5}) {
        SCOPED_TRACE(scale);
        const std::string path = dir + "/shot.png";
        ASSERT_TRUE(view.saveScreenshot(path, scale));
        const QImage shot(QString::fromStdString(path));
        EXPECT_NEAR(shot.width(), 800 * scale, 1.0);
        EXPECT_NEAR(shot.height(), 600 * scale, 1.0);
        const int w = shot.width(), h = shot.height();
        for (const QRect& edge :
             {QRect(0, 0, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h), QRect(w - 1, 0, 1, h)})
            EXPECT_TRUE(imagecompare::inkBounds(shot, edge).isNull())
                << "ink on the edge " << edge.x() << "," << edge.y();
        const int title = titleHeight(shot);
        if (scale == 1.0)
            screenTitle = title;
        EXPECT_GT(title, 0) << "no title";
        EXPECT_NEAR(title, screenTitle * scale, 0.2 * screenTitle * scale + 1.0);
        EXPECT_EQ(view.fontScale, 1.0);
        if (testing::Test::HasFailure())
            shot.save(imagecompare::outputPath(QString("screenshot_%1.png").arg(scale)));
    }
}

TEST(ImageConversion, RowsRunTopDown)
{
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(2, 2, 1);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    auto* p = static_cast<unsigned char*>(image->GetScalarPointer());
    const unsigned char pixels[4][4] = {
        {255, 0, 0, 9}, {0, 255, 0, 9}, {0, 0, 255, 9}, {1, 2, 3, 9}};
    std::copy(&pixels[0][0], &pixels[0][0] + 16, p);
    const QImage q = vtkViewer::imageDataToQImage(image);
    ASSERT_EQ(q.size(), QSize(2, 2));
    EXPECT_EQ(q.format(), QImage::Format_RGB32);
    // VTK's row 0 is the bottom row.
    EXPECT_EQ(q.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(q.pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(q.pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(q.pixelColor(1, 0), QColor(1, 2, 3));
    EXPECT_TRUE(vtkViewer::imageDataToQImage(nullptr).isNull());
}
