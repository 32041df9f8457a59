#!/usr/bin/env bash
# Where a build's time went: reads a build tree's .ninja_log and prints the seconds of its steps by
# kind, the total and the ten heaviest steps; then, where the tree's tests have run, their seconds
# from CTest's own timing file (Testing/Temporary/CTestCostData.txt): the sum, per edition, and the
# ten slowest. Information only: it always exits 0.
#
#   bash tools/buildcost.sh [build folder]      (default: $QV_BUILD_DIR or build/)
#
# Kinds, by what a step makes:
#   library  an object of the engine's libraries and tools
#   test     an object of a test program or of the tests' kit (tests/)
#   twin     an object of the -O0 build of the game's code that the twin runs compare
#   pch      a precompiled header
#   link     an executable or shared library linked (the optimising links named apart)
#   other    archives, generated files, checks
# and the seconds per edition: the legacy edition's own steps (its instances, Quorvane2Prevel, its
# tests under tests/legacy) against the rest.
# A step's seconds are task seconds (start to end of that one step), so with parallel jobs they
# add up to more than the wall time; the sum is close to the CPU the compiler and linker spent.
# Ninja keeps the latest record of each output, so after an incremental build the figures are those
# of the tree as it now stands, each step as last run; outputs the build no longer makes (a file
# moved to another target) are left out where ninja can list the build's outputs.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${QV_BUILD_DIR:-$root/build}}
log=$build/.ninja_log
if [ ! -f "$log" ]; then
  echo "buildcost: no $log (nothing built there yet)"
  exit 0
fi
outputs=$(mktemp)
trap 'rm -f "$outputs"' EXIT
ninja -C "$build" -t targets all 2>/dev/null | sed 's/: [^:]*$//' > "$outputs" || true
python3 - "$log" "$outputs" <<'EOF' || echo "buildcost: could not read $log"
import sys

log = sys.argv[1]
current = set()
with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
    current = {line.rstrip("\n") for line in f if line.strip()}
latest = {}
with open(log, encoding="utf-8", errors="replace") as f:
    for line in f:
        if line.startswith("#"):
            continue
        parts = line.rstrip("\n").split("\t")
        if len(parts) < 5:
            continue
        start, end, _, output, command_hash = parts[:5]
        try:
            latest[output] = (int(start), int(end), command_hash)
        except ValueError:
            continue

if current:
    latest = {o: v for o, v in latest.items() if o in current}

# One step may make several outputs (a precompiled header and its marker): count it once.
steps = {}
for output, (start, end, command_hash) in latest.items():
    key = (start, end, command_hash)
    steps.setdefault(key, []).append(output)

def kind(outputs):
    first = min(outputs)
    if any(o.endswith((".gch", ".pch")) for o in outputs):
        return "pch"
    if first.endswith(".o"):
        if "_O0_objects.dir/" in first:
            return "twin"
        if "/tests/" in first.split(".dir/", 1)[-1] or first.startswith("tests/"):
            return "test"
        return "library"
    if first.endswith(".a") or first.endswith(".cmake") or "/" not in first and first.endswith(".txt"):
        return "other"
    if first.endswith((".so",)) or "." not in first.rsplit("/", 1)[-1] or first.endswith(("_lto", "_benchmark")):
        return "link"
    return "other"

totals = {}
heaviest = []
for key, outputs in steps.items():
    seconds = (key[1] - key[0]) / 1000.0
    k = kind(outputs)
    totals[k] = totals.get(k, 0.0) + seconds
    heaviest.append((seconds, k, min(outputs)))

# The legacy edition's own steps (its instances, its program, its tests); the rest is the current
# edition's and what both share.
def legacy(outputs):
    return any("_prevel" in o or "Quorvane2Prevel" in o or o.startswith(("legacy/", "tests/legacy/"))
               for o in outputs)

editions = {"NX and shared": 0.0, "Prevel": 0.0}
for key, outputs in steps.items():
    editions["Prevel" if legacy(outputs) else "NX and shared"] += (key[1] - key[0]) / 1000.0

total = sum(totals.values())
print(f"build cost of {log}: {len(steps)} steps")
print(f"{'kind':<10}{'seconds':>10}{'share':>8}")
for k in ("library", "test", "twin", "pch", "link", "other"):
    if k in totals:
        share = 100.0 * totals[k] / total if total else 0.0
        print(f"{k:<10}{totals[k]:>10.0f}{share:>7.0f}%")
print(f"{'total':<10}{total:>10.0f}")
print("per edition:")
for name, seconds in editions.items():
    share = 100.0 * seconds / total if total else 0.0
    print(f"  {name:<14}{seconds:>10.0f}{share:>7.0f}%")
print("heaviest steps:")
for seconds, k, output in sorted(heaviest, reverse=True)[:10]:
    print(f"  {seconds:7.1f} s  {k:<8} {output}")
EOF

# ---- The tests' seconds -------------------------------------------------------------------------
# CTest keeps each test's time in its cost file (each test's wall time, averaged over the runs this
# tree has seen: in a fresh tree, the one run). A test is the legacy edition's when one of its labels
# is a legacy subsystem's (prevel<N>) or its program is one of the legacy edition's (under
# tests/legacy, or an instance's *_prevel or prevel_* program); the rest is the current edition's
# and what both share.
costs=$build/Testing/Temporary/CTestCostData.txt
if [ ! -f "$costs" ]; then
  echo "buildcost: no $costs (no tests run there yet)"
  exit 0
fi
listing=$(mktemp)
trap 'rm -f "$outputs" "$listing"' EXIT
(cd "$build" && ctest --show-only=json-v1 2>/dev/null) > "$listing" || true
python3 - "$costs" "$listing" <<'EOF' || echo "buildcost: could not read $costs"
import json, sys

tests = {}
with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
    for line in f:
        if line.startswith("---"):
            break  # the failed tests' names follow
        parts = line.split()
        if len(parts) != 3:
            continue
        try:
            tests[parts[0]] = float(parts[2])
        except ValueError:
            continue

legacy_names = set()
try:
    with open(sys.argv[2], encoding="utf-8", errors="replace") as f:
        listing = json.load(f)
except (OSError, ValueError):
    listing = {"tests": []}
for test in listing.get("tests", []):
    labels = []
    for prop in test.get("properties", []):
        if prop.get("name") == "LABELS":
            labels = prop.get("value", [])
    program = " ".join(test.get("command", []) or [])
    if any(label.startswith("prevel") for label in labels) or "/tests/legacy/" in program \
            or "_prevel" in program or "/prevel_" in program:
        legacy_names.add(test.get("name"))

total = sum(tests.values())
print(f"test cost of {sys.argv[1]}: {len(tests)} tests, {total:.0f} seconds")
editions = {"NX and shared": [0, 0.0], "Prevel": [0, 0.0]}
for name, seconds in tests.items():
    row = editions["Prevel" if name in legacy_names else "NX and shared"]
    row[0] += 1
    row[1] += seconds
print("per edition:")
for name, (count, seconds) in editions.items():
    share = 100.0 * seconds / total if total else 0.0
    print(f"  {name:<14}{seconds:>10.0f}{share:>7.0f}%  ({count} tests)")
print("slowest tests:")
for name, seconds in sorted(tests.items(), key=lambda item: (-item[1], item[0]))[:10]:
    print(f"  {seconds:7.1f} s  {name}")
EOF
exit 0
