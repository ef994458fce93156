#pragma once
// The BASIC editor window: a top-level window of its own over the core BasicEditor, which owns
// the file names, the modified mark, the compile and its error list, and the search rules. The
// window holds the text, draws the colours, the red lines and the line numbers, and turns menu,
// key and button events into editor calls.
#include "basic/BasicEditor.h"

#include <QMainWindow>
#include <QPrinter>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class BasicHighlighter;
class BasicSearchDialog;
class BasicTextEdit;

class TBasEditForm : public QMainWindow {
    Q_OBJECT
public:
    // The template comes from systemDirectory; Open and Save As start in basicDirectory.
    TBasEditForm(z7::Dialogs& dialogs, std::string systemDirectory, std::string basicDirectory,
                 QWidget* parent = nullptr);
    ~TBasEditForm() override;

    void setDirectories(std::string systemDirectory, std::string basicDirectory);
    // Loads a file as the window does at its start with the project's BASIC file; a modified text
    // is asked about first. False when the text stays as it was.
    bool openFile(const QString& path);

    z7::BasicEditor& editor() { return editor_; }
    // The text as lines, as it is saved and compiled.
    std::vector<std::string> lines() const;

    BasicTextEdit* textEdit() const { return text_; }
    BasicHighlighter* highlighter() const { return highlighter_; }
    QListWidget* errorList() const { return errorList_; }
    QLabel* statusPanel(int index) const { return status_[index]; }  // 0 to 3
    QComboBox* fontNames() const { return fontNames_; }
    QComboBox* fontSizes() const { return fontSizes_; }
    QPushButton* compileButton() const { return compile_; }
    QMenu* fileMenu() const { return fileMenu_; }
    QMenu* editMenu() const { return editMenu_; }
    // A menu item by its caption, as "&Save".
    QAction* action(const QString& caption) const;
    BasicSearchDialog* findDialog() const { return findDialog_; }
    BasicSearchDialog* replaceDialog() const { return replaceDialog_; }
    QPrinter& printer() { return printer_; }

    // The print and printer setup dialogs; true when confirmed. Replaceable, so that a machine
    // without printers (and a test) can print to a PDF file.
    std::function<bool(QPrinter&)> printDialog;
    std::function<bool(QPrinter&)> printSetupDialog;

public Q_SLOTS:
    void newClicked();
    void openClicked();
    bool saveClicked();
    bool saveAsClicked();
    void printSetupClicked();
    void printClicked();
    // "Compile".
    void Button1Click();
    void findClicked();
    void findNextClicked();
    void replaceClicked();
    void updateEditActions();

Q_SIGNALS:
    // The window has closed (the project re-reads its BASIC file list).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolPanel();
    void buildStatusBar();
    void showLines(const std::vector<std::string>& lines);
    // The window shows the editor's file state: caption and the text's modified mark.
    void showFileState();
    void caretMoved();
    void showSelectionFont();
    void applyFont();
    void select(std::size_t start, std::size_t end);
    void replaceRequested(bool all);
    void errorClicked(QListWidgetItem* item);

    z7::BasicEditor editor_;
    z7::Dialogs& dialogs_;
    BasicTextEdit* text_ = nullptr;
    BasicHighlighter* highlighter_ = nullptr;
    QListWidget* errorList_ = nullptr;
    QLabel* status_[4] = {};
    QComboBox* fontNames_ = nullptr;
    QComboBox* fontSizes_ = nullptr;
    QPushButton* compile_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    std::map<QString, QAction*> actions_;
    BasicSearchDialog* findDialog_ = nullptr;
    BasicSearchDialog* replaceDialog_ = nullptr;
    QPrinter printer_;
    bool showingFont_ = false;
};
