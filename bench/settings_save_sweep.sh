#!/usr/bin/env bash
# Saves of a group-shared settings file that race, are cut short or are read
# while they write, side by side for two builds, under real accounts of one
# group. Run by hand as the superuser (it makes the accounts and the group
# once):
#   bash bench/settings_save_sweep.sh <other tree> [trials]
# where <other tree> is another clone with a release build (for example the
# main branch as it was); this tree's release build is the other side, and
# loads the demo catalogue (as tools/demo.sh does) that the windows read
# their lists from.
set -euo pipefail
cd "$(dirname "$0")/.."
other=${1:?usage: settings_save_sweep.sh <other tree> [trials]}
trials=${2:-20}
[ "$(id -u)" = 0 ] || { echo "run it as the superuser: it takes the accounts of a group" >&2; exit 1; }

# The accounts: three members of one group, and the group.
getent group tsavers >/dev/null || groupadd tsavers
for user in tsave1 tsave2 tsave3; do
  id "$user" >/dev/null 2>&1 || useradd --no-create-home --shell /usr/sbin/nologin -G tsavers "$user"
done
group=$(getent group tsavers | cut -d: -f3)
as() { echo "--as $(id -u "$1"):$(id -g "$1"):$group"; }

work=$(mktemp -d /tmp/tamsel-save-sweep.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 0711 "$work"

# The demo catalogue, as tools/demo.sh loads it, readable by the group.
demo=$work/demo
mkdir -p "$demo"
driver=$(find /usr/lib /usr/local/lib -name libsqlite3odbc.so 2>/dev/null | head -n 1)
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$demo/odbcinst.ini"
printf '[tamsel_demo]\nDriver=SQLite3\nDatabase=%s\n' "$demo/catalogue.sqlite" > "$demo/odbc.ini"
export ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini
records=../shared/data/records
python3 tools/make_demo_oclc.py "$records" "$demo/oclc-demo.mrc" "$demo/catalogue-extra.mrc"
files=()
for f in "$records"/*.mrc; do
  case "$(basename "$f")" in
    bad_*|error.mrc|utf8_invalid.mrc|chinese_mangled_multibyte.mrc|incomplete_esc_seq.mrc|\
    unordered-directory-entries.mrc|greekmissingcharsetchange.mrc) ;;
    *) files+=("$f") ;;
  esac
done
build/release/programs/tamsel-load-catalogue tamsel_demo "" "" main --create "${files[@]}" "$demo/catalogue-extra.mrc" \
  > /dev/null 2>&1
chmod -R o+rX "$demo"

. bench/settings_race_build.sh
build_settings_race "$other" "$work/race-other"
build_settings_race "$PWD" "$work/race-this"

# The demo's settings, the sign-ons left to each member's own default file,
# as a library's staff keep them.
template=$work/template.ini
printf '%s\n' "[File]" "Name=$demo/oclc-demo.mrc" "[Connection]" "DSN=tamsel_demo" "TNP=main." "ZerudidPath=$demo/" \
  "[Miscellaneous]" "OwningLibraryString=1 2" "Happening=1" "BooleansDefaultTrue=TFFFFFFFFF" "[Folders]" \
  "FolderForReports=$work/reports/" "[General]" "ProductionDefault=False" "FileNameOption=0" \
  "CancelledOclcRetention=2" "[Subfield5]" "5=F" > "$template"
chmod 644 "$template"
for user in tsave1 tsave2 tsave3; do
  config=$work/config-$user
  mkdir -p "$config"
  printf '[Read]\nUID=reader\nPWD=demo\n[Write]\nUID=cataloger\nPWD=demo\n' > "$config/DravikDefaultConnection.ini"
  chown -R "$user" "$config"
  chmod 0700 "$config"
done

for side in other this; do
  race=$work/race-$side
  echo "== $side"
  for mode in 775 2775 1775; do
    shared=$work/shared-$side-$mode
    mkdir -p "$shared"
    chgrp tsavers "$shared"
    chmod "$mode" "$shared"
    for saver in tsave1 tsave2; do
      for kind in presenters window; do
        # Each window in a process of its own: the race forks them, each as
        # the account the race runs under (the file's owner, tsave1, whose
        # saves replace the file, or another member, tsave2, whose saves are
        # written into it); the file is tsave1's, 664.
        n=$trials
        [ "$kind" = window ] && n=$(( (trials + 3) / 4 ))
        echo -n "folder $mode, $saver saves, $kind: "
        ( cd "$shared" && touch race.ini && chown tsave1:tsavers race.ini && chmod 664 race.ini )
        TAMSEL_CONFIG_DIR=$work/config-$saver "$race" $(as $saver) "$kind" "$template" "$shared" "$n" | tail -1
        echo "  left beside the file: $(ls -A "$shared" | grep -v -x -e race.ini | wc -l);" \
          "race.ini $(stat -c '%U:%G %a' "$shared/race.ini")"
        rm -f "$shared"/race.ini.*
      done
    done
    # A member's save cut short by the size limit at every length between
    # the old text and the new, then read by another member.
    file=$shared/cut.ini
    old=$'; staff\n[Saves]\nP0=s\n[Z]\nend=1\n'
    new=$(printf 'l%.0s' $(seq 1 120))
    cut=0; whole=0; refused=0; left=0
    for limit in $(seq ${#old} $(( ${#old} + ${#new} ))); do
      printf '%s' "$old" > "$file"
      chown tsave1:tsavers "$file"
      chmod 664 "$file"
      status=0
      TAMSEL_CONFIG_DIR=$work/config-tsave2 prlimit --fsize="$limit" "$race" $(as tsave2) save "$file" "$new" \
        >/dev/null 2>&1 || status=$?
      # What the next reader, another member, reads.
      text=$(TAMSEL_CONFIG_DIR=$work/config-tsave3 "$race" $(as tsave3) read "$file" 0.001 >/dev/null; cat "$file")
      if [ "$text" = "${old%$'\n'}" ] || [ "$text" = "$(printf '; staff\n[Saves]\nP0=%s\n[Z]\nend=1' "$new")" ]; then
        whole=$((whole + 1))
      else
        cut=$((cut + 1))
      fi
      [ "$status" = 0 ] || refused=$((refused + 1))
      left=$((left + $(ls -A "$shared" | grep -c '^cut\.ini\.' || true)))
      rm -f "$shared"/cut.ini.*
    done
    echo "folder $mode, a member's save under a size limit at every length: $whole whole, $cut left cut" \
      "($refused saves not done, $left files left beside it)"
    # Readers while a member saves again and again, written into the file.
    file=$shared/read.ini
    printf '; staff\n[Saves]\nP0=s\n[Z]\nend=1\n' > "$file"
    chown tsave1:tsavers "$file"
    chmod 664 "$file"
    TAMSEL_CONFIG_DIR=$work/config-tsave2 "$race" $(as tsave2) flip "$file" 3 > "$work/flip" &
    echo -n "folder $mode, reads while a member saves: "
    TAMSEL_CONFIG_DIR=$work/config-tsave3 "$race" $(as tsave3) read "$file" 3
    wait
    echo "  ($(cat "$work/flip"))"
  done
done
