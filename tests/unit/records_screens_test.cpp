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

#include "core/records/screen_places.h"
#include "door/text/text.h"
#include "door/transport/screen_model.h"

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

TEST(ShippedScreens, LeaveTheGameValuePlacesBlank) {
  // The same places the game draws at; a place shared by two screens is checked on both.
  std::optional<ScreenModel> shown[kLastScreen + 1];
  for (const ScreenPlace& place : kScreenPlaces) {
    for (int screen : {place.screen, place.also_screen}) {
      if (screen == 0) continue;
      ASSERT_TRUE(screen >= kFirstScreen && screen <= kLastScreen) << screen;
      if (!shown[screen]) shown[screen] = ShownScreen(screen);
      const ScreenModel& model = *shown[screen];
      for (int row = place.row; row < place.row + place.rows; ++row) {
        for (int column = place.column; column < place.column + place.width && column <= 80; ++column) {
          EXPECT_EQ(model.At(row, column).ch, ' ')
              << ScreenName(screen) << " covers " << row << "," << column;
        }
      }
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
