/*
 * Builds the Preferences group box: three labelled directory fields and three check boxes. Each
 * one is wired to write into the shared z7::Preferences the moment it changes. load copies the
 * current values into the widgets. Save only emits saveClicked for the owner to write the file,
 * and Cancel hides the panel without undoing edits already stored. Enter and Escape click Save and
 * Cancel.
 */
#include "app/ui/PreferencesPanel.h"
#include "uikit/QtText.h"

#include "app/Preferences.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using z7ui::fromQt;
using z7ui::toQt;

namespace {
}  // namespace

PreferencesPanel::PreferencesPanel(z7::Preferences& preferences, QWidget* parent)
    : QGroupBox("Preferences", parent), preferences_(preferences) {
    setObjectName("PreferencesPanel");
    // The pointer-to-member picks which string field of the preferences this edit writes. The
    // label sits at top and the edit 20 pixels lower, so top 24 puts the edit at 44.
    auto field = [this](const char* caption, int top, std::string z7::Preferences::*member) {
        auto* label = new QLabel(caption, this);
        z7ui::place(label, {12, top, 257, 18});
        auto* edit = new QLineEdit(this);
        z7ui::place(edit, {12, top + 20, 257, 24});
        connect(edit, &QLineEdit::textChanged, this,
                [this, member](const QString& text) { preferences_.*member = fromQt(text); });
        return edit;
    };
    system_ = field("Directory for SYSTEM files:", 24, &z7::Preferences::systemDirectory);
    project_ = field("Directory for PROJECTfiles:", 76, &z7::Preferences::projectDirectory);
    basic_ = field("Directory for BASIC files:", 128, &z7::Preferences::basicDirectory);

    // Each check box writes its bool into the preferences as soon as it is toggled, the same way
    // the fields do.
    alphabetize_ = new QCheckBox("Alphabetize Modules Before Compile", this);
    z7ui::place(alphabetize_, {12, 186, 257, 22});
    connect(alphabetize_, &QCheckBox::toggled, this, [this](bool on) { preferences_.alphabetizeModules = on; });
    flagDuplicates_ = new QCheckBox("Flag Duplicate Database Names", this);
    z7ui::place(flagDuplicates_, {12, 212, 257, 22});
    connect(flagDuplicates_, &QCheckBox::toggled, this, [this](bool on) { preferences_.flagDuplicateNames = on; });
    newWindow_ = new QCheckBox("New Window for Desktop Projects", this);
    z7ui::place(newWindow_, {12, 238, 257, 22});
    connect(newWindow_, &QCheckBox::toggled, this, [this](bool on) { preferences_.newWindowPerFile = on; });

    auto* save = new QPushButton("Save", this);
    z7ui::place(save, {40, 270, 90, 30});
    connect(save, &QPushButton::clicked, this, &PreferencesPanel::saveClicked);
    auto* cancel = new QPushButton("Cancel", this);
    z7ui::place(cancel, {150, 270, 90, 30});
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    z7::escapeClicks(this, cancel);
    z7::enterClicks(this, save);
    z7::exposeCaptions(this);
}

void PreferencesPanel::load() {
    // Because of the connections made in the constructor, these calls also assign back into
    // preferences_. They must therefore read each value before any other field's write could
    // change it, which holds since each reads its own member.
    system_->setText(toQt(preferences_.systemDirectory));
    project_->setText(toQt(preferences_.projectDirectory));
    basic_->setText(toQt(preferences_.basicDirectory));
    alphabetize_->setChecked(preferences_.alphabetizeModules);
    flagDuplicates_->setChecked(preferences_.flagDuplicateNames);
    newWindow_->setChecked(preferences_.newWindowPerFile);
}
