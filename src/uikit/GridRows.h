#pragma once
// One way to show core rows in a text grid: the grid takes as many rows as given and the cells
// that it has columns for.
#include "uikit/QtText.h"

#include <QTableWidget>

#include <algorithm>

#include <cstddef>

namespace z7ui {

template <class Rows>
void fillGrid(QTableWidget* grid, const Rows& rows) {
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        const int columns = std::min(grid->columnCount(), static_cast<int>(std::size(row)));
        for (int c = 0; c < columns; ++c) grid->setItem(r, c, new QTableWidgetItem(toQt(row[static_cast<std::size_t>(c)])));
    }
}

}  // namespace z7ui
