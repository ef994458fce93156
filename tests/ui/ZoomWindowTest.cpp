#include "EditorWindowSupport.h"

#include "app/Files.h"
#include "app/Text.h"
#include "cards/ui/CardCagePanel.h"
#include "editors/ui/DisplayPanels.h"
#include "ladder/LadderCell.h"
#include "ladder/ui/LadderEditorPanel.h"
#include "ladder/ui/LadderGrid.h"
#include "ladder/ui/LadderPictures.h"
#include "library/ui/LibraryTabs.h"
#include "uikit/Zoom.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <map>

namespace {

using z7::test::EditorWindow;

// What a person sees of one widget's layout.
struct Look {
    QRect geometry;
    qreal points;
    bool operator==(const Look&) const = default;
};

class ZoomWindow : public EditorWindow {
protected:
    // The View menu's keys, as a person presses them in the active window.
    void press(int key, int times = 1) {
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        for (int i = 0; i < 100 && !window->isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(window->isActiveWindow());
        for (int i = 0; i < times; ++i) QTest::keyClick(window.get(), key, Qt::ControlModifier);
    }
    // Every widget of the client area and its panels, but the inner parts of Qt's own widgets
    // (viewports, headers, scroll bars), which take the window's font only once it changes.
    std::map<QWidget*, Look> looks() {
        QApplication::processEvents();
        std::map<QWidget*, Look> all;
        for (QWidget* widget : window->centralWidget()->findChildren<QWidget*>()) {
            const QString name = widget->objectName();
            if (name.startsWith("qt_") || name.startsWith("Scroll") || qobject_cast<QHeaderView*>(widget) ||
                qobject_cast<QScrollBar*>(widget))
                continue;
            all[widget] = {widget->geometry(), widget->font().pointSizeF()};
        }
        return all;
    }
    std::vector<std::string> preferences() const { return z7::splitLines(dir.read("Z7Setup.ini")); }
};

TEST_F(ZoomWindow, KeysScaleTheWindowPanelsGridsAndFontsAndActualSizeGivesBackEveryPlace) {
    TZ7set1& w = *window;
    const std::map<QWidget*, Look> atStart = looks();
    std::map<QGroupBox*, QRect> panelsAtStart;
    for (QGroupBox* panel : w.panels()) panelsAtStart[panel] = panel->geometry();
    EXPECT_EQ(w.size(), QSize(800, 600));

    // Zoom In walks 110, 125, 150, 175 and 200; the window grows with every step.
    const int steps[] = {110, 125, 150, 175, 200};
    for (const int percent : steps) {
        press(Qt::Key_Plus);
        EXPECT_EQ(z7ui::zoomPercent(), percent);
        EXPECT_EQ(w.size(), QSize(800 * percent / 100, 600 * percent / 100)) << percent;
    }
    for (const auto& [panel, place] : panelsAtStart)
        EXPECT_EQ(panel->geometry(), QRect(place.topLeft() * 2, place.size() * 2)) << panel->title().toStdString();
    EXPECT_EQ(w.font().pointSizeF(), 16);
    // A grid's rows and columns, a list's items and a font of its own scale with the rest.
    LadderGrid* ladder = w.ladderEditor()->grid();
    EXPECT_EQ(ladder->horizontalHeader()->defaultSectionSize(), 124);
    EXPECT_EQ(ladder->verticalHeader()->defaultSectionSize(), 72);
    CardPalette* palette = w.cardCagePanel()->palette();
    EXPECT_EQ(palette->visualItemRect(palette->item(1)).height(), 26);
    const auto* card = w.cardCagePanel()->findChild<QGroupBox*>("Card1");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->findChild<QListWidget*>()->font().pointSizeF(), 14);

    press(Qt::Key_Minus);
    EXPECT_EQ(z7ui::zoomPercent(), 175);
    EXPECT_EQ(w.size(), QSize(1400, 1050));

    // Actual Size is the layout the window started with, every widget of it.
    press(Qt::Key_0);
    EXPECT_EQ(w.size(), QSize(800, 600));
    const std::map<QWidget*, Look> atEnd = looks();
    for (const auto& [widget, look] : atStart) {
        ASSERT_TRUE(atEnd.count(widget));
        EXPECT_EQ(atEnd.at(widget), look) << widget->metaObject()->className() << " " << widget->objectName().toStdString();
    }
}

TEST_F(ZoomWindow, ZoomStopsAtFiftyAndThreeHundredPercent) {
    press(Qt::Key_Minus, 8);
    EXPECT_EQ(z7ui::zoomPercent(), 50);
    EXPECT_EQ(window->size(), QSize(400, 300));
    press(Qt::Key_Plus, 14);
    EXPECT_EQ(z7ui::zoomPercent(), 300);
    EXPECT_EQ(window->size(), QSize(2400, 1800));
}

TEST_F(ZoomWindow, TheZoomIsRememberedForTheNextStartOutsideThePreferencesFile) {
    press(Qt::Key_Plus, 3);
    ASSERT_EQ(z7ui::zoomPercent(), 150);
    ASSERT_TRUE(window->close());
    // Z7Setup.ini holds its own lines only.
    const std::vector<std::string> written = window->preferences().fileLines();
    EXPECT_EQ(preferences(), written);

    window.reset();
    EXPECT_EQ(z7ui::zoomPercent(), 100);  // what is built without a window is built at 100 %
    window = std::make_unique<TZ7set1>(dialogs, dir.dir());
    EXPECT_EQ(z7ui::zoomPercent(), 150);
    EXPECT_EQ(window->size(), QSize(1200, 900));
    EXPECT_EQ(window->panel("Select Z7 Cards")->geometry(), QRect(0, 84, 1178, 626));

    // A remembered zoom beyond the limits starts at the limit.
    window.reset();
    dir.write("Z7Window.ini", "Zoom=1000\r\n");
    window = std::make_unique<TZ7set1>(dialogs, dir.dir());
    EXPECT_EQ(z7ui::zoomPercent(), 300);
}

TEST_F(ZoomWindow, FitToWindowFillsTheScreenAtMostAndKeepsTheWindowOnIt) {
    window->actions().fitToWindow->trigger();
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry())) << available.width() << "x" << available.height();
    const int fitted = z7ui::zoomPercent();
    press(Qt::Key_Plus);
    EXPECT_FALSE(available.contains(window->frameGeometry()) && z7ui::zoomPercent() > fitted);
}

TEST_F(ZoomWindow, RuntimePlacesAndPointerPositionsFollowTheZoom) {
    press(Qt::Key_Plus, 5);
    ASSERT_EQ(z7ui::zoomPercent(), 200);
    // The library tabs open and collapse to their heights at the zoom.
    LibraryTabs* tabs = window->libraryTabs();
    EXPECT_EQ(tabs->height(), 2 * LibraryTabs::CollapsedHeight);
    tabs->categoryList(1)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(tabs->isOpen());
    EXPECT_EQ(tabs->height(), 2 * LibraryTabs::OpenHeight);

    // A name dropped on the second slot of a display line lands there.
    window->displaysPage()->newButton()->click();
    QListWidget* slots = window->displayPanel()->slotList();
    ASSERT_TRUE(drop(slots->viewport(), {20, 2 * (13 + 6)}, 'D', "System.Logon"));
    EXPECT_EQ(slots->item(1)->text().toStdString(), "System.Logon");
    EXPECT_EQ(slots->item(0)->text().toStdString(), "1");
}

TEST(ZoomSteps, InOutAndFit) {
    const struct {
        int from, in, out;
    } steps[] = {{100, 110, 90}, {95, 100, 90}, {50, 67, 50}, {300, 300, 250}, {40, 50, 50}};
    for (const auto& s : steps) {
        EXPECT_EQ(z7ui::zoomInStep(s.from), s.in) << s.from;
        EXPECT_EQ(z7ui::zoomOutStep(s.from), s.out) << s.from;
    }
    const struct {
        QSize available;
        int percent;
    } fits[] = {{{1600, 1200}, 200}, {{1920, 1050}, 175}, {{1000, 600}, 100}, {{200, 100}, 50}, {{5000, 4000}, 300}};
    for (const auto& f : fits) EXPECT_EQ(z7ui::fitZoom({800, 600}, f.available), f.percent) << f.available.width();
}

// The shipped pictures are bitmaps of a cell at 100 %: a larger cell is drawn as lines, never as
// the bitmap stretched.
TEST(LadderPicturesZoom, TheFileIsDrawnOneToOneAndLinesAtAnyOtherSize) {
    z7::test::testApplication();
    z7::test::TempDir dir;
    QImage black(LadderPictures::CellWidth, LadderPictures::CellHeight, QImage::Format_RGB32);
    black.fill(Qt::black);
    ASSERT_TRUE(black.save(QString::fromStdString(dir.file("CLineH.BMP")), "BMP"));
    LadderPictures pictures;
    pictures.load(dir.dir());

    auto drawn = [&](QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pictures.draw(painter, image.rect(), z7::CellHorizontal);
        return image;
    };
    const QImage actual = drawn({62, 36});
    EXPECT_EQ(actual.pixel(2, 2), QColor(Qt::black).rgb());
    // At 200 % the wire of row 24 is four pixels thick, and the rest of the cell stays white.
    const QImage doubled = drawn({124, 72});
    EXPECT_EQ(doubled.pixel(2, 2), QColor(Qt::white).rgb());
    for (const int y : {46, 47, 48, 49}) EXPECT_EQ(doubled.pixel(60, y), QColor(Qt::black).rgb()) << y;
    for (const int y : {44, 51}) EXPECT_EQ(doubled.pixel(60, y), QColor(Qt::white).rgb()) << y;
}

}  // namespace
