/*
 * Shows the z7::Dialogs prompts with Qt: message boxes for errors, warnings, information and
 * questions, and QFileDialog for choosing files to open or save. Every call that opens a modal
 * window holds a QtTickTimer::ModalPause for as long as the window is open. Filter strings go
 * through qtFileFilter, which turns caption/mask pairs into Qt's "Caption (masks)" form.
 */
#include "app/ui/QtDialogs.h"
#include "app/ui/QtText.h"

#include "app/Files.h"
#include "app/Text.h"
#include "app/ui/QtTickTimer.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

using z7ui::fromQt;
using z7ui::toQt;

namespace {


}  // namespace

QString qtFileFilter(const std::string& filter) {
    const std::vector<std::string> pieces = z7::splitFields(filter);
    QStringList filters;
    // The "i + 1 < size" test stops at the last full pair, so a trailing caption with no masks is
    // dropped.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        QStringList masks = toQt(pieces[i + 1]).split(';', Qt::SkipEmptyParts);
        for (QString& mask : masks)
            if (mask.trimmed() == "*.*") mask = "*";
        filters << toQt(pieces[i]) + " (" + masks.join(' ') + ")";
    }
    // An empty or unpaired filter still gives the dialog one entry that shows every file.
    if (filters.isEmpty()) filters << "All files (*)";
    // QFileDialog::setNameFilter splits its argument at ";;" into separate filter entries.
    return filters.join(";;");
}

void QtDialogs::error(const std::string& text) {
    // The pause object lives until the function returns, so it covers the whole time the box is
    // open.
    QtTickTimer::ModalPause pause;
    QMessageBox::critical(parent_, "Error", toQt(text), QMessageBox::Ok);
}

bool QtDialogs::confirm(const std::string& text) {
    QtTickTimer::ModalPause pause;
    // Only an explicit Yes gives true; No, or closing the box, gives false.
    return QMessageBox::question(parent_, "Confirm", toQt(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

void QtDialogs::warning(const std::string& text) {
    QtTickTimer::ModalPause pause;
    QMessageBox::warning(parent_, "Warning", toQt(text), QMessageBox::Ok);
}

z7::Dialogs::AbortRetry QtDialogs::abortRetry(const std::string& text) {
    QtTickTimer::ModalPause pause;
    const auto answer = QMessageBox::critical(parent_, "Error", toQt(text), QMessageBox::Abort | QMessageBox::Retry,
                                              QMessageBox::Retry);
    // Any answer other than Retry, including closing the box, is reported as Abort.
    return answer == QMessageBox::Retry ? AbortRetry::Retry : AbortRetry::Abort;
}

z7::Dialogs::YesNoCancel QtDialogs::yesNoCancel(const std::string& text) {
    QtTickTimer::ModalPause pause;
    const auto answer = QMessageBox::question(parent_, "Confirm", toQt(text),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return YesNoCancel::Yes;
    // Yes and No map directly, and anything else, such as Escape or closing the box, becomes
    // Cancel.
    return answer == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

void QtDialogs::message(const std::string& text) {
    QtTickTimer::ModalPause pause;
    QMessageBox::information(parent_, "Information", toQt(text), QMessageBox::Ok);
}

void QtDialogs::beep() { QApplication::beep(); }

// The two strings are joined as they are, so startDirectory must already end with a separator. For
// example, "/projects/" plus the name part "plant.z7" gives "/projects/plant.z7".
QString saveDialogStart(const std::string& startDirectory, const std::string& fileName) {
    return toQt(startDirectory + z7::fileNameOf(fileName));
}

std::optional<std::string> QtDialogs::chooseOpenFile(const std::string& startDirectory, const std::string& filter,
                                                     const std::string& defaultExtension) {
    QtTickTimer::ModalPause pause;
    QFileDialog dialog(parent_, "Open");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFileFilter(filter));
    // Qt appends this suffix to a typed name that has none.
    dialog.setDefaultSuffix(toQt(defaultExtension));
    dialog.setDirectory(toQt(startDirectory));
    // A cancelled dialog, or one with no selection, gives nullopt; otherwise the first selected
    // file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQt(dialog.selectedFiles().first());
}

std::optional<std::string> QtDialogs::chooseSaveFile(const std::string& startDirectory, const std::string& fileName,
                                                     const std::string& defaultExtension) {
    QtTickTimer::ModalPause pause;
    QFileDialog dialog(parent_, "Save As");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The save dialog always offers this single filter, which qtFileFilter turns into a match for
    // every file, whatever filter the caller uses elsewhere.
    dialog.setNameFilter(qtFileFilter("Project Files...*.*|*.*"));
    dialog.setDefaultSuffix(toQt(defaultExtension));
    // The dialog starts in the given directory with the name part of the current file filled in.
    dialog.setDirectory(toQt(startDirectory));
    // An empty fileName leaves the name box empty.
    if (!fileName.empty()) dialog.selectFile(saveDialogStart(startDirectory, fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQt(dialog.selectedFiles().first());
}

// Works like chooseOpenFile, but the caller supplies the title.
std::optional<std::string> QtDialogs::openFileDialog(const std::string& title, const std::string& startDirectory,
                                                     const std::string& filter, const std::string& defaultExtension) {
    QtTickTimer::ModalPause pause;
    QFileDialog dialog(parent_, toQt(title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(qtFileFilter(filter));
    dialog.setDefaultSuffix(toQt(defaultExtension));
    dialog.setDirectory(toQt(startDirectory));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQt(dialog.selectedFiles().first());
}

std::optional<std::string> QtDialogs::saveFileDialog(const std::string& title, const std::string& startDirectory,
                                                     const std::string& fileName, const std::string& filter,
                                                     const std::string& defaultExtension) {
    QtTickTimer::ModalPause pause;
    QFileDialog dialog(parent_, toQt(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileFilter(filter));
    dialog.setDefaultSuffix(toQt(defaultExtension));
    // The directory part of fileName wins when it has one; otherwise the dialog opens in
    // startDirectory.
    dialog.setDirectory(toQt(z7::directoryOf(fileName).empty() ? startDirectory : z7::directoryOf(fileName)));
    if (!fileName.empty()) dialog.selectFile(saveDialogStart(startDirectory, fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return fromQt(dialog.selectedFiles().first());
}
