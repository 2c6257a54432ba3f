#include "door/rendering/markup.h"

#include <array>

#include "door/rendering/ansi_codes.h"

namespace corvanta {
namespace {

constexpr std::string_view kMarkers = "@^|{}~`";

bool IsMarker(char c) { return kMarkers.find(c) != std::string_view::npos; }

bool IsPrefix(char c) { return c == '*' || c == '%'; }

// "%*" and "*%" both ask for the dark blinking form.
bool IsDoublePrefix(char a, char b) { return (a == '%' && b == '*') || (a == '*' && b == '%'); }

// The bright colour of a marker; its dark form is 8 less.
int16_t BrightColour(char marker) {
  switch (marker) {
    case '@': return 11;
    case '^': return 12;
    case '|': return 13;
    case '{': return 14;
    case '}': return 15;
    case '~': return 9;
    default: return 10;  // '`'
  }
}

}  // namespace

std::string PlainCopy(std::string_view text, bool pair_spans) {
  // One left-to-right pass drops the prefixes that stand right before a marker,
  // trying the two-character forms first, so "**@" keeps one star.
  std::string stripped;
  stripped.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (i + 2 < text.size() && IsDoublePrefix(text[i], text[i + 1]) && IsMarker(text[i + 2])) {
      ++i;
      continue;
    }
    if (i + 1 < text.size() && IsPrefix(text[i]) && IsMarker(text[i + 1])) continue;
    stripped += text[i];
  }
  if (!pair_spans) return stripped;

  // Spans pair each marker's occurrences in order (first with second, third with fourth),
  // so the paired ones are the first even number of each marker character.
  std::array<int, 256> count{};
  for (char c : stripped) {
    if (IsMarker(c)) ++count[static_cast<uint8_t>(c)];
  }
  std::array<int, 256> dropped{};
  std::string plain;
  plain.reserve(stripped.size());
  for (char c : stripped) {
    uint8_t k = static_cast<uint8_t>(c);
    if (IsMarker(c) && dropped[k] < count[k] / 2 * 2) {
      ++dropped[k];
      continue;
    }
    plain += c;
  }
  return plain;
}

std::string ColouredCopy(bool colour, std::string_view text, int16_t fg, int16_t bg, bool blink) {
  const std::string base = ColourCode(colour, fg, bg, blink);
  std::string out = base + std::string(text);
  size_t i = base.size();
  while (i < out.size()) {
    const char marker = out[i];
    const size_t close = IsMarker(marker) ? out.find(marker, i + 1) : std::string::npos;
    if (close == std::string::npos) {
      ++i;
      continue;
    }
    int16_t span_fg = BrightColour(marker);
    bool span_blink = false;
    size_t before = i;  // length of the part kept in front of the span
    if (i >= 2 && IsDoublePrefix(out[i - 2], out[i - 1])) {
      before = i - 2;
      span_blink = true;
      span_fg -= 8;
    } else if (i >= 1 && out[i - 1] == '*') {
      before = i - 1;
      span_fg -= 8;
    } else if (i >= 1 && out[i - 1] == '%') {
      before = i - 1;
      span_blink = true;
    }
    std::string rebuilt = out.substr(0, before);
    rebuilt += kResetAttributes;
    rebuilt += ColourCode(colour, span_fg, bg, span_blink);
    rebuilt += out.substr(i + 1, close - i - 1);
    rebuilt += kResetAttributes;
    rebuilt += base;
    rebuilt += out.substr(close + 1);
    out = std::move(rebuilt);
    // Carry on inside the span: a marker there opens a span of its own (no nesting).
    i = before + 1;
  }
  return out;
}

}  // namespace corvanta
