/*
 * One class builds both the find dialog and the larger replace dialog. show loads a BasicSearch
 * and a replacement into the fields, and the buttons emit findNextRequested or
 * replaceRequested(all). search and replacement read the fields back for the owner to act on. The
 * replace widgets exist only for Kind::Replace and stay null otherwise.
 */
#include "basic/ui/BasicSearchDialog.h"
#include "uikit/AccessibleNames.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// QChar and char16_t are both UTF-16 code units, so text and sizes convert one to one, surrogate
// pairs included.
QString fromU16(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string toU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace

BasicSearchDialog::BasicSearchDialog(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setWindowTitle(kind == Kind::Find ? "Find" : "Replace");
    setModal(false);
    auto* grid = new QGridLayout;
    auto* findLabel = new QLabel("Fi&nd what:");
    find_ = new QLineEdit;
    findLabel->setBuddy(find_);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(find_, 0, 1);
    if (kind == Kind::Replace) {
        auto* replaceLabel = new QLabel("Re&place with:");
        replace_ = new QLineEdit;
        replaceLabel->setBuddy(replace_);
        grid->addWidget(replaceLabel, 1, 0);
        grid->addWidget(replace_, 1, 1);
    }
    wholeWord_ = new QCheckBox("Match &whole word only");
    matchCase_ = new QCheckBox("Match &case");
    grid->addWidget(wholeWord_, 2, 0, 1, 2);
    grid->addWidget(matchCase_, 3, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    findNext_ = new QPushButton("&Find Next");
    // As the default button, Find Next is what Enter triggers from a field.
    findNext_->setDefault(true);
    buttons->addWidget(findNext_);
    if (kind == Kind::Replace) {
        replaceOne_ = new QPushButton("&Replace");
        replaceAll_ = new QPushButton("Replace &All");
        buttons->addWidget(replaceOne_);
        buttons->addWidget(replaceAll_);
        connect(replaceOne_, &QPushButton::clicked, this, [this] { Q_EMIT replaceRequested(false); });
        connect(replaceAll_, &QPushButton::clicked, this, [this] { Q_EMIT replaceRequested(true); });
    }
    auto* cancel = new QPushButton("Cancel");
    buttons->addWidget(cancel);
    buttons->addStretch();
    connect(findNext_, &QPushButton::clicked, this, &BasicSearchDialog::findNextRequested);
    // reject hides the modeless dialog, and its fields keep their contents for the next show.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing to search for: the buttons that search stay off.
    const auto enable = [this] {
        const bool any = !find_->text().isEmpty();
        findNext_->setEnabled(any);
        // These two buttons are null in the find dialog, hence the checks.
        if (replaceOne_) replaceOne_->setEnabled(any);
        if (replaceAll_) replaceAll_->setEnabled(any);
    };
    connect(find_, &QLineEdit::textChanged, this, enable);
    // This runs once here so that an empty field starts with the buttons off.
    enable();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    z7::exposeCaptions(this);
}

void BasicSearchDialog::show(const z7::BasicSearch& search, const std::u16string& replacement) {
    // setText fires textChanged, so the buttons follow the text just loaded.
    find_->setText(fromU16(search.what));
    wholeWord_->setChecked(search.wholeWord);
    matchCase_->setChecked(search.matchCase);
    if (replace_) replace_->setText(fromU16(replacement));
    // The whole find text is selected so that typing replaces it.
    find_->selectAll();
    QDialog::show();
    // raise and activateWindow bring a dialog that is already open to the front.
    raise();
    activateWindow();
    find_->setFocus();
}

z7::BasicSearch BasicSearchDialog::search() const {
    z7::BasicSearch search;
    search.what = toU16(find_->text());
    search.wholeWord = wholeWord_->isChecked();
    search.matchCase = matchCase_->isChecked();
    return search;
}

// The find dialog has no replace field, so this is always empty there.
std::u16string BasicSearchDialog::replacement() const { return replace_ ? toU16(replace_->text()) : std::u16string(); }
