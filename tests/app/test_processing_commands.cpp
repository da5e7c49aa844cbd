// The trace processing and picking commands of the main window: AutoPick,
// AGC, DaZo and the filter dialog, on the two-layer survey.

#include "windowsurvey.h"

#include "draw_all_traces_widget.h"
#include "drawtraces.h"
#include "surveyharness.h"
#include "tervanelo_mainwindows.h"
#include "testenv.h"
#include "tracefilters.h"
#include "ui_tervanelo_mainwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

using namespace windowtest;
using namespace surveytest;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

namespace
{

// Sample interval in seconds, 4000 samples per second as in the DaZo test; AutoPick may place a
// kept pick at most one such sample from the computed first break.
constexpr double Dt = 0.00025;

// Collects the picked times of each travel-time record, one vector per record in ttArray order, so
// whole pick tables can be compared before and after a command.
std::vector<std::vector<double>> allPicks(const TomoDocument& doc)
{
    std::vector<std::vector<double>> picks;
    for (const TravelTime& record : doc.ttArray)
        picks.push_back(record.ttMisurati);
    return picks;
}

// Copies the filtered samples of each trace in trace order; a trace without filtered samples gives
// an empty vector.
std::vector<std::vector<double>> filteredOf(const TraceSet& set)
{
    std::vector<std::vector<double>> out;
    for (const Trace& t : set.traces)
        out.push_back(t.filtered);
    return out;
}

// Looks at the samples themselves, not the hasFiltered flag: a set counts as soon as one of its
// traces holds filtered samples, so tests can check data and flag apart.
std::set<size_t> setsWithFiltered(const TomoDocument& doc)
{
    std::set<size_t> sets;
    for (size_t s = 0; s < doc.traceSets.size(); ++s)
        for (const Trace& t : doc.traceSets[s].traces)
            if (!t.filtered.empty())
                sets.insert(s);
    return sets;
}

// Fails the test on any modal widget: the command must not ask anything.
struct NoDialog {
    // While a NoDialog lives, each modal that appears fails the test and is closed, so the command
    // returns instead of blocking; its scope bounds the checked code.
    ModalWatcher watcher{[](QWidget* modal) {
        ADD_FAILURE() << "unexpected dialog " << modal->windowTitle().toStdString();
        modal->close();
    }};
};

void trigger(QAction* action)
{
    // ASSERT only leaves this helper: a disabled action fails the test and is not triggered, but
    // the test goes on.
    ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    action->trigger();
}

// Settings through its dialog, with "Show all traces side by side" as given.
void setShowAllTraces(Tervanelo_MainWindows& w, bool on)
{
    // Answers the settings dialog by setting the check box and pressing Ok; an ASSERT here returns
    // from the lambda only.
    ModalWatcher answer([on](QWidget* modal) {
        auto* box = modal->findChild<QCheckBox*>("showAllCB");
        ASSERT_NE(box, nullptr);
        box->setChecked(on);
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    w.ui->actionSettings->trigger();
    // Exactly one modal must have been answered, and the window's setting must follow the box.
    ASSERT_EQ(answer.count(), 1);
    ASSERT_EQ(w.settings.showAllTraces, on);
}

// ---- AutoPick ----

TEST(AutoPick, PicksEveryShotThenKeepsRecordedPicksWhereNothingWasFiltered)
{
    FreshHome home;
    auto w = startWindow(home, true);
    loadSurvey(*w, twoLayerShots());
    const std::vector<ExpectedPick> expected = expectedPicks();
    // 5 shots of 24 receivers each, as walked by the loops below.
    ASSERT_EQ(expected.size(), 120u);
    ASSERT_FALSE(w->ui->tabWidget->isTabEnabled(1)) << "nothing picked yet";

    // Stdout is captured around the command so the first-break lines it prints can be searched
    // afterwards.
    CaptureStdout();
    {
        NoDialog none;
        trigger(w->ui->actionAutoPick);
    }
    const std::string out = GetCapturedStdout();
    EXPECT_TRUE(w->document.modified);
    // The picks are there to be seen as curves, as after a fresh open.
    EXPECT_TRUE(w->ui->tabWidget->isTabEnabled(1));

    // Counts receivers not rejected: the 8 of 120 traces one unit from their shot must be
    // Rejected, leaving 112.
    int kept = 0;
    const auto first = allPicks(w->document);
    for (size_t s = 0; s < 5; ++s)
        for (size_t k = 0; k < 24; ++k) {
            // Expected picks are shot-major: shot 2, receiver 3 is entry 2 × 24 + 3 = 51.
            const ExpectedPick& e = expected[s * 24 + k];
            const double got = first[s][k];
            const double offset = e.receiverX - e.shotX;
            EXPECT_DOUBLE_EQ(w->document.ttArray[s].shotPos2d.x, e.shotX);
            EXPECT_NEAR(got, e.time, 1e-12) << "shot " << s << " receiver " << k;
            // Traces with |offset| within 1e-9 of 1 must be rejected; every other one must lie
            // within one sample of the first break, with 1e-9 relative slack for rounding.
            if (std::fabs(std::fabs(offset) - 1.0) < 1e-9) {
                EXPECT_EQ(got, Pick::Rejected) << "shot " << s << " receiver " << k;
            } else {
                ++kept;
                EXPECT_LE(std::fabs(got - commandtest::firstBreak(offset)), Dt * (1 + 1e-9))
                    << "shot " << s << " receiver " << k;
            }
        }
    EXPECT_EQ(kept, 112);
    // The stored time, not the sample index, is printed.
    std::ostringstream line;
    // Formats the stored time with the same stream defaults as the printed line, so both text
    // forms agree.
    line << "[FIRST BREAK] TRACE 5 : " << first[0][5] << "\n";
    EXPECT_NE(out.find(line.str()), std::string::npos) << line.str();
    // The command logs its entry once per run.
    EXPECT_EQ(windowtest::countOccurrences(home.logFile(),
                                           "Tervanelo_MainWindows::on_actionAutoPick_triggered"),
              1);

    // Filtered samples on shot 0 only, the box checked there: the other shots
    // are picked on their recordings again, not on missing filtered samples.
    setShowAllTraces(*w, false);
    // With "show all" off, AGC filters only the current shot, shot 0, as the next two asserts
    // require.
    w->ui->actionAGC->trigger();
    ASSERT_TRUE(w->ui->show_filtered_cb->isChecked());
    ASSERT_EQ(setsWithFiltered(w->document), std::set<size_t>{0});
    setShowAllTraces(*w, true);
    trigger(w->ui->actionAutoPick);
    const auto second = allPicks(w->document);
    // Shot 0 is skipped: it may now be picked on its AGC samples, while shots 1 to 4 must match
    // the first run exactly.
    for (size_t s = 1; s < 5; ++s)
        EXPECT_EQ(second[s], first[s]) << "shot " << s;
}

TEST(AutoPick, CtrlAOnTheTracesTabRunsIt)
{
    FreshHome home;
    auto w = startWindow(home);
    loadSurvey(*w, twoLayerShots(2));
    w->show();
    // Without a window manager the X server may take its time to activate
    // the window, if ever: the shortcut asks Qt's active window only.
    QApplication::setActiveWindow(w.get());
    // The shortcut check is meaningless unless the window is active.
    ASSERT_TRUE(w->isActiveWindow());
    QTest::keyClick(w.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(
        countOccurrences(home.logFile(), "Tervanelo_MainWindows::on_actionAutoPick_triggered"), 1);
    // A time other than 0.0 at receiver 10 shows the shortcut reached the picking itself, not only
    // the log line.
    EXPECT_NE(w->document.ttArray[0].ttMisurati[10], 0.0);
}

// ---- Commands without a shot to work on ----

TEST(ProcessingCommands, DoNothingWithoutAShot)
{
    // Three states with no shot to work on: travel times alone without trace sets, no shot shown
    // (-1), and index 2 when only sets 0 and 1 exist.
    struct Case {
        const char* name;
        bool imported; // travel times only, no trace sets
        int currentShot;
    };
    const Case cases[] = {
        {"imported_survey", true, 0},
        {"no_shot_shown", false, -1},
        {"shot_past_the_end", false, 2},
    };
    FreshHome home;
    auto w = startWindow(home, true);
    for (const Case& c : cases) {
        if (c.imported) {
            // A fresh document drops the trace sets of an earlier case; loading must return 0.
            w->document = TomoDocument(w->logger);
            ASSERT_EQ(w->document.loadTravelTimes(testenv::fixture("seismic/two_layer.otte")), 0);
        } else {
            loadSurvey(*w, twoLayerShots(2));
        }
        w->currentShot = c.currentShot;
        // Cleared so any change a command makes shows up in the flag.
        w->document.modified = false;
        const auto picks = allPicks(w->document);
        // Each of the four commands must leave picks, filtered samples and the modified flag as
        // they were, and open no dialog.
        for (QAction* a : {w->ui->actionAGC, w->ui->actionApply_DaZo, w->ui->actionFilter,
                           w->ui->actionAutoPick}) {
            NoDialog none;
            a->trigger();
            EXPECT_EQ(allPicks(w->document), picks) << c.name << " " << a->text().toStdString();
            EXPECT_TRUE(setsWithFiltered(w->document).empty()) << c.name;
            EXPECT_FALSE(w->document.modified) << c.name << " " << a->text().toStdString();
        }
    }
}

// ---- AGC and DaZo ----

TEST(Processing, AgcOnOneShotShowsItsFilteredSamples)
{
    FreshHome home;
    auto w = startWindow(home);
    loadSurvey(*w, twoLayerShots());
    w->currentShot = 2;
    // The window's current shot and the single-shot view are both moved to shot 2, so the command
    // and the view agree.
    w->ui->widget_3->setShot(2);
    trigger(w->ui->actionAGC);

    EXPECT_EQ(setsWithFiltered(w->document), std::set<size_t>{2});
    const TraceSet& set = w->document.traceSets[2];
    EXPECT_TRUE(set.hasFiltered && set.useFiltered);
    EXPECT_FALSE(w->document.traceSets[1].hasFiltered);
    // AGC output has one value per recorded sample.
    for (const Trace& t : set.traces)
        EXPECT_EQ(t.filtered.size(), t.samples.size());
    EXPECT_TRUE(w->ui->show_filtered_cb->isEnabled());
    EXPECT_TRUE(w->ui->show_filtered_cb->isChecked());
    EXPECT_TRUE(w->ui->widget_3->showFiltered);
    // In the all-shots view only the panel of the processed shot shows
    // filtered samples: the others have none and would draw nothing.
    for (unsigned panel = 0; panel < 5; ++panel)
        EXPECT_EQ(w->ui->showTracesWidget->traceWidgetAt(panel)->showFiltered, panel == 2) << panel;
    EXPECT_TRUE(w->document.modified);
}

TEST(Processing, DazoStartsFromTheRecordingOnEveryShotAndFlagsOnlyTheCurrentOne)
{
    FreshHome home;
    auto w = startWindow(home, true);
    loadSurvey(*w, twoLayerShots(3));
    trigger(w->ui->actionApply_DaZo);
    const auto dazo = filteredOf(w->document.traceSets[1]);

    // 512 samples at 4000 Hz: the spectrum ends at 255 x 4000 / 512 Hz.
    const Trace& trace = w->document.traceSets[1].traces[7];
    // 255 × 4000 / 512 = 1992.1875 Hz, so the cut-offs below are 85 / 3984.375 ≈ 0.0213 and 14 /
    // 3984.375 ≈ 0.0035.
    const double fmax = 255.0 * 4000.0 / 512.0;
    std::vector<double> low, expected;
    // Low-pass then high-pass, both order 1, on the raw samples; exact equality holds only if DaZo
    // takes the same steps in the same order.
    ASSERT_EQ(lowPassFilter(trace.samples, 1, 4000.0, 85.0 / (2 * fmax), low), 0);
    ASSERT_EQ(highPassFilter(low, 1, 4000.0, 14.0 / (2 * fmax), expected), 0);
    EXPECT_EQ(trace.filtered, expected);

    // DaZo writes filtered samples into all three sets, yet only set 0 gets the flag.
    EXPECT_EQ(setsWithFiltered(w->document), (std::set<size_t>{0, 1, 2}));
    EXPECT_TRUE(w->document.traceSets[0].hasFiltered);
    EXPECT_FALSE(w->document.traceSets[1].hasFiltered);
    EXPECT_FALSE(w->document.traceSets[2].hasFiltered);

    // AGC, then DaZo: only the DaZo result stays.
    trigger(w->ui->actionAGC);
    // The AGC result must differ on set 1, or the final check would pass without proving anything.
    ASSERT_NE(filteredOf(w->document.traceSets[1]), dazo);
    trigger(w->ui->actionApply_DaZo);
    // DaZo starts again from the recordings, not from the AGC output, so it reproduces its first
    // result.
    EXPECT_EQ(filteredOf(w->document.traceSets[1]), dazo);
}

TEST(Processing, DazoOnCoarseSamplingWarnsAndChangesNothing)
{
    FreshHome home;
    auto w = startWindow(home);
    loadSurvey(*w, twoLayerShots(2));
    // AGC first gives set 0 filtered samples that the refused DaZo must leave untouched.
    trigger(w->ui->actionAGC);
    // 8 ms: the spectrum ends at 62.26 Hz, a cut-off of 0.683.
    for (Trace& t : w->document.traceSets[0].traces)
        t.sampleInterval = 0.008;
    const auto before = filteredOf(w->document.traceSets[0]);
    w->document.modified = false;

    QString title;
    // Records the message box title and presses Ok; a modal that is not a message box fails the
    // test.
    ModalWatcher answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    trigger(w->ui->actionApply_DaZo);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(title, "Caution");
    EXPECT_EQ(filteredOf(w->document.traceSets[0]), before);
    // Set 1 keeps no filtered samples either: the warning stops DaZo on every shot, not only on
    // the coarse one.
    EXPECT_TRUE(w->document.traceSets[1].traces[0].filtered.empty());
    EXPECT_FALSE(w->document.modified);
}

// ---- Filter dialog ----

TEST(FilterDialog, CancelReturnsTheShotToItsStateBeforeTheDialog)
{
    // The scenario runs twice in separate homes and windows, with and without AGC samples before
    // the dialog.
    for (bool hadFiltered : {true, false}) {
        SCOPED_TRACE(hadFiltered ? "with filtered samples" : "without filtered samples");
        FreshHome home;
        auto w = startWindow(home);
        loadSurvey(*w, twoLayerShots(2));
        if (hadFiltered)
            trigger(w->ui->actionAGC);
        const auto before = filteredOf(w->document.traceSets[0]);
        w->document.modified = false;

        std::vector<std::vector<double>> inside;
        ModalWatcher answer([&](QWidget* modal) {
            // Only the filtering dialog is expected; anything else fails and is closed.
            if (modal->metaObject()->className() != QString("doFilteringDialog")) {
                ADD_FAILURE() << "unexpected " << modal->windowTitle().toStdString();
                modal->close();
                return;
            }
            // Applying inside the dialog writes into the document while it is open; that state is
            // kept in `inside` before Cancel.
            modal->findChild<QCheckBox*>("lowPassCBox")->click();
            modal->findChild<QDoubleSpinBox*>("doubleFxLowpass")->setValue(100.0);
            modal->findChild<QSpinBox*>("lowPassOrder")->setValue(2);
            modal->findChild<QPushButton*>("button_apply_filter")->click();
            inside = filteredOf(w->document.traceSets[0]);
            modal->findChild<QDialogButtonBox*>("buttonBox")
                ->button(QDialogButtonBox::Cancel)
                ->click();
        });
        trigger(w->ui->actionFilter);
        ASSERT_EQ(answer.count(), 1);
        // Guards the restore check: without a visible change inside the dialog, equality after
        // Cancel would prove nothing.
        ASSERT_NE(inside, before) << "the dialog filtered the shot";
        EXPECT_EQ(filteredOf(w->document.traceSets[0]), before);
        EXPECT_EQ(w->document.traceSets[0].hasFiltered, hadFiltered);
        // The check box, its state and the view's filtered mode go back to what the shot had, not
        // to a fixed default.
        EXPECT_EQ(w->ui->show_filtered_cb->isEnabled(), hadFiltered);
        EXPECT_EQ(w->ui->show_filtered_cb->isChecked(), hadFiltered);
        EXPECT_EQ(w->ui->widget_3->showFiltered, hadFiltered);
        EXPECT_FALSE(w->document.modified);
    }
}

TEST(FilterDialog, OkKeepsTheFilteredShot)
{
    FreshHome home;
    auto w = startWindow(home);
    loadSurvey(*w, twoLayerShots(2));
    // A 20 Hz order-2 high-pass is applied inside the dialog, then kept with Ok.
    ModalWatcher answer([&](QWidget* modal) {
        modal->findChild<QCheckBox*>("hiPassCBox")->click();
        modal->findChild<QDoubleSpinBox*>("doubleFxHighPass")->setValue(20.0);
        modal->findChild<QSpinBox*>("hiPassOrder")->setValue(2);
        modal->findChild<QPushButton*>("button_apply_filter")->click();
        modal->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    trigger(w->ui->actionFilter);
    ASSERT_EQ(answer.count(), 1);
    // Only shot 0, the one shown, gets filtered samples.
    EXPECT_EQ(setsWithFiltered(w->document), std::set<size_t>{0});
    EXPECT_TRUE(w->document.traceSets[0].hasFiltered);
    EXPECT_TRUE(w->ui->show_filtered_cb->isChecked());
    EXPECT_TRUE(w->ui->widget_3->showFiltered);
    EXPECT_TRUE(w->document.modified);
}

} // namespace
