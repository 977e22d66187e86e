#!/usr/bin/env bash
# Fails when a file includes a header of a higher layer. The layers, lowest first:
#   platform (plat/) <- core <- engine <- lobby <- machines <- app
# Tests and app/ sit on top of everything and are not checked. Inside machines/ headers are
# included by name from the folders on a library's include path, so there the build itself keeps a
# family from reaching its machines.
# Fails too when a file of the game outside core/MyInfo writes the player's chips (MyInfo::Chip):
# the chips move only through MyInfo's members. Tests set them up as they like.
# Usage: tools/check_layers.sh [SOURCE_ROOT]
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

# An assignment (=, +=, -=, ...) to, or an increment or decrement of, a member named Chip.
chip_write='(^|[^A-Za-z0-9_])Chip[[:space:]]*([-+*/%&|^]?=[^=]|\+\+|--)|(\+\+|--)[[:space:]]*([A-Za-z_][A-Za-z0-9_]*[[:space:]]*(->|\.)[[:space:]]*)?Chip([^A-Za-z0-9_]|$)'
while IFS= read -r file; do
  case $file in */tests/* | */testing/* | */fuzz/* | core/MyInfo.h | core/MyInfo.cpp) continue ;; esac
  while IFS=: read -r line text; do
    echo "$file:$line: writes Chip outside core/MyInfo (stake, credit or move chips through MyInfo): ${text#"${text%%[![:space:]]*}"}"
    status=1
  done < <(grep -nE "$chip_write" "$file")
done < <(find core engine lobby machines app -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

[ $status -eq 0 ] && echo "layers: no upward include, no chips written outside core/MyInfo"
exit $status
