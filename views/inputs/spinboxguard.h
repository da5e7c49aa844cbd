#pragma once
// Keeps a dialog from taking a spin box's value while the box holds a text
// that is none of its values (a cell size "0,01" under a minimum of 0.10, an
// empty box, a scale "5" above 4).
//
// A spin box puts its previous value back when it loses the focus or gets
// Return, and both come before OK's handler runs: a click on OK would move
// the focus, bring the old value back and accept it without a word, and
// Return would do the same through the dialog's default button. So while any
// box of the form holds such a text:
// - OK is disabled: a disabled button takes no focus, so the box keeps its
//   text and the user sees that it is refused;
// - the box shows its range, in its tool tip and at once beside it;
// - Return in the box only puts the box's value back: the key goes no
//   further, so it does not accept the dialog.
// Boxes whose value applies at once (no OK) keep their value and show their
// range the same way.
//
// A box may also hold a value that the dialog refuses for the form's sake (a
// minimum above its maximum): the dialog says so with setRefusal, and until
// it takes that back OK is disabled and the box shows the reason as it shows
// its range.
//
// Every spin box of the form is watched, also rows added after the guard
// (they are taken up when they are polished, before they are first shown);
// the boxes of another window opened from the form (a colour dialog) are not.

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class QAbstractButton;
class QAbstractSpinBox;
class QDialog;
class QEvent;
class QWidget;

class SpinBoxGuard : public QObject
{
    Q_OBJECT

public:
    // Watches the spin boxes under form; ok may be null. The guard is a
    // child of form.
    SpinBoxGuard(QWidget* form, QAbstractButton* ok);
    // The guard of a dialog whose OK sits in its "buttonBox".
    static SpinBoxGuard* guardDialog(QDialog* dialog);

    // The dialog's own rule for OK (rows to take, a value used already):
    // the guard disables OK further while a box holds no value, never
    // enables it against this rule.
    void setOkAllowed(bool allowed);
    // The dialog's reason for refusing the value box holds; an empty reason
    // takes the refusal back.
    void setRefusal(QAbstractSpinBox* box, const QString& reason);

    // The range as the box writes its numbers: "From 0.10 to 99.99".
    static QString rangeText(const QAbstractSpinBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A box leaves the list when it is destroyed (QWidget says so before
    // it is gone), so the pointers are never dangling.
    struct Watched {
        QAbstractSpinBox* box;
        const QObject* key;   // the box as QObject, compared while it is destroyed
        QString ownToolTip;   // the box's own tip, while the range or a refusal stands in it
        bool refused = false; // the text is none of the box's values
        QString refusal;      // the dialog's reason for refusing the value
        bool showsWhy() const { return refused || !refusal.isEmpty(); }
    };

    void watchTree(QWidget* root);
    void watchBox(QAbstractSpinBox* box);
    void checkText(QAbstractSpinBox* box);
    // Brings the box's tool tip to its state after a change of refused or
    // refusal; shown says whether it told why before the change.
    void updateToolTip(Watched& w, bool shown);
    static void showToolTip(QAbstractSpinBox* box);
    Watched* find(const QObject* boxOrEdit);
    void updateOk();

    QPointer<QWidget> form;
    QPointer<QAbstractButton> ok;
    bool okAllowed = true;
    std::vector<Watched> boxes;
};
