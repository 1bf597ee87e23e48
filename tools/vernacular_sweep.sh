#!/usr/bin/env bash
# The vernacular property over every pair, by hand: the property test of
# whole runs (tests/run/vernacular_property_test.cpp) and the match's work
# on every neighbour of every linked field
# (tests/run/vernacular_twins_property_test.cpp), which the suite runs on a
# sample, run here on all of their pairs in the release build, with
# TAMSEL_VERNACULAR_SWEEP=all.
#
#   tools/vernacular_sweep.sh [build dir] [engines]
#
# The build dir is build/release unless told (configured with
# -DTAMSEL_TESTS=ON). Engines: SQLite (the default), or "SQLite PostgreSQL"
# (in any case)
# with a PostgreSQL cluster's environment exported (tools/pg-test-cluster.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
engines=${2:-SQLite}
tests=$build/tests/run/run_tests
[ -x "$tests" ] || { echo "no $tests: configure with -DTAMSEL_TESTS=ON and build first" >&2; exit 1; }
filter="VernacularTwinsProperty.*"
for engine in $engines; do
  # The test names spell the engines one way; take them in any case, and
  # refuse a name that would silently match no configuration.
  case "${engine,,}" in
    sqlite) engine=SQLite ;;
    postgresql) engine=PostgreSQL ;;
    *) echo "unknown engine \"$engine\": SQLite or PostgreSQL" >&2; exit 2 ;;
  esac
  filter="$filter:*VernacularPropertyTest.*/$engine"
done
TAMSEL_VERNACULAR_SWEEP=all "$tests" --gtest_filter="$filter"
