#pragma once
// "Speech Report Setup": the panel over the core SpeechEditor with its phrase list, its
// "Variable Speech Format Definition:" box, and the "Spch Reports" tab that lists the reports.
#include "compiler/SpeechEditor.h"
#include "compiler/ui/SpeechSynthesizer.h"
#include "library/ListsRefresh.h"

#include <QGroupBox>

class CheckedSpinBox;
class DropField;
class DropTableView;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class SpeechLinesModel;
class SpeechPhraseModel;
class TableListPage;

class SpeechReportPanel : public QGroupBox {
    Q_OBJECT
public:
    SpeechReportPanel(z7::Project& project, z7::SpeechEditor& editor, z7::Dialogs& dialogs, QWidget* parent = nullptr);

    // Adds the "Spch Reports" tab to the module library's tab control.
    void addTabTo(QTabWidget* tabs);
    // Lists the project's reports and shows the project's phrase list.
    void fillList(const z7::ProjectLists& lists);
    // Looks for the synthesizer with this lookup instead of on the PATH.
    void useProgramLookup(SpeechSynthesizer::ProgramLookup lookup);

    z7::SpeechEditor& editor() { return editor_; }
    SpeechSynthesizer& synthesizer() { return *synthesizer_; }
    TableListPage* reportsPage() const { return page_; }
    QLineEdit* nameField() const { return name_; }
    CheckedSpinBox* boardBox() const { return board_; }
    // Report trigger, report stop, line trigger, line select, scan trigger (0 to 4).
    DropField* variableField(int field) const { return variables_[field]; }
    DropTableView* linesGrid() const { return lines_; }
    QTableView* phraseList() const { return phrases_; }
    QGroupBox* formatBox() const { return formatBox_; }
    DropField* formatField() const { return format_; }
    QPushButton* button(const QString& caption) const;

public Q_SLOTS:
    void newClicked();
    void editClicked();
    void deleteClicked();
    void saveClicked();
    void cancelClicked();
    void insertLineClicked();
    void deleteLineClicked();
    void blankCellClicked();
    void speakClicked();
    void formatCloseClicked();

private:
    void buildFields();
    void buildGrids();
    void buildFormatBox();
    void showReport();
    void showFormat();
    void showSpeaker();
    void reloadLines();
    void cellChosen(const QModelIndex& index);

    z7::Project& project_;
    z7::Dialogs& dialogs_;
    z7::SpeechEditor& editor_;
    SpeechSynthesizer* synthesizer_ = nullptr;
    SpeechLinesModel* linesModel_ = nullptr;
    SpeechPhraseModel* phraseModel_ = nullptr;
    TableListPage* page_ = nullptr;
    QLineEdit* name_ = nullptr;
    CheckedSpinBox* board_ = nullptr;
    DropField* variables_[5] = {};
    DropTableView* lines_ = nullptr;
    QTableView* phrases_ = nullptr;
    QGroupBox* formatBox_ = nullptr;
    DropField* format_ = nullptr;
    QPushButton* speak_ = nullptr;
};
