/*
 * The BASIC editor window. The editor_ object holds the file, the modified flag, the searches and
 * the compile results; this form turns the text pane into lines for editor_ and shows what editor_
 * returns. Commands that load text call showLines and then showFileState, which pushes the caption
 * and the modified flag back into the document, while the document's modificationChanged sends
 * edits the other way. Compile results arrive through a callback that marks red lines, fills the
 * error list and puts the caret back. The find and replace dialogs copy their fields into editor_
 * before each search.
 */
#include "basic/ui/TBasEditForm.h"

#include "uikit/QtText.h"
#include "uikit/QtTickTimer.h"
#include "basic/ui/BasicHighlighter.h"
#include "basic/ui/BasicSearchDialog.h"
#include "basic/ui/BasicTextEdit.h"
#include "uikit/AccessibleNames.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

using z7ui::fromQt;
using z7ui::toQt;

namespace {

// These sizes fill the size box, whose text stays editable for any other size.
const int fontSizeList[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 36, 48, 72};

std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// No copy is made: the view points into the QString, which must stay alive while the view is used,
// as the locals in findNextClicked and replaceRequested do.
std::u16string_view viewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString fromU16(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The selected text with its line breaks as the document's plain text has them.
QString selectedText(const QTextCursor& cursor) {
    // QTextCursor reports block breaks as U+2029, which would not match the '\n' that toPlainText
    // gives.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

TBasEditForm::TBasEditForm(z7::Dialogs& dialogs, std::string systemDirectory, std::string basicDirectory,
                           QWidget* parent)
    : QMainWindow(parent), editor_(dialogs), dialogs_(dialogs) {
    setWindowFlag(Qt::Window);
    setObjectName("BasEditForm");
    editor_.setDirectories(std::move(systemDirectory), std::move(basicDirectory));

    text_ = new BasicTextEdit;
    text_->setObjectName("RichEdit1");
    text_->setAccessibleName("BASIC text");
    highlighter_ = new BasicHighlighter(text_->document());
    errorList_ = new QListWidget;
    errorList_->setObjectName("ErrorList");
    errorList_->setAccessibleName("Compile errors");
    errorList_->setToolTip("Compile errors: click one to go to its line");

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(text_);
    splitter->addWidget(errorList_);
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 1);
    // The text pane cannot be collapsed away, but the error list can.
    splitter->setCollapsible(0, false);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    buildMenus();
    buildToolPanel();
    // buildToolPanel must run first, because fontNames_ is null until then. Its parent is the tool
    // panel, placed above the splitter.
    layout->addWidget(fontNames_->parentWidget());
    layout->addWidget(splitter, 1);
    buildStatusBar();

    // printDialog and printSetupDialog are replaceable function members. Each runs its Qt dialog
    // while holding a QtTickTimer::ModalPause and returns whether the dialog was accepted.
    // Printing to a file is turned off.
    printDialog = [this](QPrinter& printer) {
        QtTickTimer::ModalPause pause;
        QPrintDialog dialog(&printer, this);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        return dialog.exec() == QDialog::Accepted;
    };
    printSetupDialog = [this](QPrinter& printer) {
        QtTickTimer::ModalPause pause;
        QPageSetupDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };

    findDialog_ = new BasicSearchDialog(BasicSearchDialog::Kind::Find, this);
    replaceDialog_ = new BasicSearchDialog(BasicSearchDialog::Kind::Replace, this);
    // Find Next in either dialog copies that dialog's fields into findSearch, so a search started
    // from the replace dialog also becomes the one F3 repeats.
    connect(findDialog_, &BasicSearchDialog::findNextRequested, this, [this] {
        editor_.findSearch() = findDialog_->search();
        findNextClicked();
    });
    connect(replaceDialog_, &BasicSearchDialog::findNextRequested, this, [this] {
        editor_.findSearch() = replaceDialog_->search();
        findNextClicked();
    });
    connect(replaceDialog_, &BasicSearchDialog::replaceRequested, this, &TBasEditForm::replaceRequested);

    QTextDocument* doc = text_->document();
    // Edits reach editor_ here; showFileState sends editor_'s flag the other way.
    connect(doc, &QTextDocument::modificationChanged, this, [this](bool modified) { editor_.setModified(modified); });
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, &TBasEditForm::caretMoved);
    // Select All moves the caret without a cursor signal.
    connect(text_, &QPlainTextEdit::selectionChanged, this, &TBasEditForm::caretMoved);
    connect(text_, &QPlainTextEdit::selectionChanged, this, &TBasEditForm::updateEditActions);
    connect(text_, &QPlainTextEdit::undoAvailable, this, &TBasEditForm::updateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TBasEditForm::updateEditActions);
    connect(errorList_, &QListWidget::itemClicked, this, &TBasEditForm::errorClicked);
    connect(errorList_, &QListWidget::itemActivated, this, &TBasEditForm::errorClicked);

    resize(760, 560);
    // These calls fill the status panels, the caption and the menu states for the starting text.
    caretMoved();
    showFileState();
    updateEditActions();
    text_->setFocus();
    z7::exposeCaptions(this);
}

TBasEditForm::~TBasEditForm() = default;

void TBasEditForm::setDirectories(std::string systemDirectory, std::string basicDirectory) {
    editor_.setDirectories(std::move(systemDirectory), std::move(basicDirectory));
}

void TBasEditForm::buildMenus() {
    // Actions are stored by caption, ampersand included. updateEditActions looks them up with
    // at(), which throws if a caption is changed in only one of the two places.
    const auto add = [this](QMenu* menu, const QString& caption, const QKeySequence& key, auto slot) {
        QAction* action = menu->addAction(caption);
        if (!key.isEmpty()) action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        actions_[caption] = action;
        return action;
    };
    fileMenu_ = menuBar()->addMenu("&File");
    add(fileMenu_, "&New", QKeySequence("Ctrl+N"), [this] { newClicked(); });
    add(fileMenu_, "&Open...", QKeySequence("Ctrl+O"), [this] { openClicked(); });
    add(fileMenu_, "&Save", QKeySequence("Ctrl+S"), [this] { saveClicked(); });
    add(fileMenu_, "Save &As...", QKeySequence(), [this] { saveAsClicked(); });
    fileMenu_->addSeparator();
    add(fileMenu_, "P&rint Setup...", QKeySequence(), [this] { printSetupClicked(); });
    add(fileMenu_, "&Print...", QKeySequence("Ctrl+P"), [this] { printClicked(); });
    fileMenu_->addSeparator();
    add(fileMenu_, "E&xit", QKeySequence(), [this] { close(); });

    editMenu_ = menuBar()->addMenu("&Edit");
    add(editMenu_, "&Undo", QKeySequence("Ctrl+Z"), [this] { text_->undo(); });
    editMenu_->addSeparator();
    add(editMenu_, "Select &All", QKeySequence("Ctrl+A"), [this] { text_->selectAll(); });
    add(editMenu_, "Cu&t", QKeySequence("Ctrl+X"), [this] { text_->cut(); });
    add(editMenu_, "&Copy", QKeySequence("Ctrl+C"), [this] { text_->copy(); });
    add(editMenu_, "&Paste", QKeySequence("Ctrl+V"), [this] { text_->paste(); });
    editMenu_->addSeparator();
    add(editMenu_, "&Find...", QKeySequence("Ctrl+F"), [this] { findClicked(); });
    add(editMenu_, "Find &Next", QKeySequence("F3"), [this] { findNextClicked(); });
    add(editMenu_, "&Replace...", QKeySequence("Ctrl+R"), [this] { replaceClicked(); });
    // The menu states are refreshed each time the Edit menu opens.
    connect(editMenu_, &QMenu::aboutToShow, this, &TBasEditForm::updateEditActions);
}

void TBasEditForm::buildToolPanel() {
    auto* panel = new QWidget;
    panel->setObjectName("Panel1");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);

    fontNames_ = new QComboBox;
    fontNames_->setObjectName("FontName");
    fontNames_->setAccessibleName("Font name");
    QStringList families = QFontDatabase::families();
    // Family names are sorted without regard to case.
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    fontNames_->addItems(families);
    fontNames_->setMinimumWidth(180);

    fontSizes_ = new QComboBox;
    fontSizes_->setObjectName("FontSize");
    fontSizes_->setAccessibleName("Font size");
    fontSizes_->setEditable(true);
    // Typed sizes are applied but never added to the list.
    fontSizes_->setInsertPolicy(QComboBox::NoInsert);
    for (const int size : fontSizeList) fontSizes_->addItem(QString::number(size));
    fontSizes_->setMinimumContentsLength(3);

    compile_ = new QPushButton("Compile");
    compile_->setObjectName("Button1");

    auto* fontLabel = new QLabel("&Font:");
    fontLabel->setBuddy(fontNames_);
    auto* sizeLabel = new QLabel("Si&ze:");
    sizeLabel->setBuddy(fontSizes_);
    row->addWidget(fontLabel);
    row->addWidget(fontNames_);
    row->addWidget(sizeLabel);
    row->addWidget(fontSizes_);
    row->addSpacing(12);
    row->addWidget(compile_);
    row->addStretch();

    connect(compile_, &QPushButton::clicked, this, &TBasEditForm::Button1Click);
    connect(fontNames_, &QComboBox::textActivated, this, [this] { applyFont(); });
    connect(fontSizes_, &QComboBox::textActivated, this, [this] { applyFont(); });
    // Enter in the size field applies a typed size, while textActivated covers picks from the
    // list.
    connect(fontSizes_->lineEdit(), &QLineEdit::returnPressed, this, [this] { applyFont(); });
}

void TBasEditForm::buildStatusBar() {
    // Panels 0 to 2 show the row, column and position from caretMoved at fixed minimum widths;
    // panel 3 stretches for the result text.
    const int widths[] = {90, 90, 110, 0};
    for (int i = 0; i < 4; ++i) {
        status_[i] = new QLabel;
        status_[i]->setObjectName(QString("StatusPanel%1").arg(i));
        status_[i]->setAccessibleName(QString("Status panel %1").arg(i));
        if (widths[i]) {
            status_[i]->setMinimumWidth(widths[i]);
            statusBar()->addWidget(status_[i]);
        } else {
            statusBar()->addWidget(status_[i], 1);
        }
    }
}

QAction* TBasEditForm::action(const QString& caption) const {
    const auto found = actions_.find(caption);
    // An unknown caption gives null.
    return found == actions_.end() ? nullptr : found->second;
}

std::vector<std::string> TBasEditForm::lines() const {
    return z7::basicEditorLines(fromQt(text_->toPlainText()));
}

void TBasEditForm::showLines(const std::vector<std::string>& lines) {
    // The error marks and the error list refer to the old text, so they are cleared before the new
    // text is set.
    highlighter_->setErrorLines({});
    errorList_->clear();
    text_->setPlainText(toQt(z7::basicEditorText(lines)));
    status_[3]->setText(toQt(editor_.resultText()));
}

void TBasEditForm::showFileState() {
    setWindowTitle(toQt(editor_.caption()));
    // This runs after every load, save and compile, so the window title and the document flag
    // match editor_.
    text_->document()->setModified(editor_.modified());
}

bool TBasEditForm::openFile(const QString& path) {
    // editor_ is asked first whether the current text may be dropped. The result is false if the
    // user keeps it or if the load fails.
    if (!editor_.mayDiscard(lines())) return false;
    const auto loaded = editor_.openFile(fromQt(path));
    if (!loaded) return false;
    showLines(*loaded);
    showFileState();
    return true;
}

void TBasEditForm::newClicked() {
    const auto loaded = editor_.newText(lines());
    // An empty result leaves the text as it is.
    if (!loaded) return;
    showLines(*loaded);
    showFileState();
}

void TBasEditForm::openClicked() {
    const auto loaded = editor_.open(lines());
    if (!loaded) return;
    showLines(*loaded);
    showFileState();
}

bool TBasEditForm::saveClicked() {
    const bool saved = editor_.save(lines());
    showFileState();
    return saved;
}

bool TBasEditForm::saveAsClicked() {
    const bool saved = editor_.saveAs(lines());
    showFileState();
    return saved;
}

void TBasEditForm::printSetupClicked() { printSetupDialog(printer_); }

void TBasEditForm::printClicked() {
    printer_.setDocName(toQt(editor_.saveName()));
    if (!printDialog(printer_)) return;
    printer_.setDocName(toQt(editor_.saveName()));
    text_->print(&printer_);
    if (printer_.printerState() == QPrinter::Error) dialogs_.error("The text could not be printed.");
}

void TBasEditForm::Button1Click() {
    // Each error item keeps its line number in Qt::UserRole for errorClicked.
    editor_.compile(lines(), [this](const z7::BasicCompileOutcome& outcome) {
        highlighter_->setErrorLines(outcome.redLines);
        errorList_->clear();
        for (const z7::BasicError& error : outcome.errors) {
            auto* item = new QListWidgetItem(toQt(z7::basicErrorListText(error)), errorList_);
            item->setData(Qt::UserRole, error.line);
        }
        status_[3]->setText(toQt(editor_.resultText()));
        QTextCursor caret(text_->document());
        // characterCount includes the final paragraph separator, so the last valid position is one
        // less. For example, the text "AB" has a count of 3, which caps the caret at 2. A negative
        // remembered caret becomes 0.
        caret.setPosition(static_cast<int>(
            std::clamp<long long>(editor_.rememberedCaret(), 0, text_->document()->characterCount() - 1)));
        text_->setTextCursor(caret);
    });
    // The caption and the modified flag are shown again from editor_ after the compile call.
    showFileState();
}

void TBasEditForm::caretMoved() {
    const QTextCursor caret = text_->textCursor();
    // The locale's group separator is passed for formatting the numbers. An empty result leaves
    // all the panels as they are.
    const auto status =
        editor_.caretMoved(caret.blockNumber(), caret.positionInBlock(), caret.position(), fromQt(locale().groupSeparator()));
    if (!status) return;
    status_[0]->setText(toQt(status->row));
    status_[1]->setText(toQt(status->col));
    status_[2]->setText(toQt(status->pos));
    // Panel 3 changes only when editor_ returns a result text.
    if (status->result) status_[3]->setText(toQt(*status->result));
    showSelectionFont();
}

void TBasEditForm::showSelectionFont() {
    const QTextCursor caret = text_->textCursor();
    const QFont base = text_->document()->defaultFont();
    const auto fontOf = [&base](const QTextCharFormat& format) { return format.font().resolve(base); };
    // Without a selection, the caret's format decides. Family and size are resolved against the
    // document's default font.
    QFont first = fontOf(caret.charFormat());
    bool mixed = false;
    if (caret.hasSelection()) {
        const int start = caret.selectionStart();
        const int end = caret.selectionEnd();
        bool seen = false;
        for (QTextBlock block = text_->document()->findBlock(start); block.isValid() && block.position() < end && !mixed;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // Fragments that lie wholly before start, or that begin at or after end, are
                // outside the selection. With a selection from 10 to 20, a fragment at 5 of length
                // 5 ends at 10 and is skipped, while one at 18 is counted.
                if (fragment.position() + fragment.length() <= start || fragment.position() >= end) continue;
                const QFont font = fontOf(fragment.charFormat());
                // The first fragment inside the selection sets the reference. Any later fragment
                // that differs from it in family or point size marks the selection as mixed and
                // stops both loops.
                if (!seen) {
                    first = font;
                    seen = true;
                } else if (font.family() != first.family() || font.pointSizeF() != first.pointSizeF()) {
                    mixed = true;
                    break;
                }
            }
        }
    }
    if (mixed) {
        // Mixed fonts show as empty name and size boxes.
        fontNames_->setCurrentIndex(-1);
        fontSizes_->setCurrentIndex(-1);
        fontSizes_->setEditText(QString());
        return;
    }
    // A family that is not in the list gives index -1, which leaves the name box empty.
    fontNames_->setCurrentIndex(fontNames_->findText(first.family()));
    fontSizes_->setEditText(QString::number(qRound(first.pointSizeF())));
}

void TBasEditForm::applyFont() {
    // Display only: the file is plain text, so the change is not an edit of it.
    QTextDocument* doc = text_->document();
    const bool wasModified = doc->isModified();
    QTextCharFormat format;
    // With no family chosen, only the size is applied.
    if (fontNames_->currentIndex() >= 0) format.setFontFamilies({fontNames_->currentText()});
    format.setFontPointSize(z7::basicFontSize(fromQt(fontSizes_->currentText())));
    text_->mergeCurrentCharFormat(format);
    doc->setModified(wasModified);
    showSelectionFont();
}

void TBasEditForm::updateEditActions() {
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // The clipboard may hold no data at all, which counts as nothing to paste.
    const z7::BasicEditMenu menu = editor_.editMenu(text_->document()->isUndoAvailable(),
                                                    text_->textCursor().hasSelection(), clip && clip->hasText());
    actions_.at("&Undo")->setEnabled(menu.undo);
    actions_.at("Cu&t")->setEnabled(menu.cut);
    actions_.at("&Copy")->setEnabled(menu.copy);
    actions_.at("&Paste")->setEnabled(menu.paste);
    actions_.at("Find &Next")->setEnabled(menu.findNext);
}

void TBasEditForm::select(std::size_t start, std::size_t end) {
    QTextCursor cursor(text_->document());
    cursor.setPosition(static_cast<int>(start));
    // The anchor stays at start and the caret moves to end.
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    text_->setTextCursor(cursor);
    text_->ensureCursorVisible();
}

void TBasEditForm::findClicked() {
    const std::u16string selected = toU16(selectedText(text_->textCursor()));
    // The selection becomes the find text only when takesSelectionAsFindText accepts it; otherwise
    // the previous find text is kept.
    if (z7::takesSelectionAsFindText(selected)) editor_.findSearch().what = selected;
    updateEditActions();
    findDialog_->show(editor_.findSearch(), {});
}

void TBasEditForm::findNextClicked() {
    if (!editor_.canFindNext()) return;
    const QString all = text_->toPlainText();
    // The search starts at the end of the current selection, so a repeated Find Next moves past
    // the match just found. The match length is the find text's size in UTF-16 units, the same
    // units as viewOf's positions.
    const auto at = editor_.findNext(viewOf(all), static_cast<std::size_t>(text_->textCursor().selectionEnd()));
    // After each search, the replace dialog's find field is set from replaceSearch.
    replaceDialog_->findEdit()->setText(fromU16(editor_.replaceSearch().what));
    updateEditActions();
    if (at) select(*at, *at + editor_.findSearch().what.size());
}

void TBasEditForm::replaceClicked() {
    const std::u16string selected = toU16(selectedText(text_->textCursor()));
    if (z7::takesSelectionAsFindText(selected)) editor_.replaceSearch().what = selected;
    replaceDialog_->show(editor_.replaceSearch(), editor_.replacement());
}

void TBasEditForm::replaceRequested(bool all) {
    editor_.replaceSearch() = replaceDialog_->search();
    editor_.replacement() = replaceDialog_->replacement();
    // An empty find text leaves nothing to replace.
    if (editor_.replaceSearch().what.empty()) return;
    // The window and the text's painting stay off while the edits run, and come back on once the
    // new selection is set.
    setEnabled(false);
    text_->setUpdatesEnabled(false);
    const QString before = text_->toPlainText();
    const QTextCursor selection = text_->textCursor();
    const z7::BasicReplaceResult result =
        editor_.replace(viewOf(before), static_cast<std::size_t>(selection.selectionStart()),
                        static_cast<std::size_t>(selection.selectionEnd()), all);
    if (!result.edits.empty()) {
        // One undo step for the whole command.
        QTextCursor cursor(text_->document());
        cursor.beginEditBlock();
        const QString replacement = fromU16(editor_.replacement());
        for (const z7::BasicReplaceEdit& edit : result.edits) {
            cursor.setPosition(static_cast<int>(edit.position));
            cursor.setPosition(static_cast<int>(edit.position + edit.length), QTextCursor::KeepAnchor);
            cursor.insertText(replacement);
        }
        cursor.endEditBlock();
    }
    select(result.selectionStart, result.selectionEnd);
    setEnabled(true);
    text_->setUpdatesEnabled(true);
    text_->viewport()->update();
}

void TBasEditForm::errorClicked(QListWidgetItem* item) {
    if (!item) return;
    // UserRole holds the line number stored by the compile callback; a line that no longer exists
    // is ignored.
    const QTextBlock block = text_->document()->findBlockByNumber(item->data(Qt::UserRole).toInt());
    if (!block.isValid()) return;
    QTextCursor caret(block);
    text_->setTextCursor(caret);
    text_->ensureCursorVisible();
    text_->setFocus();
}

void TBasEditForm::closeEvent(QCloseEvent* event) {
    // Keeping the text cancels the close, and the title and flag are shown again from editor_.
    if (!editor_.mayDiscard(lines())) {
        showFileState();
        event->ignore();
        return;
    }
    // The modeless dialogs are hidden along with the window that owns them.
    findDialog_->hide();
    replaceDialog_->hide();
    event->accept();
    Q_EMIT closed();
}
