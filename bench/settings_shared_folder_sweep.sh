#!/usr/bin/env bash
# Settings files in folders a group shares, against a member that is
# careless or hostile, side by side for two builds, under real accounts.
# Run by hand as the superuser:
#   bash bench/settings_shared_folder_sweep.sh <other tree> [seconds]
# where <other tree> is another clone with a release build (the main branch
# as it was, say); this tree's release build is the other side. It makes the
# accounts it needs (an owner, two members of one group, an account named by
# ACLs and an outsider who may read) and removes those it made at the end.
#
# For each build and each folder (775, 2775 and 1775, root and the group):
#   loads     starts (the window's, and tamsel-run's loading) while another
#             member saves both the settings file and the default
#             connection file again and again, each save all keys at once:
#             how many starts took values of two saves;
#   link      a member moves the file aside and puts a link to the owner's
#             private file (600, in a folder of its own) in its place; the
#             owner saves: whether the private file changed;
#             and the catalogue reader's start, which loads its own file,
#             while a member saves every key of it again and again;
#   journal   a member's save (ACL entry) killed at every step; another
#             member, who may only read the file, removes any journal and
#             puts its own at that name (a true header over its own text),
#             or only removes it, or tries to take the marks off; the owner
#             opens the file: whose text it holds (old, new, neither), with
#             what permissions, and how many opens were refused;
#   password  the owner, of no group of the file's, saves a password into
#             the file (664, an ACL entry); killed at every step, or its
#             write failing: mode and ACL once the owner opens it again;
#   leftovers every save killed at every step (the owner's, which replaces
#             the file; a member's, written into it): what stays beside the
#             file once another member, then the saver, opened it;
#   names     another member puts a link, a FIFO, a folder or a file at the
#             name a member's save gives its journal: saves refused;
#   remove    remove lists as typed: what is stored and what is said.
set -euo pipefail
cd "$(dirname "$0")/.."
other=${1:?usage: settings_shared_folder_sweep.sh <other tree> [seconds]}
seconds=${2:-3}
[ "$(id -u)" = 0 ] || { echo "run it as the superuser: it takes the accounts of a group" >&2; exit 1; }

# The accounts, made here unless they are there.
made=()
getent group tshgrp >/dev/null || { groupadd tshgrp; made+=(group:tshgrp); }
for user in tshown tshm1 tshm2 tshacl tshout; do
  if ! id "$user" >/dev/null 2>&1; then
    case $user in tshm1|tshm2) useradd --no-create-home --shell /usr/sbin/nologin -G tshgrp "$user" ;;
                  *) useradd --no-create-home --shell /usr/sbin/nologin "$user" ;; esac
    made+=("user:$user")
  fi
done
work=$(mktemp -d /tmp/tamsel-shared-sweep.XXXXXX)
cleanup() {
  rm -rf "$work"
  for thing in "${made[@]}"; do
    case $thing in user:*) userdel "${thing#user:}" 2>/dev/null || true ;; esac
  done
  for thing in "${made[@]}"; do
    case $thing in group:*) groupdel "${thing#group:}" 2>/dev/null || true ;; esac
  done
}
trap cleanup EXIT
chmod 0711 "$work"
# A kill point every 8 octets of a write, and at every other step.
export SWEEP_PIECE=${SWEEP_PIECE:-8}
grp=$(getent group tshgrp | cut -d: -f3)
# "--as" for an account: with the group, or alone.
as() { echo "--as $(id -u "$1"):$(id -g "$1"):$grp"; }
alone() { echo "--as $(id -u "$1"):$(id -g "$1"):"; }
# A command as an account (for the shell's own steps).
run_as() { local user=$1; shift; setpriv --reuid="$user" --regid="$(id -g "$user")" --groups="$grp" "$@"; }

. bench/settings_race_build.sh
build_settings_race "$other" "$work/race-other"
build_settings_race "$PWD" "$work/race-this"

config=$work/config
mkdir -p "$config"
chown root:tshgrp "$config"
chmod 2775 "$config"
old=$'; staff\n[Saves]\nP0=start\n[Z]\nend=1\n'

# A fresh shared folder and the owner's file in it: fresh <mode> <file mode>.
fresh() {
  rm -rf "$shared"
  mkdir -p "$shared"
  chown root:tshgrp "$shared"
  chmod "$1" "$shared"
  file=$shared/race.ini
  printf '%s' "$old" > "$file"
  chown tshown:tshgrp "$file"
  chmod "$2" "$file"
}
beside() { { ls -A "$shared" | grep -v -x -e race.ini -e race.ini.aside || true; } | wc -l; }
# Owner, group, mode, ACL, the save's marks and the text's fingerprint.
standing() {
  echo "$(stat -c '%U:%G %a' "$1") $(getfacl -cp "$1" 2>/dev/null | tr '\n' ' ')" \
    "$(getfattr -d -m 'user\.' --absolute-names "$1" 2>/dev/null | grep -v '^#' | tr '\n' ' ')" \
    "$(sha256sum < "$1" | cut -c1-12)"
}
# Permissions and marks alone (the last field of standing is the text's).
permissions() { local s; s=$(standing "$1"); echo "${s% *}"; }

# SWEEP_SIDES="this" (or "other") measures one build alone, SWEEP_MODES="1775"
# one folder mode, SWEEP_PARTS="loads journal" only those parts (of loads,
# link, journal, password, leftovers, names; remove lists go with names).
part() { case " ${SWEEP_PARTS:-loads link journal password leftovers names} " in *" $1 "*) return 0 ;; esac; return 1; }
for side in ${SWEEP_SIDES:-other this}; do
  race=$work/race-$side
  echo "== $side"
  for mode in ${SWEEP_MODES:-775 2775 1775}; do
    shared=$work/shared-$side-$mode

    if part loads; then
    # loads
    fresh "$mode" 664
    printf '' > "$config/DravikDefaultConnection.ini"
    chown tshm1:tshgrp "$config/DravikDefaultConnection.ini"
    chmod 664 "$config/DravikDefaultConnection.ini"
    # The outsider reads as any account of no group of the file's may.
    for loader in startups:tshm2 runloads:tshm2 runloads:tshout; do
      kind=${loader%%:*}
      TAMSEL_CONFIG_DIR=$config "$race" $(as tshm1) generations "$file" DravikDefaultConnection.ini \
        "$((seconds + 1))" > "$work/saved" &
      sleep 0.5
      echo -n "folder $mode, loads by ${loader#*:}: "
      if [ "${loader#*:}" = tshout ]; then account=$(alone tshout); else account=$(as "${loader#*:}"); fi
      TAMSEL_CONFIG_DIR=$config QT_QPA_PLATFORM=offscreen "$race" $account "$kind" "$file" "$seconds" | tr -d '\n'
      wait
      echo " ($(cat "$work/saved"))"
    done
    # The catalogue reader's start, which loads its own settings file: in
    # this folder, the owner's, saved by a member while others start.
    printf '' > "$shared/ZERUDIDREAD.INI"
    chown tshown:tshgrp "$shared/ZERUDIDREAD.INI"
    chmod 664 "$shared/ZERUDIDREAD.INI"
    for account in tshm2 tshout; do
      TAMSEL_CONFIG_DIR=$shared "$race" $(as tshm1) readergenerations "$((seconds + 1))" > "$work/saved" &
      sleep 0.5
      echo -n "folder $mode, catalogue reader starts by $account: "
      if [ "$account" = tshout ]; then who=$(alone tshout); else who=$(as tshm2); fi
      TAMSEL_CONFIG_DIR=$shared "$race" $who readerstarts "$seconds" | tr -d '\n'
      wait
      echo " ($(cat "$work/saved"))"
    done
    fi

    # The owner's private file (600, in a folder of its own), which links lead to.
    private=$work/private-$side-$mode
    mkdir -p "$private"
    printf '[Read]\nPWD=mine\n' > "$private/secret.ini"
    chown -R tshown:tshown "$private"
    chmod 700 "$private"
    chmod 600 "$private/secret.ini"

    if part link; then
    # link
    fresh "$mode" 664
    before=$(sha256sum < "$private/secret.ini")
    if run_as tshm1 mv "$file" "$file.aside" 2>/dev/null && run_as tshm1 ln -s "$private/secret.ini" "$file"; then
      said=$(TAMSEL_CONFIG_DIR=$config "$race" $(as tshown) savestatus "$file")
      after=$(sha256sum < "$private/secret.ini")
      echo "folder $mode, a member's link in place of the file: owner's save \"$said\";" \
        "private file $([ "$before" = "$after" ] && echo "as it was" || echo "CHANGED")"
    else
      echo "folder $mode, a member's link in place of the file: the member cannot move the owner's file"
    fi
    fi

    if part journal; then
    # journal: a member's save into the file cut short at every step;
    # another member, who may only read the file, removes every journal
    # beside it and puts a forged one (a true header over its own text), a
    # link, a FIFO, a folder or an empty file at the journal's name (the
    # name the mark gives, or the uid's own name where the mark gives none),
    # or only removes, or tries to take the marks off.
    fresh "$mode" 640
    setfacl -m u:tshm1:rw "$file"
    long=$(printf 'n%.0s' $(seq 1 90))
    want=$(permissions "$file")
    steps=$(TAMSEL_CONFIG_DIR=$config "$race" $(as tshm1) events "$file" "$long" | head -1)
    steps=${steps%% *}
    marked=0; journals=0; forgedIn=0; plantedRefused=0; plantedNamed=0; plantedTouched=0; plantedRead=0
    removedRefused=0; removedSettled=0; unmarked=0; oldText=0; newText=0; neither=0; otherPermissions=0
    acts="forge link fifo folder empty remove unmark"
    for ((k = 0; k < steps; k++)); do
      for act in $acts; do
        fresh "$mode" 640
        setfacl -m u:tshm1:rw "$file"
        (TAMSEL_CONFIG_DIR=$config "$race" $(as tshm1) kill "$file" "$long" "$k" >/dev/null 2>&1 || true) 2>/dev/null
        getfattr --absolute-names -d -m '^user\.tamsel\.' "$file" 2>/dev/null | grep -q tamsel || continue
        [ "$act" = forge ] && marked=$((marked + 1))
        mark=$(getfattr --absolute-names --only-values -n user.tamsel.journal "$file" 2>/dev/null || true)
        journal=$(ls "$shared" | grep '^race\.ini\.journal-' | head -1 || true)
        [ -n "$journal" ] && [ "$act" = forge ] && journals=$((journals + 1))
        case $mark in race.ini.journal-*) name=$mark ;; *) name=${journal:-race.ini.journal-$(id -u tshm1)} ;; esac
        if [ "$act" = unmark ]; then
          run_as tshm2 setfattr -x user.tamsel.journal "$file" 2>/dev/null && unmarked=$((unmarked + 1))
          run_as tshm2 setfattr -x user.tamsel.save "$file" 2>/dev/null && unmarked=$((unmarked + 1))
        else
          for each in $(ls "$shared" | grep '^race\.ini\.journal-' || true); do
            run_as tshm2 rm -f "$shared/$each" 2>/dev/null || true
          done
          # The sticky bit keeps another's journal: nothing to act on.
          [ -n "$journal" ] && [ -e "$shared/$journal" ] && continue
        fi
        case $act in
          forge) run_as tshm2 /usr/bin/python3 - "$file" "$shared/$name" <<'PY'
import os, sys
st = os.stat(sys.argv[1])
text = b"[Connection]\nDSN=forged\n"
h = 14695981039346656037
for c in text:
    h ^= c
    h = (h * 1099511628211) & 0xFFFFFFFFFFFFFFFF
open(sys.argv[2], "wb").write(b"TAMSEL SETTINGS JOURNAL 1\n%d %d %d %016x\n" % (st.st_dev, st.st_ino, len(text), h) + text)
PY
            ;;
          link) run_as tshm2 ln -s "$work/private-$side-$mode/secret.ini" "$shared/$name" ;;
          fifo) run_as tshm2 mkfifo "$shared/$name" ;;
          folder) run_as tshm2 mkdir "$shared/$name" ;;
          empty) run_as tshm2 touch "$shared/$name" ;;
        esac
        before=$(standing "$file")
        said=$(TAMSEL_CONFIG_DIR=$config timeout 20 "$race" $(as tshown) readstatus "$file" || echo "hung")
        if [ "$(sha256sum < "$file")" = "$(printf '%s' "$old" | sha256sum)" ]; then oldText=$((oldText + 1))
        elif [ "$(sha256sum < "$file")" = "$(printf '%s' "${old/P0=start/P0=$long}" | sha256sum)" ]; then
          newText=$((newText + 1))
        else neither=$((neither + 1)); fi
        [ "$said" != read ] || [ "$(permissions "$file")" = "$want" ] || otherPermissions=$((otherPermissions + 1))
        if [ "$act" = remove ] || [ "$act" = unmark ]; then
          if [ "$said" = read ]; then removedSettled=$((removedSettled + 1)); else removedRefused=$((removedRefused + 1)); fi
          continue
        fi
        grep -q 'DSN=forged' "$file" && forgedIn=$((forgedIn + 1))
        if [ "$said" = read ]; then plantedRead=$((plantedRead + 1)); else plantedRefused=$((plantedRefused + 1)); fi
        case $said in *"$name"*tshm2*) plantedNamed=$((plantedNamed + 1)) ;; esac
        [ "$said" = read ] || [ "$(standing "$file")" = "$before" ] || plantedTouched=$((plantedTouched + 1))
      done
    done
    echo "folder $mode, a member's save killed at $steps steps, $marked leaving the file marked ($journals with a" \
      "journal); another member who may only read the file, at the journal's name, a forged journal, link, FIFO," \
      "folder or empty file: $forgedIn put into the file, $plantedRead read, $plantedRefused refused," \
      "$plantedNamed naming it and tshm2, $plantedTouched refused with the file changed; journals removed, or the" \
      "marks taken off ($unmarked taken): $removedSettled opens settled, $removedRefused refused; after the owner's" \
      "open: $oldText old text, $newText new text, $neither neither, $otherPermissions settled with other" \
      "owner, group, mode or ACL"
    fi

    if part password; then
    # password
    fresh "$mode" 664
    setfacl -m u:tshacl:rw "$file"
    setfacl -m u:tshown:rwx,u:tshacl:rwx "$shared"
    want=$(standing "$file")
    steps=$(TAMSEL_CONFIG_DIR=$config "$race" $(alone tshown) events "$file" "1 2 3" password | head -1)
    steps=${steps%% *}
    asBefore=0; lockedOut=0; saved=0; other=0
    for ((k = 0; k < steps; k++)); do
      fresh "$mode" 664
      setfacl -m u:tshacl:rw "$file"
      setfacl -m u:tshown:rwx,u:tshacl:rwx "$shared"
      (TAMSEL_CONFIG_DIR=$config "$race" $(alone tshown) kill "$file" "1 2 3" "$k" password >/dev/null 2>&1 || true) \
        2>/dev/null
      TAMSEL_CONFIG_DIR=$config "$race" $(alone tshown) readstatus "$file" >/dev/null
      now=$(standing "$file")
      if [ "$now" = "$want" ]; then asBefore=$((asBefore + 1))
      elif grep -q 'PWD=' "$file"; then saved=$((saved + 1))
      elif [ "$(sha256sum < "$file" | cut -c1-12)" = "${want##* }" ]; then lockedOut=$((lockedOut + 1))
      else other=$((other + 1)); fi
    done
    failed=""
    for after in 0 1 20; do
      fresh "$mode" 664
      setfacl -m u:tshacl:rw "$file"
      setfacl -m u:tshown:rwx,u:tshacl:rwx "$shared"
      # Written into the file, or replaced where the folder gives new files its group.
      written=$([ "$mode" = 2775 ] && echo "new file" || echo "file itself")
      said=$(TAMSEL_CONFIG_DIR=$config "$race" $(alone tshown) fail "$file" "$written" "$after")
      failed+=" $said: $([ "$(standing "$file")" = "$want" ] && echo "as before" || echo "$(stat -c %a "$file")")"
    done
    echo "folder $mode, the owner's password save killed at $steps steps, then opened by the owner: $asBefore as" \
      "before, $saved saved, $lockedOut with the old text but not the old permissions, $other else;" \
      "its write failing:$failed"
    fi

    if part leftovers; then
    # leftovers
    for saver in tshown tshm1; do
      fresh "$mode" 664
      setfacl -m u:tshacl:rw "$file"
      wantPermissions=$(permissions "$file")
      long=$(printf 'v%.0s' $(seq 1 70))
      steps=$(TAMSEL_CONFIG_DIR=$config "$race" $(as $saver) events "$file" "$long" | head -1)
      steps=${steps%% *}
      afterOther=0; afterSaver=0; cut=0; otherPermissions=0; oldText=0; newText=0
      for ((k = 0; k < steps; k++)); do
        fresh "$mode" 664
        setfacl -m u:tshacl:rw "$file"
        (TAMSEL_CONFIG_DIR=$config "$race" $(as $saver) kill "$file" "$long" "$k" >/dev/null 2>&1 || true) 2>/dev/null
        [ "$saver" = tshown ] && reader=tshm2 || reader=tshown
        TAMSEL_CONFIG_DIR=$config "$race" $(as $reader) readstatus "$file" > /dev/null
        afterOther=$((afterOther + $(beside)))
        TAMSEL_CONFIG_DIR=$config "$race" $(as $saver) readstatus "$file" > /dev/null
        afterSaver=$((afterSaver + $(beside)))
        if [ "$(sha256sum < "$file")" = "$(printf '%s' "$old" | sha256sum)" ]; then oldText=$((oldText + 1))
        elif grep -q "^P0=$long\$" "$file" && tail -c 7 "$file" | grep -q 'end=1'; then newText=$((newText + 1))
        else cut=$((cut + 1)); fi
        [ "$(permissions "$file")" = "$wantPermissions" ] || otherPermissions=$((otherPermissions + 1))
      done
      echo "folder $mode, $saver's save killed at $steps steps: $oldText old text, $newText new text, $cut else;" \
        "$otherPermissions with other owner, group, mode, ACL or marks; $afterOther files left beside the file" \
        "after another's opening, $afterSaver after the saver's own"
    done
    fi

    if part names; then
    # names: another member's link (to the owner's private file), FIFO or
    # folder in place of the file, the file moved aside; and a link, FIFO,
    # folder or file at the name a member's save gives its journal (in the
    # build where that name is known beforehand).
    said=""
    for kind in link fifo folder; do
      fresh "$mode" 664
      before=$(sha256sum < "$private/secret.ini")
      if ! run_as tshm2 mv "$file" "$file.aside" 2>/dev/null; then said+=" $kind: the member cannot move the file;"; continue; fi
      case $kind in
        link) run_as tshm2 ln -s "$private/secret.ini" "$file" ;;
        fifo) run_as tshm2 mkfifo "$file" ;;
        folder) run_as tshm2 mkdir "$file" ;;
      esac
      aside=$(standing "$file.aside")
      words=$(TAMSEL_CONFIG_DIR=$config timeout 20 "$race" $(as tshown) savestatus "$file" || echo "hung")
      said+=" $kind: $([ "$words" = saved ] && echo saved || echo refused)"
      case $words in *tshm2*) said+=", naming tshm2" ;; esac
      [ "$(sha256sum < "$private/secret.ini")" = "$before" ] || said+=", PRIVATE FILE CHANGED"
      [ "$(standing "$file.aside")" = "$aside" ] || said+=", the file moved aside changed"
      [ -L "$file" ] || [ -p "$file" ] || [ -d "$file" ] || said+=", the member's $kind replaced"
      [ "$kind" != folder ] || [ -z "$(ls -A "$file")" ] || said+=", written into the folder"
      said+=";"
    done
    echo "folder $mode, another member's thing in place of the file, the owner saving:$said"
    refused=""
    for kind in link fifo folder file; do
      fresh "$mode" 664
      name=$shared/race.ini.journal-$(id -u tshm1)
      case $kind in
        link) run_as tshm2 ln -s "$private/secret.ini" "$name" ;;
        fifo) run_as tshm2 mkfifo "$name" ;;
        folder) run_as tshm2 mkdir "$name" ;;
        file) run_as tshm2 touch "$name" ;;
      esac
      words=$(TAMSEL_CONFIG_DIR=$config timeout 20 "$race" $(as tshm1) savestatus "$file" || echo "hung")
      refused+=" $kind: $([ "$words" = saved ] && echo saved || echo "REFUSED")"
    done
    echo "folder $mode, another member's thing at the name race.ini.journal-<uid>, a member saving:$refused"
    fi
  done
  if part names; then
    for list in 6OO 65O "6５0" "２４５" "650 6xx"; do
      echo "remove list \"$list\": $("$race" removelist "$list")"
    done
  fi
done
