#pragma once
// The Table Editor's grid seen through Qt's model: cells are the core editor's cells (its row 0 is
// the header row here), so a table of any size costs only the cells on screen.
#include <QAbstractTableModel>

namespace z7 {
class TableEditor;
}

class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableGridModel(z7::TableEditor& editor, QObject* parent = nullptr);

    // After the editor changed the grid's shape or all its cells.
    void reload();
    // After the editor changed the cells of one data row (row counted from 1 as the editor does).
    void rowChanged(int editorRow);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    z7::TableEditor& editor_;
};
