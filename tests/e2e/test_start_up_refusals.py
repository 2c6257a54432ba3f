"""What stands between a new sysop and the first caller, run as the sysop would: mistyped
command lines, a start outside the game directory, drop files of another format than their
name, root in a user's game directory, corvant-make-game-dir on a game in play, and the
utility's defaults and refusals at a terminal. Every refusal is one line, and changes nothing."""

import os
import shutil
import subprocess
import tempfile
import time
import uuid
from pathlib import Path

import harness

MAKE_GAME_DIR = harness.SOURCE_DIR / "scripts" / "make-game-dir.sh"


def corvant(args, cwd, timeout=10):
    return subprocess.run([harness.CORVANT, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=timeout)


def run_make_game_dir(*args):
    """The source tree's corvant-make-game-dir, with this build's corvant."""
    return subprocess.run([str(MAKE_GAME_DIR), *args], capture_output=True, text=True,
                          env=dict(os.environ, CORVANT=harness.CORVANT))


def name_drop_file(game, drop):
    """corvant.cfg naming the drop file, the BBS's and the sysop's names after it."""
    (game / "corvant.cfg").write_bytes(f"{drop}\r\nTest BBS\r\nSys\r\nOp\r\n".encode())


def snapshot(folder):
    """Every file's bytes and change time under the folder, to see that nothing changed."""
    return {p: (p.read_bytes(), p.stat().st_mtime_ns) for p in sorted(Path(folder).rglob("*")) if p.is_file()}


def bad_command_lines(game):
    empty = Path(tempfile.mkdtemp(prefix="corvanta-nogame-"))
    # (command line, where it runs, exit status, words its one line must contain)
    cases = [
        (["--bogus"], game, 2, ['unknown option "--bogus"', "corvant --help"]),
        (["help"], game, 2, ['unknown option "help"', "corvant --help"]),
        (["corvant.cfg", "-x"], game, 2, ['unknown option "-x"']),
        (["/nowhere/corvant.cfg"], game, 1, ["File not found: /nowhere/corvant.cfg"]),
        (["LOCAL"], empty, 1, [str(empty), "not a game directory", "run corvant in the game directory"]),
        ([str(game / "corvant.cfg")], empty, 1, ["not a game directory"]),
    ]
    for args, cwd, status, words in cases:
        before = snapshot(cwd)
        done = corvant(args, cwd, timeout=2)  # printed before any pause: no wait at all
        assert done.returncode == status, (args, done)
        assert done.stdout == "", (args, done.stdout)
        lines = done.stderr.splitlines()
        assert len(lines) == 1 and all(w in lines[0] for w in words), (args, done.stderr)
        after = snapshot(cwd)
        if args[0].startswith("/nowhere"):
            # In the game directory the visit log keeps the line; nothing else is touched.
            log = harness.game_file(game / "corvant.log")
            assert log.read_bytes().decode().endswith(lines[0].removeprefix("corvant: ") + "\r\n")
            after.pop(log, None)
            before.pop(log, None)
        assert after == before, args
    for word in ("-h", "--help"):
        done = corvant([word], empty)
        assert done.returncode == 0 and done.stdout.startswith("usage: corvant"), done
    assert list(empty.iterdir()) == []
    harness.cleanup(empty)


def misnamed_drop_files(game):
    door_sys = (harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes()
    door32 = (harness.SAMPLES / "synchronet_native-DOOR32.SYS").read_bytes()
    # (name, content, the format named, the line that does not fit)
    cases = [
        ("DOOR32.SYS", door_sys, "DOOR32.SYS", 'line 1 "COM1:" is not a number'),
        ("DOOR.SYS", door32, "DOOR.SYS", 'line 4 "Synchronet BBS for Linux'),
        ("CHAIN.TXT", door_sys, "CHAIN.TXT", 'line 1 "COM1:" is not a number'),
        ("DOOR.SYS", b"", "DOOR.SYS", "the file is empty"),
        ("DOOR.SYS", door_sys[:door_sys.index(b"50\n142")], "DOOR.SYS", "it ends after line 14"),
    ]
    for name, content, format_name, misfit in cases:
        drop = game / name
        drop.write_bytes(content)
        name_drop_file(game, drop)
        before = snapshot(game)
        done = corvant(["corvant.cfg"], game, timeout=3)
        assert done.returncode == 1, (name, done)
        line = f"{drop} is not a {format_name} file: "
        why = done.stderr.split(line, 1)[1].rstrip("\n")
        assert done.stderr.splitlines() == [f"corvant: {line}" + why]
        assert misfit in done.stderr, done.stderr
        # Nothing written back, no player, no error log: only the visit log's line.
        log = harness.game_file(game / "corvant.log")
        assert log.read_bytes().decode().endswith(line + why + "\r\n")
        after = snapshot(game)
        del after[log]
        before.pop(log, None)
        assert after == before, name
        drop.unlink()
    # A missing drop file is named, with its path, before the error report's wait.
    name_drop_file(game, game / "DOOR.SYS")
    door = subprocess.Popen([harness.CORVANT, "corvant.cfg"], cwd=game, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    started = time.monotonic()
    first = door.stderr.readline()
    assert time.monotonic() - started < 1, "the path came after a wait"
    assert first == f"corvant: File not found: {game / 'DOOR.SYS'} (the drop file the configuration file names)\n"
    assert "File not found  Aborting" in door.stderr.read()
    assert door.wait(timeout=10) == 1
    harness.game_file(game / "QUORVEX.ERR").unlink()
    # The real packages' files under their own names still play up to the title screen.
    for name, sample in [("DOOR.SYS", "synchronet_native-DOOR.SYS"), ("DOOR.SYS", "enigma-DOOR.SYS"),
                         ("DOOR32.SYS", "synchronet_stdio-DOOR32.SYS")]:
        (game / name).write_bytes((harness.SAMPLES / sample).read_bytes())
        name_drop_file(game, game / name)
        caller = harness.PipeCaller(["corvant.cfg"], game)
        caller.wait_for("players in the game!")
        caller.close()
        (game / name).unlink()


def root_in_a_users_game_directory():
    if os.geteuid() != 0:
        print("skipped root in a user's game directory: not running as root")
        return
    user = "corvt" + uuid.uuid4().hex[:6]
    made_user = subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", user],
                               capture_output=True).returncode == 0
    try:
        owners = [(4242, ["uid 4242", "no user name"])]
        if made_user:
            owners.append((user, [f"belongs to {user}", f"-u {user}"]))
        for owner, words in owners:
            game = harness.make_game_dir()
            (game / "DOOR.SYS").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
            shutil.chown(game, owner)
            for path in game.rglob("*"):
                shutil.chown(path, owner)
            before = snapshot(game)
            for args in (["LOCAL"], ["UTILITY"], ["corvant.cfg"]):
                done = corvant(args, game, timeout=2)
                assert done.returncode == 1, (owner, args, done)
                lines = done.stderr.splitlines()
                assert len(lines) == 1 and all(w in lines[0] for w in words), (owner, args, done.stderr)
                if made_user and owner == user:
                    assert lines[0].endswith(" ".join(args)), lines[0]
            for args in (["--update-screens"], ["--force"]):
                made = run_make_game_dir(*args, str(game))
                assert made.returncode == 1 and words[0] in made.stderr, (owner, args, made)
            assert snapshot(game) == before, owner
            assert all(p.stat().st_uid != 0 for p in game.rglob("*"))
            harness.cleanup(game)
        # Root in root's own game directory plays as before.
        game = harness.make_game_dir()
        pane = harness.Pane(f"{harness.CORVANT} LOCAL", game)
        try:
            pane.wait_for("Logon Name (Real Name):")
        finally:
            pane.close()
        harness.cleanup(game)
    finally:
        if made_user:
            subprocess.run(["userdel", user], capture_output=True)


def make_game_dir_on_a_game_in_play(game):
    records = {p: p.read_bytes() for p in game.iterdir()
               if p.is_file() and not p.name.lower().startswith("corv00") and p.name.lower() != "wnames.dat"}
    assert any(p.name.lower() == "1.rec" for p in records), sorted(p.name for p in records)
    refused = run_make_game_dir(str(game))
    assert refused.returncode == 1 and "already holds a game" in refused.stderr, refused
    assert "--update-screens" in refused.stderr and "--force" in refused.stderr
    title = harness.game_file(game / "corv0002.dat")
    title.write_bytes(b"an old title screen\r\n")
    updated = run_make_game_dir("--update-screens", str(game))
    assert updated.returncode == 0, updated
    assert title.read_bytes() == (harness.SOURCE_DIR / "data" / "corv0002.dat").read_bytes()
    for path, data in records.items():
        assert path.read_bytes() == data, path
    assert not list(game.glob("*.new"))
    nowhere = run_make_game_dir("--update-screens", str(game / "nothing-here"))
    assert nowhere.returncode == 1 and "holds no game" in nowhere.stderr, nowhere
    assert run_make_game_dir("--bogus", str(game)).returncode == 2


def play_one_visit(game):
    """A new player's visit through DOOR.SYS, so that the game has records in play."""
    (game / "DOOR.SYS").write_bytes((harness.SAMPLES / "synchronet_native-DOOR.SYS").read_bytes())
    name_drop_file(game, game / "DOOR.SYS")
    caller = harness.PipeCaller(["corvant.cfg"], game)
    harness.new_player(caller)
    caller.hang_up()
    caller.wait_exit()


def utility_defaults_and_refusals(game):
    pane = harness.Pane(f"{harness.CORVANT} UTILITY", game)
    try:
        pane.wait_for("Selection --->")
        pane.type("3\r")
        pane.wait_for("Game Days ---> [25]")
        pane.type("\r")  # Enter keeps 25
        pane.wait_for("color bulletin:")
        pane.type("/no/such/folder/\r")
        pane.wait_for("The folder /no/such/folder/ does not exist.")
        pane.type("\r")  # the current folder stays
        pane.wait_for("mono bulletin:")
        pane.type("\r")
        pane.wait_for("TIMES/DAY --->[5]")
        pane.type("12\r")
        pane.wait_for("The door allows at most 9 visits a day.")
        pane.type("7\r")
        pane.wait_for("Minutes --->[999]")
        pane.type("\r")
        pane.wait_for("status lines (Y or N) --->[Y]")
        pane.type("perhaps\r")
        pane.wait_for("Answer Y or N.")
        pane.type("\r\r\r\r\r")
        pane.wait_for("Selection --->")
        pane.type("2\r")
        pane.wait_for("PATH ---> [")
        pane.type("\r")
        pane.wait_for("BBS --->")
        pane.type("Vertrauen BBS, Berlin\r\r\r")
        pane.wait_for("Selection --->")
        pane.type("6\r")
        assert pane.wait_exit() == 0
    finally:
        pane.close()
    settings = harness.read_text(game / "sysop.cfg").split("\r\n")
    assert settings[0] == "25" and settings[1].endswith("/bulletins/") and settings[3] == "7", settings
    door = harness.read_text(game / "corvant.cfg").split("\r\n")
    assert door[0] == f"{game}/DOOR.SYS" and door[1] == "Vertrauen BBS, Berlin" and door[2] == "Sys", door


def shared_group_directory():
    """A game shared through a BBS group: every file, the ones a visit makes included, takes the
    directory's group and stays writable by it, whatever the umask of the door's user."""
    if os.geteuid() != 0:
        print("skipped the shared group directory: not running as root")
        return
    game = Path(tempfile.mkdtemp(prefix="corvanta-group-")) / "game"
    group = 4243
    made = run_make_game_dir("--group", str(group), str(game))
    assert made.returncode == 0, made
    assert game.stat().st_mode & 0o2070 == 0o2070, oct(game.stat().st_mode)
    old_umask = os.umask(0o022)
    try:
        play_one_visit(game)
    finally:
        os.umask(old_umask)
    # DOOR.SYS is the BBS's, written here by the test as root's umask makes it.
    files = [p for p in game.rglob("*") if p.name != "DOOR.SYS"]
    assert any(p.name.lower() == "1.rec" for p in files)
    for path in files:
        assert path.stat().st_gid == group and path.stat().st_mode & 0o020, (path, oct(path.stat().st_mode))
    harness.cleanup(game.parent)


def main():
    game = harness.make_game_dir()
    try:
        bad_command_lines(game)
        misnamed_drop_files(game)
        play_one_visit(game)
        make_game_dir_on_a_game_in_play(game)
        utility_defaults_and_refusals(game)
    finally:
        harness.cleanup(game)
    root_in_a_users_game_directory()
    shared_group_directory()


if __name__ == "__main__":
    main()
