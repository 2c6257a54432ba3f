#include "door/transport/screen_model.h"

#include <algorithm>
#include <array>
#include <vector>

namespace corvanta {
namespace {

constexpr uint8_t kEsc = 27;
// A sequence longer than this is garbage, not a split one: drop it instead of waiting.
constexpr size_t kLongestSequence = 64;

// ANSI numbers colours red-green-yellow-blue...; the PC attribute numbers them blue-green-cyan-red...
constexpr std::array<uint8_t, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The numeric parameters of a sequence; an empty one is -1 so each command picks its default.
std::vector<int> Parameters(std::string_view params) {
  std::vector<int> values(1, -1);
  for (char c : params) {
    if (c == ';') {
      values.push_back(-1);
    } else if (c >= '0' && c <= '9') {
      int& v = values.back();
      v = std::min((v < 0 ? 0 : v) * 10 + (c - '0'), 9999);
    }
  }
  return values;
}

// Parameter `i`, or `fallback` when missing, empty or zero (a count or a position of 0 means 1).
int CountOr(const std::vector<int>& values, size_t i, int fallback) {
  return i < values.size() && values[i] > 0 ? values[i] : fallback;
}

}  // namespace

// Split sequences are kept in pending_ and completed by the next feed.
void ScreenModel::Feed(std::string_view bytes) {
  std::string joined;
  if (!pending_.empty()) {
    joined = pending_;
    joined += bytes;
    bytes = joined;
    pending_.clear();
  }
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c != kEsc) {
      switch (c) {
        case 0:
        case 7: break;  // NUL pads screen-file lines; the bell makes no mark
        case 8: MoveTo(row_, column_ - 1); break;
        case 9: MoveTo(row_, (column_ - 1) / 8 * 8 + 9); break;
        case 10: LineFeed(); break;
        case 12:
          cells_.fill(ScreenCell{' ', Attribute()});
          MoveTo(1, 1);
          break;
        case 13: MoveTo(row_, 1); break;
        default:
          if (c >= 32) Put(c);  // other control bytes show nothing
      }
      ++i;
      continue;
    }
    if (i + 1 >= bytes.size()) {
      pending_ = bytes.substr(i);
      return;
    }
    if (bytes[i + 1] != '[') {
      i += 2;  // a two-byte escape the door never uses
      continue;
    }
    size_t j = i + 2;
    while (j < bytes.size() && bytes[j] >= 0x20 && bytes[j] <= 0x3F) ++j;
    if (j >= bytes.size()) {
      if (j - i <= kLongestSequence) pending_ = bytes.substr(i);
      return;
    }
    const uint8_t final = static_cast<uint8_t>(bytes[j]);
    if (final >= 0x40 && final <= 0x7E) {
      Csi(static_cast<char>(final), bytes.substr(i + 2, j - i - 2));
      i = j + 1;
    } else {
      i = j;  // a control byte breaks the sequence off and is acted on as usual
    }
  }
}

std::string ScreenModel::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kRows) return text;
  for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(At(row, column).ch);
  return text;
}

uint8_t ScreenModel::Attribute() const {
  return static_cast<uint8_t>((blink_ ? 0x80 : 0) | (bg_ << 4) | fg_ | (bold_ ? 8 : 0));
}

// Write one character; at the last column the cursor waits there and the next one wraps.
void ScreenModel::Put(uint8_t ch) {
  if (wrap_pending_) {
    column_ = 1;
    LineFeed();
  }
  cells_[(row_ - 1) * kColumns + (column_ - 1)] = ScreenCell{ch, Attribute()};
  if (column_ < kColumns) {
    ++column_;
  } else {
    wrap_pending_ = true;
  }
}

// Down one row, scrolling the region when the cursor is on its last row.
void ScreenModel::LineFeed() {
  wrap_pending_ = false;
  if (row_ == scroll_bottom_) {
    ScrollUp();
  } else if (row_ < kRows) {
    ++row_;
  }
}

void ScreenModel::ScrollUp() {
  auto row_start = [this](int row) { return cells_.begin() + (row - 1) * kColumns; };
  std::copy(row_start(scroll_top_ + 1), row_start(scroll_bottom_ + 1), row_start(scroll_top_));
  EraseCells(scroll_bottom_, 1, kColumns);
}

void ScreenModel::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  wrap_pending_ = false;
}

void ScreenModel::EraseCells(int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    cells_[(row - 1) * kColumns + (column - 1)] = ScreenCell{' ', Attribute()};
  }
}

// Act on one complete control sequence; unknown ones and private modes are ignored.
void ScreenModel::Csi(char final, std::string_view params) {
  if (!params.empty() && (params[0] < '0' || params[0] > ';')) return;  // "?25l" and the like
  const std::vector<int> p = Parameters(params);
  const int mode = p[0] < 0 ? 0 : p[0];
  switch (final) {
    case 'H':
    case 'f': MoveTo(CountOr(p, 0, 1), CountOr(p, 1, 1)); break;
    case 'A': MoveTo(row_ - CountOr(p, 0, 1), column_); break;
    case 'B': MoveTo(row_ + CountOr(p, 0, 1), column_); break;
    case 'C': MoveTo(row_, column_ + CountOr(p, 0, 1)); break;
    case 'D': MoveTo(row_, column_ - CountOr(p, 0, 1)); break;
    case 's':
      saved_row_ = row_;
      saved_column_ = column_;
      break;
    case 'u': MoveTo(saved_row_, saved_column_); break;
    case 'J':
      if (mode == 0) {
        EraseCells(row_, column_, kColumns);
        for (int row = row_ + 1; row <= kRows; ++row) EraseCells(row, 1, kColumns);
      } else if (mode == 1) {
        for (int row = 1; row < row_; ++row) EraseCells(row, 1, kColumns);
        EraseCells(row_, 1, column_);
      } else if (mode == 2) {
        // BBS terminals (and the PC's ANSI driver) home the cursor on a full clear.
        for (int row = 1; row <= kRows; ++row) EraseCells(row, 1, kColumns);
        MoveTo(1, 1);
      }
      break;
    case 'K':
      if (mode == 0) EraseCells(row_, column_, kColumns);
      if (mode == 1) EraseCells(row_, 1, column_);
      if (mode == 2) EraseCells(row_, 1, kColumns);
      break;
    case 'm': Sgr(params); break;
    case 'r': {
      const int top = CountOr(p, 0, 1);
      const int bottom = std::min(CountOr(p, 1, kRows), kRows);
      if (top < bottom) {
        scroll_top_ = top;
        scroll_bottom_ = bottom;
      } else {
        scroll_top_ = 1;
        scroll_bottom_ = kRows;
      }
      MoveTo(1, 1);
      break;
    }
    default: break;
  }
}

// Colours and attributes; bold brightens the foreground as on the PC.
void ScreenModel::Sgr(std::string_view params) {
  for (int v : Parameters(params)) {
    if (v <= 0) {
      fg_ = 7;
      bg_ = 0;
      bold_ = false;
      blink_ = false;
    } else if (v == 1) {
      bold_ = true;
    } else if (v == 5 || v == 6) {
      blink_ = true;
    } else if (v == 22) {
      bold_ = false;
    } else if (v == 25) {
      blink_ = false;
    } else if (v >= 30 && v <= 37) {
      fg_ = kAnsiToPc[v - 30];
    } else if (v == 39) {
      fg_ = 7;
    } else if (v >= 40 && v <= 47) {
      bg_ = kAnsiToPc[v - 40];
    } else if (v == 49) {
      bg_ = 0;
    }
  }
}

}  // namespace corvanta
