#include "core/records/value_line.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "door/system/file_layer.h"

namespace corvanta {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool BlankLine(std::string_view line) {
  for (char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

// A decimal number as written: value = (negative ? -1 : 1) * digits * 10^-scale.
struct Decimal {
  bool negative = false;
  std::string digits;  // at least one digit
  long scale = 0;
};

// The whole text as a number: sign, digits with an optional point, an optional exponent
// (E, or D as double-precision values are written); nullopt for anything else.
std::optional<Decimal> ParseDecimal(std::string_view text) {
  Decimal d;
  size_t p = 0;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) d.negative = text[p++] == '-';
  bool any_digit = false;
  while (p < text.size() && IsDigit(text[p])) {
    d.digits += text[p++];
    any_digit = true;
  }
  if (p < text.size() && text[p] == '.') {
    ++p;
    while (p < text.size() && IsDigit(text[p])) {
      d.digits += text[p++];
      ++d.scale;
      any_digit = true;
    }
  }
  if (!any_digit) return std::nullopt;
  if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
    ++p;
    bool negative_exponent = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative_exponent = text[p++] == '-';
    if (p >= text.size()) return std::nullopt;
    long exponent = 0;
    while (p < text.size() && IsDigit(text[p])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[p] - '0');
      ++p;
    }
    d.scale += negative_exponent ? exponent : -exponent;
  }
  if (p != text.size()) return std::nullopt;
  return d;
}

double DecimalToDouble(const Decimal& d) {
  std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(-d.scale);
  return std::strtod(text.c_str(), nullptr);
}

// Ten-thousandths of the decimal, rounded half away from zero; nullopt beyond 64 bits.
std::optional<int64_t> DecimalToUnits(const Decimal& d) {
  std::string digits = d.digits;
  long shift = 4 - d.scale;
  bool round_up = false;
  if (shift >= 0) {
    if (digits.find_first_not_of('0') == std::string::npos) return 0;
    if (shift > 40) return std::nullopt;
    digits.append(static_cast<size_t>(shift), '0');
  } else {
    size_t drop = static_cast<size_t>(-shift);
    if (drop >= digits.size()) {
      round_up = drop == digits.size() && digits[0] >= '5';
      digits = "0";
    } else {
      round_up = digits[digits.size() - drop] >= '5';
      digits.resize(digits.size() - drop);
    }
  }
  size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  if (digits.size() > 19) return std::nullopt;
  uint64_t magnitude = std::strtoull(digits.c_str(), nullptr, 10) + (round_up ? 1 : 0);
  if (magnitude > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
  int64_t units = static_cast<int64_t>(magnitude);
  return d.negative ? -units : units;
}

[[noreturn]] void FailAt(const std::string& file, size_t line, const std::string& what) {
  throw GameFileError(file + " line " + std::to_string(line) + ": " + what);
}

// A number below one is written without the zero in front of its point (".5", "-.5").
std::string WithoutLeadingZero(std::string text) {
  if (text.starts_with("0.")) return text.substr(1);
  if (text.starts_with("-0.")) return "-" + text.substr(2);
  return text;
}

}  // namespace

std::optional<IndexLine> SimpleIndexLine(std::string_view line) {
  if (line.size() < 4 || line[0] != '"') return std::nullopt;
  const size_t close = line.find('"', 1);
  if (close == std::string_view::npos || close + 2 >= line.size() || line[close + 1] != ',')
    return std::nullopt;
  const std::string_view digits = line.substr(close + 2);
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
  }
  return IndexLine{line.substr(1, close - 1), digits};
}

std::string ValueNumber(double value) {
  // A value that is not a number cannot be read back; the file keeps a zero instead.
  if (value == 0 || !std::isfinite(value)) return "0";
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<int64_t>(value));
  }
  // The game's numbers are single-precision floats: seven significant digits say it all.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7G", value);
  return WithoutLeadingZero(buffer);
}

std::string ValueMoney(Money value) {
  uint64_t magnitude =
      value.units < 0 ? 0 - static_cast<uint64_t>(value.units) : static_cast<uint64_t>(value.units);
  std::string text = std::to_string(magnitude / Money::kScale);
  uint64_t fraction = magnitude % Money::kScale;
  if (fraction != 0) {
    std::string places = std::to_string(fraction + Money::kScale).substr(1);
    places.erase(places.find_last_not_of('0') + 1);
    text = (text == "0" ? "" : text) + "." + places;
  }
  return (value.units < 0 ? "-" : "") + text;
}

std::string Quoted(std::string_view text) {
  // The line format has no escape for a double quote inside a text; one there would cut the
  // value short and shift every value after it, so it is stored as an apostrophe.
  std::string out = "\"";
  for (char c : text) out += c == '"' ? '\'' : c;
  return out + "\"";
}

std::string ValueLine(const std::vector<std::string>& encoded_values) {
  std::string line;
  for (size_t i = 0; i < encoded_values.size(); ++i) {
    if (i > 0) line += ',';
    line += encoded_values[i];
  }
  return line;
}

ValueReader::ValueReader(std::string file_name, std::vector<std::string> lines)
    : file_(std::move(file_name)), lines_(std::move(lines)) {}

ValueReader ValueReader::FromFile(std::string_view path) {
  std::optional<std::vector<std::string>> lines;
  try {
    lines = ReadLines(path);
  } catch (const FileError& e) {
    throw GameFileError(std::string(path) + ": " + e.what());
  }
  if (!lines) throw GameFileError(std::string(path) + ": the file is missing");
  return ValueReader(std::string(path), std::move(*lines));
}

bool ValueReader::AtEnd() const {
  for (size_t line = line_; line < lines_.size(); ++line) {
    if (!BlankLine(std::string_view(lines_[line]).substr(line == line_ ? pos_ : 0))) return false;
  }
  return true;
}

std::string ValueReader::PlainLine() {
  if (line_ >= lines_.size()) Fail("a line is missing (end of file)");
  std::string line = lines_[line_].substr(pos_);
  ++line_;
  pos_ = 0;
  return line;
}

std::string ValueReader::Text() {
  bool quoted = false;
  return NextValue(quoted);
}

double ValueReader::Number() {
  bool quoted = false;
  std::string value = NextValue(quoted);
  // The value's line: the position has just moved past it.
  size_t at = pos_ == 0 ? line_ : line_ + 1;
  if (quoted) FailAt(file_, at, "text \"" + value + "\" where a number belongs");
  if (value.empty()) FailAt(file_, at, "a number is missing");
  std::optional<Decimal> decimal = ParseDecimal(value);
  if (!decimal) FailAt(file_, at, "\"" + value + "\" where a number belongs");
  double number = DecimalToDouble(*decimal);
  // Every number of the game files is a single-precision float (money has its own reader).
  if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) {
    FailAt(file_, at, "number out of range: " + value);
  }
  return number;
}

Money ValueReader::Currency() {
  bool quoted = false;
  std::string value = NextValue(quoted);
  size_t at = pos_ == 0 ? line_ : line_ + 1;
  if (quoted) FailAt(file_, at, "text \"" + value + "\" where an amount belongs");
  if (value.empty()) FailAt(file_, at, "an amount is missing");
  std::optional<Decimal> decimal = ParseDecimal(value);
  if (!decimal) FailAt(file_, at, "\"" + value + "\" where an amount belongs");
  std::optional<int64_t> units = DecimalToUnits(*decimal);
  if (!units) FailAt(file_, at, "amount out of range: " + value);
  return Money{*units};
}

// The next value of the stream: after a comma on the same line, else on the next line that
// holds anything. On return the position is after the value's comma, or at the next line.
std::string ValueReader::NextValue(bool& quoted) {
  if (pos_ == 0) {
    while (line_ < lines_.size() && BlankLine(lines_[line_])) ++line_;
    if (line_ >= lines_.size()) Fail("a value is missing (end of file)");
  }
  const std::string& line = lines_[line_];
  size_t p = pos_;
  while (p < line.size() && IsBlank(line[p])) ++p;
  std::string value;
  quoted = p < line.size() && line[p] == '"';
  if (quoted) {
    size_t close = line.find('"', p + 1);
    if (close == std::string::npos) Fail("a quoted value has no closing quote");
    value = line.substr(p + 1, close - p - 1);
    p = close + 1;
    while (p < line.size() && IsBlank(line[p])) ++p;
    if (p < line.size() && line[p] != ',') Fail("unexpected text after a quoted value");
  } else {
    size_t end = line.find(',', p);
    if (end == std::string::npos) end = line.size();
    value = line.substr(p, end - p);
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    p = end;
  }
  // After a comma the next value follows on this line; a comma that ends the line only
  // leads to the next one.
  if (p < line.size() && !BlankLine(std::string_view(line).substr(p + 1))) {
    pos_ = p + 1;
  } else {
    ++line_;
    pos_ = 0;
  }
  return value;
}

void ValueReader::Fail(const std::string& what) const { FailAt(file_, line_ + 1, what); }

}  // namespace corvanta
