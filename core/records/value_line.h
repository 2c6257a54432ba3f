// The two line encodings of the game files: plain lines and comma-separated value lines.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/records/money.h"

namespace corvanta {

// A malformed game file: names the file and the line.
struct GameFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Numbers without a leading blank or trailing zeros; a half is ".5".
std::string ValueNumber(double value);
std::string ValueMoney(Money value);
std::string Quoted(std::string_view text);

// Build one value line from already-encoded values ("\"EMPTY\"", "0").
std::string ValueLine(const std::vector<std::string>& encoded_values);

// One line as the game writes its index files: a quoted text, a comma and a whole number in
// plain digits ("VELVET ROSE",3). Such lines are taken apart without the value reader, which
// at 100,000 players is most of a visit; any other layout gives nothing and is left to it.
struct IndexLine {
  std::string_view text;    // between the quotes
  std::string_view digits;  // one or more
};
std::optional<IndexLine> SimpleIndexLine(std::string_view line);

// Reads a file's lines as a stream: plain lines whole, values in order across lines.
class ValueReader {
 public:
  ValueReader(std::string file_name, std::vector<std::string> lines);
  static ValueReader FromFile(std::string_view path);  // GameFileError when missing

  bool AtEnd() const;
  std::string PlainLine();
  std::string Text();
  double Number();
  float Float() { return static_cast<float>(Number()); }
  Money Currency();

 private:
  std::string NextValue(bool& quoted);
  [[noreturn]] void Fail(const std::string& what) const;

  std::string file_;
  std::vector<std::string> lines_;
  size_t line_ = 0;
  size_t pos_ = 0;
};

}  // namespace corvanta
