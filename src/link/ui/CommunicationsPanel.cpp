/*
 * Builds the "Communications Setup" box from one table of five choice groups: port, baud rate,
 * protocol, parity and word length. Each group is a radio button group whose button id is the
 * index of its caption, and a click writes that index straight into the matching Preferences field
 * through a member pointer. The port group also gets a label per port that shows the device it
 * stands for. load() sets the radios and the device labels from the preferences, and every
 * showEvent calls it.
 */
#include "link/ui/CommunicationsPanel.h"
#include "uikit/QtText.h"

#include "link/PortMap.h"
#include "app/Preferences.h"
#include "app/UserFolders.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using z7ui::fromQt;
using z7ui::toQt;

namespace {
}  // namespace

CommunicationsPanel::CommunicationsPanel(z7::Preferences& preferences, std::string programDirectory, QWidget* parent)
    : QGroupBox("Communications Setup", parent), preferences_(preferences), programDirectory_(std::move(programDirectory)) {
    setObjectName("CommunicationsPanel");
    // The member pointer lets one loop connect every group to its own Preferences field; box is
    // the group's rectangle in the panel, and columns is how many radios share a row.
    struct ChoiceGroup {
        const char* caption;
        const std::vector<std::string>& items;
        int z7::Preferences::*member;
        QRect box;
        int columns;
    };
    const ChoiceGroup choices[] = {
        {"Port:", z7::portCaptions(), &z7::Preferences::port, QRect(8, 20, 170, 196), 1},
        {"Baud Rate:", z7::baudRateCaptions(), &z7::Preferences::baudRate, QRect(184, 20, 153, 174), 1},
        // One under the other below the baud rates: a column of 65 pixels cut the "Word Length:" title short.
        {"Protocol:", z7::protocolCaptions(), &z7::Preferences::protocol, QRect(184, 198, 153, 60), 1},
        {"Parity:", z7::parityCaptions(), &z7::Preferences::parity, QRect(8, 220, 170, 94), 1},
        {"Word Length:", z7::wordLengthCaptions(), &z7::Preferences::wordLength, QRect(184, 260, 153, 54), 4},
    };
    int g = 0;
    for (const ChoiceGroup& choice : choices) {
        auto* box = new QGroupBox(choice.caption, this);
        z7ui::place(box, choice.box);
        auto* group = new QButtonGroup(this);
        const int count = static_cast<int>(choice.items.size());
        // Rows round up and the row step shrinks to fit the box. For example, eight items in the
        // 196-pixel port box give min(22, 174 / 8) = 21, and four word lengths in 4 columns of a
        // 153-pixel box are each (153 - 12) / 4 = 35 wide.
        const int rows = (count + choice.columns - 1) / choice.columns;
        const int step = std::min(22, (choice.box.height() - 22) / rows);
        const int columnWidth = (choice.box.width() - 12) / choice.columns;
        for (int i = 0; i < count; ++i) {
            auto* radio = new QRadioButton(toQt(choice.items[static_cast<std::size_t>(i)]), box);
            z7ui::place(radio, {8 + (i % choice.columns) * columnWidth, 18 + (i / choice.columns) * step,
                               g == 0 ? 60 : columnWidth, step});
            group->addButton(radio, i);
        }
        if (g == 0)
            for (int port = 1; port <= count; ++port) {
                devices_[port - 1] = new QLabel(box);
                z7ui::place(devices_[port - 1], {70, 18 + (port - 1) * step, choice.box.width() - 74, step});
            }
        const auto member = choice.member;
        // The id is the caption index from addButton, so the preference holds an index into that
        // caption list, not the caption text.
        connect(group, &QButtonGroup::idClicked, this, [this, member](int id) { preferences_.*member = id; });
        groups_[g++] = group;
    }
    auto* close = new QPushButton("X", this);
    z7ui::place(close, {345 - 26, 2, 22, 20});
    connect(close, &QPushButton::clicked, this, &CommunicationsPanel::closeClicked);
    z7::escapeClicks(this, close);
    z7::enterClicks(this, close);
    z7::exposeCaptions(this);
}

void CommunicationsPanel::load() {
    const int chosen[] = {preferences_.port, preferences_.baudRate, preferences_.protocol, preferences_.parity,
                          preferences_.wordLength};
    for (int g = 0; g < 5; ++g)
        if (QAbstractButton* button = groups_[g]->button(chosen[g])) button->setChecked(true);
    for (int port = 1; port <= static_cast<int>(z7::portCaptions().size()); ++port)
        devices_[port - 1]->setText(toQt(z7::comPortDevice(port, z7::UserFolders::of(programDirectory_).preferences)));
}

void CommunicationsPanel::showEvent(QShowEvent* event) {
    // Loading on every show makes the panel reflect preference changes made while it was hidden.
    load();
    QGroupBox::showEvent(event);
}
