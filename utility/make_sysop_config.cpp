#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "core/records/game_file_names.h"
#include "core/records/settings.h"
#include "core/records/value_line.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"
#include "utility/answer_checks.h"
#include "utility/utility_options.h"

namespace corvanta {
namespace {

// Lines shown in one colour; an empty text is an empty line.
struct TextBlock {
  // Foreground for UtilityConsole::Colour, so 0 to 15; the background is 0 for every block.
  int16_t colour;
  std::vector<std::string_view> lines;
};

// Why an answer cannot be stored as the game would use it, or nothing; a check may also put
// the answer in the form the game reads (Y or N in capitals).
using SettingCheck = std::optional<std::string> (*)(SysopSettings&);

// One asked setting: its explanation, the prompt (shown in colour 7), the sysop.cfg line the
// answer goes to, the empty lines after the answer and the check of the answer.
struct SettingQuestion {
  std::vector<TextBlock> explanation;
  std::string_view prompt;
  int position;
  int empty_lines_after;
  SettingCheck check;
};

std::optional<std::string> NotBelowZero(float value) {
  if (value < 0) return "The number cannot be below 0.";
  return std::nullopt;
}

std::optional<std::string> YesOrNo(std::string& answer) {
  answer = Upper(answer);
  if (answer != "Y" && answer != "N") return "Answer Y or N.";
  return std::nullopt;
}

// The door plays more than 9 visits a day as 9: a larger number would be stored in vain.
constexpr float kMostVisitsPerDay = 9;

std::optional<std::string> VisitsPerDay(SysopSettings& s) {
  if (s.VisitsPerDay > kMostVisitsPerDay) return "The door allows at most 9 visits a day.";
  return NotBelowZero(s.VisitsPerDay);
}

std::optional<std::string> MinutesPerVisit(SysopSettings& s) {
  if (s.MinutesPerVisit < 1) return "A visit needs at least 1 minute (999: no limit of its own).";
  return std::nullopt;
}

// The questions in the order asked. Line 8 is reserved and not asked.
const std::vector<SettingQuestion>& SettingQuestions() {
  static const std::vector<SettingQuestion> questions = {
      {{{15,
         {"Enter how many game days the user gets per day. I would recommend",
          "something like 20 to 30 game days per real day."}}},
       "Game Days ---> ",
       1,
       1,
       [](SysopSettings& s) { return NotBelowZero(s.GameDays); }},
      {{{15, {"Enter the complete PATH to your color bulletin:"}}},
       "PATH ---> ",
       2,
       1,
       [](SysopSettings& s) { return CheckBulletinPath(s.ColourBulletinPath); }},
      {{{15, {"Enter the complete PATH to your mono bulletin:"}}},
       "PATH ---> ",
       3,
       1,
       [](SysopSettings& s) { return CheckBulletinPath(s.MonoBulletinPath); }},
      {{{9,
         {"You must now decide how many times a player may enter the",
          "door per day. If you have the number of game days set for 30, it",
          "doesn't mean they get 30 game days per play, it means they get 30",
          "game days per real day. If on play #1 they use 4 game days, on play", "#2 they will have 26 left.",
          ""}},
        {15, {"Enter how many times per a day a person may enter the door:"}}},
       "TIMES/DAY --->",
       4,
       2,
       VisitsPerDay},
      {{{15,
         {"Enter how long a person may be in the door (in minutes):",
          "Just enter 999 if no time limit will be set (they will have their entire", "time left)."}}},
       "Minutes --->",
       5,
       2,
       MinutesPerVisit},
      {{{15,
         {"On the sysop display there is normally two lines on the bottom used",
          "for SYSOP information. With v1.0 of this door you can toggle these",
          "status lines OFF by answering N to the next question.", ""}}},
       "Do you want status lines (Y or N) --->",
       6,
       2,
       [](SysopSettings& s) { return YesOrNo(s.StatusLines); }},
      {{{9,
         {"V1.1 has the ability for you to only allow certain players to enter",
          "to enter the door. Player's 'real' names will be added to a file called",
          "PACCESS.DAT. If the door detects their name in this file, they can play the",
          "door normally. If their name is not in this file, the door sends them a",
          "message and then terminates back to the BBS. This option is useful for",
          "boards that have no age limits, etc. for door use. If you wish to use this",
          "option, answer 'Y', if not answer 'N'. When a player requests access and",
          "you want to add him/her to the game, use option number 5 at the UTILITY",
          "menu to add a name to the player list. If this option is set to 'N', all",
          "players who enter the door may play.", ""}}},
       "Use the player access feature (Y/N)--> ",
       7,
       1,
       [](SysopSettings& s) { return YesOrNo(s.UseAccessList); }},
      {{{9, {"v1.1 has the ability to blank the local screen during play."}}},
       "Y - leave display on or N - turn display off (Y/N)--> ",
       9,
       2,
       [](SysopSettings& s) { return YesOrNo(s.LocalDisplay); }},
      {{{9,
         {"v1.1 lets you set the total number of covert actions available",
          "to your players per day. I would suggest only allowing 3 to 5", "covert actions per day."}}},
       "Number or COVERT  actions--> ",
       10,
       1,
       [](SysopSettings& s) { return NotBelowZero(s.CovertActions); }},
      {{{7,
         {"v1.1 has a new option in the covert actions menu when you try",
          "to steal players money. They must first break the combination",
          "of the players vault. You may set how many attempts they get",
          "to guess at the combination (the combination ranges from 0 to",
          "5000). I would suggest setting the number to either 10 (Hard),", "11 (Medium), or 12 (Easy)."}}},
       "Attempts at Combination--> ",
       11,
       1,
       [](SysopSettings& s) { return NotBelowZero(s.VaultAttempts); }},
  };
  return questions;
}

// Asks for one setting the way its type is typed: a number, a whole number or a text, with
// the value of the settings in use, when there are any, as the default.
struct AskInto {
  UtilityConsole& console;
  SysopSettings& settings;
  const std::optional<SysopSettings>& current;
  std::string_view prompt;

  template <typename T>
  std::optional<T> Now(T SysopSettings::*field) const {
    return current ? std::optional<T>(*current.*field) : std::nullopt;
  }
  void operator()(float SysopSettings::*field) const {
    settings.*field = console.AskNumber(prompt, Now(field));
  }
  void operator()(int16_t SysopSettings::*field) const {
    settings.*field = console.AskWholeNumber(prompt, Now(field));
  }
  void operator()(std::string SysopSettings::*field) const {
    settings.*field = console.AskText(prompt, Now(field).value_or(""));
  }
};

// The settings in use, or nothing when there are none yet (or they cannot be read).
std::optional<SysopSettings> CurrentSettings() {
  if (!FileExists(game_file::kSysopSettings)) return std::nullopt;
  try {
    return ReadSysopSettings(game_file::kSysopSettings);
  } catch (const GameFileError&) {
    return std::nullopt;
  }
}

// The line of sysop.cfg at a position, from the settings' own table.
const SettingLine& LineAt(int position) {
  const auto& lines = SysopSettingLines();
  // The result is dereferenced without a test against end, so callers must pass a position the
  // table holds.
  return *std::find_if(lines.begin(), lines.end(),
                       [position](const SettingLine& line) { return line.position == position; });
}

}  // namespace

void MakeSysopConfig(UtilityContext& context) {
  UtilityConsole& console = context.console;
  console.ClearScreen();
  console.EmptyLines(2);
  console.Colour(9, 0);
  console.Line("Now setting up your SYSOP configuration file!");
  console.EmptyLines(2);

  // A value the game would clamp or misread is refused here, where the sysop can say another.
  const std::optional<SysopSettings> current = CurrentSettings();
  SysopSettings settings;
  for (const SettingQuestion& question : SettingQuestions()) {
    for (const TextBlock& block : question.explanation) {
      console.Colour(block.colour, 0);
      for (std::string_view text : block.lines) console.Line(text);
    }
    console.Colour(7, 0);
    for (;;) {
      std::visit(AskInto{console, settings, current, question.prompt}, LineAt(question.position).field);
      std::optional<std::string> why = question.check(settings);
      if (!why) break;
      console.Refuse(*why);
    }
    console.EmptyLines(question.empty_lines_after);
  }

  console.Colour(13, 0);
  console.Line("That's it!");
  console.Colour(12, 0);
  console.Line("Saving your SYSOP.CFG file.....");
  WriteFileAtomic(game_file::kSysopSettings, FormatSysopSettings(settings));
}

}  // namespace corvanta
