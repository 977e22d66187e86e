#pragma once
// A two-dimensional int array, row-major: the result windows ([row, reel]) and the pay-line shape
// tables ([line, reel]) of the evaluators.
#include <cstddef>
#include <initializer_list>
#include <vector>

class IntGrid {
 public:
  IntGrid() = default;
  // rows x cols cells, all `fill`. Negative sizes give an empty grid.
  IntGrid(int rows, int cols, int fill = 0)
      : rows_(rows > 0 && cols > 0 ? rows : 0),
        cols_(rows > 0 && cols > 0 ? cols : 0),
        cells_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), fill) {}
  // One inner list per row. Rows shorter than the first are padded with `fill`, longer ones cut.
  IntGrid(std::initializer_list<std::initializer_list<int>> rows, int fill = -1) {
    rows_ = static_cast<int>(rows.size());
    cols_ = rows_ > 0 ? static_cast<int>(rows.begin()->size()) : 0;
    if (cols_ == 0) rows_ = 0;
    cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), fill);
    size_t r = 0;
    for (const auto& row : rows) {
      size_t c = 0;
      for (int v : row) {
        if (c >= static_cast<size_t>(cols_)) break;
        cells_[r * static_cast<size_t>(cols_) + c++] = v;
      }
      ++r;
    }
  }

  // Length of dimension 0 (rows) or 1 (columns).
  int GetLength(int dimension) const { return dimension == 0 ? rows_ : cols_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool empty() const { return cells_.empty(); }

  // Unchecked: callers keep 0 <= r < rows() and 0 <= c < cols().
  int operator()(int r, int c) const { return cells_[Index(r, c)]; }
  int& operator()(int r, int c) { return cells_[Index(r, c)]; }
  bool Contains(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }

  const std::vector<int>& cells() const { return cells_; }
  bool operator==(const IntGrid&) const = default;

 private:
  size_t Index(int r, int c) const {
    return static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c);
  }

  int rows_ = 0;
  int cols_ = 0;
  std::vector<int> cells_;
};
