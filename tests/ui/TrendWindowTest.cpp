// The trend: variables added from the watch window, plotted as the polls come in, paused and
// scrolled back, and exported as values and as a picture.
#include "driver/ui/CompilerStatusPanel.h"
#include "link/ui/TrendChart.h"
#include "link/ui/TrendPanel.h"
#include "link/ui/WatchPanel.h"

#include "JobWait.h"
#include "LinkWindow.h"

#include <QComboBox>
#include <QDateTimeAxis>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QValueAxis>

#include <fstream>
#include <sstream>

namespace {

class TrendWindow : public z7::test::LinkWindow {
protected:
    void SetUp() override {
        LinkWindow::SetUp();
        openExample();
        w().watchClicked();
        z7::test::waitForCompile(w());
        const auto& floats = w().compilerStatus()->lastCompile()->symbols.floats.rows();
        ASSERT_GE(floats.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            names[i] = QString::fromStdString(floats[static_cast<std::size_t>(i)].name);
            addresses[i] = floats[static_cast<std::size_t>(i)].address;
            w().session().link().watch().drop(i + 1, false, names[i].toStdString());
        }
    }
    QTableView& grid() { return *w().watchPanel()->grid(); }
    TrendPanel& trend() { return *w().trendPanel(); }
    // Ctrl+T on a cell of the watch grid.
    void addToTrend(int row, int column) {
        grid().setCurrentIndex(grid().model()->index(row, column));
        grid().setFocus();
        QTest::keyClick(&grid(), Qt::Key_T, Qt::ControlModifier);
    }
    // A key in the table holds the poll back for ten ticks.
    void waitForPolls() { line->runForMs(10'000); }
    // Polls with the two variables at these values.
    void poll(const char* first, const char* second, int seconds) {
        simulator.setMemoryValue(addresses[0], first);
        simulator.setMemoryValue(addresses[1], second);
        line->runForMs(seconds * 1000);
    }
    std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QString names[2];
    std::string addresses[2];
};

TEST_F(TrendWindow, AddedVariablesArePlottedLiveEachOnItsOwnAxis) {
    addToTrend(1, 1);  // the value cell names the slot as well
    addToTrend(2, 0);
    addToTrend(5, 0);  // an empty slot
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"error: Select a watched variable to add it to the trend."});
    EXPECT_EQ(w().statusPanel(2)->text(), "2 variable(s) on the trend: Online, Trend");
    EXPECT_FALSE(w().watchPanel()->isHidden());  // the watch stays in front while adding

    w().actions().trend->trigger();
    ASSERT_FALSE(trend().isHidden());
    QWidget* top = trend().parentWidget()->childAt(trend().geometry().center());
    EXPECT_TRUE(top == &trend() || trend().isAncestorOf(top));  // in front of the watch window
    EXPECT_TRUE(w().session().link().watch().visible());  // still polling behind the trend
    waitForPolls();
    poll("12.5", "-3", 4);
    poll("20", "-1", 3);
    QLineSeries* first = trend().chart()->line(names[0]);
    QLineSeries* second = trend().chart()->line(names[1]);
    ASSERT_TRUE(first && second);
    ASSERT_GE(first->count(), 5);
    EXPECT_EQ(first->at(first->count() - 1).y(), 20);
    EXPECT_EQ(second->at(second->count() - 1).y(), -1);
    // Each line has a scale of its own that holds its values, on opposite sides.
    QValueAxis* a = trend().chart()->valueAxis(names[0]);
    QValueAxis* b = trend().chart()->valueAxis(names[1]);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->min() <= 12.5 && a->max() >= 20);
    EXPECT_TRUE(b->min() <= -3 && b->max() >= -1 && b->max() < 12.5);
    EXPECT_NE(a->alignment(), b->alignment());
    // The window ends at the latest sample and is as long as chosen.
    const std::int64_t latest = static_cast<std::int64_t>(first->at(first->count() - 1).x());
    EXPECT_EQ(trend().chart()->toMs(), latest);
    EXPECT_EQ(trend().chart()->toMs() - trend().chart()->fromMs(), 60'000);
    trend().windowChoice()->setCurrentText("1 h");
    EXPECT_EQ(trend().chart()->toMs() - trend().chart()->fromMs(), 3'600'000);

    // Taken off the trend, a variable's line and axis go.
    trend().variables()->setCurrentText(names[1]);
    QTest::mouseClick(trend().button("Remove"), Qt::LeftButton);
    EXPECT_EQ(trend().chart()->line(names[1]), nullptr);
    EXPECT_EQ(trend().chart()->chart()->axes(Qt::Vertical).size(), 1);

    // Close (or Escape) goes back to the watch window.
    QTest::mouseClick(trend().button("Close"), Qt::LeftButton);
    EXPECT_TRUE(trend().isHidden());
    EXPECT_FALSE(w().watchPanel()->isHidden());
}

TEST_F(TrendWindow, PauseHoldsTheWindowAndScrollingBackPausesIt) {
    addToTrend(1, 0);
    w().actions().trend->trigger();
    waitForPolls();
    for (int i = 0; i < 90; ++i) poll(std::to_string(i).c_str(), "0", 1);
    QTest::mouseClick(trend().pauseButton(), Qt::LeftButton);
    const std::int64_t held = trend().chart()->toMs();
    poll("500", "0", 5);
    EXPECT_EQ(trend().chart()->toMs(), held);

    QTest::mouseClick(trend().pauseButton(), Qt::LeftButton);  // live again: the latest is shown
    EXPECT_GT(trend().chart()->toMs(), held);
    QLineSeries* line = trend().chart()->line(names[0]);
    EXPECT_EQ(line->at(line->count() - 1).y(), 500);

    // About 95 s are kept and the window is a minute: the bar scrolls over the 35 s before.
    QScrollBar& bar = *trend().scrollBar();
    EXPECT_GE(bar.maximum(), 30);
    EXPECT_EQ(bar.value(), bar.maximum());
    bar.setValue(0);
    EXPECT_TRUE(trend().pauseButton()->isChecked());
    const auto& samples = w().session().link().watch().trends().find(names[0].toStdString())->samples();
    EXPECT_EQ(trend().chart()->fromMs(), samples.front().timeMs);
    EXPECT_EQ(line->at(0).y(), 0);  // the first poll's value
    poll("600", "0", 2);
    EXPECT_EQ(trend().chart()->fromMs(), samples.front().timeMs);
}

TEST_F(TrendWindow, ExportsWhatIsShownAsValuesAndAsAPicture) {
    addToTrend(1, 0);
    addToTrend(2, 0);
    w().actions().trend->trigger();
    waitForPolls();
    poll("1.5", "2", 3);
    poll("2.5", "3", 2);
    ASSERT_TRUE(trend().exportCsv(QString::fromStdString(dir.file("trend.csv"))));
    std::istringstream csv(read(dir.file("trend.csv")));
    std::vector<std::string> rows;
    for (std::string row; std::getline(csv, row);) rows.push_back(row);
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "time," + names[0].toStdString() + "," + names[1].toStdString() + "\r");
    EXPECT_EQ(rows.back().substr(rows.back().find(','), std::string::npos), ",2.5,3\r");
    EXPECT_EQ(rows.back().substr(0, 11), "2026-03-05T");

    ASSERT_TRUE(trend().savePng(QString::fromStdString(dir.file("trend.png"))));
    const QImage picture(QString::fromStdString(dir.file("trend.png")));
    EXPECT_EQ(picture.size(), trend().chart()->size());

    // A folder that is not there: a message, and nothing written.
    const std::string missing = dir.file("none/trend.csv");
    EXPECT_FALSE(trend().exportCsv(QString::fromStdString(missing)));
    EXPECT_FALSE(trend().savePng(QString::fromStdString(dir.file("none/trend.png"))));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_NE(dialogs.shown[0].find(missing), std::string::npos);
    EXPECT_NE(dialogs.shown[1].find("none/trend.png"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("none")));
}

}  // namespace
