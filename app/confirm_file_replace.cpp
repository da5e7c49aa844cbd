#include "confirm_file_replace.h"

#include "userprompts.h"

Confirm_File_Replace::Confirm_File_Replace(const QString& fileName, QWidget* parent)
    : QMessageBox(parent)
{
    // The texts are those every other replace question shows.
    const PromptMessage question = replaceQuestion(fileName);
    setWindowTitle(question.title);
    setIcon(question.icon);
    setStandardButtons(question.buttons);
    setText(question.text);
}

Confirm_File_Replace::~Confirm_File_Replace() = default;
