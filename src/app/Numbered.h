#pragma once
// The system's fixed tables are numbered from 1, with index 0 unused: entry n of such a table
// without a cast at every use. A number outside the table is a programming error and throws.
#include <cstddef>

namespace z7 {

template <typename Table>
auto& numbered(Table& table, int n) {
    return table.at(static_cast<std::size_t>(n));
}

}  // namespace z7
