#pragma once
// The questions the window's commands put to the user: the shared file
// names, folders and message boxes, and whether a file may be replaced.

#include "userprompts.h"

class TomoDocument;

class AppPrompts : public UserPrompts
{
public:
    // The window asks with its own box, Confirm_File_Replace.
    QMessageBox::StandardButton replaceFile(QWidget* parent, const QString& fileName) override = 0;
};

// Before a command that needs picks: true when the survey is mostly picked,
// or when the user goes on after the "Uncomplete set of picks" question,
// which ends with the command's own `question`.
bool goOnWithPicks(const TomoDocument& document, UserPrompts& prompts, const QString& question);

// The real dialogs; the replace question is Confirm_File_Replace.
class DialogAppPrompts : public DialogPrompts<AppPrompts>
{
public:
    QMessageBox::StandardButton replaceFile(QWidget* parent, const QString& fileName) override;
};
