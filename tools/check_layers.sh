#!/usr/bin/env bash
# Fails when a file includes a header of a higher layer. The layers, lowest first:
#   platform (plat/) <- core <- engine <- lobby <- machines <- app
# Tests and app/ sit on top of everything and are not checked. Inside machines/ headers are
# included by name from the folders on a library's include path, so there the build itself keeps a
# family from reaching its machines. Usage: tools/check_layers.sh [SOURCE_ROOT]
set -uo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

rank() {
  case $1 in
    plat | platform) echo 0 ;;
    core) echo 1 ;;
    engine) echo 2 ;;
    lobby) echo 3 ;;
    machines) echo 4 ;;
    app) echo 5 ;;
    *) echo -1 ;;
  esac
}

status=0
while IFS= read -r file; do
  case $file in */tests/* | */testing/* | */fuzz/*) continue ;; esac
  top=${file%%/*}
  own=$(rank "$top")
  while IFS=: read -r line include; do
    target=${include#*\"}
    target=${target%%\"*}
    first=${target%%/*}
    theirs=$(rank "$first")
    [ "$theirs" -lt 0 ] && continue
    if [ "$theirs" -gt "$own" ]; then
      echo "$file:$line: includes \"$target\", a header of $first, which sits above $top"
      status=1
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed 's/^\([0-9]*\):/\1:/')
done < <(find platform core engine lobby machines -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

[ $status -eq 0 ] && echo "layers: no upward include"
exit $status
