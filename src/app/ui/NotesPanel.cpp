/*
 * Edits the project's notes through ProjectCommands. showNotes loads the stored text into the box
 * and converts its line breaks. Save converts the typed text back to CR LF in the local 8-bit
 * encoding and hands it over, while Close and Escape only hide the panel. clear empties the box
 * without touching the project.
 */
#include "app/ui/NotesPanel.h"

#include "app/ProjectCommands.h"
#include "uikit/AccessibleNames.h"
#include "uikit/PanelKeys.h"
#include "uikit/Zoom.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

NotesPanel::NotesPanel(z7::ProjectCommands& commands, QWidget* parent)
    : QGroupBox("UserNotes", parent), commands_(commands) {
    setObjectName("NotesPanel");
    auto* label = new QLabel("For future reference, type project description in panel below:", this);
    z7ui::place(label, {12, 20, 521, 20});
    text_ = new QPlainTextEdit(this);
    z7ui::place(text_, {12, 44, 521, 321});
    auto* save = new QPushButton("Save", this);
    z7ui::place(save, {150, 375, 100, 30});
    connect(save, &QPushButton::clicked, this, &NotesPanel::storeNotes);
    auto* close = new QPushButton("&Close", this);
    z7ui::place(close, {290, 375, 100, 30});
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    z7::escapeClicks(this, close);
    z7::exposeCaptions(this);
}

void NotesPanel::showNotes() {
    // The project keeps CR LF line breaks; the text box works with line feeds.
    const std::string& notes = commands_.notesText();
    QString shown = QString::fromLocal8Bit(notes.data(), static_cast<qsizetype>(notes.size()));
    // "\r\n" is replaced first, so each CR LF becomes one line feed before any lone CR is changed:
    // "a\r\nb\rc" becomes "a\nb\nc".
    text_->setPlainText(shown.replace("\r\n", "\n").replace('\r', '\n'));
    // Every showNotes reloads from the project, so text typed but not saved before closing is lost
    // here.
    show();
    raise();
    text_->setFocus();
}

void NotesPanel::storeNotes() {
    QString typed = text_->toPlainText();
    // Every line feed becomes CR LF, so "a\nb" is stored as "a\r\nb".
    commands_.storeNotes(typed.replace("\n", "\r\n").toLocal8Bit().toStdString());
}

void NotesPanel::clear() { text_->clear(); }
