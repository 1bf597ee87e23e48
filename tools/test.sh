#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer and UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TAMSEL_TEST_BUILD:-build/test}
# The window tests run on Qt's offscreen platform: no display needed.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMSEL_SANITIZE=ON -DTAMSEL_TESTS=ON >/dev/null
cmake --build "$build" --parallel

# A throw-away PostgreSQL cluster for the catalogue tests; without PostgreSQL
# the tests skip their PostgreSQL cases, except in continuous integration (CI
# set), where a cluster that cannot start fails the run with the reason.
pgdir=$(mktemp -d /tmp/tamsel-pg.XXXXXX)
trap 'bash tools/pg-test-cluster.sh stop "$pgdir"' EXIT
pgenv=$(bash tools/pg-test-cluster.sh start "$pgdir")
while IFS= read -r line; do [ -n "$line" ] && export "${line?}"; done <<<"$pgenv"

ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
