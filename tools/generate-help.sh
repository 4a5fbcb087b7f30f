#!/usr/bin/env bash
# Builds the help file QRLO.HLP (HTML, UTF-8) from the parts in tools/helpgen/.
#
#   bash tools/generate-help.sh            writes data/QRLO.HLP
#   bash tools/generate-help.sh OUTFILE    writes OUTFILE instead
#
# Edit the parts, never the generated file. The parts are joined in the order
# below and @VERSION@ is replaced. The result is checked before it replaces the
# old file: the topics the game jumps to must exist, and every link inside
# the file must lead to an anchor that exists.
set -euo pipefail

version="V1.2"
parts=(head contents de en foot)
# The topics the game jumps to: the help button's, and F1's for each puzzle.
topics=(Das_Spiel The_game de_DUREV de_ZEDUZI de_RODE de_RAZID en_DUREV en_ZEDUZI en_RODE en_RAZID)

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$here/helpgen"
out="${1:-$(cd "$here/.." && pwd)/data/QRLO.HLP}"

fail() { echo "generate-help: $*" >&2; exit 1; }

for p in "${parts[@]}"; do
    [[ -r "$src/$p.html" ]] || fail "missing part $src/$p.html"
done

# Written beside the target and moved over it at the end, so a failed run
# leaves the old help file as it was.
tmp="$(mktemp "$out.XXXXXX")" || fail "cannot write beside $out"
trap 'rm -f "$tmp"' EXIT

for p in "${parts[@]}"; do
    cat "$src/$p.html"
done | sed "s/@VERSION@/$version/g" >"$tmp"

anchors="$(grep -o 'name="[^"]*"' "$tmp" | sed 's/^name="//; s/"$//' | sort)"
dups="$(uniq -d <<<"$anchors")"
[[ -z "$dups" ]] || fail "anchor defined twice: $dups"
for t in "${topics[@]}"; do
    grep -qx "$t" <<<"$anchors" || fail "topic anchor \"$t\" is missing"
done
while read -r link; do
    [[ -z "$link" ]] && continue
    grep -qxF "$link" <<<"$anchors" || fail "link to #$link, but no such anchor"
done < <(grep -o 'href="#[^"]*"' "$tmp" | sed 's/^href="#//; s/"$//' | sort -u)

chmod 644 "$tmp"
mv -f "$tmp" "$out"
trap - EXIT
echo "generate-help: wrote $out"
