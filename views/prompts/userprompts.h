#pragma once
// The questions any part of the program puts to the user: file names, a
// folder, message boxes and whether a file may be replaced. Dialogs and
// commands ask through this interface so that tests answer without windows;
// each area adds its few questions of its own (a delimiter, a colour, a shot
// position) in a class derived from it. Header-only, with Qt only, so that
// the converter shares it without linking any library of the main program.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

// One message box as the user sees it.
struct PromptMessage {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QString informativeText; // below the text, when not empty
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The question before an existing file is replaced: Yes, Yes to All, No and
// Cancel. The window's Confirm_File_Replace shows it too, so its texts keep
// that box's translations.
inline PromptMessage replaceQuestion(const QString& fileName)
{
    return {QMessageBox::Warning,
            QCoreApplication::translate("Confirm_File_Replace", "Confirm file replace"),
            QCoreApplication::translate(
                "Confirm_File_Replace",
                "The following file already exists. Do you want to replace it?\n\n") +
                fileName + QStringLiteral("\n"),
            {},
            QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::NoButton};
}

// Whether a file name has an extension: "report" has none, "my.XML" has one,
// whatever the folders above it are called.
inline bool hasExtension(const QString& path)
{
    return !QFileInfo(path).suffix().isEmpty();
}

class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // An empty name or list means the user cancelled. *selectedFilter, when
    // given, goes in as the filter to select and comes back as the one the
    // user left.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QStringList openFileNames(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter, QString* selectedFilter = nullptr) = 0;
    // A name typed without extension gets `suffix` when it is not empty; the
    // replace question is then asked for the full name.
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter, const QString& suffix = QString()) = 0;
    // Whether the existing file may be replaced: Yes, YesToAll, No or Cancel
    // (also for Escape and the close button).
    virtual QMessageBox::StandardButton replaceFile(QWidget* parent, const QString& fileName)
    {
        return message(parent, replaceQuestion(fileName));
    }
    // An existing folder; empty when cancelled.
    virtual QString folderName(QWidget* parent, const QString& title, const QString& folder) = 0;
    // The button the user pressed.
    virtual QMessageBox::StandardButton message(QWidget* parent, const PromptMessage& message) = 0;

    // The boxes with one OK button; plainMessage has no title and no icon.
    void plainMessage(QWidget* parent, const QString& text,
                      const QString& informativeText = QString())
    {
        message(parent, {QMessageBox::NoIcon,
                         {},
                         text,
                         informativeText,
                         QMessageBox::Ok,
                         QMessageBox::NoButton});
    }
    void warning(QWidget* parent, const QString& title, const QString& text)
    {
        message(parent,
                {QMessageBox::Warning, title, text, {}, QMessageBox::Ok, QMessageBox::NoButton});
    }
    void critical(QWidget* parent, const QString& title, const QString& text)
    {
        message(parent,
                {QMessageBox::Critical, title, text, {}, QMessageBox::Ok, QMessageBox::NoButton});
    }
    void information(QWidget* parent, const QString& title, const QString& text)
    {
        message(
            parent,
            {QMessageBox::Information, title, text, {}, QMessageBox::Ok, QMessageBox::NoButton});
    }

    // Whether a command may write `name`, which it made by appending an
    // extension to `asked`, the name the file dialog returned: the dialog
    // asked about `asked` only. True when `name` is `asked`, is no file yet
    // or is a folder (which no write replaces and whose refusal says why), or
    // when the user agrees to replace it.
    bool mayReplace(QWidget* parent, const QString& asked, const QString& name)
    {
        const QFileInfo file(name);
        if (name == asked || (!file.isSymLink() && (!file.exists() || file.isDir())))
            return true;
        const QMessageBox::StandardButton answer = replaceFile(parent, name);
        return answer == QMessageBox::Yes || answer == QMessageBox::YesToAll;
    }
    // The name a command writes for `asked`, the name the file dialog
    // returned: `asked` with `extension` (".png") appended unless it ends so
    // already ("my.XML" becomes "my.XML.xml"). Empty when that name is a file
    // the user would not have replaced (mayReplace).
    QString withExtension(QWidget* parent, const QString& asked, const QString& extension)
    {
        const QString name = asked.endsWith(extension) ? asked : asked + extension;
        return mayReplace(parent, asked, name) ? name : QString();
    }

    // After a command's writes: the files that now belong to this user because
    // their owner or group could not be kept (takeOwnerChanges of
    // targetfile.h: records with the path and whether the owner can no
    // longer read or write the file). No box when there are none.
    template <class Changes> void ownerChanges(QWidget* parent, const Changes& changes)
    {
        QStringList names;
        QStringList lines;
        bool lockedOut = false;
        for (const auto& change : changes) {
            const QString name =
                QDir::toNativeSeparators(QFile::decodeName(QByteArray::fromStdString(change.path)));
            if (names.contains(name))
                continue;
            names << name;
            lockedOut = lockedOut || change.ownerLockedOut;
            lines << (change.ownerLockedOut
                          ? QCoreApplication::translate(
                                "UserPrompts", "%1 (its owner can no longer read or write it)")
                                .arg(name)
                          : name);
        }
        if (names.isEmpty())
            return;
        const QString title = QCoreApplication::translate("UserPrompts", "Warning");
        if (names.size() == 1) {
            QString text = QCoreApplication::translate(
                               "UserPrompts", "%1 has been written, but it now belongs to you: "
                                              "its owner or group could not be kept.")
                               .arg(names.front());
            if (lockedOut)
                text += " " + QCoreApplication::translate(
                                  "UserPrompts", "Its owner can no longer read or write it: this "
                                                 "disk keeps no list of who may.");
            warning(parent, title, text);
        } else {
            message(parent, {QMessageBox::Warning, title,
                             QCoreApplication::translate(
                                 "UserPrompts", "These files have been written, but they now "
                                                "belong to you: their owner or group could not "
                                                "be kept."),
                             lines.join("\n"), QMessageBox::Ok, QMessageBox::NoButton});
        }
    }
};

// The extension of the first "*.ext" of a file filter, empty when it has none.
inline QString firstFilterSuffix(const QString& filter)
{
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return suffix.hasMatch() ? suffix.captured(1) : QString();
}

// The real dialogs under an area's prompt interface Prompts, which derives
// from UserPrompts; the area's own questions are left to the class derived
// from this one.
template <class Prompts> class DialogPrompts : public Prompts
{
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter, QString* selectedFilter = nullptr) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter, selectedFilter);
    }
    QStringList openFileNames(QWidget* parent, const QString& title, const QString& folder,
                              const QString& filter, QString* selectedFilter = nullptr) override
    {
        return QFileDialog::getOpenFileNames(parent, title, folder, filter, selectedFilter);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                         const QString& filter, const QString& suffix = QString()) override
    {
        QFileDialog dialog(parent, title, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        if (!suffix.isEmpty())
            dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        const QString chosen = dialog.selectedFiles().constFirst();
        // The dialog adds its suffix only when the whole text typed has no
        // dot: a path through "survey.2024" comes back without it.
        if (suffix.isEmpty() || hasExtension(chosen))
            return chosen;
        return this->withExtension(parent, chosen, "." + suffix);
    }
    QString folderName(QWidget* parent, const QString& title, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(parent, title, folder, QFileDialog::ShowDirsOnly);
    }
    QMessageBox::StandardButton message(QWidget* parent, const PromptMessage& m) override
    {
        QMessageBox box(m.icon, m.title, m.text, m.buttons, parent);
        if (!m.informativeText.isEmpty())
            box.setInformativeText(m.informativeText);
        if (m.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(m.defaultButton);
        return QMessageBox::StandardButton(box.exec());
    }
};
