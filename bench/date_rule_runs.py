#!/usr/bin/env python3
"""Production runs on the demo catalogue with the clock fixed at seconds around
each change of the clocks going forward, after a cataloguer's save of one of
the records the run replaces, and a check of the date the run gave its change
(the history row, the master row's UPDATE_DATE and the record's 005) against
the one rule of dates: a local time the zone's clock shows; the clock's own
time, or, when the newest row of the history is not older, the first time
after that row that the clock shows.

    date_rule_runs.py BUILD [--jobs N] [--zones a,b]

BUILD is a release build folder holding programs/tamsel-load-catalogue and
programs/tamsel-run; run it for two builds to compare them. The cataloguer's
save: a second and half a minute before the clock, at it, a second and half
a minute after it, and at the start, middle and last second of the stretch
the clocks skip. The clock: two seconds before the change to a second after,
fixed with libfaketime. Everything goes to a fresh folder under /tmp, removed
at the end.
"""
import argparse
import concurrent.futures
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from date_rule_loads import FAKETIME, ZONES, ZoneClock, as_faked, changes_between, digits_at, set_zone, text, utc  # noqa: E402

RECORDS = os.path.join(HERE, "..", "..", "shared", "data", "records")
if not os.path.isdir(RECORDS):
    RECORDS = "/work/shared/data/records"

SETTINGS = """[File]
Name={work}/oclc.mrc
[Connection]
DSN={dsn}
TNP=main.
ZerudidPath={work}/
[Read]
UID=reader
PWD=demo
[Write]
UID=cataloger
PWD=demo
[Miscellaneous]
OwningLibraryString=1 2
Happening=1
BooleansDefaultTrue=TFFFFFFFFF
[Folders]
FolderForReports={reports}/
[General]
ProductionDefault=True
FileNameOption=0
CancelledOclcRetention=2
BooleansDefaultTrue={general}
Test0=NONE
[Reports]
1=NONE
[VBase]
BooleanString={vbase}
SubjectSubfield2=fast
OtherFields=880
RemoveThese=
Note040Copy=OCLCQ OCLCO
[OBase]
BooleanString={obase}
SubjectSubfield2=fast
OtherFields=
RemoveThese=
Note040Copy=
"""


def flags(n, *on):
    return "".join("T" if i in on else "F" for i in range(1, n + 1))


def newest_005(db, bib):
    record = b"".join(bytes(row[0]) if isinstance(row[0], (bytes, memoryview)) else row[0].encode("latin-1")
                      for row in db.execute("SELECT RECORD_SEGMENT FROM BIB_DATA WHERE BIB_ID = ? ORDER BY SEQNUM",
                                            (bib,)))
    base = int(record[12:17])
    directory = record[24:base - 1]
    for k in range(0, len(directory) - 11, 12):
        if directory[k:k + 3] == b"005":
            length, start = int(directory[k + 3:k + 7]), int(directory[k + 7:k + 12])
            return record[base + start:base + start + length - 1].decode()
    return ""


def one_run(build, work, slot, tz, moment, row_digits, target):
    set_zone(tz)
    folder = os.path.join(work, "slot%d" % slot)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "reports"))
    os.makedirs(os.path.join(folder, "config"))
    catalogue = os.path.join(folder, "catalogue.sqlite")
    shutil.copy(os.path.join(work, "template.sqlite"), catalogue)
    db = sqlite3.connect(catalogue)
    row = text(row_digits)
    db.execute("INSERT INTO BIB_HISTORY (BIB_ID, ACTION_DATE, OPERATOR_ID, ACTION_TYPE_ID, LOCATION_ID) "
               "VALUES (?, ?, 'someone', 2, 1)", (target, row))
    db.execute("UPDATE BIB_MASTER SET UPDATE_DATE = ? WHERE BIB_ID = ?", (row, target))
    db.commit()
    db.close()
    with open(os.path.join(folder, "Tamsel.INI"), "w") as out:
        out.write(SETTINGS.format(work=work, dsn="slot%d" % slot, reports=os.path.join(folder, "reports"),
                                  general=flags(40, 15, 17, 19, 20, 21, 22, 24, 25, 32, 34, 35, 40),
                                  vbase=flags(40, 1, 2, 10, 11, 20, 35), obase=flags(40, 1, 2, 10, 11, 20)))
    env = dict(os.environ, TZ=tz, LD_PRELOAD=FAKETIME, FAKETIME_FMT="%s", FAKETIME="%d" % moment,
               DONT_FAKE_MONOTONIC="1", ODBCSYSINI=work, ODBCINI=os.path.join(work, "odbc.ini"),
               TAMSEL_CONFIG_DIR=os.path.join(folder, "config"))
    run = subprocess.run([os.path.join(build, "programs", "tamsel-run"), "-i", os.path.join(folder, "Tamsel.INI"),
                          "--production"], env=env, capture_output=True, text=True, timeout=600)
    db = sqlite3.connect(catalogue)
    dated = [str(r[0])[:19] for r in db.execute(
        "SELECT ACTION_DATE FROM BIB_HISTORY WHERE BIB_ID = ? AND OPERATOR_ID = 'cataloger' AND ACTION_DATE <> "
        "'2000-01-01 00:00:00'", (target,))]
    master = db.execute("SELECT UPDATE_DATE FROM BIB_MASTER WHERE BIB_ID = ?", (target,)).fetchone()[0]
    f005 = newest_005(db, target)
    db.close()
    return dated, str(master or "")[:19], f005, run.returncode, run.stdout[-300:] + run.stderr[-300:]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--zones", default="")
    parser.add_argument("--show", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    driver = subprocess.run("find /usr/lib /usr/local/lib -name libsqlite3odbc.so | head -n 1", shell=True,
                            capture_output=True, text=True).stdout.strip()
    work = tempfile.mkdtemp(prefix="tamsel-date-runs.")
    try:
        with open(os.path.join(work, "odbcinst.ini"), "w") as out:
            out.write("[SQLite3]\nDriver=%s\n" % driver)
        with open(os.path.join(work, "odbc.ini"), "w") as out:
            out.write("[template]\nDriver=SQLite3\nDatabase=%s/template.sqlite\n" % work)
            for slot in range(args.jobs):
                out.write("[slot%d]\nDriver=SQLite3\nDatabase=%s/slot%d/catalogue.sqlite\n" % (slot, work, slot))
        env = dict(os.environ, ODBCSYSINI=work, ODBCINI=os.path.join(work, "odbc.ini"))
        tools = os.path.join(HERE, "..", "tools")
        subprocess.run([sys.executable, os.path.join(tools, "make_demo_oclc.py"), RECORDS,
                        os.path.join(work, "oclc.mrc"), os.path.join(work, "extra.mrc")], check=True,
                       capture_output=True)
        files = sorted(os.path.join(RECORDS, f) for f in os.listdir(RECORDS) if f.endswith(".mrc") and not (
            f.startswith("bad_") or f in ("error.mrc", "utf8_invalid.mrc", "chinese_mangled_multibyte.mrc",
                                          "incomplete_esc_seq.mrc", "unordered-directory-entries.mrc",
                                          "greekmissingcharsetchange.mrc")))
        subprocess.run([os.path.join(build, "programs", "tamsel-load-catalogue"), "template", "", "", "main",
                        "--create"] + files + [os.path.join(work, "extra.mrc")], env=env, capture_output=True)
        # Every date of the catalogue long past, so that none stands ahead of
        # a clock of an earlier year.
        db = sqlite3.connect(os.path.join(work, "template.sqlite"))
        db.execute("UPDATE BIB_HISTORY SET ACTION_DATE = '2000-01-01 00:00:00'")
        db.execute("UPDATE BIB_MASTER SET CREATE_DATE = '2000-01-01 00:00:00', UPDATE_DATE = NULL")
        db.commit()
        db.close()
        # The record the run replaces first.
        shutil.copy(os.path.join(work, "template.sqlite"), os.path.join(work, "probe.sqlite"))
        os.makedirs(os.path.join(work, "slot0"), exist_ok=True)
        set_zone("UTC")
        probe = one_run(build, work, 0, "UTC", utc(2026, 6, 1, 12), utc(2000, 1, 1), 1)
        db = sqlite3.connect(os.path.join(work, "slot0", "catalogue.sqlite"))
        replaced = [r[0] for r in db.execute("SELECT BIB_ID FROM BIB_HISTORY WHERE OPERATOR_ID = 'cataloger' AND "
                                             "ACTION_DATE <> '2000-01-01 00:00:00' ORDER BY BIB_ID")]
        db.close()
        if not replaced:
            print("the run replaced no record: " + probe[4])
            return 1
        target = replaced[0]
        jobs = []
        wanted = [z for z in args.zones.split(",") if z]
        for tz, year in ZONES:
            if wanted and tz not in wanted:
                continue
            set_zone(tz)
            for moment, before, after in changes_between(utc(year) - 86400, utc(year + 1) + 86400):
                if after <= before:
                    continue
                skipped_from, skipped_to = moment + before, moment + after
                for m in sorted(set(as_faked(m) for m in range(moment - 2, moment + 2))):
                    now = digits_at(m)
                    for row in (now - 30, now - 1, now, now + 1, now + 30, skipped_from,
                                (skipped_from + skipped_to) // 2, skipped_to - 1):
                        if row > now + 60:
                            continue  # left alone as ahead of the clock, by either build
                        if (tz, m, row) not in jobs:
                            jobs.append((tz, m, row))
        departures = {}
        runs = 0
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
            slots = list(range(args.jobs))
            pending = {}
            queue = list(jobs)
            while queue or pending:
                while queue and slots:
                    slot = slots.pop()
                    tz, m, row = queue.pop()
                    pending[pool.submit(one_run, build, work, slot, tz, m, row, target)] = (slot, tz, m, row)
                done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    slot, tz, m, row = pending.pop(future)
                    slots.append(slot)
                    dated, master, f005, status, output = future.result()
                    runs += 1
                    set_zone(tz)
                    clock = ZoneClock()
                    now = digits_at(m)
                    expected = text(now if row < now else clock.shown(row + 1)[0])
                    where = "%s, the clock at %s, a save at %s: dated %s, master %s, 005 %s; the rule: %s" % (
                        tz, text(now), text(row), dated, master, f005, expected)
                    if len(dated) != 1:
                        departures.setdefault("not replaced", []).append(where + "; " + output)
                        continue
                    got = dated[0]
                    digits = utc(*map(int, (got[0:4], got[5:7], got[8:10], got[11:13], got[14:16], got[17:19])))
                    if clock.earliest(digits) is None:
                        departures.setdefault("dated at a local time the clock never shows", []).append(where)
                    if got != expected:
                        departures.setdefault("dated otherwise than the rule says", []).append(where)
                    if master != got or f005[:14] != got.replace("-", "").replace(" ", "").replace(":", ""):
                        departures.setdefault("the master row or the 005 differ from the history row", []).append(
                            where)
        print("%s: %d production runs" % (args.build, runs))
        if not departures:
            print("  every change dated as the rule says")
        for kind, found in sorted(departures.items()):
            print("  %6d  %s" % (len(found), kind))
            for example in found[:args.show]:
                print("          " + example)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
