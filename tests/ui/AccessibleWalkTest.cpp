// The window driven from outside, as a screen reader or a UI automation tool drives it: every
// control is found by its name in the accessibility tree of the real window, a click lands where
// the control is drawn on whatever is on top there, and a drag starts where the user sees the name.
#include "shell/TZ7set1.h"

#include "TestApplication.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

const char* const Library =
    "12|2|Scaler|Scales an input|FISS.Input.In|FOSS.Output.Out|\\\r\n"
    "57|1|System|Controller values|ICSS.A.A|ICSS.B.B|ICSS.C.C|ICSS.D.D|ICSS.E.E|ICSS.F.F|ICSS.G.G|ICSS.H.H|"
    "ICSS.I.I|ICSS.J.J|DOSS.Boot.BootTrg|DOSS.Second.SecTrg|IOSS.Logon.Logon|\\\r\n";

QString nameOf(QAccessibleInterface* element) { return element->text(QAccessible::Name).remove('&').trimmed(); }

// What automation knows of the window: its accessibility tree, the screen and the input devices.
class Automation {
public:
    explicit Automation(QWidget* window) : window_(window) {}

    // The first shown element below under (the window when null) whose name matches.
    // With parts, only an element that holds others (a control, not a label) matches.
    QAccessibleInterface* find(const std::function<bool(const QString&)>& matches, QAccessibleInterface* under = nullptr,
                               QAccessible::Role role = QAccessible::NoRole, bool parts = false) const {
        QAccessibleInterface* scope = under ? under : QAccessible::queryAccessibleInterface(window_);
        if (!scope || !scope->isValid() || scope->state().invisible) return nullptr;
        for (int i = 0; i < scope->childCount(); ++i)
            if (QAccessibleInterface* found = search(matches, scope->child(i), role, parts)) return found;
        return nullptr;
    }
    QAccessibleInterface* find(const QString& name, QAccessibleInterface* under = nullptr,
                               QAccessible::Role role = QAccessible::NoRole) const {
        return find([&name](const QString& n) { return n == name; }, under, role);
    }

    static QAccessibleInterface* search(const std::function<bool(const QString&)>& matches, QAccessibleInterface* node,
                                        QAccessible::Role role, bool parts) {
        if (!node || !node->isValid() || node->state().invisible) return nullptr;
        if (matches(nameOf(node)) && (role == QAccessible::NoRole || node->role() == role) &&
            (!parts || node->childCount() > 0))
            return node;
        for (int i = 0; i < node->childCount(); ++i)
            if (QAccessibleInterface* found = search(matches, node->child(i), role, parts)) return found;
        return nullptr;
    }

    // The control named name (not the label that names it).
    QAccessibleInterface* part(const QString& name, QAccessibleInterface* under = nullptr) const {
        return find([&name](const QString& n) { return n == name; }, under, QAccessible::NoRole, true);
    }

    // The widget drawn on top at the middle of the element.
    QWidget* onTop(QAccessibleInterface* element) const {
        return window_->childAt(window_->mapFromGlobal(element->rect().center()));
    }
    // Whether the element's middle shows the element itself, not a panel laid over it.
    bool inSight(QAccessibleInterface* element) const {
        QWidget* top = onTop(element);
        QAccessibleInterface* owner = element;
        while (owner && !owner->object()) owner = owner->parent();
        auto* widget = owner ? qobject_cast<QWidget*>(owner->object()) : nullptr;
        return top && widget && (top == widget || widget->isAncestorOf(top));
    }

    void click(QAccessibleInterface* element) const {
        QWidget* top = onTop(element);
        ASSERT_NE(top, nullptr) << nameOf(element).toStdString();
        QTest::mouseClick(top, Qt::LeftButton, {}, top->mapFromGlobal(element->rect().center()));
    }
    void press(QAccessibleInterface* element) const {
        ASSERT_NE(element->actionInterface(), nullptr) << nameOf(element).toStdString();
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    void type(QAccessibleInterface* element, const QString& text) const {
        click(element);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    // A name dragged out of a list and dropped where target is drawn.
    bool drag(QAccessibleInterface* item, QAccessibleInterface* target) const {
        auto* view = qobject_cast<QAbstractItemView*>(item->parent()->object());
        const QAccessibleTableCellInterface* cell = item->tableCellInterface();
        if (!view || !cell) return false;
        const std::unique_ptr<QMimeData> data(view->model()->mimeData({view->model()->index(cell->rowIndex(), 0)}));
        QWidget* over = onTop(target);
        if (!data || !over) return false;
        const QPoint at = over->mapFromGlobal(target->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &move);
        if (!move.isAccepted()) return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &drop);
        return drop.isAccepted();
    }

private:
    QWidget* window_;
};

class AccessibleWalk : public ::testing::Test {
protected:
    void SetUp() override {
        z7::test::testApplication();
        std::filesystem::create_directories(dir.file("Z7System"));
        dir.write("Z7System/Z7MODDEF.TXT", Library);
        window = std::make_unique<TZ7set1>(dialogs, dir.dir());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) QApplication::processEvents();
    }

    // Chooses a library tab by its caption and clicks the named button on its page.
    void libraryTab(const QString& tab) {
        QAccessibleInterface* caption = ui().find(tab, part("Z7 MODULE LIBRARY"), QAccessible::PageTab);
        ASSERT_NE(caption, nullptr) << tab.toStdString();
        ui().click(caption);
    }
    // The name in a database list, after its tab was chosen; it must be in sight to be dragged.
    QAccessibleInterface* databaseName(const QString& tab, const QString& name) {
        QAccessibleInterface* caption = ui().find(tab, part("Z7 DATABASES"), QAccessible::PageTab);
        if (!caption) return nullptr;
        ui().press(caption);
        QAccessibleInterface* item = ui().find(name, nullptr, QAccessible::ListItem);
        if (item) {
            EXPECT_TRUE(ui().inSight(item)) << name.toStdString() << " is covered";
        }
        return item;
    }
    // The control named as the caption above it (not the caption's label).
    QAccessibleInterface* part(const QString& name) const {
        return ui().part(name);
    }
    // A line of the project's module list, on the list's tab.
    QAccessibleInterface* projectModule(const QString& tab, const QString& line) {
        QAccessibleInterface* modules = ui().find("Modules in this Z7 Project");
        if (!modules) return nullptr;
        if (QAccessibleInterface* caption = ui().find(tab, modules, QAccessible::PageTab)) ui().press(caption);
        return ui().find(line, modules, QAccessible::ListItem);
    }
    Automation ui() const { return Automation(window.get()); }

    z7::test::TempDir dir;
    z7::test::ScriptedDialogs dialogs;
    std::unique_ptr<TZ7set1> window;
};

TEST_F(AccessibleWalk, ANewUsersDayFoundByNamesAlone) {
    const Automation& a = ui();
    // The captions of the window, each found by name where the user sees it.
    for (const char* caption : {"Z7 MODULE LIBRARY", "Z7 DATABASES", "Mode...", "Design", "Debug", "Engineer",
                                "OS at last save:", "Date of last save:", "Read/Edit Notes", "Open Proj", "Save As",
                                "Save", "Set Cards", "Compile", "Send Pgm", "Terminal", "Watch", "List Errors",
                                "Reassign", "Document", "Select Z7 Cards", "Card to Drag:", "Modules in this Z7 Project",
                                "Details", "Floating Pt", "Integer", "Status", "TX", "RX", "Strings", "I/O + System",
                                "Math", "Control", "Statistics", "Commun.", "Ladder", "BASIC", "Displays", "Tables",
                                "Spch Reports"})
        EXPECT_NE(a.find(caption), nullptr) << caption;
    for (const char* tab : {"I/O + System", "Spch Reports"}) {
        QAccessibleInterface* caption = a.find(tab, nullptr, QAccessible::PageTab);
        ASSERT_NE(caption, nullptr) << tab;
        EXPECT_TRUE(a.inSight(caption)) << tab << ": every library tab is shown, none behind scroll arrows";
    }

    // The library's Math tab, its module placed in the workspace, an input bound by a drag.
    libraryTab("Math");
    QAccessibleInterface* scaler = a.find("Scaler", nullptr, QAccessible::ListItem);
    ASSERT_NE(scaler, nullptr);
    ASSERT_TRUE(a.inSight(scaler));
    a.click(scaler);
    QAccessibleInterface* workspace = a.find("Module Workspace");
    ASSERT_NE(workspace, nullptr);
    QAccessibleInterface* input = a.find("Input", a.part("Inputs and constants:", workspace));
    ASSERT_NE(input, nullptr);
    QAccessibleInterface* logon = databaseName("Integer", "System.Logon");
    ASSERT_NE(logon, nullptr);
    ASSERT_TRUE(a.drag(logon, input));
    EXPECT_NE(a.find("System.Logon", a.part("Inputs and constants:", workspace)), nullptr);
    a.type(a.find("Module name, this instance:", workspace, QAccessible::EditableText), "PUMP");
    EXPECT_NE(a.find("PUMP.Out", a.part("Outputs to Data Bases:", workspace)), nullptr);
    a.click(a.find("Save", workspace, QAccessible::Button));
    EXPECT_EQ(a.find("Module Workspace"), nullptr) << "saved and closed";
    EXPECT_NE(projectModule("Math", "PUMP...Scaler"), nullptr);
    EXPECT_NE(databaseName("Floating Pt", "PUMP.Out"), nullptr);

    // Set Cards brings the cage; the ladder tab brings the editor over it, and a name dropped on a
    // rung shows in its cell.
    a.click(a.find("Set Cards", nullptr, QAccessible::Button));
    EXPECT_NE(a.find("Select Z7 Cards"), nullptr);
    libraryTab("Ladder");
    QAccessibleInterface* ladder = a.find("Ladder Editor grid");
    ASSERT_NE(ladder, nullptr);
    EXPECT_EQ(a.find("Select Z7 Cards"), nullptr) << "the cage would cover the databases";
    QAccessibleInterface* boot = databaseName("Status", "System.BootTrg");
    ASSERT_NE(boot, nullptr);
    QAccessibleInterface* firstCell = nullptr;
    for (int i = 0; i < ladder->childCount() && !firstCell; ++i)
        if (ladder->child(i)->role() == QAccessible::Cell) firstCell = ladder->child(i);
    ASSERT_NE(firstCell, nullptr);
    ASSERT_TRUE(a.drag(boot, firstCell));
    EXPECT_NE(a.find([](const QString& n) { return n.endsWith("System.BootTrg"); }, ladder), nullptr);

    // BASIC, displays, tables and speech reports, each from its tab, with the databases in sight.
    libraryTab("BASIC");
    EXPECT_NE(a.find("BASIC Module Library"), nullptr);
    EXPECT_NE(a.find("Basic Modules in Project"), nullptr);
    const struct {
        const char* tab;
        const char* button;
        const char* panel;
    } editors[] = {{"Displays", "New Display", "Display/Report Editor"},
                   {"Tables", "New Table", "Table Editor"},
                   {"Spch Reports", "New Table", "Speech Report Setup"}};
    for (const auto& e : editors) {
        SCOPED_TRACE(e.panel);
        libraryTab(e.tab);
        QAccessibleInterface* button = a.find(e.button, nullptr, QAccessible::Button);
        ASSERT_NE(button, nullptr);
        a.click(button);
        EXPECT_NE(a.find(e.panel), nullptr);
        EXPECT_NE(databaseName("Status", "System.SecTrg"), nullptr);
    }

    // Send asks before it touches a controller; No leaves it alone.
    dialogs.shown.clear();
    dialogs.confirmAnswers = {false};
    a.click(a.find("Send Pgm", nullptr, QAccessible::Button));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].rfind("confirm: ", 0), 0u) << dialogs.shown[0];
    EXPECT_EQ(a.find("Compiler Status"), nullptr) << "nothing compiled or sent";

    // Documentation: its choices and its file name field.
    a.click(a.find("Document", nullptr, QAccessible::Button));
    EXPECT_NE(a.find("Documentation Choices"), nullptr);
    EXPECT_NE(a.find("Documentation File Name:"), nullptr);

    // Ctrl+O, then Cancel in the file dialog: the project and its module stay.
    dialogs.fileAnswers = {std::nullopt};
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_NE(projectModule("Math", "PUMP...Scaler"), nullptr);
    EXPECT_EQ(window->project().instanceCount(), 2);
}

}  // namespace
