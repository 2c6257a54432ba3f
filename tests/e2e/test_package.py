"""The Debian package as a sysop gets it: cpack makes it, lintian finds nothing wrong with it
(where lintian is installed), dpkg unpacks it into a scratch root, the installed command
makes a game directory from the installed files, and the installed program, built hardened,
answers --version and --help and plays a short visit there. The manual page reads cleanly
with man."""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import harness  # noqa: E402

BUILD = Path(harness.CORVANT).resolve().parent


def run(*command, **kwargs):
    # Without $CORVANT, so the installed command uses the installed program.
    env = {k: v for k, v in os.environ.items() if k != "CORVANT"}
    env.update(kwargs.pop("env", {}))
    return subprocess.run([str(c) for c in command], env=env, capture_output=True, text=True,
                          check=True, **kwargs)


def build_and_unpack(scratch):
    run("cpack", "-G", "DEB", "--config", BUILD / "CPackConfig.cmake", "-B", scratch / "pkg")
    debs = list((scratch / "pkg").glob("corvanta_*.deb"))
    assert len(debs) == 1, debs
    root = scratch / "root"
    run("dpkg", "-x", debs[0], root)
    version = run("dpkg-deb", "-f", debs[0], "Version").stdout.strip()
    return debs[0], root, version


def check_lintian(deb):
    """No error and no warning at lintian's default level."""
    if shutil.which("lintian") is None:
        print("lintian not installed: the package's check left out")
        return
    shown = subprocess.run(["lintian", "--no-tag-display-limit", str(deb)], capture_output=True, text=True)
    tags = [line for line in shown.stdout.splitlines() if line[:2] in ("E:", "W:")]
    assert tags == [], shown.stdout


def check_hardening(root):
    """Position-independent, relocations read-only after start-up and bound at once, the
    stack protected and the string calls checked."""
    program = root / "usr/games/corvant"
    dynamic = run("readelf", "-d", "-W", program).stdout
    assert "BIND_NOW" in dynamic and re.search(r"Flags: .*\bPIE\b", dynamic), dynamic
    assert "GNU_RELRO" in run("readelf", "-l", "-W", program).stdout
    checked = set(re.findall(r"__\w+_chk\w*", run("readelf", "--dyn-syms", "-W", program).stdout))
    assert "__stack_chk_fail" in checked and len(checked) > 1, checked


def check_papers(root, version):
    """The licence as a machine-readable copyright file, and a changelog naming this version."""
    doc = root / "usr/share/doc/corvanta"
    copyright_file = (doc / "copyright").read_text()
    assert copyright_file.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    assert "\nLicense: Expat\n Permission is hereby granted" in copyright_file, copyright_file
    with gzip.open(doc / "changelog.gz", "rt") as changelog:
        assert changelog.readline().startswith(f"corvanta ({version}) "), "the changelog's version"


def check_layout(root):
    for path in ["usr/games/corvant", "usr/games/corvant-make-game-dir",
                 "usr/share/games/corvanta/corv0001.dat", "usr/share/games/corvanta/wnames.dat",
                 "usr/share/doc/corvanta/README.md", "usr/share/doc/corvanta/sysop-guide.md",
                 "usr/share/man/man6/corvant.6.gz", "usr/share/man/man6/corvant-make-game-dir.6.gz"]:
        assert (root / path).is_file(), path
    assert os.access(root / "usr/games/corvant-make-game-dir", os.X_OK)


def check_door_server(root):
    """The door server's units where systemd finds them, naming the installed program."""
    units = root / "usr/lib/systemd/system"
    assert (units / "corvanta-rlogin.socket").is_file()
    service = (units / "corvanta-rlogin@.service").read_text()
    assert "\nExecStart=/usr/games/corvant RLOGIN\n" in service, service
    inetd = (root / "usr/share/doc/corvanta/corvanta-rlogin.inetd").read_text()
    assert " /usr/games/corvant RLOGIN\n" in inetd, inetd
    assert os.access(root / "usr/share/doc/corvanta/corvanta-rlogin-client.sh", os.X_OK)


def check_words(root, version):
    corvant = root / "usr/games/corvant"
    assert run(corvant, "--version").stdout == f"corvant (Corvanta!) {version}\n"
    usage = run(corvant, "--help").stdout
    assert usage.startswith("usage: corvant CONFIG-FILE"), usage
    assert "UTILITY" in usage and "RLOGIN" in usage and "CORVANT_CONSOLE" in usage, usage


def check_manual(root):
    page = root / "usr/share/man/man6/corvant.6.gz"
    shown = run("man", "--warnings", "-l", page, env={"MANWIDTH": "80", "MANPAGER": "cat"})
    assert shown.stderr == "", shown.stderr
    for heading in ["SYNOPSIS", "OPTIONS", "ENVIRONMENT", "FILES", "EXIT STATUS"]:
        assert heading in shown.stdout, heading
    assert "CORVANT_CONSOLE" in shown.stdout


def play_a_visit(root, game):
    made = run(root / "usr/games/corvant-make-game-dir", game)
    assert "Game directory ready" in made.stdout, made.stdout
    shipped = sorted(p.name for p in (root / "usr/share/games/corvanta").iterdir())
    assert all((game / name).is_file() for name in shipped)
    pane = harness.Pane(f"{root}/usr/games/corvant LOCAL", cwd=game)
    try:
        harness.first_local_visit(pane)
    finally:
        pane.close()
    log = harness.read_text(game / "corvant.log")
    assert "VELVET ROSE enter the game on " in log, log
    assert "     ALIAS: ROSIE" in log and "     Game Ended at " in log, log
    assert harness.read_text(game / "1.REC").split("\r\n")[0] == "ROSIE"


def main():
    if shutil.which("dpkg") is None:
        print("skipped: not a Debian system (no dpkg)")
        return
    scratch = Path(tempfile.mkdtemp(prefix="corvanta-package-"))
    try:
        deb, root, version = build_and_unpack(scratch)
        check_lintian(deb)
        check_layout(root)
        check_hardening(root)
        check_papers(root, version)
        check_door_server(root)
        check_words(root, version)
        check_manual(root)
        play_a_visit(root, scratch / "game")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("8 passed, 0 failed")


if __name__ == "__main__":
    main()
