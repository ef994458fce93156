#pragma once
// What a drop target reads from a database entry dragged out of the database views.
#include <QMimeData>
#include <QString>

#include <optional>

namespace z7ui {

// Carries the kind letter and the name of a dragged database entry ("F" + "PUMP.Flow").
inline constexpr const char* DatabaseMimeType = "application/x-z7-database-entry";

struct DraggedEntry {
    char kindLetter = 0;
    QString name;
};

inline QMimeData* makeDatabaseMime(char kindLetter, const QString& name) {
    auto* data = new QMimeData;
    data->setText(name);
    data->setData(DatabaseMimeType, (QString(QChar(kindLetter)) + name).toLocal8Bit());
    return data;
}

// The entry a drag carries, or nothing when it carries no database entry.
inline std::optional<DraggedEntry> draggedEntry(const QMimeData* data) {
    if (!data || !data->hasFormat(DatabaseMimeType)) return std::nullopt;
    const QString text = QString::fromLocal8Bit(data->data(DatabaseMimeType));
    if (text.size() < 2) return std::nullopt;
    return DraggedEntry{static_cast<char>(text.at(0).toLatin1()), text.mid(1)};
}

}  // namespace z7ui
