#pragma once
// "Select Z7 Cards": the card palette, the cage, unit and LCD type choices and the nine slot frames
// of the cage shown, drawn from the card cage editor; palette cards are dragged onto the slots, and
// a click on a terminal row assigns or opens the I/O module of that point.
#include "cards/CardCageEditor.h"

#include <QGroupBox>
#include <QListWidget>

#include <array>

class QButtonGroup;
class QLabel;
class QMimeData;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace z7ui {

// A palette card on its way to a slot; carries the palette text.
inline constexpr const char* CardMimeType = "application/x-z7-card-type";
QMimeData* makeCardMime(const QString& description);
bool carriesCard(const QMimeData* data);

}  // namespace z7ui

// The palette: a sorted list whose press picks the card and whose entries drag as cards.
class CardPalette : public QListWidget {
    Q_OBJECT
public:
    explicit CardPalette(QWidget* parent = nullptr);

Q_SIGNALS:
    void entryPressed(const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// A slot's lamp or terminal list: takes dropped cards; the terminal list also reports presses on its rows.
class SlotList : public QListWidget {
    Q_OBJECT
public:
    SlotList(int rows, QWidget* parent = nullptr);
    void setRows(const std::vector<std::string>& texts);

Q_SIGNALS:
    void cardDropped();
    void dragOver(bool over);
    void rowPressed(int row);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// One lamp of a card face.
class LampShape : public QWidget {
public:
    explicit LampShape(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One slot frame, Card0 to Card8.
class SlotFrame : public QGroupBox {
    Q_OBJECT
public:
    SlotFrame(int slot, QWidget* parent = nullptr);
    void draw(const z7::SlotView& view);

    int slot() const { return slot_; }
    QLabel* titleLabel() const { return title_; }
    SlotList* lampList() const { return lamps_; }        // null for slot 0
    SlotList* terminalList() const { return terminals_; }  // null for slot 0
    LampShape* lampShape(int k) const { return shapes_[static_cast<std::size_t>(k)]; }  // 0 top to 7 bottom
    QLabel* cpuText(int i) const { return cpuTexts_[static_cast<std::size_t>(i)]; }    // slot 0: "RS232", "DSPLY", "RESET"
    bool highlighted() const { return highlighted_; }

Q_SIGNALS:
    void cardDropped(int slot, z7::CardCageEditor::DropTarget target);
    void terminalPressed(int slot, int row);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setHighlighted(bool on);

    int slot_;
    QLabel* title_ = nullptr;
    SlotList* lamps_ = nullptr;
    SlotList* terminals_ = nullptr;
    std::array<LampShape*, 8> shapes_ {};
    std::array<QLabel*, 3> cpuTexts_ {};
    bool highlighted_ = false;
};

class CardCagePanel : public QGroupBox {
    Q_OBJECT
public:
    CardCagePanel(z7::CardCageEditor& editor, QWidget* parent = nullptr);

    // RedrawCage: the editor draws the cage from the project, the panel shows it.
    void redraw();
    // Shows what the editor holds, without redrawing from the project.
    void refresh();
    // Hides the three choosers (Cancel in the Module Workspace does this too).
    void hideChoosers();

    CardPalette* palette() const { return palette_; }
    QSpinBox* cageSpin() const { return cageSpin_; }
    QRadioButton* unitTypeButton(z7::CardCage::UnitType type) const { return unitButtons_[static_cast<std::size_t>(type)]; }
    QRadioButton* lcdTypeButton(z7::CardCage::LcdType type) const { return lcdButtons_[static_cast<std::size_t>(type)]; }
    QGroupBox* lcdTypeGroup() const { return lcdGroup_; }
    QLabel* cageLabel() const { return cageLabel_; }
    SlotFrame* slotFrame(int s) const { return frames_[static_cast<std::size_t>(s)]; }  // 0 to 8
    QGroupBox* chooser(z7::IoChooser c) const { return choosers_[static_cast<std::size_t>(c)]; }
    QRadioButton* chooserItem(z7::IoChooser c, int item) const;
    QPushButton* closeButton() const { return closeButton_; }

Q_SIGNALS:
    // A used terminal row: the instance to open for editing.
    void openInstance(const QString& name);
    // A free point: a new instance of this library module (prefilled from the point context).
    void openNewInstance(const QString& moduleName);
    // A terminal click or Close set or cleared the editor's point context.
    void pointContextChanged();

private:
    void cardDropped(int slot, z7::CardCageEditor::DropTarget target);
    void terminalPressed(int slot, int row);
    void act(const z7::TerminalAction& action);
    void closeClicked();

    z7::CardCageEditor& editor_;
    CardPalette* palette_ = nullptr;
    QSpinBox* cageSpin_ = nullptr;
    QLabel* cageLabel_ = nullptr;
    QGroupBox* lcdGroup_ = nullptr;
    std::array<QRadioButton*, 2> unitButtons_ {};
    std::array<QRadioButton*, 2> lcdButtons_ {};
    std::array<SlotFrame*, 9> frames_ {};
    std::array<QGroupBox*, 3> choosers_ {};
    std::array<QButtonGroup*, 3> chooserGroups_ {};
    QPushButton* closeButton_ = nullptr;
};
