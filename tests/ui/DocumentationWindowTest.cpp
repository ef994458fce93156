// "Documentation Choices": the offered file name, the section defaults, Generate with its progress
// and status text, and a file that cannot be written.
#include "app/Files.h"
#include "uikit/LoadProgressPanel.h"
#include "shell/TZ7set1.h"
#include "doc/ui/DocumentationPanel.h"

#include "JobWait.h"
#include "LinkWindow.h"
#include "support/LargeProject.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// The fixture builds on LinkWindow; document reads a generated file as lines and has looks for an
// exact whole-line match.
class DocumentationWindow : public z7::test::LinkWindow {
protected:
    DocumentationPanel& panel() { return *w().documentationPanel(); }
    std::vector<std::string> document(const std::string& path) {
        std::vector<std::string> lines;
        std::string error;
        // EXPECT is used rather than ASSERT because gtest's ASSERT cannot be used in a function
        // that returns a value; a failed read is reported and an empty vector comes back.
        EXPECT_TRUE(z7::readTextLines(path, lines, error)) << error;
        return lines;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(DocumentationWindow, GenerateWritesTheChosenSections) {
    openExample();
    w().documentClicked();
    ASSERT_FALSE(panel().isHidden());
    // The offered file name is the example copy's path with ".Txt" added.
    EXPECT_EQ(panel().fileNameEdit()->text().toStdString(), exampleCopy() + ".Txt");
    // The ten sections default to checked for the first eight and unchecked for the last two.
    const bool defaults[] = {true, true, true, true, true, true, true, true, false, false};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(panel().section(i)->isChecked(), defaults[i]) << i;

    const std::string path = dir.file("Pump.Txt");
    panel().fileNameEdit()->setText(QString::fromStdString(path));
    QTest::keyClick(panel().section(4), Qt::Key_Space);  // "TLM Arrays" off
    QTest::keyClick(panel().section(8), Qt::Key_Space);  // "Database Lists" on
    std::string caption, label;
    QColor gauge;
    bool commandsHeld = false;
    // The callback runs while generation is under way and records the progress caption, label and
    // gauge colour; a disabled "Select Z7 Cards" panel shows that the commands are held.
    QTimer::singleShot(0, window.get(), [&] {
        caption = w().loadProgress()->title().toStdString();
        label = w().loadProgress()->captionLabel()->text().toStdString();
        gauge = w().loadProgress()->gaugeColour();
        commandsHeld = !w().panel("Select Z7 Cards")->isEnabled();
    });
    QTest::mouseClick(panel().generateButton(), Qt::LeftButton);
    z7::test::waitForDocumentation(panel());
    EXPECT_EQ(caption, "Load Progress:");
    EXPECT_EQ(label, "Generating documentation...");
    // The documentation gauge is 0x00FF00 green, where the compile gauge is yellow.
    EXPECT_EQ(gauge, QColor(0x00, 0xFF, 0x00));
    EXPECT_TRUE(commandsHeld);

    const auto lines = document(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Project Source File: PUMPSTN.zxn  ", 0), 0u);
    EXPECT_TRUE(has(lines, "DATABASES..."));
    // "TLM Arrays" was turned off and Cross Reference stays at its unchecked default, so neither
    // heading appears.
    EXPECT_FALSE(has(lines, "TX ARRAYS:"));
    EXPECT_FALSE(has(lines, "CROSS REFERENCE LISTS..."));
    // The count in the status text is lines.size() - 1, one less than the lines read back, and
    // only the file name, not the full path, is shown.
    EXPECT_EQ(w().statusPanel(2)->text().toStdString(),
              "Documentation file done.  " + std::to_string(lines.size() - 1) + " lines generated in file...Pump.Txt");
    EXPECT_TRUE(panel().isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_TRUE(w().panel("Select Z7 Cards")->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());

    // The defaults again, with the telemetry arrays.
    w().documentClicked();
    QTest::keyClick(panel().section(4), Qt::Key_Space);
    panel().fileNameEdit()->setText(QString::fromStdString(path));
    QTest::mouseClick(panel().generateButton(), Qt::LeftButton);
    z7::test::waitForDocumentation(panel());
    EXPECT_TRUE(has(document(path), "TX ARRAYS:"));
}

TEST_F(DocumentationWindow, AFileThatCannotBeWrittenIsToldAndTheChoicesStay) {
    openExample();
    w().documentClicked();
    // The directory does not exist: the error names the path, the panel stays open with Generate
    // enabled, and no directory is created.
    panel().fileNameEdit()->setText(QString::fromStdString(dir.file("missing/dir/Pump.Txt")));
    QTest::mouseClick(panel().generateButton(), Qt::LeftButton);
    z7::test::waitForDocumentation(panel());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].rfind("error: ", 0), 0u);
    EXPECT_NE(dialogs.shown[0].find("missing/dir/Pump.Txt"), std::string::npos);
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_TRUE(panel().generateButton()->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));

    QTest::mouseClick(panel().cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(panel().isHidden());
}

// The document of the largest project is written beside the window: a zero-interval timer keeps
// firing while the parts arrive in the progress group, and Cancel stops it with nothing written
// and nothing to answer; the choices stay open.
TEST_F(DocumentationWindow, TheWindowKeepsRunningWhileALargeDocumentIsWrittenAndCancelStopsIt) {
    // The window is closed before the forty-point record is added to the definitions and started
    // again afterwards, so the new window starts with the record in the file.
    ASSERT_TRUE(closeWindow());
    z7::test::addFortyPointRecord(dir.file("Z7System/Z7MODDEF.TXT"));
    startWindow();
    z7::test::fillWithLargeProject(w().project());
    w().documentClicked();
    // All ten sections are checked so the document is as large as the project allows.
    for (int i = 0; i < 10; ++i) panel().section(i)->setChecked(true);
    const std::string path = dir.file("Large.Txt");
    panel().fileNameEdit()->setText(QString::fromStdString(path));

    std::string stepSeen;
    QTimer ticker;
    // Once a part's text has appeared while the panel runs, the ticker presses Cancel once; a
    // non-empty stepSeen keeps later ticks from pressing it again.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (!panel().running() || !stepSeen.empty()) return;
        // The first part's text has come in: the document is under way.
        stepSeen = w().loadProgress()->repeatLabel()->text().toStdString();
        if (!stepSeen.empty()) QTest::mouseClick(w().loadProgress()->cancelButton(), Qt::LeftButton);
    });
    ticker.start(0);
    QTest::mouseClick(panel().generateButton(), Qt::LeftButton);
    z7::test::waitForDocumentation(panel());
    ticker.stop();

    EXPECT_FALSE(stepSeen.empty()) << "the parts arrive while the window runs";
    // A cancelled run writes no file and shows no dialog, and the choices stay open for another
    // Generate.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(panel().isHidden());
    EXPECT_TRUE(panel().generateButton()->isEnabled());
    EXPECT_TRUE(w().loadProgress()->isHidden());
    EXPECT_TRUE(w().panel("Select Z7 Cards")->isEnabled());

    // Generated to the end, the document covers every instance.
    QTest::mouseClick(panel().generateButton(), Qt::LeftButton);
    z7::test::waitForDocumentation(panel());
    EXPECT_TRUE(panel().isHidden());
    const auto lines = document(path);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("M1000") != std::string::npos; }));
}

}  // namespace
