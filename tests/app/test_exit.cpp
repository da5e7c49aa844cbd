// File > Exit with unsaved changes asks the close button's question: Cancel
// keeps the event loop running, Discard ends it. Runs in its own program:
// the event loop of the application is ended for good.

#include "windowfixture.h"

#include "tervanelo_mainwindows.h"
#include "ui_tervanelo_mainwindows.h"
#include "unaskedprompts.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace windowtest;

namespace
{

// The save question, answered from a list.
class SaveQuestion : public UnaskedPrompts<AppPrompts>
{
public:
    std::vector<QMessageBox::StandardButton> answers;
    std::vector<QString> asked;

    QMessageBox::StandardButton message(QWidget*, const PromptMessage& m) override
    {
        asked.push_back(m.text);
        if (answers.empty()) {
            ADD_FAILURE() << "one question too many: " << m.text.toStdString();
            return QMessageBox::Cancel;
        }
        const QMessageBox::StandardButton answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    QMessageBox::StandardButton replaceFile(QWidget*, const QString& name) override
    {
        ADD_FAILURE() << "unexpected replace question for " << name.toStdString();
        return QMessageBox::Cancel;
    }
};

TEST(Exit, AsksWhenModifiedAndCancelKeepsTheProgramRunning)
{
    FreshHome home;
    writeCurrentSettings(home);
    Started started = startWindow();
    Tervanelo_MainWindows& w = *started.window;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.document.modified = true;
    ASSERT_TRUE(w.ui->actionExit->isEnabled() && w.ui->menuFile->isEnabled());
    SaveQuestion prompts;
    prompts.answers = {QMessageBox::Cancel, QMessageBox::Discard};
    w.host.prompts = &prompts;

    // The second Exit is queued from the first: it runs only if the loop
    // is still running after the Cancel.
    bool visibleAfterCancel = false;
    bool secondExitRan = false;
    QTimer::singleShot(0, w.ui->actionExit, [&] {
        w.ui->actionExit->trigger();
        visibleAfterCancel = w.isVisible();
        QTimer::singleShot(0, w.ui->actionExit, [&] {
            secondExitRan = true;
            w.ui->actionExit->trigger();
        });
    });
    EXPECT_EQ(QApplication::exec(), 0);
    w.host.prompts = &w.dialogPrompts;

    EXPECT_TRUE(visibleAfterCancel);
    EXPECT_TRUE(secondExitRan) << "Cancel kept the event loop running";
    EXPECT_EQ(prompts.asked,
              std::vector<QString>(2, QStringLiteral("The document has been modified")));
    EXPECT_TRUE(prompts.answers.empty());
    EXPECT_FALSE(w.isVisible()) << "Discard closed the window and ended the loop";
    EXPECT_EQ(countOccurrences(home.logFile(), "Tervanelo_MainWindows::on_actionExit_triggered"),
              2);
}

} // namespace
