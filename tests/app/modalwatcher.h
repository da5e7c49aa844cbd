#pragma once
// Answers modal dialogs for a test: armed before the action that opens one,
// it polls for QApplication::activeModalWidget() and hands each new modal
// widget once to the answer function, which must close it. A widget that was
// modal already when the watcher was armed (a dialog under test, modal by its
// form) is never handed over while it stays shown.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

class ModalWatcher
{
public:
    explicit ModalWatcher(std::function<void(QWidget*)> answer) : answer(std::move(answer))
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->isModal())
                armedOver.emplace_back(w);
        if (QWidget* modal = QApplication::activeModalWidget())
            armedOver.emplace_back(modal);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    int count() const { return int(modals.size()); }
    // Looks at once, as the timer does.
    void pollNow() { poll(); }
    std::vector<QString> titles;
    std::vector<QString> classNames;

private:
    void poll()
    {
        // Once hidden, a widget that was there before is new when shown again.
        armedOver.erase(std::remove_if(armedOver.begin(), armedOver.end(),
                                       [](const QPointer<QWidget>& w) {
                                           return !w || !w->isVisible() || !w->isModal();
                                       }),
                        armedOver.end());
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || (!modals.empty() && modals.back() == modal))
            return;
        if (std::find(armedOver.begin(), armedOver.end(), modal) != armedOver.end())
            return;
        modals.emplace_back(modal);
        titles.push_back(modal->windowTitle());
        classNames.push_back(QString::fromLatin1(modal->metaObject()->className()));
        answer(modal);
    }

    std::function<void(QWidget*)> answer;
    std::vector<QPointer<QWidget>> armedOver;
    std::vector<QPointer<QWidget>> modals;
    QTimer timer;
};

// The message box an answer expects. Anything else fails the test, naming its
// class, and is closed so that the test goes on; the answer gets null.
inline QMessageBox* expectMessageBox(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return box;
    ADD_FAILURE() << "a message box was expected, a " << modal->metaObject()->className()
                  << " came";
    modal->close();
    return nullptr;
}
