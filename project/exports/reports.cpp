/*
 * Builds the two survey reports as Qt rich-text documents: the caller's pictures as image
 * resources, then the shot, geographic and travel-time tables. writeOdtReport assembles one
 * QTextDocument and serialises it into a byte array with QTextDocumentWriter. writePdfReport
 * paints one QTextDocument per picture page on A4 landscape, then switches the same QPdfWriter to
 * A3 portrait for the travel-time tables, which drawPaged spreads over pages.
 * insertTravelTimeTable builds every cell as a string before the table exists, so the ODT path can
 * size the columns with fitOdtColumns. Both reports end in writeWholeFile.
 */
#include "reports.h"

#include "tomodocument.h"
#include "wholefile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <functional>

namespace
{

// Six significant digits in the shortest form: 0.0756134 stays as it is, and 1234567 becomes
// 1.23457e+06.
QString num(double v)
{
    return QString::number(v, 'g', 6);
}

// Map coordinates to the millimetre: six significant digits would put a
// northing metres off, in scientific notation.
QString mapCoordinate(double v)
{
    return QString::number(v, 'f', 3);
}

// The shot's column header: its file name or, for a shot known only by its
// travel times, its position.
QString shotLabel(const TomoDocument& doc, size_t record)
{
    const QString name = shotFileName(doc, record);
    if (!name.isEmpty())
        return name;
    QString x = num(doc.ttArray[record].shotPos2d.x);
    // Negative positions get a true minus sign (U+2212) instead of the ASCII hyphen, so the label
    // reads x = −12.5 m.
    x.replace('-', QChar(0x2212));
    return QCoreApplication::translate("Reports", "x = %1 m").arg(x);
}

QTextTable* insertTable(QTextCursor& cursor, int rows, int columns)
{
    QTextTableFormat format;
    format.setCellPadding(2);
    // With one header row, the first row repeats on every page the table is broken across.
    format.setHeaderRowCount(1);
    // Each table is appended after everything already in the document.
    cursor.movePosition(QTextCursor::End);
    return cursor.insertTable(rows, columns, format);
}

void setCell(QTextTable* table, int row, int column, const QString& text)
{
    // The row and column must lie inside the table.
    QTextCursor c = table->cellAt(row, column).firstCursorPosition();
    c.insertText(text);
}

enum class TableStyle { Odt, Pdf };

// The text width of an A4 page with 2 cm margins, the page a word processor
// gives a document that names none, in points.
constexpr double kOdtTextWidth = 481.0;
constexpr double kOdtTableFont = 10.0; // points
constexpr double kOdtSmallestFont = 6.0;

// ODT travel-time tables: a word processor breaks a word that does not fit its
// column, so "0.075613" would wrap as "0.07561 / 3". Each column gets room for
// its widest word, and a table too wide for the page gets a smaller font.
// Returns the font size in points and sets the columns' relative widths.
double fitOdtColumns(const std::vector<QStringList>& cells, QTextTableFormat& format)
{
    // Widths are measured with the application font at 10 points, which is why the slack below
    // covers a word processor's different metrics.
    QFont font = QGuiApplication::font();
    font.setPointSizeF(kOdtTableFont);
    const QFontMetricsF metrics(font);
    // Room for the padding and borders, and for a word processor's own
    // metrics of the same font.
    const double slack = 1.15;
    const double padding = 2.0 * format.cellPadding() + 2.0 * format.border() + 2.0;
    std::vector<double> widest;
    for (const QStringList& row : cells)
        for (int c = 0; c < row.size(); ++c) {
            // Rows may differ in length, so widest grows to match the longest row.
            if (size_t(c) >= widest.size())
                widest.resize(size_t(c) + 1, 0.0);
            // Cells are split at spaces, and only the longest word of each column counts: a shot
            // header wraps between its words, and a cell such as "0.0756 / 0.0712" counts as three
            // words, the slash included.
            for (const QString& word : row[c].split(' ', Qt::SkipEmptyParts))
                widest[size_t(c)] = std::max(widest[size_t(c)], metrics.horizontalAdvance(word));
        }
    // Advances are in pixels at 96 per inch; the page is in points.
    double total = 0.0;
    for (double& w : widest) {
        // For example, a 60 px word becomes 45 pt, has the padding added, and is then multiplied
        // by 1.15.
        w = (w * 72.0 / 96.0 + padding) * slack;
        total += w;
    }
    double size = kOdtTableFont;
    // The font shrinks in proportion to the overflow, down to a floor: a total of 600 pt gives 10
    // × 481 / 600 ≈ 8.0 pt, and 1000 pt would give 4.8 pt, which is raised to 6 pt. The column
    // widths keep their 10-point measures.
    if (total > kOdtTextWidth)
        size = std::max(kOdtSmallestFont, kOdtTableFont * kOdtTextWidth / total);
    QVector<QTextLength> widths;
    for (double w : widest)
        widths.append(QTextLength(QTextLength::FixedLength, w));
    format.setColumnWidthConstraints(widths);
    // The table's width is fixed to the sum of its columns.
    format.setWidth(QTextLength(QTextLength::FixedLength, total));
    return size;
}

// Records first .. first+count-1 against every geophone of every spread.
void insertTravelTimeTable(QTextCursor& cursor, const TomoDocument& doc, size_t first, size_t count,
                           TableStyle style)
{
    std::vector<QStringList> cells;
    QStringList head{QCoreApplication::translate("Reports", "ID:geophone#"),
                     QCoreApplication::translate("Reports", "X"),
                     style == TableStyle::Odt ? QCoreApplication::translate("Reports", "Elevation")
                                              : QCoreApplication::translate("Reports", "Y")};
    // After the ID, X and third column, each shot in the slice gets one column headed by its
    // label.
    for (size_t k = 0; k < count; ++k) {
        QString shot = shotLabel(doc, first + k);
        if (style == TableStyle::Odt)
            shot += QCoreApplication::translate("Reports",
                                                " Observed TravelTime / Compuded TravelTime");
        head.append(shot);
    }
    cells.push_back(head);
    // One row per geophone of every spread, labelled geophone index, then colon, then spread
    // index.
    for (size_t s = 0; s < doc.goephonesStringSet.size(); ++s) {
        const auto& spread = doc.goephonesStringSet[s];
        for (size_t j = 0; j < spread.size(); ++j) {
            QStringList row{QString::number(j) + ":" + QString::number(s), num(spread[j].x),
                            num(spread[j].z)};
            for (size_t k = 0; k < count; ++k) {
                const TravelTime& record = doc.ttArray[first + k];
                // A shot belongs to one spread (indexStesa). Its cells for other spreads'
                // geophones, and for geophones beyond its picks, stay blank.
                if (record.indexStesa != s || j >= record.ttMisurati.size()) {
                    row.append(QString());
                    continue;
                }
                // A computed time that is missing is shown as 0.
                const double calc = j < record.ttCalcolati.size() ? record.ttCalcolati[j] : 0.0;
                // ODT keeps both times on one line; PDF stacks them on two lines in the cell.
                const QString sep = style == TableStyle::Odt ? " / " : "\n";
                row.append(num(record.ttMisurati[j]) + sep + num(calc));
            }
            cells.push_back(row);
        }
    }

    QTextTableFormat format;
    format.setCellPadding(2);
    format.setHeaderRowCount(1);
    QTextCharFormat text;
    // Only the ODT table gets an explicit font size; the PDF table keeps the document's default
    // font.
    if (style == TableStyle::Odt)
        text.setFontPointSize(fitOdtColumns(cells, format));
    cursor.movePosition(QTextCursor::End);
    // There are 3 + count columns, matching the header row built above.
    QTextTable* table = cursor.insertTable(int(cells.size()), int(3 + count), format);
    for (size_t r = 0; r < cells.size(); ++r)
        for (int c = 0; c < cells[r].size(); ++c)
            if (!cells[r][c].isEmpty())
                table->cellAt(int(r), c).firstCursorPosition().insertText(cells[r][c], text);
    cursor.movePosition(QTextCursor::End);
    // A new block after the table makes the next table or content start in its own paragraph below
    // it.
    cursor.insertBlock();
}

void insertPicture(QTextDocument& document, QTextCursor& cursor, const ReportPicture& picture,
                   double width, double height)
{
    // The image is registered as a document resource under picture.name, and the image format
    // refers to it by that same name.
    document.addResource(QTextDocument::ImageResource, QUrl(picture.name), picture.image);
    QTextImageFormat format;
    format.setName(picture.name);
    format.setWidth(width);
    format.setHeight(height);
    format.setQuality(100);
    cursor.movePosition(QTextCursor::End);
    cursor.insertImage(format);
}

// Draws a laid-out document page by page onto the painter's current page and
// the pages after it.
void drawPaged(QPainter& painter, QPdfWriter& writer, QTextDocument& document, const QSizeF& page)
{
    // Setting the page size makes the document paginate itself; pages is at least 1, even for an
    // empty document.
    document.setPageSize(page);
    const int pages = std::max(1, document.pageCount());
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        // Each page is a vertical slice of the laid-out document, shifted up to the page's top.
        // With a page height of 1000, page 2 shows y 1000–2000 after a translate of −1000.
        const QRectF area(0.0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0.0, -area.top());
        document.drawContents(&painter, area);
        painter.restore();
    }
}

} // namespace

QString shotFileName(const TomoDocument& doc, size_t record)
{
    // A traceSetID outside traceSets yields an empty name.
    const uint32_t set = doc.ttArray[record].traceSetID;
    if (set >= doc.traceSets.size())
        return {};
    return QFileInfo(QString::fromStdString(doc.traceSets[set].fileName)).fileName();
}

bool writeOdtReport(const QString& path, const TomoDocument& doc,
                    const std::vector<ReportPicture>& pictures, QString* reason)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    for (const ReportPicture& picture : pictures) {
        if (picture.image.isNull())
            continue;
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        // The height follows the image's aspect ratio: a 1200×800 image at width 400 gets height
        // 266.67. A non-null image has a non-zero width here.
        const double height = picture.width * picture.image.height() / picture.image.width();
        insertPicture(document, cursor, picture, picture.width, height);
    }

    // One header row plus one row per shot.
    QTextTable* shots = insertTable(cursor, int(doc.ttArray.size() + 1), 3);
    setCell(shots, 0, 0, QCoreApplication::translate("Reports", "Shot:"));
    setCell(shots, 0, 1, QCoreApplication::translate("Reports", "X"));
    setCell(shots, 0, 2, QCoreApplication::translate("Reports", "Elevation"));
    for (size_t i = 0; i < doc.ttArray.size(); ++i) {
        setCell(shots, int(i + 1), 0, shotLabel(doc, i));
        setCell(shots, int(i + 1), 1, num(doc.ttArray[i].shotPos2d.x));
        setCell(shots, int(i + 1), 2, num(doc.ttArray[i].shotPos2d.z));
    }
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();

    // The geographic table is added only when geographic coordinates are set.
    if (doc.geoCoord_isSet) {
        QTextTable* geo = insertTable(cursor, 3, 3);
        setCell(geo, 0, 0, QCoreApplication::translate("Reports", "Geophones:"));
        setCell(geo, 0, 1, QCoreApplication::translate("Reports", "Easting"));
        setCell(geo, 0, 2, QCoreApplication::translate("Reports", "Northing"));
        setCell(geo, 1, 0, QCoreApplication::translate("Reports", "First:"));
        setCell(geo, 1, 1, mapCoordinate(doc.geoCoord.mEastFstGeoph));
        setCell(geo, 1, 2, mapCoordinate(doc.geoCoord.mNorthFstGeoph));
        setCell(geo, 2, 0, QCoreApplication::translate("Reports", "Last:"));
        setCell(geo, 2, 1, mapCoordinate(doc.geoCoord.mEastLstGeoph));
        setCell(geo, 2, 2, mapCoordinate(doc.geoCoord.mNorthLstGeoph));
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
    }

    // Shots are cut into slices of kShotsPerTable: 12 shots give tables of 5, 5 and 2.
    for (size_t first = 0; first < doc.ttArray.size(); first += kShotsPerTable)
        insertTravelTimeTable(cursor, doc, first,
                              std::min<size_t>(kShotsPerTable, doc.ttArray.size() - first),
                              TableStyle::Odt);

    // The writer closes its device and does not see a failed flush: the
    // document is made in memory and then written whole.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QTextDocumentWriter writer(&buffer, "ODT");
    if (!writer.write(&document)) {
        if (reason)
            *reason = QCoreApplication::translate("Reports", "the document could not be made");
        return false;
    }
    return writeWholeFile(path, bytes, reason);
}

double pdfPictureWidth()
{
    // sizePixels gives portrait dimensions, so the width of the landscape picture comes from the
    // A4 height at 150 dpi.
    return 0.95 * QPageSize(QPageSize::A4).sizePixels(150).height();
}

double pdfPictureHeight()
{
    return 0.95 * QPageSize(QPageSize::A4).sizePixels(150).width();
}

bool writePdfReport(const QString& path, const TomoDocument& doc,
                    const std::vector<ReportPicture>& pages, QString* reason)
{
    // QPainter::end does not see a failed flush or close of a file: the PDF is
    // made in memory and then written whole.
    const QString notMade =
        QCoreApplication::translate("Reports", "the document could not be made");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QPdfWriter writes into an already open device, so the buffer is opened here.
    if (!buffer.open(QIODevice::WriteOnly)) {
        if (reason)
            *reason = notMade;
        return false;
    }
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Landscape);
    // At 150 dpi the painter's units are the page's pixels, which is the unit pdfPictureWidth and
    // pdfPictureHeight are given in.
    writer.setResolution(150);
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (reason)
            *reason = notMade;
        return false;
    }
    const double fullWidth = pdfPictureWidth();
    const double fullHeight = pdfPictureHeight();
    // Marks whether a page has been used yet: newPage is called only between pages, and again
    // after the loop.
    bool firstPage = true;
    for (const ReportPicture& page : pages) {
        if (!firstPage)
            writer.newPage();
        firstPage = false;
        QTextDocument document;
        QTextCursor cursor(&document);
        if (!page.image.isNull()) {
            double width = fullWidth;
            double height = width * page.image.height() / page.image.width();
            // Pictures too tall are scaled down to the page height. A 2000×1500 image first gets
            // 1666.3 × 1249.7, then is scaled by 1178 / 1249.7 to about 1570.7 × 1178.
            if (height > fullHeight) {
                width *= fullHeight / height;
                height = fullHeight;
            }
            // The chart and traces are made at the page's picture size: keep it exact.
            if (page.image.width() == int(fullWidth) && page.image.height() == int(fullHeight)) {
                width = page.image.width();
                height = page.image.height();
            }
            cursor.insertBlock();
            insertPicture(document, cursor, page, width, height);
        }
        // Without a clip rectangle the whole small document is drawn at the painter's origin; a
        // null image leaves the page blank.
        document.drawContents(&painter);
    }

    writer.setResolution(130);
    writer.setPageSize(QPageSize(QPageSize::A3));
    writer.setPageOrientation(QPageLayout::Portrait);
    // The table pages follow the last picture page. With no pictures, the tables go on the page
    // that is already open.
    if (!firstPage)
        writer.newPage();
    // The page size is the paintable rectangle in 130-dpi pixels, and drawPaged cuts the tables
    // into slices of this height.
    const QSizeF page = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    // Runs at least once, so a survey with no shots still gets a table holding only the header
    // row, after which the break ends the loop.
    for (size_t first = 0; first < doc.ttArray.size() || first == 0; first += kShotsPerTable) {
        if (first > 0)
            writer.newPage();
        QTextDocument document;
        QTextCursor cursor(&document);
        insertTravelTimeTable(cursor, doc, first,
                              std::min<size_t>(kShotsPerTable, doc.ttArray.size() - first),
                              TableStyle::Pdf);
        // Each slice starts on a fresh page and flows onto further pages when it is taller than
        // one.
        drawPaged(painter, writer, document, page);
        if (doc.ttArray.empty())
            break;
    }
    // end() finishes the PDF into the buffer; a failure is reported with the same reason as the
    // other failures.
    if (!painter.end()) {
        if (reason)
            *reason = notMade;
        return false;
    }
    buffer.close();
    return writeWholeFile(path, bytes, reason);
}
