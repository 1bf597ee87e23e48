#!/usr/bin/env python3
"""Production runs that meet a catalogue's faults and other sessions, by two
builds side by side: what each run wrote, what it said, and how long it
took to say so.

    catalogue_faults_side_by_side.py OURS THEIRS [--records N] [--only KIND,...]

OURS and THEIRS are build folders holding programs/tamsel-run and
programs/tamsel-load-catalogue (release builds). A SQLite catalogue of N
records (200 unless told) is loaded once from the shared records
(bench/make_run_bench_records.py, one OCLC record matching each catalogue
record); each trial runs on a fresh copy of it. The kinds of trial:

  fsize   the run's files may grow D octets past the catalogue's size, D from
          0 to 128 KiB (SIGXFSZ ignored: each write past it fails as a full
          disk's does);
  disk    the catalogue alone on a small file system with D octets to spare
          (needs the rights to mount one);
  folder  the catalogue's folder made immutable (no journal can be made) once
          K records are updated (needs the rights to set the flag);
  lock    another program takes the SQLite file (BEGIN EXCLUSIVE) a moment
          into the run and holds it 8 seconds: when the run first says so;
  cancel  the same, held for good, and Ctrl-C (SIGINT) 3 seconds into it:
          how long the run takes to end after it.

For each faulted run it checks the rule that a record's replacement lands
whole or not at all: the run's count of records updated, the catalogue's
history rows of replacements, the archive copies and the records whose text
changed must agree, and no record may lose its data rows. It prints one line
a trial and build, then the totals of each build. Everything goes to a fresh
folder under /tmp, removed at the end unless KEEP=1.
"""
import argparse
import os
import resource
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def driver_path():
    for root in ("/usr/lib", "/usr/local/lib"):
        for folder, _, files in os.walk(root):
            if "libsqlite3odbc.so" in files:
                return os.path.join(folder, "libsqlite3odbc.so")
    sys.exit("the SQLite ODBC driver is not installed (Debian package libsqliteodbc)")


def flags(n, on):
    return "".join("T" if i in on else "F" for i in range(1, n + 1))


class Work:
    def __init__(self, records):
        self.folder = tempfile.mkdtemp(prefix="tamsel-faults.")
        self.records = records
        os.environ["TAMSEL_CONFIG_DIR"] = os.path.join(self.folder, "config")
        os.makedirs(os.environ["TAMSEL_CONFIG_DIR"])
        os.environ["ODBCSYSINI"] = self.folder
        os.environ["ODBCINI"] = os.path.join(self.folder, "odbc.ini")
        with open(os.path.join(self.folder, "odbcinst.ini"), "w") as out:
            out.write("[SQLite3]\nDriver=%s\n" % driver_path())
        self.sources = []

    def source(self, name, database):
        # unixODBC reads the file at each connection: a source added later
        # is found.
        with open(os.environ["ODBCINI"], "a") as out:
            out.write("[%s]\nDriver=SQLite3\nDatabase=%s\n\n" % (name, database))

    def load(self, build):
        subprocess.run([sys.executable, os.path.join(ROOT, "bench", "make_run_bench_records.py"), "--catalogue",
                        str(self.records), "--oclc", str(self.records), "--out-dir", self.folder], check=True,
                       stdout=subprocess.DEVNULL)
        self.loaded = os.path.join(self.folder, "loaded.sqlite")
        self.source("loading", self.loaded)
        subprocess.run([os.path.join(build, "programs", "tamsel-load-catalogue"), "loading", "", "", "main",
                        "--create", os.path.join(self.folder, "bench_catalogue.mrc")], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.texts = texts(self.loaded)


def texts(path):
    """Each record's text, by its number, as the catalogue's next user finds
    it: opened for writing, so that a journal a failed commit left behind is
    rolled back first."""
    db = sqlite3.connect(path)
    found = {}
    for bib, seq, segment in db.execute("SELECT BIB_ID, SEQNUM, RECORD_SEGMENT FROM BIB_DATA ORDER BY BIB_ID, SEQNUM"):
        found[bib] = found.get(bib, b"") + bytes(segment)
    masters = [row[0] for row in db.execute("SELECT BIB_ID FROM BIB_MASTER")]
    history = db.execute("SELECT COUNT(*) FROM BIB_HISTORY WHERE ACTION_TYPE_ID = 2").fetchone()[0]
    db.close()
    return {"texts": found, "masters": masters, "history": history}


def settings(trial, dsn):
    all_results = " ".join(str(f * 1000 + c) for f in range(1, 10) for c in range(1, 14))
    path = os.path.join(trial, "Tamsel.INI")
    with open(path, "w") as out:
        out.write(f"""[File]
Name={os.path.dirname(trial)}/bench_oclc.mrc
[Connection]
DSN={dsn}
TNP=main.
[Read]
UID=reader
PWD=bench
[Write]
UID=cataloger
PWD=bench
[Miscellaneous]
Happening=1
BooleansDefaultTrue=TFFFFFFFFF
[Folders]
FolderForReports={trial}/reports/
[General]
ProductionDefault=True
FileNameOption=0
BooleansDefaultTrue={flags(40, {17, 19, 20, 21, 22, 24, 25, 32, 40})}
Test0=NONE
[Reports]
1=All results\t{all_results}
2=NONE
[VBase]
BooleanString={flags(40, {1, 2, 10, 11, 20, 35})}
SubjectSubfield2=fast
OtherFields=880
[OBase]
BooleanString={flags(40, {1, 2, 10, 11, 20})}
""")
    return path


class Trial:
    """One production run on a fresh copy of the catalogue."""
    count = 0

    def __init__(self, work, build, catalogue_folder=None):
        Trial.count += 1
        self.work = work
        self.build = build
        self.folder = os.path.join(work.folder, "trial%d" % Trial.count)
        os.makedirs(os.path.join(self.folder, "reports"))
        self.catalogue_folder = catalogue_folder or os.path.join(self.folder, "catalogue")
        os.makedirs(self.catalogue_folder, exist_ok=True)
        self.catalogue = os.path.join(self.catalogue_folder, "catalogue.sqlite")
        self.dsn = "trial%d" % Trial.count
        self.lines = []  # (seconds since the start, line)

    def copy(self):
        shutil.copyfile(self.work.loaded, self.catalogue)

    def start(self, file_size=None):
        self.work.source(self.dsn, self.catalogue)
        ini = settings(self.folder, self.dsn)

        def limits():
            if file_size is not None:
                signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size, resource.RLIM_INFINITY))

        self.started = time.monotonic()
        self.process = subprocess.Popen([os.path.join(self.build, "programs", "tamsel-run"), "-i", ini,
                                         "--production"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        preexec_fn=limits)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.append((time.monotonic() - self.started, raw.decode("utf-8", "replace").rstrip("\n")))

    def wait(self, limit=300):
        try:
            self.process.wait(limit)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.reader.join(5)
        self.ended = time.monotonic() - self.started
        return self.process.returncode

    def outcome(self):
        """What the run said it updated, and what the catalogue and the
        archive hold."""
        updated = None
        for _, line in self.lines:
            words = line.split()
            if " records read, " in line or " record read, " in line:
                for i, word in enumerate(words):
                    if word.rstrip(",") in ("updated", "updated.") and i >= 2 and words[i - 1] in ("record",
                                                                                                     "records"):
                        updated = int(words[i - 2])
        now = texts(self.catalogue)
        archive = b""
        for name in os.listdir(os.path.join(self.folder, "reports")):
            if name.endswith(".archive.mrc"):
                with open(os.path.join(self.folder, "reports", name), "rb") as f:
                    archive += f.read()
        archived = set(r + b"\x1d" for r in archive.split(b"\x1d") if r)
        before = self.work.texts
        emptied = [b for b in before["masters"] if b in before["texts"] and b not in now["texts"]]
        replaced = [b for b, t in now["texts"].items() if before["texts"].get(b) != t]
        unarchived = [b for b in replaced + emptied if before["texts"].get(b) not in archived]
        history = now["history"] - before["history"]
        rule = (updated is not None and updated == history == len(replaced) == len(archived) and not emptied)
        return {"updated": updated, "history": history, "replaced": len(replaced), "emptied": len(emptied),
                "archived": len(archived), "unarchived": len(unarchived), "rule": rule}

    def said(self, words):
        return [(t, line) for t, line in self.lines if words in line]


def last_words(trial):
    for _, line in reversed(trial.lines):
        if line.startswith("Run stopped") or "takes no writes" in line or "Cannot" in line:
            return line[:160]
    return trial.lines[-1][1][:160] if trial.lines else ""


def fault_trials(work, builds, kinds, totals):
    deltas = [0, 4096, 8192, 16384, 24576, 32768, 49152, 65536, 98304, 131072]
    plan = []
    if "fsize" in kinds:
        plan += [("fsize", d) for d in deltas]
    if "disk" in kinds:
        plan += [("disk", d) for d in deltas]
    if "folder" in kinds:
        plan += [("folder", k) for k in (1, 5, 20)]
    for kind, value in plan:
        for name, build in builds:
            mount = None
            if kind == "disk":
                mount = os.path.join(work.folder, "disk%d" % (Trial.count + 1))
                os.makedirs(mount)
                size = os.path.getsize(work.loaded) + value
                size = (size + 4095) // 4096 * 4096
                if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size, "tmpfs", mount]).returncode:
                    print("disk: cannot mount a small file system here; skipped")
                    return
            trial = Trial(work, build, mount)
            trial.copy()
            immutable = []
            if kind == "fsize":
                trial.start(os.path.getsize(trial.catalogue) + value)
            else:
                trial.start()
            if kind == "folder":
                def watch():
                    while trial.process.poll() is None:
                        if replaced(trial, work) >= value:
                            subprocess.run(["chattr", "+i", trial.catalogue_folder])
                            immutable.append(True)
                            return
                        time.sleep(0.005)
                watcher = threading.Thread(target=watch, daemon=True)
                watcher.start()
            code = trial.wait()
            if kind == "folder":
                # The flag may have been set as the run ended.
                watcher.join()
                subprocess.run(["chattr", "-i", trial.catalogue_folder])
            o = trial.outcome()
            if mount:
                # Kept beside the trial's reports: the small file system has no room for a copy.
                shutil.copyfile(trial.catalogue, os.path.join(trial.folder, "catalogue.sqlite"))
                subprocess.run(["umount", mount])
            t = totals.setdefault(name, {"trials": 0, "rule broken": 0, "emptied": 0, "unarchived": 0,
                                         "stopped with words": 0})
            t["trials"] += 1
            t["rule broken"] += 0 if o["rule"] else 1
            t["emptied"] += o["emptied"]
            t["unarchived"] += o["unarchived"]
            stop = last_words(trial)
            if "takes no writes" in stop or "Cannot write report file" in stop:
                t["stopped with words"] += 1
            print(f"{kind} {value}: {name}: exit {code}, updated {o['updated']}, history {o['history']}, replaced "
                  f"{o['replaced']}, archived {o['archived']}, emptied {o['emptied']}, replaced without an archive "
                  f"copy {o['unarchived']}, rule {'holds' if o['rule'] else 'BROKEN'}; {stop}")
            sys.stdout.flush()


def replaced(trial, work):
    try:
        db = sqlite3.connect("file:%s?mode=ro" % trial.catalogue, uri=True, timeout=0.1)
        done = db.execute("SELECT COUNT(*) FROM BIB_HISTORY WHERE ACTION_TYPE_ID = 2").fetchone()[0]
        db.close()
        return done - work.texts["history"]
    except sqlite3.Error:
        return 0


def lock_trials(work, builds, kinds, totals):
    for kind in ("lock", "cancel"):
        if kind not in kinds:
            continue
        for name, build in builds:
            trial = Trial(work, build)
            trial.copy()
            trial.start()
            # Taken once the run has replaced a few records, in the middle
            # of its work.
            while trial.process.poll() is None and replaced(trial, work) < 3:
                time.sleep(0.002)
            holder = sqlite3.connect(trial.catalogue, timeout=30, isolation_level=None)
            holder.execute("BEGIN EXCLUSIVE")
            took = time.monotonic() - trial.started
            interrupted = None
            if kind == "lock":
                time.sleep(8)
                holder.execute("ROLLBACK")
            else:
                time.sleep(3)
                interrupted = time.monotonic() - trial.started
                trial.process.send_signal(signal.SIGINT)
            code = trial.wait(limit=150)
            if kind == "cancel":
                holder.execute("ROLLBACK")
            holder.close()
            named = [t - took for t, line in trial.said("Waiting for the catalogue")]
            t = totals.setdefault(name, {})
            if kind == "lock":
                first = "%.1f s" % named[0] if named else "never"
                t["lock named after"] = first
                said = trial.said("Waiting for the catalogue")
                print(f"lock held 8 s: {name}: exit {code}, first named {first} into it; "
                      f"{len(named)} lines ({said[0][1][:110] if said else ''}); {last_words(trial)}")
            else:
                after = trial.ended - interrupted
                t["ended after Ctrl-C"] = "%.1f s" % after
                cancelled = [line for _, line in trial.lines if "ancel" in line]
                if os.environ.get("SHOW_LINES"):
                    for at, line in trial.lines:
                        print("    %.1f %s" % (at - interrupted, line[:150]))
                print(f"Ctrl-C 3 s into a wait: {name}: exit {code}, ended {after:.1f} s after it; "
                      f"{cancelled[-1][:120] if cancelled else last_words(trial)}")
            sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("ours")
    parser.add_argument("theirs")
    parser.add_argument("--records", type=int, default=200)
    parser.add_argument("--only", default="fsize,disk,folder,lock,cancel")
    args = parser.parse_args()
    kinds = set(args.only.split(","))
    work = Work(args.records)
    try:
        work.load(args.ours)
        builds = [("ours", args.ours), ("theirs", args.theirs)]
        totals = {}
        fault_trials(work, builds, kinds, totals)
        lock_trials(work, builds, kinds, totals)
        for name, t in totals.items():
            print(name + ": " + ", ".join("%s %s" % (k, v) for k, v in t.items()))
    finally:
        if os.environ.get("KEEP") != "1":
            for folder, _, _ in os.walk(work.folder):
                subprocess.run(["chattr", "-i", folder], stderr=subprocess.DEVNULL)
            shutil.rmtree(work.folder, ignore_errors=True)
        else:
            print("kept: " + work.folder)


if __name__ == "__main__":
    main()
