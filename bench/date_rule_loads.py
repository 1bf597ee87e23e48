#!/usr/bin/env python3
"""Loads records of every kind of date into fresh SQLite catalogues, each load
with the clock fixed at a moment of a time zone, and checks the dates the
loader wrote against the one rule of dates:

- every date written is a local time the zone's clock shows, no later than the
  load;
- a change a record carries (its 005) that is not after the load is kept, in
  its history and its master row's UPDATE_DATE, and the creation is no later
  than it, whatever the 008 holds;
- a two-digit year is that of the three centuries around the load that puts
  the date entered no more than two days after the load's local day (or in
  the load's own year), the latest such; a date entered after the load is
  dated at the load.

    date_rule_loads.py LOADER [--around S] [--step S] [--jobs N] [--zones a,b]

LOADER is a build's tamsel-load-catalogue; run it for two builds to compare
them. The loads: at every STEP seconds within AROUND seconds of each change of
the clocks in each zone's year, and of the local midnights of New Year, of
2000 and of 2100 and the two days before each; the records: 008s of every day
within four days of the load, damaged, blank and missing, each with 005s
before, at and after the load, a day and years before, in the stretches the
clocks repeat and skip near the load, none and damaged. The clock is fixed
with libfaketime. One line per kind of departure from the rule, and the
counts of cases. Everything goes to a fresh folder under /tmp, removed at the
end.
"""
import argparse
import calendar
import concurrent.futures
import datetime
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"
EPOCH = datetime.datetime(1970, 1, 1)

# Zones from UTC-12 to UTC+14 and a year in which their clocks changed, as
# tests/support/date_rule_neighbours.h lists them.
ZONES = [
    ("<-12>12", 2026), ("Pacific/Pago_Pago", 2026), ("America/Los_Angeles", 2026),
    ("America/New_York", 2026), ("America/Caracas", 2016), ("America/St_Johns", 2026),
    ("America/Santiago", 2026), ("America/Sao_Paulo", 2018), ("Europe/London", 2026),
    ("Antarctica/Troll", 2026), ("Europe/Volgograd", 2018), ("Europe/Volgograd", 2020),
    ("Asia/Tehran", 2021), ("Asia/Kathmandu", 2026), ("Australia/Adelaide", 2026),
    ("Australia/Lord_Howe", 2026), ("Pacific/Chatham", 2026), ("Pacific/Kiritimati", 2026),
    ("XST-9XDT-10,J1/0,J349/00:30:00", 2026), ("right/Europe/London", 2026), ("right/America/Santiago", 2026),
    ("right/Australia/Lord_Howe", 2026), ("right/UTC", 2016),
]


def set_zone(tz):
    os.environ["TZ"] = tz
    time.tzset()


def digits_at(moment):
    """The local time the C library gives the moment, as digits (seconds
    since 1970 read as UTC), a leap second (hh:mm:60, in a zone that counts
    them) read as the second before it; counted by calendar.timegm, which
    counts no leap seconds whatever the zone."""
    t = time.localtime(moment)
    return calendar.timegm((t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, min(t.tm_sec, 59), 0, 0, 0))


def offset_at(moment):
    """What turns the moment into its local digits: the zone's offset, less
    the leap seconds counted by then in a zone that counts them."""
    return digits_at(moment) - moment


def utc(y, mo=1, d=1, h=0, mi=0, s=0):
    return calendar.timegm((y, mo, d, h, mi, s, 0, 0, 0))


def text(digits, fmt="%Y-%m-%d %H:%M:%S"):
    # Not time.gmtime, which counts leap seconds in a zone that counts them.
    return (EPOCH + datetime.timedelta(seconds=digits)).strftime(fmt)


def changes_between(start, end):
    found = []
    offset = offset_at(start)
    for probe in range(start + 600, end + 1, 600):
        if offset_at(probe) == offset:
            continue
        low, high = probe - 600, probe
        while high - low > 1:
            middle = (low + high) // 2
            if offset_at(middle) == offset:
                low = middle
            else:
                high = middle
        found.append((high, offset, offset_at(high)))
        offset = offset_at(high)
    return found


class ZoneClock:
    """What the zone's clock does with local times, by brute force."""

    def __init__(self):
        self.known = {}

    def earliest(self, digits):
        if digits in self.known:
            return self.known[digits]
        offsets = {offset_at(p) for p in range(digits - 27 * 3600, digits + 27 * 3600 + 1, 900)}
        moments = [digits - o for o in offsets if digits_at(digits - o) == digits]
        self.known[digits] = min(moments) if moments else None
        return self.known[digits]

    def shown(self, digits):
        moment = self.earliest(digits)
        if moment is not None:
            return digits, moment
        low, high = digits - 27 * 3600, digits + 27 * 3600
        while high - low > 1:
            middle = (low + high) // 2
            if digits_at(middle) > digits:
                high = middle
            else:
                low = middle
        return digits_at(high), high


def is_day(y, mo, d):
    try:
        return 1 <= mo <= 12 and 1 <= d <= calendar.monthrange(y, mo)[1]
    except (ValueError, calendar.IllegalMonthError):
        return False


def expected(clock, f008, f005, load):
    load_digits = digits_at(load)
    load_text = text(load_digits)
    changed = ""
    if f005 is not None and len(f005) >= 14 and f005[:14].isdigit():
        y, mo, d, h, mi, s = (int(f005[0:4]), int(f005[4:6]), int(f005[6:8]), int(f005[8:10]),
                              int(f005[10:12]), int(f005[12:14]))
        if y >= 1000 and is_day(y, mo, d) and h < 24 and mi < 60 and s < 60:
            digits, moment = clock.shown(utc(y, mo, d, h, mi, s))
            if moment <= load:
                changed = text(digits)
    entered = ""
    if f008 is not None and len(f008) >= 6 and f008[:6].isdigit():
        yy, mo, d = int(f008[0:2]), int(f008[2:4]), int(f008[4:6])
        today = (EPOCH + datetime.timedelta(seconds=load_digits)).timetuple()
        latest = utc(today.tm_year, today.tm_mon, today.tm_mday) // 86400 + 2
        century = today.tm_year - today.tm_year % 100
        year = None
        for candidate in (century - 100 + yy, century + yy, century + 100 + yy):
            if is_day(candidate, mo, d) and (candidate == today.tm_year or utc(candidate, mo, d) // 86400 <= latest):
                year = candidate
        if year is not None:
            digits = clock.shown(utc(year, mo, d))[0]
            entered = load_text if digits > load_digits else text(digits)
    created = entered or load_text
    if changed and changed < created:
        created = changed
    return created, changed


def neighbour_008s(load):
    days = [text(digits_at(load) + k * 86400, "%y%m%d") + "s2020    xxu           000 0 eng d" for k in range(-4, 5)]
    return days + ["310231s2020    xxu", "      s2020", "99o101", None]


def neighbour_005s(load, changes):
    at = digits_at(load)
    digits = [at - 86400, at - 61, at - 1, at, at + 1, at + 59, at + 3600, utc(2020, 5, 5, 10, 10, 10)]
    for moment, before, after in changes:
        if abs(moment - load) > 3 * 86400:
            continue
        low, high = moment + min(before, after), moment + max(before, after)
        digits += [low - 1, low, (low + high) // 2, high - 1, high]
    return [text(d, "%Y%m%d%H%M%S") + ".0" for d in digits] + [None, "20260231101010.0", "2026-01-01"]


def as_faked(moment):
    """The moment libfaketime fixes the clock at when given `moment`: it reads
    the number as a local time and back (mktime), which in a stretch that
    comes twice under one standard offset (no daylight flag to tell the two
    apart) is the C library's choice of the two."""
    return int(time.mktime(time.localtime(moment)))


def loads_of(changes, year, around, step):
    moments = []
    for moment, _, _ in changes:
        moments += range(moment - around, moment + around + 1, step)
    for new_year in (year + 1, 2000, 2100):
        for before in (0, 86400, 2 * 86400):
            midnight = utc(new_year) - before
            moment = midnight - offset_at(midnight)
            moments += range(moment - around, moment + around + 1, step)
    return sorted(set(as_faked(m) for m in moments))


def record(number, fields):
    """A MARC 21 bibliographic record of control fields and a 245."""
    directory, data = b"", b""
    for tag, value in fields:
        octets = value.encode() + b"\x1e"
        directory += tag.encode() + b"%04d%05d" % (len(octets), len(data))
        data += octets
    base = 24 + len(directory) + 1
    length = base + len(data) + 1
    leader = b"%05dnam a22%05d   4500" % (length, base)
    return leader + directory + b"\x1e" + data + b"\x1d"


def one_load(loader, work, slot, tz, year, load, changes):
    set_zone(tz)
    clock = ZoneClock()
    cases = {}
    records = []
    for f008 in neighbour_008s(load):
        for f005 in neighbour_005s(load, changes):
            number = "r%d" % (len(records) + 1)
            fields = [("001", number)]
            if f005 is not None:
                fields.append(("005", f005))
            if f008 is not None:
                fields.append(("008", f008))
            fields.append(("245", "10\x1faDates."))
            records.append(record(number, fields))
            cases[len(records)] = (f008, f005, expected(clock, f008, f005, load))
    folder = os.path.join(work, "slot%d" % slot)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "load.mrc")
    with open(path, "wb") as out:
        out.write(b"".join(records))
    catalogue = os.path.join(folder, "catalogue.sqlite")
    if os.path.exists(catalogue):
        os.remove(catalogue)
    # The clock stopped at the load's moment (the steady clock runs on).
    env = dict(os.environ, TZ=tz, LD_PRELOAD=FAKETIME, FAKETIME_FMT="%s", FAKETIME="%d" % load,
               DONT_FAKE_MONOTONIC="1", ODBCSYSINI=work, ODBCINI=os.path.join(work, "odbc.ini"))
    run = subprocess.run([loader, "slot%d" % slot, "", "", "main", "--create", path], env=env,
                         capture_output=True, text=True)
    if run.returncode not in (0, 1):
        return [("the loader failed: " + run.stderr.strip()[:300], tz, load)], 0
    db = sqlite3.connect(catalogue)
    master = {row[0]: row[1:] for row in db.execute("SELECT BIB_ID, CREATE_DATE, UPDATE_DATE FROM BIB_MASTER")}
    history = {}
    for bib, kind, date in db.execute("SELECT BIB_ID, ACTION_TYPE_ID, ACTION_DATE FROM BIB_HISTORY"):
        history.setdefault(bib, []).append((int(kind), str(date)[:19]))
    db.close()
    departures = []
    load_digits = digits_at(load)
    for bib, (f008, f005, (created, changed)) in cases.items():
        got_created, got_updated = master.get(bib, (None, None))
        got_created = str(got_created)[:19] if got_created else ""
        got_updated = str(got_updated)[:19] if got_updated else ""
        rows = sorted(history.get(bib, []))
        got_change_row = [d for k, d in rows if k == 2]
        where = (tz, load, f008[:6] if f008 is not None else "no 008", f005 if f005 is not None else "no 005",
                 got_created, got_updated, created, changed)
        for date in [got_created, got_updated]:
            if not date:
                continue
            digits = calendar.timegm(time.strptime(date, "%Y-%m-%d %H:%M:%S"))
            first = clock.earliest(digits)
            if first is None:
                departures.append(("a date written is a local time the clock never shows", *where))
            elif first > load:
                departures.append(("a date written is after the load", *where))
        if changed and got_updated != changed:
            departures.append(("a change not after the load is not kept as it is" if not got_updated
                               else "a change is dated otherwise", *where))
        if not changed and got_updated:
            departures.append(("a change is dated though the 005 is none or after the load", *where))
        if got_updated and got_created > got_updated:
            departures.append(("the creation is later than the change", *where))
        if not changed and got_created[:4] and created[:4] and abs(int(got_created[:4]) - int(created[:4])) >= 99:
            departures.append(("a two-digit year is given another century (a record carrying no change)", *where))
        elif got_created != created and not (got_updated and got_created > got_updated):
            departures.append(("the creation is dated otherwise", *where))
        if got_change_row != ([got_updated] if got_updated else []):
            departures.append(("the history's change row is not the master's UPDATE_DATE", *where))
        if [d for k, d in rows if k == 1] != [got_created]:
            departures.append(("the history's creation row is not the master's CREATE_DATE", *where))
    return departures, len(cases)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("loader")
    parser.add_argument("--around", type=int, default=3)
    parser.add_argument("--step", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--zones", default="")
    parser.add_argument("--show", type=int, default=3, help="examples shown of each departure")
    args = parser.parse_args()
    loader = os.path.abspath(args.loader)
    driver = subprocess.run("find /usr/lib /usr/local/lib -name libsqlite3odbc.so | head -n 1", shell=True,
                            capture_output=True, text=True).stdout.strip()
    work = tempfile.mkdtemp(prefix="tamsel-date-rule.")
    try:
        with open(os.path.join(work, "odbcinst.ini"), "w") as out:
            out.write("[SQLite3]\nDriver=%s\n" % driver)
        with open(os.path.join(work, "odbc.ini"), "w") as out:
            for slot in range(args.jobs):
                out.write("[slot%d]\nDriver=SQLite3\nDatabase=%s/slot%d/catalogue.sqlite\n" % (slot, work, slot))
        wanted = [z for z in args.zones.split(",") if z]
        jobs = []
        for tz, year in ZONES:
            if wanted and tz not in wanted:
                continue
            set_zone(tz)
            changes = changes_between(utc(year) - 86400, utc(year + 1) + 86400)
            for load in loads_of(changes, year, args.around, args.step):
                jobs.append((tz, year, load, changes))
        departures = []
        cases = 0
        loads = 0
        # One process per slot at a time: each load has a catalogue of its own.
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as pool:
            slots = list(range(args.jobs))
            pending = {}
            queue = list(jobs)
            while queue or pending:
                while queue and slots:
                    slot = slots.pop()
                    tz, year, load, changes = queue.pop()
                    pending[pool.submit(one_load, loader, work, slot, tz, year, load, changes)] = slot
                done, _ = concurrent.futures.wait(pending, return_when=concurrent.futures.FIRST_COMPLETED)
                for future in done:
                    slots.append(pending.pop(future))
                    found, counted = future.result()
                    departures += found
                    cases += counted
                    loads += 1
        print("%s: %d loads, %d records" % (args.loader, loads, cases))
        kinds = {}
        for d in departures:
            kinds.setdefault(d[0], []).append(d[1:])
        if not kinds:
            print("  every date follows the rule")
        for kind, found in sorted(kinds.items()):
            print("  %6d  %s" % (len(found), kind))
            for example in found[:args.show]:
                if len(example) != 8:
                    print("          %s" % (example,))
                    continue
                tz, load, f008, f005, got_created, got_updated, created, changed = example
                set_zone(tz)
                print("          %s, loaded at %s: 008 %s, 005 %s: created %s, changed %s; the rule: %s, %s" % (
                    tz, text(digits_at(load)), f008, f005, got_created or "-", got_updated or "-", created,
                    changed or "-"))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
