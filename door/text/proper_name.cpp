#include "door/text/proper_name.h"

#include <algorithm>
#include <cctype>

namespace corvanta {

void ProperName(std::string& name) {
  bool in_word = false;
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      c = static_cast<char>(in_word ? std::tolower(u) : std::toupper(u));
      in_word = true;
    } else {
      in_word = false;
    }
  }
  // A generation suffix stays in capitals, but only after a first and a last name.
  const bool two_blanks = std::count(name.begin(), name.end(), ' ') >= 2;
  const bool suffix = name.ends_with(" Ii") || name.ends_with(" Iii") || name.ends_with(" Iv");
  if (two_blanks && suffix) {
    for (size_t i = name.rfind(' ') + 1; i < name.size(); ++i) {
      name[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    }
  }
}

}  // namespace corvanta
