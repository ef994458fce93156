#pragma once
// The two grids of "Speech Report Setup" seen through Qt's models: the report lines (the editor's
// display grid, its row 0 being the header row here) and the phrase list, which phrases are dragged
// from with their own MIME type.
#include <QAbstractTableModel>

#include <optional>

class QMimeData;

namespace z7 {
class Project;
class SpeechEditor;
}

// A phrase of the phrase list being dragged: its number, with its text as the drag's text.
inline constexpr const char* SpeechPhraseMimeType = "application/x-z7-speech-phrase";
QMimeData* makeSpeechPhraseMime(int number, const QString& text);
// The phrase number a drag carries (1 to 255), or nothing.
std::optional<int> draggedSpeechPhrase(const QMimeData* data);

class SpeechLinesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpeechLinesModel(z7::SpeechEditor& editor, QObject* parent = nullptr);

    void reload();
    void cellChanged(int column, int editorRow);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    z7::SpeechEditor& editor_;
};

class SpeechPhraseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    SpeechPhraseModel(const z7::Project& project, z7::SpeechEditor& editor, QObject* parent = nullptr);

    // After the project's phrase list was replaced (a new or opened project).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    const z7::Project& project_;
    z7::SpeechEditor& editor_;
};
