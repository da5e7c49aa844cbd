/*
 * Watches the spin boxes in a form's window, including ones that appear later, and keeps the
 * form's OK button disabled while any watched record's showsWhy() holds. Each box gets a Watched
 * record found by its address. Line-edit, value and end-of-editing signals re-check the box's
 * text, and its tool tip adds the range and any caller-set refusal to the box's own tip. Parented
 * to the form, the guard lives as long as the form.
 */
#include "spinboxguard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QToolTip>

#include <algorithm>

namespace
{
// The special value text counts as a value even if validate would not accept it; otherwise only
// Acceptable passes, and Intermediate text counts as refused.
bool holdsValue(const QAbstractSpinBox* box)
{
    QString text = box->text();
    if (!box->specialValueText().isEmpty() && text == box->specialValueText())
        return true;
    int pos = 0;
    return box->validate(text, pos) == QValidator::Acceptable;
}
} // namespace

// okAllowed starts false when the button was explicitly disabled beforehand, so the guard leaves
// that OK off until setOkAllowed allows it.
SpinBoxGuard::SpinBoxGuard(QWidget* form, QAbstractButton* ok)
    : QObject(form), form(form), ok(ok), okAllowed(!ok || !ok->testAttribute(Qt::WA_ForceDisabled))
{
    watchTree(form);
    updateOk();
}

SpinBoxGuard* SpinBoxGuard::guardDialog(QDialog* dialog)
{
    // The OK button is looked up by the object name buttonBox; without such a box the guard still
    // tracks the boxes but has no button to switch.
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return new SpinBoxGuard(dialog, buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr);
}

void SpinBoxGuard::setOkAllowed(bool allowed)
{
    okAllowed = allowed;
    updateOk();
}

void SpinBoxGuard::setRefusal(QAbstractSpinBox* box, const QString& reason)
{
    // An unwatched box or an unchanged reason does nothing. shown keeps the state from before the
    // change, which updateToolTip needs to decide whether to save or restore the box's own tip.
    Watched* w = find(static_cast<const QObject*>(box));
    if (!w || w->refusal == reason)
        return;
    const bool shown = w->showsWhy();
    w->refusal = reason;
    updateToolTip(*w, shown);
    if (!reason.isEmpty())
        showToolTip(box);
    updateOk();
}

QString SpinBoxGuard::rangeText(const QAbstractSpinBox* box)
{
    QString low, high;
    if (const auto* decimal = qobject_cast<const QDoubleSpinBox*>(box)) {
        low = decimal->textFromValue(decimal->minimum());
        high = decimal->textFromValue(decimal->maximum());
    } else if (const auto* whole = qobject_cast<const QSpinBox*>(box)) {
        low = QString::number(whole->minimum());
        high = QString::number(whole->maximum());
    } else {
        return {};
    }
    return tr("A value from %1 to %2").arg(low, high);
}

void SpinBoxGuard::watchTree(QWidget* root)
{
    const QWidget* window = form ? form->window() : nullptr;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // A dialog opened from the form has boxes of its own and its own OK.
        if (w->window() != window)
            continue;
        // Every widget gets the filter, not only spin boxes, so ChildPolished reports widgets
        // added later anywhere in the tree.
        w->installEventFilter(this);
        if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
            watchBox(box);
    }
}

void SpinBoxGuard::watchBox(QAbstractSpinBox* box)
{
    // A box met twice, by the first scan and again by a later ChildPolished, is watched once.
    if (find(box))
        return;
    const QObject* key = box;
    // A box not typed into holds its value (its text may not be written yet).
    boxes.push_back({box, key, {}, false, {}});
    // The lambda looks the record up on each call rather than capturing it, since erasing from
    // boxes can move the records.
    const auto check = [this, key] {
        if (Watched* w = find(key))
            checkText(w->box);
    };
    // The user's edits reach the line edit's signal; the box writes the text
    // of a value with that signal blocked, and says so by its own.
    if (auto* edit = box->findChild<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, check);
    connect(box, &QAbstractSpinBox::editingFinished, this, check);
    if (auto* decimal = qobject_cast<QDoubleSpinBox*>(box))
        connect(decimal, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, check);
    else if (auto* whole = qobject_cast<QSpinBox*>(box))
        connect(whole, QOverload<int>::of(&QSpinBox::valueChanged), this, check);
    // Drops the record when the box goes away; OK is re-enabled if that box was the only one
    // holding it back.
    connect(box, &QObject::destroyed, this, [this, key] {
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                                   [key](const Watched& w) { return w.key == key; }),
                    boxes.end());
        updateOk();
    });
}

SpinBoxGuard::Watched* SpinBoxGuard::find(const QObject* box)
{
    for (Watched& w : boxes)
        if (w.key == box)
            return &w;
    return nullptr;
}

void SpinBoxGuard::checkText(QAbstractSpinBox* box)
{
    Watched* w = find(static_cast<const QObject*>(box));
    if (!w)
        return;
    const bool refused = !holdsValue(box);
    if (refused != w->refused) {
        const bool shown = w->showsWhy();
        w->refused = refused;
        updateToolTip(*w, shown);
    }
    // Shown again after every keystroke, which hides a tool tip.
    if (refused)
        showToolTip(box);
    updateOk();
}

void SpinBoxGuard::updateToolTip(Watched& w, bool shown)
{
    QAbstractSpinBox* box = w.box;
    if (!w.showsWhy()) {
        if (!shown)
            return;
        if (QToolTip::isVisible() && QToolTip::text() == box->toolTip())
            QToolTip::hideText();
        box->setToolTip(w.ownToolTip);
        return;
    }
    // When the extra lines first appear, the box's own tip is saved so it can be put back once
    // nothing is left to show.
    if (!shown)
        w.ownToolTip = box->toolTip();
    QStringList lines;
    if (!w.ownToolTip.isEmpty())
        lines << w.ownToolTip;
    if (w.refused)
        lines << rangeText(box);
    if (!w.refusal.isEmpty())
        lines << w.refusal;
    box->setToolTip(lines.join('\n'));
}

void SpinBoxGuard::showToolTip(QAbstractSpinBox* box)
{
    if (box->isVisible())
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), box->toolTip(), box);
}

bool SpinBoxGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watchTree(static_cast<QWidget*>(child));
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        Watched* w = find(watched);
        if (w && w->refused && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The box's own Return puts its value back and passes the key on
            // to the dialog, whose OK is enabled again by then: the box
            // alone gets it.
            QAbstractSpinBox* box = w->box;
            // Calling event directly gives the box its normal Return handling without passing
            // through this filter again.
            static_cast<QObject*>(box)->event(event);
            event->accept();
            checkText(box);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SpinBoxGuard::updateOk()
{
    // OK needs both the caller's permission and no record with showsWhy(); for example, one
    // refused box among five keeps it disabled.
    if (ok)
        ok->setEnabled(okAllowed && std::none_of(boxes.begin(), boxes.end(),
                                                 [](const Watched& w) { return w.showsWhy(); }));
}
