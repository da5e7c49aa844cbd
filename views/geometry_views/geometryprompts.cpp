/*
 * Puts the geometry dialogs' file questions to the user: first a file name, then the file's CSV
 * delimiter. Either one can be cancelled, and the out parameters are set only when both are
 * answered.
 */
#include "geometryprompts.h"

#include "select_csv_delimiter_dialog.h"

#include <QDir>
#include <QFile>

bool GeometryPrompts::askFileToOpen(QWidget* parent, const QString& title, const QString& filter,
                                    std::string& fileName, std::string& delimiter)
{
    const QString name = openFileName(parent, title, QDir::homePath(), filter);
    // The delimiter is asked for only after a file has been picked.
    if (name.isEmpty() || !chooseDelimiter(delimiter))
        return false;
    // Converts the name to the local file-system encoding that std::ifstream expects.
    fileName = QFile::encodeName(name).toStdString();
    return true;
}

bool GeometryPrompts::askFileToSave(QWidget* parent, const QString& title, const QString& filter,
                                    std::string& fileName, std::string& delimiter)
{
    QString name = saveFileName(parent, title, QDir::homePath(), filter);
    if (name.isEmpty())
        return false;
    name = withExtension(parent, name, ".csv");
    // withExtension may return an empty name, which counts as a cancel.
    if (name.isEmpty() || !chooseDelimiter(delimiter))
        return false;
    fileName = QFile::encodeName(name).toStdString();
    return true;
}

bool askCsvDelimiter(std::string& delimiter)
{
    SelectCSVDelimiterDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    delimiter = dialog.delimiter();
    return true;
}

GeometryPrompts& defaultGeometryPrompts()
{
    // A function-local static: built on first use and shared by every dialog.
    static DialogGeometryPrompts prompts;
    return prompts;
}
