/*
 * Builds and drives the palette editor. The constructor lays out the range boxes, three scale
 * labels, the gradient bar, overlapping SliderHandles and a refusal line; setPalette copies a
 * palette and rebuilds one knob per stop through createHandle. Presses select a knob, drags move
 * an interior stop, and the buttons add, recolour or delete stops, each writing into editedPalette
 * and emitting modified(). Range edits pass through updateMinValue or updateMaxValue, which take
 * the value or put the box back; typedBox, refusedNow and the event filter decide whether a
 * refusal shows and whether Return goes on. handles and the gradient's stops stay index for index.
 */
#include "colorpalettewidget.h"

#include "addhandledialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
// Truncation toward zero, kept inside int (and 0 for NaN).
int truncated(double v)
{
    // NaN is the only value unequal to itself; it maps to 0.
    if (!(v == v))
        return 0;
    // Out-of-range doubles are clamped first, as casting them would be undefined; in range the
    // cast truncates, so 3.9 gives 3 and -3.9 gives -3.
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

int component(double fraction)
{
    // A 0..1 fraction becomes a 0..255 channel by truncation: 0.5 gives 127, and fractions outside
    // 0..1 clamp to 0 or 255.
    return std::clamp(truncated(fraction * 255.0), 0, 255);
}

QString stopColourName(const GradientColorPoint& stop)
{
    return QColor(component(stop.mr), component(stop.mg), component(stop.mb)).name();
}

QString plainHandleStyle(const QColor& colour)
{
    return "QSlider::handle:horizontal {background-color:" + colour.name() + ";}";
}

QString selectedHandleStyle(const QColor& colour)
{
    const QString blanks(25, ' ');
    // The selected knob is drawn as an 8-pixel border in the stop's colour with rounded corners.
    return "QSlider::handle:horizontal {" + blanks + "border: 8px solid " + colour.name() + ";" +
           blanks + "border-radius: 5px;" + blanks + "}";
}

const char* const NumberStyle = "border: 1px solid grey;";

// Takes the next mouse press away from a button, then goes.
class PressTaker : public QObject
{
public:
    // Parented to the button, so it goes with the button if no press ever comes.
    explicit PressTaker(QObject* button) : QObject(button) { button->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        // Only the first press is taken: the filter removes itself and defers its deletion until
        // this call returns; returning true keeps the press from the button.
        watched->removeEventFilter(this);
        deleteLater();
        return true;
    }
};
} // namespace

// ---- SliderHandle ----

SliderHandle::SliderHandle(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    // Disabled, so the slider never moves itself on a press or drag; ColorPaletteWidget hit-tests
    // the knobs and sets each value.
    setEnabled(false);
}

QStyleOptionSlider SliderHandle::styleOption() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return option;
}

QRect SliderHandle::knobRect() const
{
    const QStyleOptionSlider option = styleOption();
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

int SliderHandle::valueFromX(int x) const
{
    const QStyleOptionSlider option = styleOption();
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect knob = knobRect();
    // The knob centre travels the groove width less one knob; x is shifted by the groove's left
    // edge and half a knob. Example: groove at 0, width 200, knob 20 gives span 180, and x 100
    // gives 500 in 0..1000.
    const int span = groove.width() - knob.width();
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - groove.x() - knob.width() / 2,
                                           span);
}

void SliderHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionSlider option = styleOption();
    // Only the knob is painted, no groove, so the knobs stacked in one grid cell read as one
    // track.
    option.subControls = QStyle::SC_SliderHandle;
    option.sliderValue = value();
    option.sliderPosition = value();
    option.palette = QPalette(handleColor);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

// ---- ColorPaletteWidget ----

ColorPaletteWidget::ColorPaletteWidget(QWidget* parent) : QWidget(parent)
{
    // The default picker is Qt's non-native colour dialog, which returns an invalid colour on
    // cancel; setColorPicker replaces it.
    colorPicker = [](QWidget* owner, const QColor& initial, const QString& title) {
        return QColorDialog::getColor(initial, owner, title, QColorDialog::DontUseNativeDialog);
    };

    auto* main = new QVBoxLayout(this);
    grid = new QGridLayout;
    main->addLayout(grid);
    selectedHandleBox = new QGroupBox(tr("Selected Handle"), this);
    main->addWidget(selectedHandleBox);
    auto* addRow = new QHBoxLayout;
    main->addLayout(addRow);
    addSliderButton = new QPushButton(QIcon(":/icons/add_icon.ico"), tr("Add Slider "), this);
    addRow->addWidget(addSliderButton);

    minSpinBox = new QSpinBox(this);
    maxSpinBox = new QSpinBox(this);
    for (QSpinBox* box : {minSpinBox, maxSpinBox}) {
        box->setRange(-2147483647, 2147483647);
        box->setStyleSheet(NumberStyle);
        // No value at each key: on the way to 2500 the maximum reads 2, 25
        // and 250, which a minimum of 429 would refuse.
        box->setKeyboardTracking(false);
        // The filter catches Return and Enter so a refused value cannot also reach a dialog's
        // default button.
        box->installEventFilter(this);
        // textEdited comes only from typing, not from setValue, so typedBox marks a box whose text
        // the user typed.
        if (auto* edit = box->findChild<QLineEdit*>())
            connect(edit, &QLineEdit::textEdited, this, [this, box] { typedBox = box; });
        // After valueChanged: a text typed and left as it was has no value to take.
        connect(box, &QAbstractSpinBox::editingFinished, this, [this] { typedBox = nullptr; });
    }
    minSpinBox->setAlignment(Qt::AlignLeft);
    maxSpinBox->setAlignment(Qt::AlignRight);
    // Row 0 of a 21-column grid: minimum at column 0, scale labels at 5, 10 and 15, maximum at 20;
    // bar, knobs and refusal line fill rows 1 to 3.
    grid->addWidget(minSpinBox, 0, 0);
    for (int i = 0; i < 3; ++i) {
        scaleLabels[i] = new QLabel(this);
        scaleLabels[i]->setAlignment(Qt::AlignCenter);
        scaleLabels[i]->setStyleSheet(NumberStyle);
        grid->addWidget(scaleLabels[i], 0, 5 * (i + 1));
    }
    grid->addWidget(maxSpinBox, 0, 20);
    gradientBar = new QLabel(this);
    gradientBar->setFixedHeight(15);
    grid->addWidget(gradientBar, 1, 0, 1, 21);
    refusalLabel = new QLabel(this);
    refusalLabel->setWordWrap(true);
    refusalLabel->setStyleSheet("color: #b00000;");
    refusalLabel->hide();
    grid->addWidget(refusalLabel, 3, 0, 1, 21);

    auto* box = new QHBoxLayout(selectedHandleBox);
    box->addWidget(new QLabel(tr("Value: "), selectedHandleBox));
    valueLabel = new QLabel(selectedHandleBox);
    valueLabel->setStyleSheet(NumberStyle);
    box->addWidget(valueLabel);
    box->addSpacing(120);
    setColorButton = new QPushButton(QIcon(":/icons/color-icon2.jpg"),
                                     tr("Set Selected Slider Color "), selectedHandleBox);
    deleteSliderButton = new QPushButton(QIcon(":/icons/delete_icon.ico"),
                                         tr("Delete Selected Slider "), selectedHandleBox);
    box->addWidget(setColorButton);
    box->addWidget(deleteSliderButton);

    addSliderButton->hide();
    selectedHandleBox->hide();
    setColorButton->setEnabled(false);
    deleteSliderButton->setEnabled(false);

    connect(addSliderButton, &QPushButton::clicked, this, &ColorPaletteWidget::addHandle);
    connect(setColorButton, &QPushButton::clicked, this, &ColorPaletteWidget::updateHandleColor);
    connect(deleteSliderButton, &QPushButton::clicked, this, &ColorPaletteWidget::deleteHandle);
    // With keyboard tracking off, valueChanged comes on Return, on leaving the box, on a step or
    // on setValue, and each goes through the range checks.
    connect(minSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ColorPaletteWidget::updateMinValue);
    connect(maxSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ColorPaletteWidget::updateMaxValue);
}

ColorPaletteWidget::ColorPaletteWidget(const ColorPalette& palette, QWidget* parent)
    : ColorPaletteWidget(parent)
{
    setPalette(palette);
}

ColorPaletteWidget::~ColorPaletteWidget()
{
    // QWidget's destructor takes the focus from a box before it goes, and the
    // box would hand a typed value to this half-destroyed widget.
    for (QSpinBox* box : {minSpinBox, maxSpinBox}) {
        box->removeEventFilter(this);
        disconnect(box, nullptr, this, nullptr);
        if (auto* edit = box->findChild<QLineEdit*>())
            disconnect(edit, nullptr, this, nullptr);
    }
}

int ColorPaletteWidget::rangeMinimum() const
{
    // Truncates toward zero: a min_db of -10.7 gives -10, a max_db of 10.7 gives 10.
    return truncated(editedPalette.min_db);
}
int ColorPaletteWidget::rangeMaximum() const
{
    return truncated(editedPalette.max_db);
}

int ColorPaletteWidget::valueAt(double relative) const
{
    const double lo = rangeMinimum();
    const double hi = rangeMaximum();
    // Maps a 0..1 place onto the whole-number range: 0.25 of 0..1000 gives 250.
    return truncated(lo + (hi - lo) * relative);
}

void ColorPaletteWidget::clearSelection()
{
    selectedHandle = -1;
    deleteSliderButton->setEnabled(false);
    setColorButton->setEnabled(false);
    valueLabel->hide();
}

void ColorPaletteWidget::setPalette(const ColorPalette& palette)
{
    editedPalette = palette;
    editable = palette.is_editable;
    selectedHandleBox->setVisible(editable);
    addSliderButton->setVisible(editable);
    // A selection would index the old palette's stops.
    clearSelection();

    while (!handles.empty()) {
        delete handles.back();
        handles.pop_back();
    }
    const std::vector<GradientColorPoint>& stops = editedPalette.color_gradient.color;
    for (size_t i = 0; i < stops.size(); ++i) {
        const double mval = stops[i].mval;
        createHandle(
            truncated((editedPalette.max_db - editedPalette.min_db) * mval + editedPalette.min_db),
            static_cast<int>(i));
        SliderHandle* handle = handles[i];
        // createHandle took place and colour from a truncated value, so both are reset from the
        // exact mval: in 0..9.9 an mval of 0.5 gives value 4, which alone would place the stop at
        // 4/9.
        handle->relativePosition = mval;
        handle->setValue(valueAt(mval));
        handle->handleColor = ColorGradient::getColorAt(stops, mval);
    }

    // The range of a palette is not typed: one it cannot take (a single whole
    // number) goes back without a reason, and an earlier reason goes.
    takeRange();
    // A setValue that changes a box re-enters updateMinValue or updateMaxValue, which stores the
    // whole number into min_db or max_db and emits modified(); the minimum goes first, checked
    // against the palette's maximum.
    minSpinBox->setValue(rangeMinimum());
    maxSpinBox->setValue(rangeMaximum());
    updateHandlePositions();
    updateGradientBar();
}

int ColorPaletteWidget::createHandle(int value, int index)
{
    std::cout << "creating handle value : " << value << std::endl;
    auto* handle = new SliderHandle(this);
    const int lo = rangeMinimum();
    const int hi = rangeMaximum();
    handle->setRange(lo, hi);
    // The stop's place in the range, 0 when the range is empty: 250 in 0..1000 gives 0.25.
    handle->relativePosition = hi > lo ? (static_cast<double>(value) - lo) / (hi - lo) : 0.0;
    handle->setValue(value);
    std::vector<GradientColorPoint>& stops = editedPalette.color_gradient.color;
    // A stop takes the colour getColorAt gives for its place among the current stops.
    handle->handleColor = ColorGradient::getColorAt(stops, handle->relativePosition);

    if (index == -1) {
        const QColor& c = handle->handleColor;
        const GradientColorPoint stop{c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0,
                                      handle->relativePosition};
        // A new stop goes before the first stop with a greater mval, after any equal one, keeping
        // mval ascending: with stops at 0, 0.5 and 1, a stop at 0.25 lands at index 1.
        const auto at = std::find_if(stops.begin(), stops.end(), [&](const GradientColorPoint& s) {
            return s.mval > stop.mval;
        });
        index = static_cast<int>(at - stops.begin());
        stops.insert(at, stop);
    }

    handle->index = index;
    // The knob goes at the same index, clamped to the end, and each knob from there on is
    // renumbered.
    const size_t position = std::min(static_cast<size_t>(index), handles.size());
    handles.insert(handles.begin() + static_cast<std::ptrdiff_t>(position), handle);
    for (size_t k = position; k < handles.size(); ++k)
        handles[k]->index = static_cast<int>(k);

    handle->setStyleSheet(plainHandleStyle(handle->handleColor));
    // Every knob shares row 2 across all 21 columns.
    grid->addWidget(handle, 2, 0, 1, 21);
    handle->show();
    return index;
}

void ColorPaletteWidget::updateMinValue(int v)
{
    // A range must stay non-empty in whole numbers: stops are placed by
    // (value - min) / (max - min).
    if (v < rangeMaximum()) {
        // The box's whole number is stored, so min_db is whole after any change taken here.
        editedPalette.min_db = v;
        updateScaleLabels();
        for (SliderHandle* handle : handles) {
            // Each knob keeps its relativePosition and its value is recomputed within the new
            // slider range: a stop at 0.5 moves from 500 to 600 when 0..1000 becomes 200..1000.
            handle->setMinimum(v);
            handle->setValue(valueAt(handle->relativePosition));
        }
        takeRange();
        emit modified();
    } else {
        // Refused: a minimum of 1000 against a maximum of 1000 sends the box back to the current
        // minimum.
        putBack(minSpinBox, rangeMinimum(),
                tr("%1 is not below the maximum, %2: the minimum stays %3.")
                    .arg(v)
                    .arg(rangeMaximum())
                    .arg(rangeMinimum()));
    }
}

void ColorPaletteWidget::updateMaxValue(int v)
{
    if (v > rangeMinimum()) {
        editedPalette.max_db = v;
        updateScaleLabels();
        for (SliderHandle* handle : handles) {
            handle->setMaximum(v);
            handle->setValue(valueAt(handle->relativePosition));
        }
        takeRange();
        emit modified();
    } else {
        putBack(maxSpinBox, rangeMaximum(),
                tr("%1 is not above the minimum, %2: the maximum stays %3.")
                    .arg(v)
                    .arg(rangeMinimum())
                    .arg(rangeMaximum()));
    }
}

void ColorPaletteWidget::takeRange()
{
    typedBox = nullptr;
    refusalLabel->hide();
}

void ColorPaletteWidget::putBack(QSpinBox* box, int kept, const QString& reason)
{
    // Read first: the box taking the kept value again forgets the typing.
    const bool typed = typedBox == box;
    // When the box held another value this fires valueChanged with kept, which a usable range
    // takes, clearing typedBox.
    box->setValue(kept);
    if (!typed)
        return;
    refusedNow = true;
    refusalLabel->setText(reason);
    refusalLabel->show();
    // Left by a click on a button: the click would act on a range the user
    // has not seen refused (the palette dialog's OK would take the old one),
    // so it only moves the focus.
    if (!box->hasFocus() && QApplication::mouseButtons() != Qt::NoButton)
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
            new PressTaker(button);
}

bool ColorPaletteWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter pressed in one of the range boxes are handled; other keys go on as
    // usual.
    if (event->type() != QEvent::KeyPress || (watched != minSpinBox && watched != maxSpinBox))
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The box takes or refuses its value as it handles the key, and passes
    // the key on to a dialog's default button. A refused value keeps the
    // key: the dialog would take the range the user has just seen refused.
    refusedNow = false;
    // The box handles the key now, so any refusal is made before refusedNow is read; returning
    // true keeps it from getting the key twice, and whether parents get it follows the accepted
    // flag.
    static_cast<QObject*>(watched)->event(event);
    if (refusedNow)
        event->accept();
    return true;
}

void ColorPaletteWidget::updateHandlePositions()
{
    updateScaleLabels();
    for (SliderHandle* handle : handles) {
        handle->setMaximum(rangeMaximum());
        handle->setMinimum(rangeMinimum());
        handle->setValue(valueAt(handle->relativePosition));
    }
}

void ColorPaletteWidget::updateScaleLabels()
{
    const double lo = editedPalette.min_db;
    const double hi = editedPalette.max_db;
    const double mid = (lo + hi) * 0.5;
    // Quarter, half and three-quarter points of the double range, with two significant digits:
    // 0..100 shows 25, 50 and 75, and values of 100 or more show in exponent form.
    const double values[3] = {(lo + mid) * 0.5, mid, (hi + mid) * 0.5};
    for (int i = 0; i < 3; ++i)
        scaleLabels[i]->setText(QString::number(values[i], 'g', 2));
}

void ColorPaletteWidget::updateGradientBar()
{
    // A horizontal linear gradient with one stop per palette stop in their order, such as stop:0
    // #000000, stop:1 #ffffff.
    QString sheet = "border: 1px solid grey; font-size: 11px; background-color: qlineargradient( "
                    "x1: 0, y1: 0, x2: 1, y2: 0,";
    const std::vector<GradientColorPoint>& stops = editedPalette.color_gradient.color;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (i > 0)
            sheet += ", ";
        sheet += " stop:" + QString::number(stops[i].mval, 'g', 6) + " " + stopColourName(stops[i]);
    }
    sheet += ");";
    std::cout << sheet.toStdString() << std::endl << std::endl;
    gradientBar->setStyleSheet(sheet);
}

void ColorPaletteWidget::showSelectedHandleValue()
{
    if (selectedHandle < 0 || selectedHandle >= static_cast<int>(handles.size()))
        return;
    valueLabel->setText(QString::number(handles[selectedHandle]->value()));
    valueLabel->show();
}

void ColorPaletteWidget::updateHandleStyles()
{
    if (selectedHandle < 0 || selectedHandle >= static_cast<int>(handles.size()))
        return;
    for (int i = 0; i < static_cast<int>(handles.size()); ++i)
        handles[i]->setStyleSheet(i == selectedHandle ? selectedHandleStyle(handles[i]->handleColor)
                                                      : plainHandleStyle(handles[i]->handleColor));
    updateGradientBar();
}

void ColorPaletteWidget::mousePressEvent(QMouseEvent* event)
{
    if (!editable || handles.empty())
        return;
    // A hit lies within the knob's height and 10 pixels of its centre; the first knob in index
    // order wins, and a press that hits none keeps the earlier selection.
    for (size_t i = 0; i < handles.size(); ++i) {
        const SliderHandle* handle = handles[i];
        const QPoint knob = handle->mapTo(this, handle->knobRect().center());
        const int centreY = handle->mapTo(this, QPoint(0, handle->height() / 2)).y();
        if (std::abs(event->pos().y() - centreY) <= handle->height() / 2 &&
            std::abs(event->pos().x() - knob.x()) <= 10) {
            selectedHandle = static_cast<int>(i);
            break;
        }
    }
    updateHandleStyles();
    if (selectedHandle >= 0) {
        const int last = static_cast<int>(handles.size()) - 1;
        // The end stops can be recoloured but never deleted.
        deleteSliderButton->setEnabled(selectedHandle != 0 && selectedHandle != last);
        showSelectedHandleValue();
        setColorButton->setEnabled(true);
    }
}

void ColorPaletteWidget::mouseMoveEvent(QMouseEvent* event)
{
    // The selection may come from an earlier press, so a held drag that started off every knob
    // still moves it.
    if (event->buttons() == Qt::NoButton || selectedHandle < 0 ||
        selectedHandle >= static_cast<int>(handles.size()))
        return;
    if (selectedHandle == 0) {
        std::cout << "Cannot move handle at mimimum value. " << std::endl;
        return;
    }
    if (selectedHandle == static_cast<int>(handles.size()) - 1) {
        std::cout << "Cannot move handle at maximum value. " << std::endl;
        return;
    }
    // An empty whole-number range would make the place below divide by zero.
    if (!rangeUsable())
        return;
    SliderHandle* handle = handles[selectedHandle];
    const int previous = handles[selectedHandle - 1]->value();
    const int next = handles[selectedHandle + 1]->value();
    // No whole number lies between the neighbours: the stop cannot move.
    if (next - previous < 2)
        return;

    // A drag onto a neighbour puts the stop 50 away from it, or half-way
    // between the neighbours when they are closer than that: stops never
    // cross or meet.
    const int midpoint = previous + (next - previous) / 2;
    // Worked in long long so previous + 50 cannot overflow: with neighbours 100 and 400 a drag to
    // 90 gives 150; with 100 and 120 it gives the midpoint 110.
    const auto inside = [&](long long v) { return v > previous && v < next; };
    // The pointer is mapped into the knob's coordinates; a value strictly between the neighbours
    // is used as it is.
    int v = handle->valueFromX(handle->mapFrom(this, event->pos()).x());
    if (v < previous + 1)
        v = inside(previous + 50LL) ? previous + 50 : midpoint;
    else if (v > next - 1)
        v = inside(next - 50LL) ? next - 50 : midpoint;
    handle->setValue(v);
    std::cout << "new value: " << handle->value() << std::endl;
    showSelectedHandleValue();

    // The place comes from the slider's non-empty range and becomes the stop's mval, so the bar
    // follows: 600 in 0..1000 gives 0.6.
    const double relative = (static_cast<double>(handle->value()) - handle->minimum()) /
                            (handle->maximum() - handle->minimum());
    handle->relativePosition = relative;
    editedPalette.color_gradient.color[selectedHandle].mval = relative;
    updateGradientBar();
    emit modified();
}

void ColorPaletteWidget::addHandle()
{
    if (!rangeUsable())
        return;
    const int lo = rangeMinimum();
    const int hi = rangeMaximum();
    const double minDb = editedPalette.min_db;
    const double maxDb = editedPalette.max_db;

    // The spin box gets min_db + 50 .. max_db - 50; when that (as the spin box
    // applies it) does not lie strictly inside the range, every whole number
    // strictly inside it.
    int boxMin = truncated(minDb + 50.0);
    int boxMax = truncated(maxDb - 50.0);
    if (boxMax < boxMin)
        boxMin = boxMax;
    // Examples: 0..1000 offers 50..950; 0..80 gives 50 and 30, so only 30; 0..40 falls back to
    // 1..39; 0..1 has nothing inside and opens no dialog.
    if (!(boxMin > minDb && boxMax < maxDb)) {
        boxMin = lo + 1;
        boxMax = hi - 1;
        if (boxMax < boxMin)
            return;
    }

    AddHandleDialog dialog(this);
    dialog.setErrorText("");
    dialog.errorLabel()->setStyleSheet("font-size: 11px; font-color: red;");

    const int last = static_cast<int>(handles.size()) - 1;
    // Proposes 50 above the selected stop unless it is the last or none is selected, else min_db +
    // 50, then steps past values a knob already has.
    int proposal = selectedHandle >= 0 && selectedHandle < last
                       ? handles[selectedHandle]->value() + 50
                       : truncated(minDb + 50.0);
    const auto used = [&](int v) {
        return std::any_of(handles.begin(), handles.end(),
                           [v](const SliderHandle* h) { return h->value() == v; });
    };
    while (used(proposal) && proposal < INT_MAX)
        ++proposal;

    QSpinBox* box = dialog.valueBox();
    box->setMinimum(boxMin);
    box->setMaximum(boxMax);
    // A proposal outside the box's limits is not set.
    if (proposal >= boxMin && proposal <= boxMax)
        box->setValue(proposal);
    for (const SliderHandle* h : handles)
        dialog.usedValues.insert(h->value());
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), &dialog,
            &AddHandleDialog::updateErrorMessage);
    // The starting value may itself be taken.
    dialog.updateErrorMessage(box->value());

    // A cancelled dialog, or a value some knob already has, adds nothing; the value is checked
    // again after exec.
    if (dialog.exec() != QDialog::Accepted || dialog.usedValues.count(box->value()))
        return;
    // Inserted at its place in mval order; the returned index becomes the selection.
    selectedHandle = createHandle(box->value(), -1);
    deleteSliderButton->setEnabled(true);
    setColorButton->setEnabled(true);
    updateHandleStyles();
    showSelectedHandleValue();
    emit modified();
}

void ColorPaletteWidget::deleteHandle()
{
    // The end stops are never deleted.
    const int last = static_cast<int>(handles.size()) - 1;
    if (selectedHandle <= 0 || selectedHandle >= last)
        return;
    SliderHandle* handle = handles[selectedHandle];
    // Knob and stop leave at the same index and the rest are renumbered; the widget is deleted
    // once handles no longer holds it.
    handles.erase(handles.begin() + selectedHandle);
    std::vector<GradientColorPoint>& stops = editedPalette.color_gradient.color;
    stops.erase(stops.begin() + selectedHandle);
    for (size_t k = 0; k < handles.size(); ++k)
        handles[k]->index = static_cast<int>(k);
    delete handle;
    // The old index would now name another stop.
    clearSelection();
    updateGradientBar();
    emit modified();
}

void ColorPaletteWidget::updateHandleColor()
{
    if (selectedHandle < 0 || selectedHandle >= static_cast<int>(handles.size()))
        return;
    SliderHandle* handle = handles[selectedHandle];
    // The picker opens at the stop's current colour; an invalid result means cancelled.
    const QColor chosen = colorPicker(this, handle->handleColor, tr("Pick a color"));
    if (!chosen.isValid())
        return;
    handle->handleColor = chosen;
    GradientColorPoint& stop = editedPalette.color_gradient.color[selectedHandle];
    // Stored as 0..1 fractions: 255 becomes 1.0, 0 stays 0.
    stop.mr = chosen.red() / 255.0;
    stop.mg = chosen.green() / 255.0;
    stop.mb = chosen.blue() / 255.0;
    // Repaints the knobs and the bar with the new colour.
    updateHandleStyles();
    emit modified();
}
