#pragma once
// The ten ladder cell pictures from the SYSTEM directory. A picture that cannot be read is replaced
// by a plain line drawing of its kind, so the grid is never left blank. The files are bitmaps of one
// cell at 100 %: wherever a cell is larger or smaller on the screen (zoom, a high-density screen)
// the cell is drawn as lines at its size instead, never as a stretched bitmap.
#include "ladder/LadderCell.h"

#include <QPixmap>

class QPainter;
#include <QStringList>

#include <array>
#include <string>

class LadderPictures {
public:
    static constexpr int CellWidth = 62;
    static constexpr int CellHeight = 36;

    // Every picture drawn as lines, until load() reads the files.
    LadderPictures();

    // Reads every picture from systemDirectory (a prefix to which file names are appended).
    void load(const std::string& systemDirectory);
    // The files that could not be read by the last load, as full paths.
    const QStringList& missing() const { return missing_; }

    // The picture a cell of this kind is drawn with.
    const QPixmap& picture(int kind) const { return pictures_[static_cast<std::size_t>(z7::drawnLadderKind(kind))]; }
    static QPixmap lineDrawing(int kind);
    // The lines of kind, in the coordinates of a cell at 100 % (CellWidth by CellHeight).
    static void drawLines(QPainter& painter, int kind);
    // Draws the picture of kind into target (a picture's place on the screen): the picture itself
    // where it maps one to one onto the device's pixels, else its lines at that size.
    void draw(QPainter& painter, const QRect& target, int kind) const;

private:
    std::array<QPixmap, z7::LadderLastKind + 1> pictures_;
    QStringList missing_;
};

// What a cell kind is called where it is named to the user (button hints, screen readers).
QString ladderKindName(int kind);
