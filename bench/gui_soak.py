#!/usr/bin/env python3
"""Soak test of the real program under a virtual display.

Starts the program (Xvfb + openbox, fresh settings) on a generated table of
records with unique ids, then for MINUTES performs random valid actions with
xdotool: navigation and selection keys, record moves, header clicks (sorting),
typing into the header filter bar, dialogs opened and cancelled, and field edits
through the Edit Record dialog. At the end it closes the filter, saves with
Ctrl+S and checks the saved file: every id exactly once (no record lost or
duplicated), and no more changed records than edits were made, each change being
an edit's text.

Usage: gui_soak.py PROGRAM MINUTES [SEED] [RECORDS]
Prints the figures; exits 1 when a check fails or the program dies.
"""
import collections
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

# Screen positions in the 1600x1000 display, for the main window moved to 0,0 at
# 1600x1000 with the one table window where the program opens it (fresh settings,
# the widths of the generated header).
HEADER_Y = 134
HEADER_X = [36, 101, 161, 221, 296, 366]  # Id Name Town Amount Date Note
FILTER_BUTTON = (591, 54)
FILTER_Y = 157
CELL = (600, 330)  # inside the table, right of the columns: gives focus, changes nothing

COLUMNS = ["Id", "Name", "Town", "Amount", "Date", "Note"]
TOWNS = ["Rome", "Oslo", "Lima", "Kyiv", "Bern", "Riga", "Quito", "Accra"]


def make_table(path, records, rng):
    # Extra variant (widths in the header), so a plain Save writes in place even
    # after a header click set a sort key.
    widths = [60, 70, 50, 70, 80, 60]
    rows = []
    with open(path, "w", newline="") as f:
        f.write(";".join(f"{c}:{w}" for c, w in zip(COLUMNS, widths)) + "\r\n")
        for i in range(1, records + 1):
            row = [f"R{i:06d}", f"n{rng.randrange(10**6)}", rng.choice(TOWNS),
                   f"{rng.randrange(10000)}.{rng.randrange(100):02d}",
                   f"{rng.randrange(1, 29):02d}/{rng.randrange(1, 13):02d}/20{rng.randrange(30):02d}",
                   f"note {i}"]
            rows.append(row)
            f.write(";".join(row) + "\r\n")
    return rows


def read_table(path):
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8", "replace").split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [l.split(";", len(COLUMNS) - 1) for l in lines[1:]]


class Display:
    def __init__(self, program, files):
        self.dir = tempfile.mkdtemp(prefix="mirelo-soak-")
        os.makedirs(f"{self.dir}/cfg")
        os.makedirs(f"{self.dir}/run", mode=0o700)
        rfd, wfd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1600x1000x24"],
                                     pass_fds=[wfd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        number = os.read(rfd, 16).decode().strip()
        os.close(rfd)
        self.env = dict(os.environ, DISPLAY=f":{number}", HOME=self.dir, XDG_CONFIG_HOME=f"{self.dir}/cfg",
                        XDG_RUNTIME_DIR=f"{self.dir}/run")
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        self.log = open(f"{self.dir}/program.log", "w")
        self.program = subprocess.Popen([program] + files, env=self.env, stdout=self.log, stderr=subprocess.STDOUT)

    def xdo(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True).stdout

    def windows(self):
        out = self.xdo("search", "--onlyvisible", "--name", ".")
        names = []
        for w in out.split():
            n = self.xdo("getwindowname", w).strip()
            if n:
                names.append((w, n))
        return names

    def shot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)

    def alive(self):
        return self.program.poll() is None

    def stop(self):
        for p in (self.program, self.wm, self.xvfb):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        self.log.close()


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, minutes = sys.argv[1], float(sys.argv[2])
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    records = int(sys.argv[4]) if len(sys.argv) > 4 else 2000
    for tool in ("Xvfb", "openbox", "xdotool", "import"):
        if not shutil.which(tool):
            print(f"gui_soak: {tool} is needed (xvfb, openbox, xdotool, imagemagick)")
            return 2
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="mirelo-soak-data-")
    path = os.path.join(work, "soak.csv")
    original = make_table(path, records, rng)
    d = Display(program, [path])
    failures = []
    counts = collections.Counter()
    edits = []  # the texts typed into fields
    filter_on = False
    try:
        main_window = None
        for _ in range(100):
            for w, n in d.windows():
                if n.startswith("Mirelo"):
                    main_window = w
            if main_window:
                break
            time.sleep(0.2)
        if not main_window:
            print("gui_soak: the program showed no window")
            return 1
        d.xdo("windowmove", main_window, 0, 0)
        d.xdo("windowsize", main_window, 1600, 1000)
        time.sleep(1.0)
        d.xdo("mousemove", *CELL, "click", 1)
        if os.environ.get("SOAK_SHOT"):  # to check the positions above
            time.sleep(0.5)
            d.shot(os.environ["SOAK_SHOT"])

        def key(*keys):
            d.xdo("key", "--delay", "30", *keys)

        def type_text(text):
            d.xdo("type", "--delay", "20", text)

        def click(x, y):
            d.xdo("mousemove", x, y, "click", 1)

        def focus_table():
            click(*CELL)

        def edit_field():
            key("Return")
            time.sleep(0.4)
            # Id stays: move on to one of the other fields.
            key(*["Tab"] * rng.randrange(1, len(COLUMNS)))
            text = f"soak{len(edits) + 1}"
            key("ctrl+a")
            type_text(text)
            key("Return")
            edits.append(text)

        def header_click():
            click(rng.choice(HEADER_X), HEADER_Y)

        def toggle_filter():
            nonlocal filter_on
            click(*FILTER_BUTTON)
            filter_on = not filter_on

        def filter_typing():
            if not filter_on:
                toggle_filter()
                time.sleep(0.3)
            click(rng.choice(HEADER_X[1:]) - 6, FILTER_Y)
            key("ctrl+a")
            type_text(rng.choice(["r", "o", "1", "n2", "", "Ky", "note 1", "zz"]))
            key("Return")
            focus_table()

        def dialog_cancelled():
            key(rng.choice(["alt+s", "alt+g", "Return"]))
            time.sleep(0.4)
            key("Escape")

        def menu_opened():
            key(rng.choice(["alt+f", "alt+e", "alt+s", "alt+t", "alt+o", "alt+w"]))
            key(*["Down"] * rng.randrange(4))
            key("Escape", "Escape")

        actions = [
            ("keys", 30, lambda: key(*rng.choices(
                ["Down", "Up", "Next", "Prior", "Home", "End", "ctrl+Home", "ctrl+End", "shift+Down", "shift+Up",
                 "ctrl+a", "F9", "F5", "F3", "space"], k=rng.randrange(1, 6)))),
            ("record moves", 5, lambda: key(rng.choice(["alt+Up", "alt+Down"]))),
            ("header clicks", 12, header_click),
            ("filter typing", 10, filter_typing),
            ("filter toggles", 4, toggle_filter),
            ("dialogs cancelled", 10, dialog_cancelled),
            ("menus opened", 5, menu_opened),
            ("field edits", 12, edit_field),
        ]
        names = [a[0] for a in actions]
        weights = [a[1] for a in actions]
        run = dict((a[0], a[2]) for a in actions)
        started = time.time()
        end = started + minutes * 60
        stray = 0
        def close_strays():
            # A window an action left open (a dialog whose key went elsewhere, a
            # message) is cancelled before the next action, so that no action types
            # into it.
            nonlocal stray
            for _ in range(5):
                if not [n for w, n in d.windows() if not n.startswith("Mirelo - ")]:
                    return
                stray += 1
                key("Escape")
                time.sleep(0.2)
            focus_table()

        while time.time() < end:
            name = rng.choices(names, weights)[0]
            run[name]()
            counts[name] += 1
            if not d.alive():
                failures.append(f"the program ended (exit {d.program.returncode}) after {sum(counts.values())} actions")
                break
            close_strays()
        elapsed = time.time() - started

        if d.alive():
            for _ in range(3):
                key("Escape")
            focus_table()
            if filter_on:
                toggle_filter()
                time.sleep(0.5)
            before = os.stat(path).st_mtime_ns
            for attempt in range(2):
                key("ctrl+s")
                for _ in range(100):
                    if os.stat(path).st_mtime_ns != before:
                        break
                    time.sleep(0.1)
                if os.stat(path).st_mtime_ns != before:
                    break
                # Refused while the filter is on ("Close the filter!"): close it, try again.
                close_strays()
                toggle_filter()
                time.sleep(0.5)
            if os.stat(path).st_mtime_ns == before:
                d.shot(os.path.join(work, "unsaved.png"))
                failures.append(f"Ctrl+S wrote nothing (screen: {work}/unsaved.png; windows: {d.windows()})")
            time.sleep(0.5)
    finally:
        d.stop()

    saved = read_table(path) if not failures else []
    if saved:
        ids = collections.Counter(r[0] for r in saved)
        want = {r[0]: r for r in original}
        lost = [i for i in want if ids[i] == 0]
        doubled = [i for i, n in ids.items() if n > 1]
        foreign = [i for i in ids if i not in want]
        changed = [r for r in saved if r[0] in want and r != want[r[0]]]
        bad_changes = [r for r in changed
                       if any(f != g and not f.startswith("soak") for f, g in zip(r, want[r[0]]))]
        if len(saved) != len(original):
            failures.append(f"{len(saved)} records saved, {len(original)} loaded")
        if lost or doubled or foreign:
            failures.append(f"ids lost {lost[:5]}, doubled {doubled[:5]}, unknown {foreign[:5]}")
        if len(changed) > len(edits):
            failures.append(f"{len(changed)} records changed by {len(edits)} edits")
        if bad_changes:
            failures.append(f"records changed other than by an edit: {bad_changes[:3]}")
    total = sum(counts.values())
    print(f"soak: {total} actions in {elapsed / 60:.1f} min (seed {seed}, {records} records)")
    for name in names:
        print(f"  {name:18} {counts[name]}")
    print(f"  stray windows cancelled: {stray}")
    if saved:
        print(f"saved: {len(saved)} records, every id once: {not (lost or doubled or foreign)}, "
              f"{len(changed)} records changed by {len(edits)} edits")
    for f in failures:
        print("FAILED:", f)
    if not failures:
        shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(d.dir, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
