// What the caller sees: 80 x 25 cells of CP437 character and PC attribute, fed with the
// same ANSI bytes that go to the caller, so snapshots need no video memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvanta {

struct ScreenCell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;  // bits 0-3 foreground, 4-6 background, 7 blink
  bool operator==(const ScreenCell&) const = default;
};

using ScreenSnapshot = std::array<ScreenCell, 80 * 25>;

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Interpret bytes: text, CR, LF, BS, FF, ESC[ H f A B C D s u J K m r.
  void Feed(std::string_view bytes);
  const ScreenSnapshot& Cells() const { return cells_; }
  const ScreenCell& At(int row, int column) const { return cells_[(row - 1) * 80 + (column - 1)]; }
  // Row as text (1-based), trailing blanks kept; empty for a row off the screen.
  std::string RowText(int row) const;
  int Row() const { return row_; }
  int Column() const { return column_; }
  // The attribute that text written now would get.
  uint8_t Attribute() const;

 private:
  void Put(uint8_t ch);
  void LineFeed();
  void Csi(char final, std::string_view params);
  void Sgr(std::string_view params);
  void MoveTo(int row, int column);
  // Blank the cells from (row, first) to (row, last) in the current colours.
  void EraseCells(int row, int first, int last);
  void ScrollUp();

  ScreenSnapshot cells_{};
  int row_ = 1, column_ = 1;
  int saved_row_ = 1, saved_column_ = 1;
  int scroll_top_ = 1, scroll_bottom_ = 25;
  uint8_t fg_ = 7, bg_ = 0;
  bool bold_ = false, blink_ = false;
  bool wrap_pending_ = false;  // the last column was written; the next character wraps
  std::string pending_;        // an escape sequence split across feeds
};

}  // namespace corvanta
