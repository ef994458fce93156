#pragma once
// "Compare With..." (File menu): a second project read beside the open one, read-only, and the
// differences between them (by section and object, BASIC sources as text) in a tree. A row opens
// its object in the open project and shows it in the other project's text.
#include "app/Project.h"
#include "diff/ProjectDiff.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TZ7set1;

class CompareController : public QObject {
    Q_OBJECT
public:
    explicit CompareController(TZ7set1& window);
    ~CompareController() override;

    // Reads the project at path and shows how the open project differs from it; false, after
    // telling the user, when it cannot be read.
    bool compareWith(const std::string& path);

    const std::vector<z7::Difference>& differences() const { return differences_; }
    QDockWidget* dock() const { return dock_; }
    QTreeWidget* tree() const { return tree_; }
    QPlainTextEdit* otherText() const { return otherText_; }
    QAction* compareAction() const { return compare_; }

private:
    void activated(QTreeWidgetItem* item);
    // Puts the caret of the other project's text on the first line that names the object.
    void showInOther(const z7::Difference& difference);

    TZ7set1& window_;
    z7::Project other_;
    std::string otherPath_;
    std::vector<z7::Difference> differences_;
    QDockWidget* dock_;
    QLabel* caption_;
    QTreeWidget* tree_;
    QPlainTextEdit* otherText_;
    QAction* compare_ = nullptr;
};
