// The shipped screen files and the girls' name list, judged as the door shows them to an
// 80 x 25 caller: every screen stays within rows 1 to 23 and columns 1 to 79, and leaves blank
// the places where the game draws its values.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "door/screen_model.h"
#include "door/text.h"

namespace corvanta {
namespace {

constexpr int kFirstScreen = 1;
constexpr int kLastScreen = 40;
constexpr int kLastRow = 23;
// Terminals disagree about what a character in column 80 does to the cursor; keep out of it.
constexpr int kLastColumn = 79;
constexpr size_t kMostPlainLines = 20;

std::string ScreenName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "corv%04d.dat", number);
  return name;
}

std::optional<std::string> ReadData(const std::string& name) {
  std::ifstream in(std::string(CORVANTA_SOURCE_DIR "/data/") + name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a CR LF file; nullopt when a CR or LF stands alone or the last line is open.
std::optional<std::vector<std::string>> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) return std::nullopt;
    std::string line = bytes.substr(start, end - start);
    if (line.find_first_of("\r\n") != std::string::npos) return std::nullopt;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// The door sends a file in one piece when any line moves the cursor or saves its position.
bool IsPositioned(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string upper = Upper(line);
    for (const char* sequence : {"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[S"}) {
      if (upper.find(sequence) != std::string::npos) return true;
    }
  }
  return false;
}

// What the screen model receives from ShowFile for these lines.
std::string ShownBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  const bool positioned = IsPositioned(lines);
  for (const std::string& line : lines) bytes += positioned ? line : line + "\r\n";
  return bytes;
}

struct Screen {
  std::string name;
  std::vector<std::string> lines;
  std::string shown;
};

Screen LoadScreen(int number) {
  Screen screen{ScreenName(number), {}, {}};
  const std::optional<std::string> bytes = ReadData(screen.name);
  if (!bytes) {
    ADD_FAILURE() << screen.name << " is missing";
    return screen;
  }
  const std::optional<std::vector<std::string>> lines = CrLfLines(*bytes);
  if (!lines) {
    ADD_FAILURE() << screen.name << " is not CR LF text";
    return screen;
  }
  screen.lines = *lines;
  screen.shown = ShownBytes(screen.lines);
  return screen;
}

// Feed the bytes a sequence or a character at a time; text must land in columns 1 to 79 and
// the cursor must stay on rows 1 to 23. Returns false at the first fault.
bool FeedWithinScreen(ScreenModel& model, std::string_view bytes, const std::string& name) {
  size_t i = 0;
  while (i < bytes.size()) {
    size_t end = i + 1;
    if (bytes[i] == '\x1b' && end < bytes.size() && bytes[end] == '[') {
      ++end;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
      ++end;
    }
    const bool text = static_cast<uint8_t>(bytes[i]) >= 0x20;
    if (text && model.Column() > kLastColumn) {
      ADD_FAILURE() << name << ": text in column " << model.Column() << " of row " << model.Row()
                    << " at byte " << i;
      return false;
    }
    model.Feed(bytes.substr(i, end - i));
    if (model.Row() > kLastRow) {
      ADD_FAILURE() << name << ": the cursor reaches row " << model.Row() << " at byte " << i;
      return false;
    }
    i = end;
  }
  return true;
}

// A screen full of '#' in rows 1 to 23, to see which cells a screen file paints.
ScreenModel MarkedModel() {
  ScreenModel model;
  for (int row = 1; row <= kLastRow; ++row) {
    model.Feed("\x1b[" + std::to_string(row) + ";1H" + std::string(80, '#'));
  }
  model.Feed("\x1b[1;1H");
  return model;
}

// The screens that the game draws over another without clearing: the one beneath, and the
// region the game clears (or the fight keeps visible) around it.
struct Overlay {
  int number;
  int base;
  int top, left, bottom, right;
};
constexpr Overlay kOverlays[] = {
    {10, 3, 13, 1, 21, 80},    // the alias prompt replaces the new player's question
    {20, 19, 9, 50, 15, 80},   // a girl found: rows 9 to 15 from column 50 are cleared after
    {21, 19, 10, 50, 14, 80},  // the house is full now: rows 10 to 14 are cleared after
    {26, 1, 18, 39, 20, 80},   // no days left: rows 18 to 20 from column 39 are cleared after
    {36, 1, 17, 35, 22, 80},   // the night: rows 17 to 22 from column 35 are cleared after
    {37, 30, 16, 1, 21, 80},   // the fight won, below the fight's picture and values
    {38, 31, 16, 1, 21, 80},   // the fight lost
};

const Overlay* OverlayOf(int number) {
  for (const Overlay& overlay : kOverlays) {
    if (overlay.number == number) return &overlay;
  }
  return nullptr;
}

// What the caller sees once the screen is shown: the one beneath first for an overlay.
ScreenModel ShownScreen(int number) {
  ScreenModel model;
  if (const Overlay* overlay = OverlayOf(number)) {
    model.Feed(LoadScreen(overlay->base).shown);
    model.Feed("\x1b[1;1H");
  }
  model.Feed(LoadScreen(number).shown);
  return model;
}

TEST(ShippedScreens, ArePlainOrPositionedTextWithinTheScreen) {
  const std::regex placed("^\x1b\\[[0-9]*(;[0-9]*)?[HfABCD]");
  for (int number = kFirstScreen; number <= kLastScreen; ++number) {
    const Screen screen = LoadScreen(number);
    SCOPED_TRACE(screen.name);
    if (screen.lines.empty()) continue;
    if (IsPositioned(screen.lines)) {
      for (size_t i = 0; i < screen.lines.size(); ++i) {
        EXPECT_TRUE(std::regex_search(screen.lines[i], placed)) << "line " << i + 1 << " is not placed";
      }
      // The door takes the line count as the cursor row; at 23 its pause would scroll.
      EXPECT_LT(screen.lines.size(), 23u);
    } else {
      EXPECT_LE(screen.lines.size(), kMostPlainLines);
    }
    ScreenModel model;
    FeedWithinScreen(model, screen.shown, screen.name);
  }
}

TEST(ShippedScreens, FullScreensPaintRowsOneToTwentyThreeWhole) {
  // So a screen looks the same whether or not the one before it was cleared first.
  for (int number = kFirstScreen; number <= kLastScreen; ++number) {
    if (OverlayOf(number)) continue;
    const Screen screen = LoadScreen(number);
    ScreenModel model = MarkedModel();
    model.Feed(screen.shown);
    for (int row = 1; row <= kLastRow; ++row) {
      EXPECT_EQ(model.RowText(row).find('#'), std::string::npos) << screen.name << " row " << row;
    }
  }
}

TEST(ShippedScreens, OverlaysPaintOnlyTheirRegion) {
  for (const Overlay& overlay : kOverlays) {
    const Screen screen = LoadScreen(overlay.number);
    ScreenModel model = MarkedModel();
    if (!FeedWithinScreen(model, screen.shown, screen.name)) continue;
    for (int row = 1; row <= kLastRow; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool inside =
            row >= overlay.top && row <= overlay.bottom && column >= overlay.left && column <= overlay.right;
        if (inside) continue;
        EXPECT_EQ(model.At(row, column), (ScreenCell{'#', 0x07}))
            << screen.name << " paints " << row << "," << column;
      }
    }
  }
}

// A place where the game draws a value, a message or a prompt: `width` cells from (row, column).
struct Place {
  int screen;
  int row, column, width;
};

// Rows `first` to `last` of one place each.
void AddRows(std::vector<Place>& places, int screen, int first, int last, int column, int width) {
  for (int row = first; row <= last; ++row) places.push_back({screen, row, column, width});
}

std::vector<Place> ValuePlaces() {
  std::vector<Place> p = {
      // status: version, value fields (money reaches column 71), minutes, prompt, messages
      {1, 2, 56, 5},
      {1, 16, 51, 19},
      // title: version, visits left, the players line, the pause
      {2, 6, 70, 5},
      {2, 13, 52, 3},
      {2, 22, 1, 80},
      {2, 23, 1, 80},
      {3, 22, 1, 1},
      {10, 18, 45, 20},
      {10, 23, 1, 80},
      {40, 7, 12, 50},
      {40, 10, 1, 80},
      {40, 23, 1, 80},
      {4, 20, 1, 80},
      {4, 22, 1, 1},
      {13, 4, 17, 20},
      {13, 20, 1, 80},
      {11, 23, 1, 80},
      // upgrade: level, price, cash (to the end of the row), messages, pause
      {5, 2, 71, 4},
      {5, 6, 24, 20},
      {5, 6, 62, 19},
      {5, 8, 4, 40},
      {5, 10, 4, 40},
      {5, 23, 1, 80},
      // condoms: the four prices, condoms, cash
      {9, 6, 52, 20},
      {9, 7, 52, 20},
      {9, 8, 52, 20},
      {9, 9, 53, 20},
      {9, 12, 54, 6},
      {9, 13, 54, 20},
      {9, 22, 1, 1},
      {17, 12, 14, 20},
      {17, 13, 21, 6},
      {17, 22, 1, 1},
      // payoff: cash, level, paid so far, the amount prompt and its answer
      {18, 2, 15, 20},
      {18, 3, 17, 6},
      {18, 11, 23, 20},
      {18, 16, 4, 26},
      {18, 22, 1, 1},
      {7, 9, 50, 20},
      {7, 23, 1, 80},
      {8, 23, 1, 80},
      {15, 23, 1, 80},
      {16, 22, 1, 1},
      {19, 22, 1, 1},
      // a girl found: name, worth, rating
      {20, 10, 56, 20},
      {20, 11, 63, 4},
      {20, 12, 64, 4},
      {22, 23, 1, 80},
      {23, 23, 1, 80},
      {24, 16, 56, 20},
      {24, 22, 1, 1},
      {27, 6, 42, 20},
      {27, 22, 1, 1},
      {27, 23, 1, 80},
      {28, 1, 27, 20},
      {28, 17, 53, 3},
      {29, 10, 20, 3},
      {29, 22, 1, 1},
      {33, 4, 17, 20},
      {33, 10, 1, 80},
      {33, 20, 1, 80},
      {30, 22, 1, 1},
      {31, 22, 1, 1},
      {37, 23, 1, 80},
      {38, 23, 1, 80},
      {32, 23, 1, 80},
      // the vault: tries, message, hint, guess, last guess
      {39, 12, 33, 3},
      {39, 12, 49, 10},
      {39, 13, 18, 43},
      {39, 14, 45, 5},
      {39, 15, 45, 5},
      // high scores: all-time name, date, score; last month's name, score
      {34, 10, 30, 23},
      {34, 11, 30, 10},
      {34, 12, 30, 23},
      {34, 14, 30, 20},
      {34, 15, 30, 23},
      {34, 23, 1, 80},
      {35, 23, 1, 80},
      // the night: total, out of condoms, pause
      {36, 19, 49, 20},
      {36, 20, 37, 15},
      {36, 23, 1, 80},
  };
  AddRows(p, 1, 4, 13, 51, 21);
  AddRows(p, 1, 17, 22, 35, 46);  // cleared after the night
  AddRows(p, 1, 20, 23, 1, 80);
  AddRows(p, 14, 10, 20, 1, 80);  // "Start Typing: " and the wrapped message
  AddRows(p, 19, 9, 15, 50, 31);  // where a girl found is drawn
  for (int row = 5; row <= 14; ++row) {
    p.insert(p.end(), {{24, row, 11, 17},
                       {24, row, 28, 3},
                       {24, row, 37, 3},
                       {24, row, 47, 1},
                       {24, row, 59, 20},
                       {28, row, 23, 17},
                       {28, row, 41, 3},
                       {28, row, 49, 3},
                       {28, row, 59, 1}});
  }
  AddRows(p, 24, 17, 20, 1, 80);  // the dumping dialogue
  AddRows(p, 28, 19, 21, 1, 80);  // the cure dialogue
  AddRows(p, 32, 7, 13, 1, 80);   // the operation's centred texts
  for (int row : {3, 4, 6, 7, 9, 10, 12, 13}) {
    p.insert(p.end(), {{30, row, 68, 6}, {31, row, 68, 6}});
  }
  return p;
}

TEST(ShippedScreens, LeaveTheGameValuePlacesBlank) {
  std::optional<ScreenModel> shown[kLastScreen + 1];
  for (const Place& place : ValuePlaces()) {
    if (!shown[place.screen]) shown[place.screen] = ShownScreen(place.screen);
    const ScreenModel& model = *shown[place.screen];
    for (int column = place.column; column < place.column + place.width && column <= 80; ++column) {
      EXPECT_EQ(model.At(place.row, column).ch, ' ')
          << ScreenName(place.screen) << " covers " << place.row << "," << column;
    }
  }
}

TEST(ShippedScreens, SpellOutTheKeysTheyOffer) {
  const struct {
    int screen;
    std::string keys;
  } offers[] = {
      {1, "BCDFGHMNPQRSTUVWX"},
      {3, "N"},
      {4, "REKM"},
      {9, "1234M"},
      {16, "YN"},
      {17, "BM"},
      {18, "PM"},
      {19, "LM"},
      {20, "KL"},
      {21, "M"},
      {24, "DM"},
      {27, "YN"},
      {29, "12345M"},
      {30, "AR"},
      {31, "AR"},
      {35, "ABCDFGHMNPQRSTUVWX"},
  };
  for (const auto& offer : offers) {
    const ScreenModel model = ShownScreen(offer.screen);
    std::string text;
    for (int row = 1; row <= kLastRow; ++row) text += model.RowText(row);
    for (char key : offer.keys) {
      EXPECT_NE(text.find(std::string("[") + key + "]"), std::string::npos)
          << ScreenName(offer.screen) << " does not offer " << key;
    }
  }
}

TEST(NameList, HoldsTwoHundredDistinctNamesOneALine) {
  const std::optional<std::string> bytes = ReadData("wnames.dat");
  ASSERT_TRUE(bytes);
  const std::optional<std::vector<std::string>> names = CrLfLines(*bytes);
  ASSERT_TRUE(names) << "wnames.dat is not CR LF text";
  // The game draws one of the first 200 lines.
  ASSERT_GE(names->size(), 200u);
  std::set<std::string> distinct;
  for (size_t i = 0; i < 200; ++i) {
    const std::string& name = (*names)[i];
    // The girls list shows her name in columns 11 to 27, before her rating.
    EXPECT_TRUE(!name.empty() && name.size() <= 16) << "line " << i + 1 << ": '" << name << "'";
    EXPECT_TRUE(std::regex_match(name, std::regex("[A-Z][a-z]+"))) << "line " << i + 1 << ": " << name;
    distinct.insert(Upper(name));
  }
  EXPECT_EQ(distinct.size(), 200u);
}

}  // namespace
}  // namespace corvanta
