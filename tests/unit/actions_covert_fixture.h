// Two players for the covert-action tests: the caller VELVET (record 1) and the victim
// IRON JACK (record 2), with the player directory and the victim's record on disk.
#pragma once

#include <optional>
#include <string>

#include "actions/actions.h"
#include "actions_fixture.h"
#include "core/records/player_record.h"
#include "door/system/file_layer.h"
#include "door/text/text.h"

namespace corvanta::testing {

class CovertTest : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    // Without the local screen a hang-up leaves the caller's last screen in the model.
    fake.door.state.LocalDisplay = false;
    visit.own.Thugs = 3;
    visit.own.CovertLeft = 2;
    visit.settings.VaultAttempts = 3;
    victim.Alias = "IRON JACK";
    victim.LastPlayed = "12-20-2026";
    victim.Phrase = "Come and get it";
    victim.Level = 3;
    victim.Cash = Money::Dollars(500);
    victim.CovertLeft = 2;
    Put("message.fil", "\"VELVET\",1\r\n\"IRON JACK\",2\r\n");
    Put("message.ply", "VELVET\r\nIRON JACK\r\n");
  }

  // Put a girl into one of the victim's slots (1 to 10) before the victim is saved.
  void VictimGirl(int slot, const std::string& name, const std::string& diseased = "N") {
    victim.Girls[slot - 1] = GirlSlot{name, 7, diseased, 40, Money::Dollars(300)};
    victim.OpenSlots -= 1;
  }
  void SaveVictim() { SavePlayerRecord(2, victim); }
  PlayerRecord OnDisk() const { return LoadPlayerRecord(2); }
  std::string Notices() const { return Get("2.MSG"); }
  bool Noticed(const std::string& line) const { return Notices().find(line + "\r\n") != std::string::npos; }

  // Run the covert actions on the keys given; nothing when the caller hung up (the fake
  // connection drops its carrier once the keys are used up).
  std::optional<MenuReturn> Play(const std::string& keys) {
    SaveVictim();
    Type(keys);
    try {
      return Run(CovertActions);
    } catch (const DoorExit&) {
      return std::nullopt;
    }
  }
  // A screen row with its blanks trimmed.
  std::string Row(int row) const { return Trim(fake.door.screen.RowText(row)); }
  int SentCount(const std::string& piece) const {
    int count = 0;
    const std::string& sent = fake.transport.sent;
    for (size_t at = sent.find(piece); at != std::string::npos; at = sent.find(piece, at + 1)) ++count;
    return count;
  }

  PlayerRecord victim;
};

}  // namespace corvanta::testing
