/*
 * Supplies the window's real replace-file box and the check run before commands that need picks.
 * That check asks the user only when the document is not mostly picked.
 */
#include "appprompts.h"

#include "confirm_file_replace.h"
#include "tomodocument.h"
#include "windowtexts.h"

QMessageBox::StandardButton DialogAppPrompts::replaceFile(QWidget* parent, const QString& fileName)
{
    Confirm_File_Replace question(fileName, parent);
    return QMessageBox::StandardButton(question.exec());
}

bool goOnWithPicks(const TomoDocument& document, UserPrompts& prompts, const QString& question)
{
    if (document.mostlyPicked())
        return true;
    const PromptMessage message{QMessageBox::NoIcon,
                                QString(),
                                WindowTexts::tr("Warning:"),
                                WindowTexts::tr("Uncomplete set of picks. \n \n") + question,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No};
    // Any answer but Yes stops the command, and No is the box's default button.
    return prompts.message(nullptr, message) == QMessageBox::Yes;
}
