#!/usr/bin/env bash
# ardour-host-control.sh [PLUGIN.vst3] [PARALLEL] [RUNS]: the control for the Ardour soak in
# ../shared/ardour-check. It runs the soak's change phase (load the session, save it, export 4 s of
# the master bus, let Lua collect its garbage) PARALLEL x RUNS times, the same way and under the
# same load, with Ardour's own ACE Reasonable Synth (LV2) as the track's instrument in place of
# ours. The instrument is never loaded. Deaths counted here are Ardour's own.
#
# The bundle is needed once, for run.sh to lay out the folder the soak uses (home, export preset).
# The shared session script is copied and changed in the copy only: the instrument checks ask for
# an LV2 instrument, and the change phase saves and exports even though the instrument has none of
# our parameters to set. Prints each death with Ardour's last line and a backtrace of every thread,
# and last "control: D deaths in N runs (P in parallel)". Not for CI.
set -uo pipefail
tools=$(cd "$(dirname "$0")/../../shared/ardour-check" && pwd)
bundle=${1:-"$(pwd)/build/app/QelOrvel_artefacts/Release/VST3/Qel ORVEL.vst3"}
parallel=${2:-8}
runs=${3:-30}
synth="ACE Reasonable Synth"
command -v ardour7-lua >/dev/null 2>&1 || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ardour gdb >/dev/null 2>&1; }
[ -d "$bundle" ] || { echo "control: no bundle at $bundle"; exit 1; }

before=$(ls -d "${TMPDIR:-/tmp}"/ardour-check.* 2>/dev/null)
ARDOUR_CHECK_KEEP=1 bash "$tools/run.sh" "$bundle" | grep -E "checks pass"
src=$(comm -13 <(echo "$before" | sort) <(ls -d "${TMPDIR:-/tmp}"/ardour-check.* | sort) | tail -n 1)
[ -n "$src" ] && [ -d "$src/home" ] || { echo "control: run.sh left no folder"; exit 1; }

top=$(mktemp -d "${TMPDIR:-/tmp}/ardour-control.XXXXXX")
lua="$top/session.lua"
python3 - "$tools/session.lua" "$lua" <<'EOF'
import sys
text = open(sys.argv[1]).read()
changes = [
    ("if p.type == ARDOUR.PluginType.VST3 then", "if p.type == ARDOUR.PluginType.LV2 then"),
    ("new_plugin_info (PLUGIN_NAME, ARDOUR.PluginType.VST3)", "new_plugin_info (PLUGIN_NAME, ARDOUR.PluginType.LV2)"),
    ("if pi:type () ~= ARDOUR.PluginType.VST3 then", "if pi:type () ~= ARDOUR.PluginType.LV2 then"),
    ("""	local params, why = find_params (proc)
	if not params then
		fail ("params-set", why)
		return
	end""",
     """	local params, why = find_params (proc)
	if not params then
		fail ("params-set", why)
		proc = nil
		collectgarbage ()
		Session:save_state ("", false, false, false, false, false)
		local ok, edesc = export_master (EXPORT_NAME)
		info ("export-" .. EXPORT_NAME, edesc)
		return
	end"""),
]
for old, new in changes:
    if old not in text:
        sys.exit("control: the shared session script changed; cannot adapt: " + old.splitlines()[0])
    text = text.replace(old, new, 1)
open(sys.argv[2], "w").write(text)
EOF
[ -f "$lua" ] || exit 1

# The control session: the same flow's create phase, with the LV2 synth.
base=$top/base
cp -a "$src" "$base"
rm -rf "$base/session"
E0=(env -u DISPLAY HOME="$base/home" XDG_CONFIG_HOME="$base/home/.config" XDG_CACHE_HOME="$base/home/.cache"
    XDG_DATA_HOME="$base/home/.local/share" TMPDIR="$base")
(cd "$base" && "${E0[@]}" ardour7-lua "$lua" create "$base/session" check "$synth" "$base/exports" none </dev/null 2>&1 |
  grep -E '^@@ (PASS|FAIL)' | sed 's/^@@ /control create: /')
cp -p "$base/session/check.ardour" "$base/change-start.ardour"

loop() {
  local id=$1 w="$top/loop$1" i rc
  cp -a "$base" "$w"
  local E=(env -u DISPLAY HOME="$w/home" XDG_CONFIG_HOME="$w/home/.config" XDG_CACHE_HOME="$w/home/.cache"
           XDG_DATA_HOME="$w/home/.local/share" TMPDIR="$w" LD_LIBRARY_PATH=/usr/lib/ardour7
           ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH=/usr/lib/ardour7)
  ulimit -c unlimited
  cd "$w" || return
  for i in $(seq 1 "$runs"); do
    cp -p "$w/change-start.ardour" "$w/session/check.ardour"; rm -f "$w/core"
    "${E[@]}" timeout -k 10 300 /usr/lib/ardour7/luasession -X "$lua" change "$w/session" check "$synth" "$w/exports" changed \
      </dev/null >"$w/run-$i.log" 2>&1
    rc=$?
    if [ $rc -ge 128 ] && [ $rc != 137 ]; then
      echo "death: loop $id run $i exit $rc: $(grep -v '^@@ ' "$w/run-$i.log" | tail -n 1) (log $w/run-$i.log)"
      if [ -f "$w/core" ]; then
        gdb -q -batch -ex "thread apply all bt 30" /usr/lib/ardour7/luasession "$w/core" >"$w/bt-$i.txt" 2>&1
        rm -f "$w/core"
        echo "  backtrace: $w/bt-$i.txt"
      fi
    elif ! grep -q '^@@ INFO export-changed: SimpleExport' "$w/run-$i.log"; then
      echo "no export: loop $id run $i exit $rc (log $w/run-$i.log)"
    fi
  done
}
for id in $(seq 1 "$parallel"); do loop "$id" >"$top/loop$id.out" 2>&1 & done
wait
cat "$top"/loop*.out
deaths=$(cat "$top"/loop*.out | grep -c '^death:')
echo "(runs and logs in $top)"
echo "control: $deaths deaths in $((parallel * runs)) runs ($parallel in parallel)"
[ "$deaths" = 0 ]
