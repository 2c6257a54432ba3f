// Whether a line drop file has the shape of its format, before anything of it is believed.
#include <algorithm>
#include <cctype>

#include "door/drop_files/drop_formats.h"
#include "door/drop_files/drop_lines.h"
#include "door/text/text.h"

namespace corvanta {
namespace {

// An optional sign and digits, nothing else.
bool IsWholeNumber(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A caller's name has a letter in it (CP437's accented ones count) and no control character.
bool IsName(std::string_view text) {
  auto letter = [](char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
  };
  auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; };
  return std::any_of(text.begin(), text.end(), letter) && std::none_of(text.begin(), text.end(), control);
}

std::string Quoted(std::string_view text) {
  // A whole binary file on one line would make the refusal unreadable.
  constexpr size_t kShown = 40;
  return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "..." : "") + "\"";
}

std::string LineText(int line) { return "line " + std::to_string(line); }

}  // namespace

std::optional<std::string> DropFileMisfit(const DropFormat& format, std::string_view bytes) {
  const DropShape& shape = format.shape;
  if (shape.lines == 0) return std::nullopt;
  // What the readers see: the text up to a DOS end-of-file mark, each line trimmed.
  const std::vector<std::string> lines = ReadDropLines(bytes, kEveryDropLine, Trimming::kTrimmed);
  if (std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return line.empty(); })) {
    return std::string("the file is empty");
  }
  for (int n = 1; n <= shape.lines; ++n) {
    if (static_cast<size_t>(n) > lines.size()) {
      return "it ends after " + LineText(static_cast<int>(lines.size())) + ", and a " +
             std::string(DropFormatName(format)) + " has at least " + std::to_string(shape.lines) + " lines";
    }
    const std::string& text = lines[n - 1];
    const bool number =
        std::find(shape.number_lines.begin(), shape.number_lines.end(), n) != shape.number_lines.end();
    if (number && !IsWholeNumber(text)) return LineText(n) + " " + Quoted(text) + " is not a number";
    if (n == shape.name_line && !IsName(text))
      return LineText(n) + " " + Quoted(text) + " is not a caller's name";
  }
  return std::nullopt;
}

}  // namespace corvanta
