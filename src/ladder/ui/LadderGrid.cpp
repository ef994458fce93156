/*
 * Shows the project's ladder rungs as a flat table of shownRows_ rows by LadderRung::Columns
 * cells. The view draws every cell through LadderCellDelegate::paintCell, and turns clicks, Space
 * or Enter, hovering and dropped database names into signals that carry the column first and then
 * the row. data() chooses each cell's background: the cell under a drag comes first, then the
 * online power and force state from LadderLive. The model keeps only a reference to the project
 * and its own row count, so sync() must be called after the project's rungs change.
 */
#include "ladder/ui/LadderGrid.h"
#include "ladder/ui/LadderPictures.h"
#include "uikit/DatabaseDrop.h"
#include "uikit/QtText.h"
#include "uikit/Zoom.h"

#include "app/Project.h"
#include "ladder/LadderCell.h"
#include "ladder/LadderLive.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

using namespace z7;

namespace {

// Where a dragged name would land.
const QColor DropColour(255, 226, 140);
const QColor GridLineColour(225, 225, 225);
const QColor SelectedColour(190, 215, 255);
// Online: power passes (a contact) or the coil is on; a forced cell, off or on.
const QColor PowerColour(90, 210, 90);
const QColor ForcedOffColour(255, 255, 0);
const QColor ForcedOnColour(190, 230, 40);

}  // namespace

// The row count is clamped to 0..MaxLadderRows here and again in sync(), so a negative or
// oversized project value never reaches the views.
LadderGridModel::LadderGridModel(const Project& project, QObject* parent)
    : QAbstractTableModel(parent), project_(project), shownRows_(std::clamp(project.ladderGridRows, 0, MaxLadderRows)) {}

// A flat table: any valid parent has no children.
int LadderGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shownRows_; }

int LadderGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : LadderRung::Columns; }

QVariant LadderGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Sections count from 0 and rungs from 1: section 0 shows "1" and reads as "Rung 1".
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole) return QString("Rung %1").arg(section + 1);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant LadderGridModel::data(const QModelIndex& index, int role) const {
    // Rows past shownRows_ answer nothing, even while the project already holds more rungs than
    // sync() has announced.
    if (!index.isValid() || index.row() >= shownRows_ || index.column() >= LadderRung::Columns) return {};
    const LadderRung& rung = project_.ladderRows[static_cast<std::size_t>(index.row())];
    const auto c = static_cast<std::size_t>(index.column());
    const QString text = z7ui::toQt(rung.texts[c]);
    // Live values are shown only for a contact or coil that has a tag, and only while a LadderLive
    // is set and reports online.
    const bool online = online_ && online_->online() && ladderKindHasTag(rung.kinds[c]) && !text.isEmpty();
    switch (role) {
    case Qt::DisplayRole: return text;
    case Qt::ToolTipRole:
        if (online) {
            const auto state = online_->state(rung.texts[c]);
            // For example "X1 = 1 (forced)"; an empty state gives "?".
            return text + " = " + (state ? (*state ? "1" : "0") : "?") + (online_->forced(rung.texts[c]) ? " (forced)" : "");
        }
        return text;
    case KindRole: return rung.kinds[c];
    case Qt::AccessibleTextRole: return text.isEmpty() ? ladderKindName(rung.kinds[c]) : ladderKindName(rung.kinds[c]) + " " + text;
    case Qt::BackgroundRole:
        // The drop highlight wins over every online colour, so the target stays visible during a
        // drag.
        if (index == dropTarget_) return DropColour;
        if (online) {
            const auto power = online_->powered(index.row(), index.column());
            // Unknown power counts as off, so a forced cell with no power reading is painted
            // ForcedOffColour.
            if (online_->forced(rung.texts[c])) return power.value_or(false) ? ForcedOnColour : ForcedOffColour;
            if (power.value_or(false)) return PowerColour;
        }
        return {};
    default: return {};
    }
}

Qt::ItemFlags LadderGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Reads back its own data() roles, so dragging follows the same test as the online colours: a
    // tag kind with non-empty text.
    const bool tagged = ladderKindHasTag(index.data(KindRole).toInt()) && !index.data().toString().isEmpty();
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return tagged ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList LadderGridModel::mimeTypes() const { return {z7ui::DatabaseMimeType}; }

QMimeData* LadderGridModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first draggable index is used.
    for (const QModelIndex& index : indexes)
        if (flags(index) & Qt::ItemIsDragEnabled) return z7ui::makeDatabaseMime('S', index.data().toString());
    // Nothing draggable gives nullptr, and startDrag then does nothing.
    return nullptr;
}

// Only the colour and tool-tip roles are signalled. With zero rows, index(-1, …) would be invalid,
// so nothing is sent.
void LadderGridModel::refreshColours() {
    if (shownRows_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(shownRows_ - 1, LadderRung::Columns - 1), {Qt::BackgroundRole, Qt::ToolTipRole});
}

// Worked example: shownRows_ 10 and 12 project rows insert rows 10 and 11. The begin/end pairs
// must surround the change of shownRows_ so that views keep their rows and selection in step.
void LadderGridModel::sync() {
    const int rows = std::clamp(project_.ladderGridRows, 0, MaxLadderRows);
    if (rows > shownRows_) {
        beginInsertRows({}, shownRows_, rows - 1);
        shownRows_ = rows;
        endInsertRows();
    } else if (rows < shownRows_) {
        beginRemoveRows({}, rows, shownRows_ - 1);
        shownRows_ = rows;
        endRemoveRows();
    }
    // Every cell is signalled afterwards, because texts and kinds of rows that stayed may also
    // have changed.
    if (shownRows_ > 0) Q_EMIT dataChanged(index(0, 0), index(shownRows_ - 1, LadderRung::Columns - 1));
}

// A drag sends a move for every pointer step, so an unchanged target returns early. dropTarget_ is
// persistent, so it follows rows that are inserted or removed.
void LadderGridModel::setDropTarget(const QModelIndex& target) {
    if (target == dropTarget_) return;
    const QModelIndex before = dropTarget_;
    dropTarget_ = target;
    // Both the old and the new cell are repainted: the old one loses the drop colour, the new one
    // gains it.
    if (before.isValid()) Q_EMIT dataChanged(before, before, {Qt::BackgroundRole});
    if (target.isValid()) Q_EMIT dataChanged(target, target, {Qt::BackgroundRole});
}

LadderCellDelegate::LadderCellDelegate(const LadderPictures& pictures, QObject* parent)
    : QStyledItemDelegate(parent), pictures_(pictures) {}

// A selected cell that already has a colour is darkened (darker(125) divides its value by 1.25),
// so its online or drop state stays readable. A plain selected cell gets SelectedColour.
void LadderCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int kind = index.data(LadderGridModel::KindRole).toInt();
    const QVariant colour = index.data(Qt::BackgroundRole);
    QColor fill = colour.isValid() ? colour.value<QColor>() : QColor(Qt::white);
    if (option.state & QStyle::State_Selected) fill = colour.isValid() ? fill.darker(125) : SelectedColour;
    // save/restore keeps the font, clip and composition mode set by paintCell from leaking into
    // the next cell painted with this painter.
    painter->save();
    painter->setFont(option.font);
    paintCell(*painter, option.rect, pictures_, kind, index.data().toString(), fill, option.state & QStyle::State_HasFocus);
    painter->restore();
}

// Every cell has the same size: the pictures' cell size at the current zoom.
QSize LadderCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return z7ui::scaled(QSize(LadderPictures::CellWidth, LadderPictures::CellHeight));
}

// Static so that anything holding a LadderPictures can paint a cell the same way as the grid does.
void LadderCellDelegate::paintCell(QPainter& painter, const QRect& rect, const LadderPictures& pictures, int kind,
                                   const QString& text, const QColor& colour, bool focused) {
    // The clip keeps the shifted picture and the tag text inside the cell.
    painter.setClipRect(rect);
    painter.fillRect(rect, colour);
    // A faint frame lets the user see the cells of an empty grid; the wires are drawn over it.
    painter.setPen(GridLineColour);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    // Multiplying keeps the lines black and lets the cell's colour show through the white.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    const bool tagged = ladderKindHasTag(kind);
    // The cell's own size sets the scale: the grid's cells are at the zoom, a button's picture at its own.
    const qreal scale = qreal(rect.height()) / LadderPictures::CellHeight;
    // Example: a cell drawn 72 pixels high gives scale 2, so the tag band is twice LadderTagBand.
    const int tagBand = qRound(LadderTagBand * scale);
    // A tagged kind's picture moves down by the tag band but keeps the cell's size, so the clip
    // cuts off its lower part.
    pictures.draw(painter, QRect(rect.topLeft() + QPoint(0, tagged ? tagBand : 0), rect.size()), kind);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (tagged && !text.isEmpty()) {
        // The text band is inset one pixel from each side and runs 4 scaled pixels below the tag
        // band.
        const QRect band(rect.left() + 1, rect.top(), rect.width() - 2, tagBand + qRound(4 * scale));
        painter.setPen(Qt::black);
        // One point smaller than the window's texts: most tags then fit the cell's width.
        QFont tagFont = painter.font();
        // Only fonts above 7 scaled points are reduced, by one scaled point.
        if (tagFont.pointSizeF() > z7ui::scaledPoints(7)) tagFont.setPointSizeF(tagFont.pointSizeF() - z7ui::scaledPoints(1));
        painter.setFont(tagFont);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignTop,
                         painter.fontMetrics().elidedText(text, Qt::ElideRight, band.width()));
    }
    if (focused) {
        painter.setPen(QPen(Qt::darkBlue, 1, Qt::DotLine));
        // The rectangle shrinks by one pixel so that its right and bottom edges fall inside the
        // clip.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

LadderGrid::LadderGrid(QWidget* parent) : QTableView(parent) {
    // The fixed object name lets other code find this widget by name.
    setObjectName("StringGrid12");
    setAccessibleName("Ladder Editor grid");
    horizontalHeader()->hide();
    z7ui::setFixedWidth(verticalHeader(), RungNumberWidth);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    verticalHeader()->setHighlightSections(true);
    z7ui::setDefaultSectionSize(horizontalHeader(), LadderPictures::CellWidth, 1);
    z7ui::setDefaultSectionSize(verticalHeader(), LadderPictures::CellHeight, 1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Cells are never edited in place; changes go out through cellClicked and nameDropped.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows scroll, so a drop point maps to its cell as x div 62 and y div 36 from the first visible one.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tracking must be on for the viewport as well, or mouseMoveEvent, and with it cellHovered,
    // arrives only while a button is held.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    // extending_ was set at the press, so a Shift or Ctrl click only changes the selection and
    // emits no cellClicked.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!extending_) Q_EMIT cellClicked(index.column(), index.row());
    });
}

LadderGridModel* LadderGrid::ladderModel() const { return qobject_cast<LadderGridModel*>(model()); }

void LadderGrid::mousePressEvent(QMouseEvent* event) {
    // Set on every press, so a modifier does not outlast its click.
    extending_ = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const QModelIndex index = indexAt(event->position().toPoint());
    // Read before the base class changes the selection: the base press would select the cell, and
    // every press would then look like a drag of a selected cell.
    const bool wasSelected = index.isValid() && selectionModel()->isSelected(index);
    QTableView::mousePressEvent(event);
    // A drag from a cell not yet selected selects a range; a drag from a selected contact or
    // coil takes its name away (to the watch window).
    if (index.isValid() && !wasSelected && (event->buttons() & Qt::LeftButton)) setState(DragSelectingState);
}

void LadderGrid::mouseMoveEvent(QMouseEvent* event) {
    // The base handler runs first so that drag selection and drag start keep working. Hovering
    // between cells emits nothing.
    QTableView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) Q_EMIT cellHovered(index.column(), index.row());
}

void LadderGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Space, Return and Enter act as a click on the current cell and are not passed on, so the
    // base view's own handling of these keys does not run. Other keys go to the base class.
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && currentIndex().isValid()) {
        Q_EMIT cellClicked(currentIndex().column(), currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex LadderGrid::dropCell(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    // The coil column refuses drops, so it returns an invalid index like a point outside the
    // cells.
    return index.isValid() && index.column() != LadderCoilColumn ? index : QModelIndex();
}

void LadderGrid::dragEnterEvent(QDragEnterEvent* event) {
    // Only data that z7ui::draggedEntry recognises is let in.
    if (z7ui::draggedEntry(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void LadderGrid::dragMoveEvent(QDragMoveEvent* event) {
    // The coil column keeps its tag: the pointer shows the refusal there.
    const QModelIndex target = z7ui::draggedEntry(event->mimeData()) ? dropCell(event->position().toPoint()) : QModelIndex();
    // Foreign data clears the highlight as well as being refused.
    if (LadderGridModel* m = ladderModel()) m->setDropTarget(target);
    if (target.isValid()) event->acceptProposedAction();
    else event->ignore();
}

void LadderGrid::dragLeaveEvent(QDragLeaveEvent* event) {
    // Clears the highlight when the drag leaves the grid.
    if (LadderGridModel* m = ladderModel()) m->setDropTarget({});
    event->accept();
}

void LadderGrid::dropEvent(QDropEvent* event) {
    // The highlight is cleared before any check, so it never stays behind, even after a refused
    // drop.
    if (LadderGridModel* m = ladderModel()) m->setDropTarget({});
    const auto entry = z7ui::draggedEntry(event->mimeData());
    const QModelIndex target = entry ? dropCell(event->position().toPoint()) : QModelIndex();
    if (!target.isValid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // entry is known to be set here, because target is only valid when an entry was read.
    Q_EMIT nameDropped(target.column(), target.row(), entry->name);
}

void LadderGrid::startDrag(Qt::DropActions) {
    // The pressed cell is the current one; its name is what leaves.
    QMimeData* mime = model() ? model()->mimeData({currentIndex()}) : nullptr;
    if (!mime) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec blocks until the drag ends. The QDrag is parented to the grid.
    drag->exec(Qt::CopyAction);
}
