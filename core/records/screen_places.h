// Where the game draws over its shipped screen files: each value field, answer, message row
// and cleared area, by screen. The drawing code uses these places by name; the screen
// generator (scripts/make_screens.py reads the rows below, so keep one PLACE a line) keeps its
// art off them, and the screen test checks the shipped files leave them blank.
#pragma once

#include <cstdint>

namespace corvanta {

// A block of `rows` rows of `width` cells from (row, column) on screen corvNNNN.dat, and on
// `also_screen` when another screen shares the layout (0: none). The ...Pause places are
// where the door's own "press Enter" prompt stands on row 23 after those screens: listed so
// the art keeps off them, they follow the door, not this table.
struct ScreenPlace {
  int16_t screen, also_screen, row, column, width, rows;
};

// clang-format off
// name, screen, also on screen, row, column, width, rows
#define CORVANTA_SCREEN_PLACES(PLACE)                                                         \
  /* corv0001, the status screen and main menu */                                           \
  PLACE(kStatusVersion,          1,  0,  2, 56,  5,  1)                                      \
  PLACE(kStatusBlanks,           1,  0,  4, 51, 19, 10) /* blanked before the values */      \
  PLACE(kStatusCash,             1,  0,  4, 52, 20,  1)                                      \
  PLACE(kStatusThugs,            1,  0,  5, 52, 20,  1)                                      \
  PLACE(kStatusGirls,            1,  0,  6, 52, 20,  1)                                      \
  PLACE(kStatusCondoms,          1,  0,  7, 52, 20,  1)                                      \
  PLACE(kStatusScore,            1,  0,  8, 52, 20,  1)                                      \
  PLACE(kStatusLevel,            1,  0,  9, 52, 20,  1)                                      \
  PLACE(kStatusPaidOff,          1,  0, 11, 52, 20,  1)                                      \
  PLACE(kStatusDaysLeft,         1,  0, 13, 52, 20,  1)                                      \
  PLACE(kStatusMinutesBlank,     1,  0, 16, 51, 19,  1)                                      \
  PLACE(kStatusMinutes,          1,  0, 16, 52, 18,  1)                                      \
  PLACE(kNightArea,              1,  0, 17, 35, 46,  6) /* the night's box, cleared after */ \
  PLACE(kNoDaysArea,             1,  0, 18, 39, 42,  3) /* "out of days", cleared after */   \
  PLACE(kCondomsClosed,          1,  0, 20,  1, 80,  1) /* no prices today */                \
  PLACE(kNoGirlsRefusal,         1,  0, 21,  1, 80,  1)                                      \
  PLACE(kStatusRefusal,          1,  0, 22,  1, 80,  1)                                      \
  PLACE(kMenuKey,                1,  0, 22,  1,  1,  1)                                      \
  /* corv0002, the title */                                                                 \
  PLACE(kTitleVersion,           2,  0,  6, 70,  5,  1)                                      \
  PLACE(kTitleVisitsLeft,        2,  0, 13, 52,  3,  1)                                      \
  PLACE(kTitlePlayers,           2,  0, 22,  1, 80,  1)                                      \
  PLACE(kTitlePause,             2,  0, 23,  1, 80,  1)                                      \
  /* corv0003 and corv0010, a new player and the alias */                                   \
  PLACE(kNewPlayerKey,           3,  0, 22,  1,  1,  1)                                      \
  PLACE(kNameInUse,              3,  0, 23,  1, 80,  1)                                      \
  PLACE(kAliasAnswer,           10,  0, 18, 45, 35,  1)                                      \
  /* corv0040, the phrase */                                                                \
  PLACE(kPhraseAnswer,          40,  0,  7, 12, 50,  1)                                      \
  PLACE(kPhraseNote,            40,  0, 10,  1, 80,  1)                                      \
  PLACE(kPhrasePause,           40,  0, 23,  1, 80,  1)                                      \
  /* corv0004, corv0013 and corv0014, the messages */                                       \
  PLACE(kMessageMenuNotice,      4,  0, 20,  1, 80,  1)                                      \
  PLACE(kMessageMenuKey,         4,  0, 22,  1,  1,  1)                                      \
  PLACE(kPlayerName,            13, 33,  4, 17, 20,  1) /* whom to write to, or to raid */   \
  PLACE(kRecipientNotice,       13,  0, 20,  1, 80,  1)                                      \
  PLACE(kMessageText,           14,  0, 10,  1, 80, 11)                                      \
  /* corv0011, a caller not on the access list */                                           \
  PLACE(kRefusedPause,          11,  0, 23,  1, 80,  1)                                      \
  /* corv0005, the upgrade */                                                               \
  PLACE(kUpgradeLevel,           5,  0,  2, 71,  4,  1)                                      \
  PLACE(kUpgradePrice,           5,  0,  6, 24, 20,  1)                                      \
  PLACE(kUpgradeCash,            5,  0,  6, 62, 19,  1)                                      \
  PLACE(kUpgradeQuestion,        5,  0,  8,  4, 40,  1)                                      \
  PLACE(kUpgradeResult,          5,  0, 10,  4, 40,  1)                                      \
  PLACE(kUpgradeKey,             5,  0, 22,  1,  1,  1)                                      \
  PLACE(kUpgradePause,           5,  0, 23,  1, 80,  1)                                      \
  /* corv0009, the condoms */                                                               \
  PLACE(kCondomPack1,            9,  0,  6, 52, 20,  1)                                      \
  PLACE(kCondomPack2,            9,  0,  7, 52, 20,  1)                                      \
  PLACE(kCondomPack3,            9,  0,  8, 52, 20,  1)                                      \
  PLACE(kCondomPack4,            9,  0,  9, 52, 20,  1)                                      \
  PLACE(kCondomsOnHand,          9,  0, 12, 54,  6,  1)                                      \
  PLACE(kCondomCash,             9,  0, 13, 54, 20,  1)                                      \
  PLACE(kCondomKey,              9,  0, 22,  1,  1,  1)                                      \
  /* corv0017, the thugs */                                                                 \
  PLACE(kThugsCash,             17,  0, 12, 14, 20,  1)                                      \
  PLACE(kThugsHired,            17,  0, 13, 21,  6,  1)                                      \
  PLACE(kThugsKey,              17,  0, 22,  1,  1,  1)                                      \
  /* corv0018, the payoff */                                                                \
  PLACE(kPayoffCash,            18,  0,  2, 15, 20,  1)                                      \
  PLACE(kPayoffLevel,           18,  0,  3, 17,  6,  1)                                      \
  PLACE(kPayoffPaid,            18,  0, 11, 23, 20,  1)                                      \
  PLACE(kPayoffAmount,          18,  0, 16,  4, 26,  1)                                      \
  PLACE(kPayoffKey,             18,  0, 22,  1,  1,  1)                                      \
  /* corv0007, corv0008, corv0015, corv0016: the fine, the end of a house, starting over */ \
  PLACE(kFineAmount,             7,  0,  9, 50, 20,  1)                                      \
  PLACE(kFinePause,              7,  0, 23,  1, 80,  1)                                      \
  PLACE(kWipedOutPause,          8,  0, 23,  1, 80,  1)                                      \
  PLACE(kRestartedPause,        15,  0, 23,  1, 80,  1)                                      \
  PLACE(kStartOverKey,          16,  0, 22,  1,  1,  1)                                      \
  /* corv0019 to corv0023, finding girls */                                                 \
  PLACE(kFindGirlsKey,          19,  0, 22,  1,  1,  1)                                      \
  PLACE(kNoNamesNotice,         19,  0, 20,  1, 80,  1) /* the name list is missing */       \
  PLACE(kGirlFoundArea,         19,  0,  9, 50, 31,  7) /* a girl found, cleared after */    \
  PLACE(kHouseNowFullArea,      19,  0, 10, 50, 31,  5) /* "house full", cleared after */    \
  PLACE(kFoundName,             20,  0, 10, 56, 20,  1)                                      \
  PLACE(kFoundWorth,            20,  0, 11, 63,  4,  1)                                      \
  PLACE(kFoundRating,           20,  0, 12, 64,  4,  1)                                      \
  PLACE(kFoundKey,              20,  0, 22,  1,  1,  1)                                      \
  PLACE(kHouseFullPause,        22,  0, 23,  1, 80,  1)                                      \
  PLACE(kNoLooksPause,          23,  0, 23,  1, 80,  1)                                      \
  /* corv0024, the girls list: one row a slot */                                            \
  PLACE(kListName,              24,  0,  5, 11, 17, 10)                                      \
  PLACE(kListRating,            24,  0,  5, 28,  3, 10)                                      \
  PLACE(kListWorth,             24,  0,  5, 37,  3, 10)                                      \
  PLACE(kListDisease,           24,  0,  5, 47,  1, 10)                                      \
  PLACE(kListEarned,            24,  0,  5, 59, 20, 10)                                      \
  PLACE(kListCash,              24,  0, 16, 56, 20,  1)                                      \
  PLACE(kDumpPrompt,            24,  0, 17,  1, 80,  1)                                      \
  PLACE(kDumpDialogue,          24,  0, 18,  1, 80,  3)                                      \
  PLACE(kListKey,               24,  0, 22,  1,  1,  1)                                      \
  /* corv0027 and corv0028, the doctor: one row a slot */                                   \
  PLACE(kDoctorFee,             27,  0,  6, 42, 20,  1)                                      \
  PLACE(kDoctorKey,             27,  0, 22,  1,  1,  1)                                      \
  PLACE(kDoctorNotice,          27,  0, 23,  1, 80,  1)                                      \
  PLACE(kCureCash,              28,  0,  1, 27, 20,  1)                                      \
  PLACE(kCureName,              28,  0,  5, 23, 17, 10)                                      \
  PLACE(kCureRating,            28,  0,  5, 41,  3, 10)                                      \
  PLACE(kCureWorth,             28,  0,  5, 49,  3, 10)                                      \
  PLACE(kCureDiseased,          28,  0,  5, 59,  1, 10)                                      \
  PLACE(kCureAnswer,            28,  0, 17, 53, 27,  1)                                      \
  PLACE(kCureDialogue,          28,  0, 19,  1, 80,  3)                                      \
  /* corv0029 and corv0033, the covert actions and their victim */                          \
  PLACE(kCovertLeft,            29,  0, 10, 20,  3,  1)                                      \
  PLACE(kCovertRefusal,         29,  0, 22,  1, 80,  1)                                      \
  PLACE(kCovertKey,             29,  0, 22,  1,  1,  1)                                      \
  PLACE(kVictimRefusal,         33,  0, 10,  1, 80,  1)                                      \
  PLACE(kVictimNotFound,        33,  0, 20,  1, 80,  1)                                      \
  PLACE(kVictimNoActionsLeft,   33,  0, 22,  1, 80,  1) /* spent on another node meanwhile */\
  PLACE(kHouseNotFound,         32, 33, 20,  1, 80,  1) /* the victim's record is gone */    \
  /* corv0030 and corv0031, the two pictures of the fight; corv0037 and corv0038 after it */\
  PLACE(kFightAttackerPower,    30, 31,  3, 68,  6,  1)                                      \
  PLACE(kFightAttackerThugs,    30, 31,  4, 68,  6,  1)                                      \
  PLACE(kFightVictimPower,      30, 31,  6, 68,  6,  1)                                      \
  PLACE(kFightVictimThugs,      30, 31,  7, 68,  6,  1)                                      \
  PLACE(kFightAttackerRoll,     30, 31,  9, 68,  6,  1)                                      \
  PLACE(kFightVictimRoll,       30, 31, 10, 68,  6,  1)                                      \
  PLACE(kFightAttackerStrike,   30, 31, 12, 68,  6,  1)                                      \
  PLACE(kFightVictimStrike,     30, 31, 13, 68,  6,  1)                                      \
  PLACE(kFightKey,              30, 31, 22,  1,  1,  1)                                      \
  PLACE(kFightWonPause,         37,  0, 23,  1, 80,  1)                                      \
  PLACE(kFightLostPause,        38,  0, 23,  1, 80,  1)                                      \
  /* corv0032, what an operation did */                                                     \
  PLACE(kResultLines,           32,  0,  7,  1, 80,  7)                                      \
  PLACE(kResultPause,           32,  0, 23,  1, 80,  1)                                      \
  /* corv0039, the vault */                                                                 \
  PLACE(kVaultTries,            39,  0, 12, 33,  3,  1)                                      \
  PLACE(kVaultMessage,          39,  0, 12, 49, 14,  1)                                      \
  PLACE(kVaultHint,             39,  0, 13, 18, 43,  1)                                      \
  PLACE(kVaultGuess,            39,  0, 14, 45,  5,  1)                                      \
  PLACE(kVaultLastGuess,        39,  0, 15, 45,  5,  1)                                      \
  /* corv0034 and corv0035, the high scores and the help */                                 \
  PLACE(kHighAllTimeName,       34,  0, 10, 30, 23,  1)                                      \
  PLACE(kHighAllTimeDate,       34,  0, 11, 30, 23,  1)                                      \
  PLACE(kHighAllTimeScore,      34,  0, 12, 30, 23,  1)                                      \
  PLACE(kHighMonthName,         34,  0, 14, 30, 23,  1)                                      \
  PLACE(kHighMonthScore,        34,  0, 15, 30, 23,  1)                                      \
  PLACE(kHighScoresPause,       34,  0, 23,  1, 80,  1)                                      \
  PLACE(kHelpPause,             35,  0, 23,  1, 80,  1)                                      \
  /* corv0036, the night's work over the status screen */                                   \
  PLACE(kNightTakings,          36,  0, 19, 49, 20,  1)                                      \
  PLACE(kNightNoCondoms,        36,  0, 20, 37, 15,  1)                                      \
  PLACE(kNightPause,            36,  0, 23,  1, 80,  1)
// clang-format on

#define CORVANTA_DEFINE_PLACE(name, ...) inline constexpr ScreenPlace name{__VA_ARGS__};
CORVANTA_SCREEN_PLACES(CORVANTA_DEFINE_PLACE)
#undef CORVANTA_DEFINE_PLACE

#define CORVANTA_LIST_PLACE(name, ...) name,
inline constexpr ScreenPlace kScreenPlaces[] = {CORVANTA_SCREEN_PLACES(CORVANTA_LIST_PLACE)};
#undef CORVANTA_LIST_PLACE

// The row `n` rows below a place's first (a slot's row in a list, a line of an area).
constexpr int16_t RowOf(const ScreenPlace& place, int n) { return static_cast<int16_t>(place.row + n); }

}  // namespace corvanta
