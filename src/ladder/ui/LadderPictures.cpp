/*
 * Keeps one picture per cell kind. Each picture starts as a line drawing, and load() replaces it
 * with the bitmap from the system directory wherever that file reads. draw() uses the stored
 * picture only where it maps one to one onto the device's pixels; otherwise it redraws the kind's
 * lines at the target's size. drawLines is therefore the single source of the geometry, used both
 * for the fallbacks and for every scaled cell.
 */
#include "ladder/ui/LadderPictures.h"
#include "app/Files.h"
#include "uikit/QtText.h"

#include <QPainter>

using namespace z7;

LadderPictures::LadderPictures() {
    for (int kind = CellBlank; kind <= LadderLastKind; ++kind) pictures_[static_cast<std::size_t>(kind)] = lineDrawing(kind);
}

void LadderPictures::load(const std::string& systemDirectory) {
    // missing_ lists only the failures of this load.
    missing_.clear();
    for (int kind = CellBlank; kind <= LadderLastKind; ++kind) {
        const QString path = z7ui::toQt(z7::pathIn(systemDirectory, LadderPictureFiles[kind]));
        QPixmap read;
        if (read.load(path)) {
            pictures_[static_cast<std::size_t>(kind)] = read;
        } else {
            // A failed read also resets any bitmap read by an earlier load back to lines.
            pictures_[static_cast<std::size_t>(kind)] = lineDrawing(kind);
            missing_ << path;
        }
    }
}

QPixmap LadderPictures::lineDrawing(int kind) {
    QPixmap cell(CellWidth, CellHeight);
    cell.fill(Qt::white);
    QPainter p(&cell);
    drawLines(p, kind);
    return cell;
}

void LadderPictures::draw(QPainter& painter, const QRect& target, int kind) const {
    // All three conditions are needed. For example, a 124 by 72 target at 200 % zoom, a device
    // ratio of 2 or a scaled painter each take the line path.
    const bool oneToOne = target.size() == QSize(CellWidth, CellHeight) && painter.device()->devicePixelRatio() == 1 &&
                          painter.worldTransform().isIdentity();
    if (oneToOne) {
        painter.drawPixmap(target.topLeft(), picture(kind));
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // Width and height scale independently, so a cell that is not in proportion stretches its
    // lines to fit.
    painter.scale(qreal(target.width()) / CellWidth, qreal(target.height()) / CellHeight);
    drawLines(painter, kind);
    painter.restore();
}

void LadderPictures::drawLines(QPainter& p, int kind) {
    // The same places as the shipped pictures: wires on row 24, contacts and coils 11 rows higher
    // because they are drawn 11 pixels lower.
    constexpr int W = CellWidth, H = CellHeight, Wire = 24, Mid = W / 2;
    constexpr int Tag = Wire - LadderTagBand;
    // Flat caps end the two-pixel lines exactly at their coordinates, so wires meet the wires of
    // neighbouring cells.
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap));
    const auto h = [&p](int x0, int x1, int y) { p.drawLine(x0, y, x1, y); };
    const auto v = [&p](int x, int y0, int y1) { p.drawLine(x, y0, x, y1); };
    const auto dot = [&p](int x, int y) { p.fillRect(x - 2, y - 2, 6, 6, Qt::black); };
    switch (drawnLadderKind(kind)) {
    case CellHorizontal: h(0, W, Wire); break;
    case CellVertical: v(Mid, 0, H); break;
    case CellDown: h(0, W, Wire); v(Mid, Wire, H); dot(Mid, Wire); break;
    case CellUp: h(0, W, Wire); v(Mid, Wire, H); break;
    case CellAngle: h(0, Mid + 1, Wire); v(Mid, 0, Wire + 1); break;
    // A closed contact is an open contact plus its diagonal stroke.
    case CellClosed: p.drawLine(35, Tag - 7, 26, Tag + 9); [[fallthrough]];
    case CellOpen: h(0, 23, Tag); h(38, W, Tag); v(23, Tag - 8, Tag + 9); v(37, Tag - 8, Tag + 9); break;
    case CellCoil: h(0, 21, Tag); p.drawArc(22, Tag - 8, 8, 17, 90 * 16, 180 * 16); p.drawArc(34, Tag - 8, 8, 17, -90 * 16, 180 * 16); break;
    case CellLeft: v(Mid, 0, H); h(0, Mid, Wire); dot(Mid, Wire); break;
    default: break;
    }
}

// Goes through drawnLadderKind, so a kind is named as it is drawn. Unknown kinds read "Blank".
QString ladderKindName(int kind) {
    switch (drawnLadderKind(kind)) {
    case CellHorizontal: return "Horizontal wire";
    case CellVertical: return "Vertical wire";
    case CellDown: return "Junction, branch down";
    case CellUp: return "Junction from below";
    case CellAngle: return "Angle";
    case CellClosed: return "Closed contact";
    case CellOpen: return "Open contact";
    case CellCoil: return "Coil";
    case CellLeft: return "Junction from the left";
    default: return "Blank";
    }
}
