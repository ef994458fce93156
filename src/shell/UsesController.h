#pragma once
// Find Uses (Shift+F12), Go to Definition (F12) and Rename (F2) on the name under the focus: a
// database list entry, a module list line, a grid cell (workspace input, ladder cell, display slot,
// table cell, speech field, watch slot), a name field, or the word at the caret of the BASIC editor.
// Uses are listed in a dock, each row with its read/write mark; a row opens its place.
#include "refs/Rename.h"
#include "refs/UsesIndex.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>

class QAction;
class QDockWidget;
class QTreeWidget;
class TZ7set1;

class UsesController : public QObject {
    Q_OBJECT
public:
    explicit UsesController(TZ7set1& window);
    ~UsesController() override;

    // The name the actions work on, and the BASIC source it was taken from (empty elsewhere).
    struct FocusName {
        std::string name;
        std::string sourceFile;  // the file name of the BASIC editor's source
    };
    FocusName nameAtFocus() const;

    // The actions on a given name (the window's actions take nameAtFocus()).
    void findUses(const FocusName& name);
    void goToDefinition(const FocusName& name);
    // Asks for the new name, then shows the places and asks before it renames.
    void rename(const FocusName& name);
    // The rename to newName: refused with the reason, or listed and confirmed. True when renamed.
    bool renameTo(const z7::RenameTarget& target, const std::string& newName);

    QDockWidget* dock() const { return dock_; }
    QTreeWidget* list() const { return list_; }
    QAction* findUsesAction() const { return findUses_; }
    QAction* goToDefinitionAction() const { return goToDefinition_; }
    QAction* renameAction() const { return rename_; }

private:
    void open(const z7::CheckPlace& place);
    void showUses(const std::string& title, const std::vector<z7::NameUse>& uses);

    TZ7set1& window_;
    z7::LiveUses uses_;
    QDockWidget* dock_;
    QTreeWidget* list_;
    QAction* findUses_ = nullptr;
    QAction* goToDefinition_ = nullptr;
    QAction* rename_ = nullptr;
};
