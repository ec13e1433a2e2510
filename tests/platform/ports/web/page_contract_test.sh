#!/usr/bin/env bash
# Every Module entry and exported function that the page or the web port names is in the
# contract's list (platform/ports/web/page_contract.h), so that neither side grows one unsaid.
set -euo pipefail

top=${1:?source tree}
contract=$top/platform/ports/web/page_contract.h
sides=("$top"/platform/ports/web/*.cpp "$top"/platform/ports/web/*.js "$top"/web/*.js)

names=$(
  grep -ohE 'Module\.[A-Za-z_]+|_fifteen_[a-z_]+' "${sides[@]}"
  grep -ohE 'fifteenHost\.[A-Za-z_]+' "${sides[@]}"
  # The entries the page's scripts hand over in one assignment.
  grep -ohE 'Object\.assign\(window\.Module, \{[^}]*\}' "$top"/web/*.js | sed -E 's/.*\{//; s/\}//; s/,/\n/g' |
    sed -E 's/^ *([A-Za-z_]+).*/Module.\1/' || true
)
missing=0
while read -r name; do
  [[ -z $name ]] && continue
  # A host function by its whole name, an entry or an exported function by its own word.
  case $name in
    fifteenHost.*) word=$name ;;
    Module.*) word=${name#Module.} ;;
    *) word=${name#_} ;;
  esac
  if ! grep -qwF "$word" "$contract"; then
    echo "not in page_contract.h: $name" >&2
    missing=1
  fi
done < <(sort -u <<<"$names")
exit "$missing"
