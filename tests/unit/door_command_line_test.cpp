// The door's command line: the configuration path and the switches as whole words.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "door/start_up/command_line.h"

namespace corvanta {
namespace {

struct CommandLineCase {
  const char* line;
  CommandLineOptions expected;
};

// An environment with IRQ=7 and nothing else.
std::string IrqSeven(std::string_view name) { return name == "IRQ" ? "7" : ""; }

TEST(CommandLine, SwitchesAreWholeWords) {
  const CommandLineCase cases[] = {
      {"corvant.cfg", {.config_path = "corvant.cfg"}},
      {"  corvant.cfg  ", {.config_path = "corvant.cfg"}},
      {"", {}},
      // Paths that merely contain the letters or the markers set nothing.
      {"/usr/local/corvant.cfg", {.config_path = "/usr/local/corvant.cfg"}},
      {"/bbs/fdoors/corvant.cfg", {.config_path = "/bbs/fdoors/corvant.cfg"}},
      {"/bbs/node2/corvant.cfg", {.config_path = "/bbs/node2/corvant.cfg"}},
      {"C:\\DOORS\\LOCALFD.CFG *x", {.config_path = "C:\\DOORS\\LOCALFD.CFG"}},
      // The bare word still starts a local visit, in any case.
      {"LOCAL", {.config_path = "LOCAL", .local = true}},
      {"corvant.cfg local", {.config_path = "corvant.cfg", .local = true}},
      {"x.cfg /5 FD", {.config_path = "x.cfg", .irq = 5, .fossil = true}},
      {"x.cfg fd /12", {.config_path = "x.cfg", .irq = 12, .fossil = true}},
      {"x.cfg *3", {.config_path = "x.cfg", .irq = 3}},
      {"x.cfg *3 /4", {.config_path = "x.cfg", .irq = 4}},
      // Three digits or letters after the marker are no interrupt word.
      {"x.cfg /123 *5x", {.config_path = "x.cfg"}},
      // The interrupt word must follow the configuration path.
      {"/5 FD", {.config_path = "/5", .fossil = true}},
      {"x.cfg\tTELNET UTF8", {.config_path = "x.cfg", .telnet = true, .utf8 = true}},
      {"RLOGIN", {.config_path = "RLOGIN", .rlogin = true}},
      {"rlogin utf8", {.config_path = "rlogin", .utf8 = true, .rlogin = true}},
      {"/srv/rlogin/corvant.cfg", {.config_path = "/srv/rlogin/corvant.cfg"}},
      {"RLOGIN member=Dp", {.config_path = "RLOGIN", .rlogin = true, .member = "Dp"}},
      {"/srv/member=x/corvant.cfg", {.config_path = "/srv/member=x/corvant.cfg"}},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCommandLine(c.line, IrqSeven), c.expected);
  }
}

TEST(CommandLine, IrqWordTakesTheEnvironmentVariable) {
  const CommandLineCase cases[] = {
      {"x.cfg /5 FD %IRQ%", {.config_path = "x.cfg", .irq = 7, .fossil = true}},
      {"x.cfg %irq%", {.config_path = "x.cfg", .irq = 7}},
      {"x.cfg /%IRQ%", {.config_path = "x.cfg", .irq = 7}},
      // Only as its own word.
      {"x.cfg /5 X%IRQ%", {.config_path = "x.cfg", .irq = 5}},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ParseCommandLine(c.line, IrqSeven), c.expected);
  }
  auto unset = [](std::string_view) { return std::string(); };
  EXPECT_EQ(ParseCommandLine("x.cfg /5 %IRQ%", unset).irq, 0);
}

}  // namespace
}  // namespace corvanta
