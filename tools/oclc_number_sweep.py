#!/usr/bin/env python3
"""Runs a build's tamsel-run over the neighbours of OCLC-number matching and
checks the rules a run keeps when records share OCLC numbers.

Usage:
  oclc_number_sweep.py run --programs <dir> --work <dir> [--engine sqlite|postgresql]
                       [--retention 0-3] [--limit N] [--kinds kind,...] [--demo] [--records <folder>]
                       [--chains 2,3,4,5] [--chain-variants variant,...]
  oclc_number_sweep.py compare <work dir> <work dir>

"run" makes, from the shared real records, a catalogue and an input file of
OCLC records in which each real record stands for one case of a kind (below),
with OCLC numbers of the case's own; loads the catalogue with the build's
loader, makes a test run and three production runs with the build's
tamsel-run, and checks:
  - each production run writes each catalogue record at most once (its
    history rows), never one that it leaves octet for octet as it was (the
    005 apart), and runs 2 and 3 write nothing;
  - the test run forecasts the first production run: the same counts and
    lists in the summary and the same result lines, the test run's words put
    as a production run's;
  - every OCLC number a catalogue record held in its 035 $a when loaded is
    still in it after each run, in its 035 $a or $z, or in its 019 under the
    cancelled-number options that keep 019s (0 and 2); under option 3 a
    number may go only when it is one an input record cancelled;
  - a catalogue record held under a cancelled number takes the number of the
    OCLC record that cancelled it.
It writes what it found to <work>/result.json and prints it. "compare" puts
two such work folders side by side (say, made with two builds): for each
kind of case the records whose final text (leaving out the 005) differs, and
the summary lines that one has and the other lacks.

Kinds of case (catalogue records; input records, in file order; "c" a
cancelled number of the case):
  twin           A(1); X(1)
  shared-019-2   A(1) B(2); X(1 019 c) Y(2 019 c)
  shared-019-3   A(1) B(2) C(3); X(1 019 c) Y(2 019 c) Z(3 019 c)
  001-in-019     A(1) B(2); X(1) Y(2 019 1)
  001-in-019-rev A(1) B(2); Y(2 019 1) X(1)
  chain          A(1) B(2) C(3); X(1) Y(2 019 1) Z(3 019 2)
  twice          A(1); X(1) X(1)
  held-as-z      A(1 $z 2); X(2)
  two-hold-one   A(1) B(1); X(1)
  held-cancelled A(c); X(1 019 c)
  catalogue-019  A(1 019 c) B(2); Y(2 019 c)
  merged-019     A(1 019 c) B(2 019 c); X(1 019 c) Y(2 019 c)
  common-019     A(1); X(1 019 C), C one cancelled number for every case of the kind
Each case's records hold the same real record's fields, so titles match.

Chains (--chains with their lengths, or --kinds chains for 2 to 5): catalogue
records A1..An holding 1..n, input records X1(1) and Xk(k 019 k-1), in every
order of the input file, each order crossed with each variant, a neighbour
kind laid over the chain:
  plain          the chain alone
  twice          Xn a second time, right after itself
  held-as-z      A1 holds 1 $z 0; an input record W(0) last
  two-hold-one   a second catalogue record holding 1
  held-cancelled A1 holds c; X1 cancels c
  catalogue-019  a catalogue record D(d 019 1)
  shared-019     S(s 019 1) first in the file, with its catalogue record (s)
  ring           X1 cancels n as well
  common-019     every input record cancels C too
  gap            no A2 (chains of 3 and more)
--kinds makes only the kinds named (twin alone: every real record and its
OCLC twin). --repeat K makes K cases of each real record; --group N lets N
consecutive cases share their cancelled number c (shared-019-2 with a group
of 50: pairs of OCLC records, fifty pairs cancelling one number). --demo runs the demo's catalogue and OCLC file instead
(tools/demo.sh), each catalogue record a case of the kind "demo".
"""
import argparse
import collections
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_demo_oclc import build, insert, parse, records, sf  # noqa: E402

SF, FT = b"\x1f", b"\x1e"
CHAIN_VARIANTS = ["plain", "twice", "held-as-z", "two-hold-one", "held-cancelled", "catalogue-019", "shared-019",
                  "ring", "common-019", "gap"]
KINDS = ["twin", "shared-019-2", "shared-019-3", "001-in-019", "001-in-019-rev", "chain", "twice", "held-as-z",
         "two-hold-one", "held-cancelled", "catalogue-019", "merged-019", "common-019"]
BROKEN = {"bad_eacc_encoding.mrc", "bad_indicator.mrc", "bad_leaders_10_11.mrc", "bad_marc8_escape.mrc",
          "bad_records.mrc", "bad_subfield_code.mrc", "bad_too_long_plus_2.mrc", "error.mrc", "utf8_invalid.mrc",
          "chinese_mangled_multibyte.mrc", "incomplete_esc_seq.mrc", "unordered-directory-entries.mrc",
          "greekmissingcharsetchange.mrc"}


def real_records(folder):
    out = []
    for path in sorted(glob.glob(os.path.join(folder, "*.mrc"))):
        if os.path.basename(path) in BROKEN:
            continue
        for record in records(path):
            try:
                leader, fields = parse(record)
            except (ValueError, IndexError):
                continue
            if leader[6:7] not in b"acdefgijkmoprt" or not any(t == "245" for t, _ in fields):
                continue
            out.append((leader, [[t, x] for t, x in fields if t not in ("001", "003", "005", "019", "035")]))
    return out


def number_text(n):
    return b"ocm%08d" % n if n < 100000000 else b"ocn%d" % n


def catalogue_record(leader, fields, case, k, own, z=None, cancelled=None):
    fields = [list(f) for f in fields]
    insert(fields, "001", b"sweep%d-%d" % (case, k))
    if cancelled is not None:
        insert(fields, "019", b"  " + sf("a", str(cancelled)))
    text = b"  " + sf("a", "(OCoLC)" + number_text(own).decode())
    if z is not None:
        text += sf("z", "(OCoLC)" + number_text(z).decode())
    insert(fields, "035", text)
    return build(leader, fields)


def oclc_record(leader, fields, own, cancelled=()):
    fields = [list(f) for f in fields]
    insert(fields, "001", number_text(own))
    insert(fields, "003", b"OCoLC")
    if cancelled:
        insert(fields, "019", b"  " + b"".join(sf("a", str(c)) for c in cancelled))
    insert(fields, "035", b"  " + sf("a", "(OCoLC)" + number_text(own).decode()))
    # Something the catalogue record lacks, so that the first run changes it.
    insert(fields, "590", b"  " + sf("a", "Sweep note %d." % own))
    return build(leader, fields)


def make_cases(real, limit, kinds, repeat=1, group=1, chains=(), chain_variants=CHAIN_VARIANTS):
    """Catalogue and input records, and what each case expects."""
    catalogue, oclc, cases = [], [], []
    real = real * repeat
    count = len(real) if limit is None else min(limit, len(real))
    if not kinds:
        count = 0
    for i in range(count):
        leader, fields = real[i]
        kind = kinds[i % len(kinds)]
        n = [70000000 + i * 10 + k for k in range(4)]
        c = 90000000 + i // group * 10
        cat, inp = [], []
        if kind == "twin":
            cat = [(n[1], None, None)]
            inp = [(n[1], ())]
        elif kind == "shared-019-2":
            cat = [(n[1], None, None), (n[2], None, None)]
            inp = [(n[1], (c,)), (n[2], (c,))]
        elif kind == "shared-019-3":
            cat = [(n[1], None, None), (n[2], None, None), (n[3], None, None)]
            inp = [(n[1], (c,)), (n[2], (c,)), (n[3], (c,))]
        elif kind in ("001-in-019", "001-in-019-rev"):
            cat = [(n[1], None, None), (n[2], None, None)]
            inp = [(n[1], ()), (n[2], (n[1],))]
            if kind.endswith("rev"):
                inp.reverse()
        elif kind == "chain":
            cat = [(n[1], None, None), (n[2], None, None), (n[3], None, None)]
            inp = [(n[1], ()), (n[2], (n[1],)), (n[3], (n[2],))]
        elif kind == "twice":
            cat = [(n[1], None, None)]
            inp = [(n[1], ()), (n[1], ())]
        elif kind == "held-as-z":
            cat = [(n[1], n[2], None)]
            inp = [(n[2], ())]
        elif kind == "two-hold-one":
            cat = [(n[1], None, None), (n[1], None, None)]
            inp = [(n[1], ())]
        elif kind == "held-cancelled":
            cat = [(c, None, None)]
            inp = [(n[1], (c,))]
        elif kind == "catalogue-019":
            cat = [(n[1], None, c), (n[2], None, None)]
            inp = [(n[2], (c,))]
        elif kind == "merged-019":
            cat = [(n[1], None, c), (n[2], None, c)]
            inp = [(n[1], (c,)), (n[2], (c,))]
        elif kind == "common-019":
            cat = [(n[1], None, None)]
            inp = [(n[1], (99999999,))]
        first = len(catalogue) + 1
        for k, (own, z, cancelled) in enumerate(cat):
            catalogue.append(catalogue_record(leader, fields, i, k, own, z, cancelled))
        for own, cancelled in inp:
            oclc.append(oclc_record(leader, fields, own, cancelled))
        cases.append({"case": i, "kind": kind, "records": list(range(first, first + len(cat))),
                      "own": [own for own, _, _ in cat], "cancelled": sorted({x for _, cs in inp for x in cs}),
                      "takes": n[1] if kind == "held-cancelled" else None})
    for i, kind, order, cat, inp, (leader, fields) in make_chain_cases(real, chains, chain_variants, count):
        first = len(catalogue) + 1
        for k, (own, z, cancelled) in enumerate(cat):
            catalogue.append(catalogue_record(leader, fields, i, k, own, z, cancelled))
        for own, cancelled in inp:
            oclc.append(oclc_record(leader, fields, own, cancelled))
        cases.append({"case": i, "kind": kind, "order": order, "records": list(range(first, first + len(cat))),
                      "own": [own for own, _, _ in cat], "cancelled": sorted({x for _, cs in inp for x in cs}),
                      "takes": None})
    return catalogue, oclc, cases


def chain_case(size, order, variant, base, c):
    """The catalogue and input records of one chain case, the input in file
    order; None when the variant does not apply to chains of this size."""
    n = [base + k for k in range(size + 1)]  # n[1]..n[size]; n[0] a number held as $z only
    cat = [(n[k], None, None) for k in range(1, size + 1)]
    inp = [(n[1], [])] + [(n[k], [n[k - 1]]) for k in range(2, size + 1)]
    common = 99999998
    if variant == "held-cancelled":
        cat[0] = (c, None, None)
        inp[0] = (n[1], [c])
    elif variant == "ring":
        inp[0] = (n[1], [n[size]])
    elif variant == "common-019":
        inp = [(own, cancels + [common]) for own, cancels in inp]
    elif variant == "held-as-z":
        cat[0] = (n[1], n[0], None)
    elif variant == "two-hold-one":
        cat.append((n[1], None, None))
    elif variant == "catalogue-019":
        cat.append((base + 11, None, n[1]))
    elif variant == "shared-019":
        cat.append((base + 12, None, None))
    elif variant == "gap":
        if size < 3:
            return None
        del cat[1]
    ordered = [inp[k] for k in order]
    if variant == "twice":
        at = ordered.index(inp[-1])
        ordered.insert(at + 1, inp[-1])
    elif variant == "held-as-z":
        ordered.append((n[0], []))
    elif variant == "shared-019":
        ordered.insert(0, (base + 12, [n[1]]))
    return cat, [(own, tuple(cancels)) for own, cancels in ordered]


def make_chain_cases(real, sizes, variants, first_case):
    """Chains of each size in every order of the input file, crossed with the
    variants; each case's records made of a real record in turn."""
    import itertools
    out = []
    i = first_case
    for size in sizes:
        for order in itertools.permutations(range(size)):
            for variant in variants:
                k = i - first_case
                made = chain_case(size, order, variant, 60000000 + k * 20, 95000000 + k * 10)
                if made is None:
                    continue
                cat, inp = made
                out.append((i, "chain-%d-%s" % (size, variant), "".join(str(k + 1) for k in order), cat, inp,
                            real[(i - first_case) % len(real)]))
                i += 1
    return out


def flags(n, on):
    return "".join("T" if i in on else "F" for i in range(1, n + 1))


def settings_text(work, dsn, prefix, accounts, retention):
    all_ids = " ".join(str(f * 1000 + c) for f in range(1, 10) for c in range(1, 14))
    return "\n".join([
        "[File]", "Name=%s/oclc.mrc" % work,
        "[Connection]", "DSN=%s" % dsn, "TNP=%s" % prefix, "ZerudidPath=%s/" % work,
        "[Read]", "UID=%s" % accounts[0], "PWD=%s" % accounts[1],
        "[Write]", "UID=%s" % accounts[2], "PWD=%s" % accounts[3],
        "[Miscellaneous]", "OwningLibraryString=1 2", "Happening=1", "BooleansDefaultTrue=TFFFFFFFFF",
        "[Folders]", "FolderForReports=%s/reports/" % work,
        "[General]", "ProductionDefault=False", "FileNameOption=0", "CancelledOclcRetention=%d" % retention,
        "BooleansDefaultTrue=" + flags(40, {15, 17, 19, 20, 21, 22, 24, 25, 32, 34, 35, 40}), "Test0=NONE",
        "[Reports]", "1=All results\t" + all_ids, "2=NONE",
        "[VBase]", "BooleanString=" + flags(40, {1, 2, 10, 11, 20, 35}), "SubjectSubfield2=fast",
        "OtherFields=590 880", "RemoveThese=", "Note040Copy=OCLCQ OCLCO",
        "[OBase]", "BooleanString=" + flags(40, {1, 2, 10, 11, 20}), "SubjectSubfield2=fast", "OtherFields=",
        "RemoveThese=", "Note040Copy=", ""])


class Catalogue:
    """The catalogue's records and history, read straight from its tables."""

    def __init__(self, engine, work, pg):
        self.engine, self.work, self.pg = engine, work, pg

    def query(self, sql):
        if self.engine == "sqlite":
            import sqlite3
            with sqlite3.connect(os.path.join(self.work, "catalogue.sqlite")) as db:
                return [tuple(r) for r in db.execute(sql.replace("T.", "main."))]
        env = dict(os.environ, PGPASSWORD=self.pg["TAMSEL_PG_PASSWORD"])
        out = subprocess.run(["psql", "-h", "127.0.0.1", "-p", self.pg["TAMSEL_PG_PORT"], "-U",
                              self.pg["TAMSEL_PG_USER"], "-d", self.pg["TAMSEL_PG_DATABASE"], "-At", "-F", "\t",
                              "-c", sql.replace("T.", "sweep.")], env=env, check=True, capture_output=True)
        return [tuple(line.split("\t")) for line in out.stdout.decode().splitlines()]

    def history(self):
        return dict((int(a), int(b)) for a, b in
                    self.query("SELECT BIB_ID, COUNT(*) FROM T.BIB_HISTORY GROUP BY BIB_ID"))

    def records(self):
        hexed = "hex(RECORD_SEGMENT)" if self.engine == "sqlite" else "encode(RECORD_SEGMENT, 'hex')"
        parts = collections.defaultdict(list)
        for bib, seq, data in self.query("SELECT BIB_ID, SEQNUM, %s FROM T.BIB_DATA" % hexed):
            parts[int(bib)].append((int(seq), bytes.fromhex(data)))
        return {bib: b"".join(d for _, d in sorted(p)) for bib, p in parts.items()}


def numbers_of(record):
    """A record's OCLC numbers: those of its 035 $a, its 035 $z and its 019s."""
    held = {"a": set(), "z": set(), "019": set()}
    try:
        _, fields = parse(record)
    except (ValueError, IndexError):
        return held
    for tag, text in fields:
        if tag not in ("019", "035"):
            continue
        for piece in text.split(SF)[1:]:
            code, value = piece[:1].decode("latin-1"), piece[1:].decode("latin-1")
            digits = re.sub(r"\D", "", value.split(")", 1)[-1]).lstrip("0")
            if not digits:
                continue
            if tag == "019":
                held["019"].add(int(digits))
            elif code in ("a", "z") and "OCOLC" in value.upper():
                held[code].add(int(digits))
    return held


def without_005(record):
    try:
        leader, fields = parse(record)
    except (ValueError, IndexError):
        return record
    return build(leader, [f for f in fields if f[0] != "005"])


def summary_lines(work, stamp):
    path = os.path.join(work, "reports", "TAMSEL.%s.Report.txt" % stamp)
    lines = open(path, "rb").read().decode("utf-8", "replace").replace("\r", "").split("\n")
    lines = [l for l in lines if not l.startswith("* Run started:") and not l.startswith("* Run ended:")]
    return [as_production(l) for l in lines]


def result_lines(work, stamp):
    path = os.path.join(work, "reports", "TAMSEL.%s.All results.txt" % stamp)
    if not os.path.exists(path):
        return []
    text = open(path, "rb").read().decode("utf-8", "replace").replace("\r", "")
    starts = ("*", "Related to", "No relevant match", "No match found", "Match present", "Paired fields",
              "Non-English", "Publication status", "Record not changed", "Unmatched fields", "880 fields")
    return [as_production(l) for l in text.split("\n") if l.startswith(starts)]


def as_production(line):
    for test, production in (("would have been updated", "updated"), ("would not be updated", "could not be updated"),
                             ("Run performed as test", "Run performed as production"),
                             ("which would have changed it", "which changed it")):
        line = line.replace(test, production)
    return line


def run_program(programs, work, production, env):
    # A run's report names carry its start to the second.
    time.sleep(1.1)
    out = subprocess.run([os.path.join(programs, "tamsel-run"), "-i", os.path.join(work, "Tamsel.INI"),
                          "--production" if production else "--test"], env=env, capture_output=True)
    text = out.stdout.decode("utf-8", "replace")
    match = re.search(r"TAMSEL\.(\d{8}\.\d{6})\.Report\.txt", text)
    if not match:
        sys.exit("tamsel-run gave no summary report:\n" + text + out.stderr.decode("utf-8", "replace"))
    counts = [l for l in text.splitlines() if " records read" in l or " record read" in l]
    return match.group(1), counts[-1] if counts else ""


def run(args):
    work = os.path.abspath(args.work)
    programs = os.path.abspath(args.programs)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "reports"))
    os.makedirs(os.path.join(work, "config"))
    if args.demo:
        # The demo's files, as tools/demo.sh makes and loads them.
        subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_demo_oclc.py"),
                        args.records, os.path.join(work, "oclc.mrc"), os.path.join(work, "catalogue-extra.mrc")],
                       check=True, capture_output=True)
        left_out = {"error.mrc", "utf8_invalid.mrc", "chinese_mangled_multibyte.mrc", "incomplete_esc_seq.mrc",
                    "unordered-directory-entries.mrc", "greekmissingcharsetchange.mrc"}
        files = [p for p in sorted(glob.glob(os.path.join(args.records, "*.mrc")))
                 if not os.path.basename(p).startswith("bad_") and os.path.basename(p) not in left_out]
        files.append(os.path.join(work, "catalogue-extra.mrc"))
        catalogue, oclc, cases = [], list(records(os.path.join(work, "oclc.mrc"))), []
    else:
        kinds = args.kinds.split(",") if args.kinds else KINDS
        chains = [int(k) for k in args.chains.split(",")] if args.chains else []
        if "chains" in kinds:
            kinds.remove("chains")
            chains = chains or [2, 3, 4, 5]
        variants = args.chain_variants.split(",") if args.chain_variants else CHAIN_VARIANTS
        catalogue, oclc, cases = make_cases(real_records(args.records), args.limit, kinds, args.repeat, args.group,
                                            chains, variants)
        with open(os.path.join(work, "catalogue.mrc"), "wb") as f:
            f.write(b"".join(catalogue))
        files = [os.path.join(work, "catalogue.mrc")]
        with open(os.path.join(work, "oclc.mrc"), "wb") as f:
            f.write(b"".join(oclc))

    env = dict(os.environ, ODBCSYSINI=work, ODBCINI=os.path.join(work, "odbc.ini"),
               TAMSEL_CONFIG_DIR=os.path.join(work, "config"))
    pg = {}
    if args.engine == "sqlite":
        driver = subprocess.run("find /usr/lib /usr/local/lib -name libsqlite3odbc.so | head -n 1", shell=True,
                                capture_output=True).stdout.decode().strip()
        open(os.path.join(work, "odbcinst.ini"), "w").write("[SQLite3]\nDriver=%s\n" % driver)
        open(os.path.join(work, "odbc.ini"), "w").write(
            "[sweep]\nDriver=SQLite3\nDatabase=%s/catalogue.sqlite\n" % work)
        load = ["sweep", "", "", "main", "--create"]
        prefix, accounts = "main.", ("reader", "sweep", "cataloger", "sweep")
    else:
        pg = {k: v for k, v in os.environ.items() if k.startswith("TAMSEL_PG_")}
        driver = subprocess.run("find /usr/lib /usr/local/lib -name psqlodbcw.so | head -n 1", shell=True,
                                capture_output=True).stdout.decode().strip()
        open(os.path.join(work, "odbcinst.ini"), "w").write("[PostgreSQL]\nDriver=%s\n" % driver)
        open(os.path.join(work, "odbc.ini"), "w").write(
            "[sweep]\nDriver=PostgreSQL\nServername=127.0.0.1\nPort=%s\nDatabase=%s\n" %
            (pg["TAMSEL_PG_PORT"], pg["TAMSEL_PG_DATABASE"]))
        subprocess.run(["psql", "-h", "127.0.0.1", "-p", pg["TAMSEL_PG_PORT"], "-U", pg["TAMSEL_PG_USER"], "-d",
                        pg["TAMSEL_PG_DATABASE"], "-q", "-c", "DROP SCHEMA IF EXISTS sweep CASCADE"],
                       env=dict(os.environ, PGPASSWORD=pg["TAMSEL_PG_PASSWORD"]), check=True, capture_output=True)
        load = ["sweep", pg["TAMSEL_PG_USER"], "-", "sweep", "--create", "--grant", pg["TAMSEL_PG_READ_USER"],
                pg["TAMSEL_PG_WRITE_USER"]]
        env["TAMSEL_DB_PASSWORD"] = pg["TAMSEL_PG_PASSWORD"]
        prefix = "sweep."
        accounts = (pg["TAMSEL_PG_READ_USER"], pg["TAMSEL_PG_READ_PASSWORD"], pg["TAMSEL_PG_WRITE_USER"],
                    pg["TAMSEL_PG_WRITE_PASSWORD"])
    loaded = subprocess.run([os.path.join(programs, "tamsel-load-catalogue")] + load + files, env=env,
                            capture_output=True)
    if loaded.returncode != 0:
        sys.exit("the load failed:\n" + loaded.stderr.decode("utf-8", "replace"))
    with open(os.path.join(work, "Tamsel.INI"), "w") as f:
        f.write(settings_text(work, "sweep", prefix, accounts, args.retention))

    db = Catalogue(args.engine, work, pg)
    start = db.records()
    if args.demo:
        cases = [{"case": 0, "kind": "demo", "records": sorted(start), "own": [], "cancelled": [], "takes": None}]
        catalogue = list(start)
    held_at_load = {bib: numbers_of(text)["a"] for bib, text in start.items()}
    snapshots = {"load": {"history": db.history()}}
    stamps = {}
    stamps["test"], last_test = run_program(programs, work, False, env)
    snapshots["test"] = {"history": db.history()}
    texts = {}
    for r in (1, 2, 3):
        stamps[r], _ = run_program(programs, work, True, env)
        snapshots[r] = {"history": db.history()}
        texts[r] = db.records()

    all_cancelled = {x for case in cases for x in case["cancelled"]}
    problems = collections.Counter()
    examples = collections.defaultdict(list)

    def problem(kind, what, detail):
        problems[what] += 1
        if len(examples[what]) < 5:
            examples[what].append("%s: %s" % (kind, detail))

    def archive_copies(stamp):
        path = os.path.join(work, "reports", "TAMSEL.%s.All results.archive.mrc" % stamp)
        return len(list(records(path))) if os.path.exists(path) else 0

    def updated(stamp):
        for line in summary_lines(work, stamp):
            found = re.match(r"\s*(\d+) records? (?:would have been )?updated$", line)
            if found:
                return int(found.group(1))
        return 0

    writes = collections.Counter()
    by_record_kind = {}
    for case in cases:
        for bib in case["records"]:
            by_record_kind[bib] = case["kind"]
    previous = snapshots["test"]["history"]
    if previous != snapshots["load"]["history"]:
        problem("-", "test run wrote", "history rows changed")
    max_writes = 0
    before = start
    for r in (1, 2, 3):
        now = snapshots[r]["history"]
        for bib in now:
            delta = now[bib] - previous.get(bib, 0)
            if delta > 0 and without_005(texts[r].get(bib, b"")) == without_005(before.get(bib, b"")):
                # Written once, the write itself changed nothing; more often,
                # the run's writes undid one another.
                problem(by_record_kind.get(bib, "?"),
                        "record written once and left as it was" if delta == 1 else
                        "record written more than once and left as it was",
                        "record %d written %d time(s) in run %d" % (bib, delta, r))
            if delta > 0:
                writes[r] += delta
                max_writes = max(max_writes, delta)
                if delta > 1:
                    problem(by_record_kind.get(bib, "?"), "record written more than once in a run",
                            "record %d written %d times in run %d" % (bib, delta, r))
                if r > 1:
                    problem(by_record_kind.get(bib, "?"), "record written by run 2 or 3",
                            "record %d in run %d" % (bib, r))
        previous = now
        before = texts[r]
    for r in (1, 3):
        for bib, own in held_at_load.items():
            held = numbers_of(texts[r].get(bib, b""))
            kept = held["a"] | held["z"] | (held["019"] if args.retention in (0, 2) else set())
            for number in own - kept:
                if args.retention == 3 and number in all_cancelled:
                    continue
                problem(by_record_kind.get(bib, "?"), "own OCLC number lost",
                        "record %d lost %d after run %d" % (bib, number, r))
    for case in cases:
        if case["takes"] is not None:
            bib = case["records"][0]
            if numbers_of(texts[1][bib])["a"] != {case["takes"]}:
                problem(case["kind"], "record held under a cancelled number did not take the current one",
                        "record %d holds %s" % (bib, sorted(numbers_of(texts[1][bib])["a"])))
    test_summary = summary_lines(work, stamps["test"])
    first_summary = summary_lines(work, stamps[1])
    if test_summary != first_summary:
        for line in sorted(set(test_summary) ^ set(first_summary)):
            problem("-", "test run's summary differs from the first production run's",
                    ("test: " if line in test_summary else "production: ") + line)
    test_results = result_lines(work, stamps["test"])
    first_results = result_lines(work, stamps[1])
    if collections.Counter(test_results) != collections.Counter(first_results):
        diff = (collections.Counter(test_results) - collections.Counter(first_results)) + \
               (collections.Counter(first_results) - collections.Counter(test_results))
        for line in sorted(diff):
            problem("-", "test run's result lines differ from the first production run's", line)

    result = {
        "engine": args.engine, "retention": args.retention, "programs": programs,
        "cases": len(cases), "kinds": dict(collections.Counter(c["kind"] for c in cases)),
        "catalogue records": len(catalogue), "input records": len(oclc),
        "writes by run": {str(r): writes[r] for r in (1, 2, 3)}, "most writes of one record in one run": max_writes,
        "records updated by run": {str(r): updated(stamps[r]) for r in ("test", 1, 2, 3)},
        "archive copies by run": {str(r): archive_copies(stamps[r]) for r in (1, 2, 3)},
        "problems": dict(problems), "examples": dict(examples), "stamps": {str(k): v for k, v in stamps.items()},
        "test run's last line": last_test,
    }
    with open(os.path.join(work, "result.json"), "w") as f:
        json.dump(result, f, indent=1)
    with open(os.path.join(work, "cases.json"), "w") as f:
        json.dump(cases, f)
    with open(os.path.join(work, "final.json"), "w") as f:
        json.dump({str(bib): without_005(text).hex() for bib, text in texts[3].items()}, f)
    print(json.dumps(result, indent=1))


def compare(args):
    a, b = os.path.abspath(args.first), os.path.abspath(args.second)
    cases = json.load(open(os.path.join(a, "cases.json")))
    final = [json.load(open(os.path.join(w, "final.json"))) for w in (a, b)]
    stamps = [json.load(open(os.path.join(w, "result.json")))["stamps"] for w in (a, b)]
    differing = collections.Counter()
    records = collections.Counter()
    for case in cases:
        for bib in case["records"]:
            records[case["kind"]] += 1
            if final[0].get(str(bib)) != final[1].get(str(bib)):
                differing[case["kind"]] += 1
    out = {"records by kind": dict(records), "records whose final text differs, by kind": dict(differing)}
    for run in ("test", "1", "2", "3"):
        lines = [summary_lines(w, s[run]) for w, s in zip((a, b), stamps)]
        out["summary lines of run %s only in the first" % run] = sorted(set(lines[0]) - set(lines[1]))
        out["summary lines of run %s only in the second" % run] = sorted(set(lines[1]) - set(lines[0]))
        results = [collections.Counter(result_lines(w, s[run])) for w, s in zip((a, b), stamps)]
        out["result lines of run %s only in the first" % run] = sorted((results[0] - results[1]).elements())
        out["result lines of run %s only in the second" % run] = sorted((results[1] - results[0]).elements())
    print(json.dumps(out, indent=1, ensure_ascii=False))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("run")
    r.add_argument("--programs", required=True)
    r.add_argument("--work", required=True)
    r.add_argument("--engine", choices=("sqlite", "postgresql"), default="sqlite")
    r.add_argument("--retention", type=int, choices=(0, 1, 2, 3), default=2)
    r.add_argument("--limit", type=int)
    r.add_argument("--kinds", help="kinds of case, joined by commas (all when not given)")
    r.add_argument("--repeat", type=int, default=1, help="each real record stands for this many cases")
    r.add_argument("--group", type=int, default=1,
                   help="this many consecutive cases share their cancelled number (\"c\")")
    r.add_argument("--chains", help="lengths of chains, joined by commas (2 to 5)")
    r.add_argument("--chain-variants", help="variants of the chains, joined by commas (all when not given)")
    r.add_argument("--demo", action="store_true")
    r.add_argument("--records", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "..", "..", "shared", "data", "records"))
    c = sub.add_parser("compare")
    c.add_argument("first")
    c.add_argument("second")
    args = parser.parse_args()
    run(args) if args.command == "run" else compare(args)


if __name__ == "__main__":
    main()
