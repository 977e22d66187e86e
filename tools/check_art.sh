#!/usr/bin/env bash
# The committed pictures are what tools/make_art.py draws: it is run into a scratch folder and every
# file it writes is compared with the one under resources/Art, so a picture edited by hand (which
# the next run of the script would undo) or a script change left unrun fails here, naming the file.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! TIDECROWN_ART_OUT="$out" python3 "$root/tools/make_art.py" >/dev/null; then
  echo "art: tools/make_art.py failed"
  exit 1
fi
status=0
count=0
while IFS= read -r -d '' file; do
  rel=${file#"$out"/}
  count=$((count + 1))
  if ! cmp -s "$file" "$root/resources/Art/$rel"; then
    echo "art: resources/Art/$rel is not what tools/make_art.py draws (run it and commit the result)"
    status=1
  fi
done < <(find "$out" -type f -print0 | sort -z)
[ $status -eq 0 ] && echo "art: $count files as tools/make_art.py draws them"
exit $status
