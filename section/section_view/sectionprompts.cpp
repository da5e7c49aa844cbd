/*
 * Forwards the colour and text questions of the section dialogs to the standard Qt dialogs, and
 * keeps one shared set of these prompts for the whole program.
 */
#include "sectionprompts.h"

#include <QInputDialog>

QColor DialogSectionPrompts::color(const QColor& initial, QWidget* parent, const QString& title,
                                   QColorDialog::ColorDialogOptions options)
{
    return QColorDialog::getColor(initial, parent, title, options);
}

QString DialogSectionPrompts::text(QWidget* parent, const QString& title, const QString& label,
                                   const QString& initial, bool* ok)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, ok);
}

SectionPrompts& defaultSectionPrompts()
{
    // A function-local static, built on the first call; every later call returns the same object.
    static DialogSectionPrompts prompts;
    return prompts;
}
