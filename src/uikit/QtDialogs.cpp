/*
 * Shows the program's questions, messages and file choices with Qt's message boxes and file
 * dialog, and turns their buttons back into the core's answer values. Each dialog holds a
 * QtTickTimer::ModalPause for as long as it is open. Filters arrive as one string of caption and
 * mask fields, which qtFileFilter turns into Qt's name filter. runFileDialog builds the file
 * dialog for every open and save choice.
 */
#include "uikit/QtDialogs.h"
#include "uikit/QtText.h"

#include "app/Files.h"
#include "app/Text.h"
#include "uikit/QtTickTimer.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

using z7ui::fromQt;
using z7ui::toQt;

namespace {


}  // namespace

QString qtFileFilter(const std::string& filter) {
    const std::vector<std::string> pieces = z7::splitFields(filter);
    QStringList filters;
    // The pieces are taken two at a time as caption and masks, and an odd last piece is ignored.
    // For example, the pieces "Text" and "*.txt;*.*" give "Text (*.txt *)".
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        QStringList masks = toQt(pieces[i + 1]).split(';', Qt::SkipEmptyParts);
        for (QString& mask : masks)
            if (mask.trimmed() == "*.*") mask = "*";
        filters << toQt(pieces[i]) + " (" + masks.join(' ') + ")";
    }
    // With no caption and mask pair at all, the dialog still lists every file.
    if (filters.isEmpty()) filters << "All files (*)";
    return filters.join(";;");
}

void QtDialogs::error(const std::string& text) {
    // The pause is a local object, so it lasts until the box has closed and the function returns.
    QtTickTimer::ModalPause pause;
    QMessageBox::critical(parent_, "Error", toQt(text), QMessageBox::Ok);
}

bool QtDialogs::confirm(const std::string& text) {
    QtTickTimer::ModalPause pause;
    // Yes is the default button, so Enter confirms.
    return QMessageBox::question(parent_, "Confirm", toQt(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtDialogs::confirmAction(const std::string& text, const std::string& actionCaption) {
    QtTickTimer::ModalPause pause;
    QMessageBox box(QMessageBox::Question, "Confirm", toQt(text), QMessageBox::NoButton, parent_);
    QPushButton* action = box.addButton(toQt(actionCaption), QMessageBox::YesRole);
    // No is the default button, so Enter in the box does not run the named action.
    box.setDefaultButton(box.addButton(QMessageBox::No));
    box.exec();
    return box.clickedButton() == action;
}

void QtDialogs::warning(const std::string& text) {
    QtTickTimer::ModalPause pause;
    QMessageBox::warning(parent_, "Warning", toQt(text), QMessageBox::Ok);
}

z7::Dialogs::AbortRetry QtDialogs::abortRetry(const std::string& text) {
    QtTickTimer::ModalPause pause;
    const auto answer = QMessageBox::critical(parent_, "Error", toQt(text), QMessageBox::Abort | QMessageBox::Retry,
                                              QMessageBox::Retry);
    // Any answer other than Retry counts as Abort.
    return answer == QMessageBox::Retry ? AbortRetry::Retry : AbortRetry::Abort;
}

z7::Dialogs::YesNoCancel QtDialogs::yesNoCancel(const std::string& text) {
    QtTickTimer::ModalPause pause;
    const auto answer = QMessageBox::question(parent_, "Confirm", toQt(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return YesNoCancel::Yes;
    // Anything other than Yes or No, including closing the box, counts as Cancel.
    return answer == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

int QtDialogs::choose(const std::string& text, const std::vector<std::string>& captions) {
    QtTickTimer::ModalPause pause;
    QMessageBox box(QMessageBox::Question, "Confirm", toQt(text), QMessageBox::NoButton, parent_);
    std::vector<QPushButton*> buttons;
    for (const std::string& caption : captions) buttons.push_back(box.addButton(toQt(caption), QMessageBox::AcceptRole));
    // With no captions, no box is shown and 0 is returned.
    if (buttons.empty()) return 0;
    box.setDefaultButton(buttons.front());
    // Escape picks the first button, the same answer as the default, and a clicked button that is
    // not found among the captions also gives 0.
    box.setEscapeButton(buttons.front());
    box.exec();
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? 0 : static_cast<int>(chosen - buttons.begin());
}

void QtDialogs::message(const std::string& text) {
    QtTickTimer::ModalPause pause;
    QMessageBox::information(parent_, "Information", toQt(text), QMessageBox::Ok);
}

void QtDialogs::beep() { QApplication::beep(); }

QString saveDialogStart(const std::string& startDirectory, const std::string& fileName) {
    // Used only by chooseSaveFile, which calls it just for a non-empty fileName.
    return toQt(z7::pathIn(startDirectory, z7::fileNameOf(fileName)));
}

namespace {

// One file dialog: its title, whether it opens or saves, the filter, the extension added to a typed
// name without one, the directory it starts in and the name it offers.
std::optional<std::string> runFileDialog(QWidget* parent, const std::string& title, QFileDialog::AcceptMode mode,
                                         const std::string& filter, const std::string& defaultExtension,
                                         const std::string& directory, const QString& offered) {
    QtTickTimer::ModalPause pause;
    QFileDialog dialog(parent, toQt(title));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileFilter(filter));
    dialog.setDefaultSuffix(toQt(defaultExtension));
    dialog.setDirectory(toQt(directory));
    // An empty offered name leaves the dialog's file name box as the dialog sets it itself.
    if (!offered.isEmpty()) dialog.selectFile(offered);
    // Cancel, or accepting with no file selected, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQt(dialog.selectedFiles().first());
}

}  // namespace

std::optional<std::string> QtDialogs::chooseOpenFile(const std::string& startDirectory, const std::string& filter,
                                                     const std::string& defaultExtension) {
    // An open dialog with the title Open and no offered name.
    return openFileDialog("Open", startDirectory, filter, defaultExtension);
}

std::optional<std::string> QtDialogs::chooseSaveFile(const std::string& startDirectory, const std::string& fileName,
                                                     const std::string& defaultExtension) {
    // The project's Save dialog starts in the given directory with the name of the current file.
    return runFileDialog(parent_, "Save As", QFileDialog::AcceptSave, "Project Files...*.*|*.*", defaultExtension,
                         startDirectory, fileName.empty() ? QString() : saveDialogStart(startDirectory, fileName));
}

std::optional<std::string> QtDialogs::openFileDialog(const std::string& title, const std::string& startDirectory,
                                                     const std::string& filter, const std::string& defaultExtension) {
    return runFileDialog(parent_, title, QFileDialog::AcceptOpen, filter, defaultExtension, startDirectory, {});
}

std::optional<std::string> QtDialogs::saveFileDialog(const std::string& title, const std::string& startDirectory,
                                                     const std::string& fileName, const std::string& filter,
                                                     const std::string& defaultExtension) {
    // A file that has a folder is offered where it is.
    const std::string directory = z7::directoryOf(fileName).empty() ? startDirectory : z7::directoryOf(fileName);
    // With an empty fileName, nothing is offered and the dialog starts in directory alone.
    return runFileDialog(parent_, title, QFileDialog::AcceptSave, filter, defaultExtension, directory,
                         fileName.empty() ? QString() : toQt(directory + z7::fileNameOf(fileName)));
}
