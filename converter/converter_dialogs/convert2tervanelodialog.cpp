/*
 * Runs the converter's dialog, whose three toolbox pages turn seismic records into SEG2 files and
 * structured or generic travel-time files into one OTTE file. Browse buttons fill each page's
 * fields and record the chosen files and filter. The convert button takes the current page, reads
 * its paths from the fields, asks before replacing existing files and runs the Qt-free conversion.
 * Its status, reason, notes and written files become an Outcome, which is shown through prompts.
 * Paths go to the conversions in the local file name encoding and come back through
 * QFile::decodeName.
 */
#include "convert2tervanelodialog.h"

#include "converterprompts.h"
#include "inputfile.h"
#include "seismicconversions.h"
#include "targetfile.h"
#include "traveltimeconversions.h"
#include "ui_convert2tervanelodialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>

namespace
{

const QString GenericFilter = QStringLiteral("Generic text file (*.txt)");
const QString SeisImagerFilter = QStringLiteral("SeisImager traveltimes (*.vs)");
const QString GeogigaFilter = QStringLiteral("Geogiga text file (*.txt)");
const QString WinsismFilter = QStringLiteral("Geo2X Winsism XYZ file (*.xyz)");
const QString SeismicUnixFilter = QStringLiteral("Seismic Unix (*.su)");
const QString DolangFilter = QStringLiteral("Dolang seismic file (*.*DT  )");
const QString AllFilesFilter = QStringLiteral("All Files (*)");
const QString OtteFilters =
    QStringLiteral("Opent traveltime exchange format (*.otte);;All Files (*)");

// File dialogs hand the filter back with runs of blanks made single (the
// Dolang filter among them), so filters are compared simplified.
bool sameFilter(const QString& selected, const QString& filter)
{
    return selected.simplified() == filter.simplified();
}

// QFile::encodeName gives the bytes of the local file name encoding, so the std::string
// conversions open the same file that Qt named.
std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// A single instance, built on first use, that each dialog's prompts pointer starts at; every
// question and message of the dialog goes through that pointer.
DialogConverterPrompts& realPrompts()
{
    static DialogConverterPrompts prompts;
    return prompts;
}

} // namespace

Convert2TervaneloDialog::Convert2TervaneloDialog(QWidget* parent)
    : QDialog(parent), ui(new Ui::Convert2TervaneloDialog), prompts(&realPrompts())
{
    ui->setupUi(this);
    // Sets the merge box from the structured page's filter before any browse; every later browse
    // of that page sets it again.
    updateMergeBox();
}

Convert2TervaneloDialog::~Convert2TervaneloDialog()
{
    delete ui;
}

// The filter starts as the last one chosen, else the default. Field and files are cleared even
// when no name comes back, so a cancelled browse empties the choice but keeps the filter the
// prompt returned. Several names show as "a.vs; b.vs; ".
void Convert2TervaneloDialog::browseInputFiles(InputChoice& choice, const QString& filters,
                                               const QString& defaultFilter, QLineEdit* field,
                                               QLabel* format)
{
    QString filter = choice.filter.isEmpty() ? defaultFilter : choice.filter;
    const QStringList names = prompts->openFileNames(this, QStringLiteral("Input file"),
                                                     QDir::homePath(), filters, &filter);
    field->clear();
    choice.files.clear();
    for (const QString& name : names) {
        choice.files.push_back(localPath(name));
        field->setText(field->text() + name + QStringLiteral("; "));
    }
    choice.filter = filter;
    format->setText(filter);
}

// A name chosen here is remembered per field, so mayReplaceOtte asks no second time while the
// field still holds it; the suffix is added even when the browse was cancelled.
void Convert2TervaneloDialog::browseOutput(QLineEdit* field)
{
    const QString name =
        prompts->saveFileName(this, QStringLiteral("OTTE File"), QDir::homePath(), OtteFilters);
    if (!name.isEmpty()) {
        field->setText(name);
        browsedOutputs[field] = name;
    }
    otteOutput(field);
}

// A name without a suffix gets one: "line" and "line." both become "line.otte", while "line.txt"
// is kept. The field is rewritten so it shows the name that will be written.
std::string Convert2TervaneloDialog::otteOutput(QLineEdit* field)
{
    QString name = field->text();
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) {
        name += name.endsWith('.') ? QStringLiteral("otte") : QStringLiteral(".otte");
        field->setText(name);
    }
    return localPath(name);
}

// Only SeisImager files, or no filter yet, may merge; any other filter unchecks the box and
// disables it.
void Convert2TervaneloDialog::updateMergeBox()
{
    const QString& filter = structuredInput.filter;
    const bool canMerge = filter.isEmpty() || sameFilter(filter, SeisImagerFilter);
    if (!canMerge)
        ui->multiTTFiles->setChecked(false);
    ui->multiTTFiles->setEnabled(canMerge);
}

void Convert2TervaneloDialog::on_browseInputButton_3_clicked()
{
    browseInputFiles(genericInput, GenericFilter + ";;" + AllFilesFilter, GenericFilter,
                     ui->inputGenTxt, ui->formatSelected_3);
}

void Convert2TervaneloDialog::on_browseOutputButton_3_clicked()
{
    browseOutput(ui->outputGenTxt);
}

void Convert2TervaneloDialog::on_browseInputButton_clicked()
{
    const QString filters =
        QStringList{SeisImagerFilter, GeogigaFilter, WinsismFilter, AllFilesFilter}.join(";;");
    if (ui->multiTTFiles->isChecked()) {
        browseInputFiles(structuredInput, filters, GeogigaFilter, ui->inputEdit,
                         ui->formatSelected);
        if (!sameFilter(structuredInput.filter, SeisImagerFilter)) {
            // Only SeisImager files merge: one file of another format is
            // taken as the single input; several are refused at once.
            const size_t chosen = structuredInput.files.size();
            if (chosen > 1) {
                structuredInput.files.clear();
                ui->inputEdit->clear();
                prompts->warning(this, QStringLiteral("Warning"),
                                 QStringLiteral("Ops... ") + structuredInput.filter +
                                     QStringLiteral(" files cannot be merged: choose one file"));
            } else if (chosen == 1) {
                ui->inputEdit->setText(QFile::decodeName(structuredInput.files[0].c_str()));
            }
        }
        updateMergeBox();
        return;
    }
    QString filter = structuredInput.filter.isEmpty() ? GeogigaFilter : structuredInput.filter;
    const QString name = prompts->openFileName(this, QStringLiteral("Input file"), QDir::homePath(),
                                               filters, &filter);
    if (name.isEmpty())
        return;
    ui->inputEdit->setText(name);
    structuredInput = {filter, {localPath(name)}};
    ui->formatSelected->setText(filter);
    updateMergeBox();
}

void Convert2TervaneloDialog::on_browseOutputButton_clicked()
{
    browseOutput(ui->outputEdit);
}

// The seismic page's browse; convertSeismic reads the path again from the field rather than from
// inputPath.
void Convert2TervaneloDialog::on_pushButton_clicked()
{
    const QString filters = QStringList{SeismicUnixFilter, DolangFilter, AllFilesFilter}.join(";;");
    QString filter = seismicInput.filter.isEmpty() ? SeismicUnixFilter : seismicInput.filter;
    const QString name = prompts->openFileName(this, QStringLiteral("Input file"), QDir::homePath(),
                                               filters, &filter);
    if (name.isEmpty())
        return;
    ui->inputSeismicEdit->setText(name);
    inputPath = localPath(name);
    seismicInput = {filter, {inputPath}};
    ui->formatSeismicInput->setText(filter);
}

// A status of 0 leaves the Outcome as default-built; any other becomes Failed with the reason.
Convert2TervaneloDialog::Outcome Convert2TervaneloDialog::statusOutcome(int status,
                                                                        const std::string& reason)
{
    Outcome outcome;
    if (status != 0) {
        outcome.kind = Outcome::Failed;
        outcome.reason = reason;
    }
    return outcome;
}

Convert2TervaneloDialog::Outcome Convert2TervaneloDialog::convertSeismic()
{
    // The field, not what the last browse left in inputPath: the structured
    // page overwrites inputPath with its own field.
    inputPath = localPath(ui->inputSeismicEdit->text());
    // The conversion is chosen by the filter, not by the file's suffix: "All Files" gives
    // NotRecognized even for a .su file.
    const bool su = sameFilter(seismicInput.filter, SeismicUnixFilter);
    if (!su && !sameFilter(seismicInput.filter, DolangFilter))
        return {Outcome::NotRecognized, {}, {}, {}};
    // Named as given: a Dolang record is read from the files beside it.
    if (const std::string problem = inputProblem(inputPath); !problem.empty())
        return statusOutcome(1, inputPath + ": " + problem);
    // The page has no output field: the user never named these files.
    const std::string base = pathWithoutSuffix(inputPath);
    // The question comes before anything is written; answering No cancels the whole conversion.
    // The SU list gets the full path and derives its own base, while for "/d/shot1.ADT" the Dolang
    // list and conversion get "/d/shot1".
    if (!mayReplace(su ? suFilesToReplace(inputPath) : dolangFilesToReplace(base)))
        return {Outcome::Cancelled, {}, {}, {}};
    ConversionReport report;
    int status;
    if (su)
        status = convertSuToSeg2(inputPath, &report);
    else
        status = convertDolangToSeg2(base, &report);
    // Written files are copied on failure too, since Dolang components written before a failure
    // stay on disk.
    Outcome outcome = statusOutcome(status, report.reason);
    outcome.notes = report.notes;
    outcome.written = report.written;
    return outcome;
}

// An empty list asks nothing. No is the default button, and any answer but Yes refuses the
// replacement.
bool Convert2TervaneloDialog::mayReplace(const std::vector<std::string>& files)
{
    if (files.empty())
        return true;
    QString text =
        files.size() == 1
            ? QStringLiteral("This file already exists. Do you want to replace it?\n")
            : QStringLiteral("These files already exist. Do you want to replace them?\n");
    for (const std::string& file : files)
        text += '\n' + QFile::decodeName(file.c_str());
    const QMessageBox::StandardButton answer =
        prompts->message(this, {QMessageBox::Question,
                                QStringLiteral("Confirm file replace"),
                                text,
                                {},
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No});
    return answer == QMessageBox::Yes;
}

// Where the existence check fails, ec swallows the error and the file counts as absent, so the
// conversion runs and its own output check judges the place.
bool Convert2TervaneloDialog::mayReplaceOtte(const QLineEdit* field, const std::string& path)
{
    const auto browsed = browsedOutputs.find(field);
    if (browsed != browsedOutputs.end() && browsed->second == field->text())
        return true;
    std::error_code ec;
    return !std::filesystem::exists(path, ec) || mayReplace({path});
}

Convert2TervaneloDialog::Outcome Convert2TervaneloDialog::convertStructured()
{
    inputPath = localPath(ui->inputEdit->text());
    // The suffix is added before the format is checked, so the field shows it even when the format
    // is not recognized.
    outputPath = otteOutput(ui->outputEdit);
    const QString& filter = structuredInput.filter;
    std::string reason;
    std::vector<std::string> notes;
    // The conversion is only chosen here and runs after the question, so an unrecognized format
    // asks nothing. Its lambdas capture reason and notes by reference.
    std::function<int()> convert;
    if (sameFilter(filter, GeogigaFilter))
        convert = [&] { return convertGeogigaToOtte(inputPath, outputPath, &reason, &notes); };
    else if (sameFilter(filter, WinsismFilter))
        convert = [&] { return convertWinsismXyzToOtte(inputPath, outputPath, &reason, &notes); };
    else if (sameFilter(filter, SeisImagerFilter) && ui->multiTTFiles->isChecked())
        convert = [&] {
            // Merging takes the browsed files list; the single-file conversions take the field
            // text instead.
            return convertSeisImagerFilesToOtte(structuredInput.files, outputPath, &reason, &notes);
        };
    else if (sameFilter(filter, SeisImagerFilter))
        convert = [&] { return convertSeisImagerToOtte(inputPath, outputPath, &reason, &notes); };
    else
        return {Outcome::NotRecognized, {}, {}, {}};
    if (!mayReplaceOtte(ui->outputEdit, outputPath))
        return {Outcome::Cancelled, {}, {}, {}};
    Outcome outcome = statusOutcome(convert(), reason);
    outcome.notes = notes;
    return outcome;
}

Convert2TervaneloDialog::Outcome Convert2TervaneloDialog::convertGeneric()
{
    // Files chosen under "All Files" are not converted: only the generic filter is recognized.
    if (!sameFilter(genericInput.filter, GenericFilter) || genericInput.files.empty())
        return {Outcome::NotRecognized, {}, {}, {}};
    outputPath = otteOutput(ui->outputGenTxt);
    if (!mayReplaceOtte(ui->outputGenTxt, outputPath))
        return {Outcome::Cancelled, {}, {}, {}};
    std::vector<double> shotX, shotZ;
    // The same x and z go to each prompt in turn, so each prompt receives the values the previous
    // one left.
    double x = 0.0, z = 0.0;
    for (const std::string& file : genericInput.files) {
        // A cancelled position cancels the conversion.
        if (!prompts->shotPosition(file, x, z))
            return {Outcome::Cancelled, {}, {}, {}};
        shotX.push_back(x);
        shotZ.push_back(z);
    }
    std::string reason;
    std::vector<std::string> notes;
    const int status =
        convertGenericTextToOtte(genericInput.files, outputPath, shotX, shotZ, &reason, &notes);
    Outcome outcome = statusOutcome(status, reason);
    outcome.notes = notes;
    return outcome;
}

void Convert2TervaneloDialog::on_convertButton_clicked()
{
    Outcome outcome;
    try {
        // Any page other than page_2 and page falls through to the generic conversion.
        QWidget* page = ui->toolBox->currentWidget();
        if (page == ui->page_2)
            outcome = convertSeismic();
        else if (page == ui->page)
            outcome = convertStructured();
        else
            outcome = convertGeneric();
    } catch (const std::exception& e) {
        std::cerr << "Something went wrong\n" << e.what() << '\n';
        outcome = {Outcome::Failed, e.what(), {}, {}};
    }
    // Where the conversion wrote, also when it stopped half-way: the seismic
    // page writes files the user never named.
    QString written;
    // Each written file adds a line "Written: <path>" to whatever message follows.
    for (const std::string& file : outcome.written)
        written += QStringLiteral("\nWritten: ") + QFile::decodeName(file.c_str());
    switch (outcome.kind) {
    case Outcome::Done:
        if (outcome.notes.empty()) {
            prompts->information(this, QStringLiteral("Info"),
                                 QStringLiteral("Conversion done") + written);
        } else {
            // Written, but not everything came through as it was: say what.
            QString text = QStringLiteral("Conversion done") + written;
            for (const std::string& note : outcome.notes)
                text += '\n' + QString::fromStdString(note);
            prompts->warning(this, QStringLiteral("Warning"), text);
        }
        break;
    case Outcome::Failed: {
        // simplified joins a reason spread over several lines into one and trims it, so a blank
        // reason reads as empty.
        QString reason = QString::fromStdString(outcome.reason).simplified();
        if (reason.isEmpty())
            reason = QStringLiteral("no reason was given");
        prompts->warning(this, QStringLiteral("Warning"),
                         QStringLiteral("Ops... Conversion not completed\n") + reason + written);
        break;
    }
    case Outcome::NotRecognized:
        prompts->warning(this, QStringLiteral("Warning"),
                         QStringLiteral("Ops... Input format not recognized"));
        break;
    case Outcome::Cancelled:
        break;
    }
    // Runs after every outcome, a cancelled one included.
    prompts->ownerChanges(this, takeOwnerChanges());
}

void Convert2TervaneloDialog::on_quitButton_clicked()
{
    // Ends the whole process at once: the dialog is not closed and control never returns to the
    // event loop.
    std::exit(0);
}
