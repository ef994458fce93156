#pragma once
// The Edit menu: Undo and Redo naming the step they take back or do again, and the Undo History,
// a list of every step that jumps to the one clicked. Text fields keep their own undo while they
// have the focus, as editors do.
#include <QObject>

class QDockWidget;
class QListView;
class HistoryModel;
class TZ7set1;

class HistoryController : public QObject {
    Q_OBJECT
public:
    explicit HistoryController(TZ7set1& window);
    ~HistoryController() override;

    QDockWidget* dock() const { return dock_; }
    QListView* list() const { return list_; }

private:
    void historyChanged();

    TZ7set1& window_;
    int subscription_ = 0;
    HistoryModel* model_;
    QDockWidget* dock_;
    QListView* list_;
};
