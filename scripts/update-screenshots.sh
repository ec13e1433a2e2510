#!/usr/bin/env bash
# Brings the README's pictures of every screen (docs/screens/) up to date from the golden
# pictures that the screen tests hold the headless backend to. With --check it changes
# nothing and fails when a picture is missing or differs.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
golden=$top/tests/golden
screens=$top/docs/screens

# Each README picture and the golden picture it shows.
pictures=(
  "menu.png shell/menu_game.png"
  "game.png puzzle/game_setup.png"
  "pause.png puzzle/pause_continue.png"
  "victory.png puzzle/victory.png"
  "record.png results/name_screen_partway.png"
  "best_players.png results/best_players_full.png"
  "rules.png rules/first_page.png"
  "rules_end.png rules/closing_prompt.png"
)

check=false
case "${1:-}" in
  "") ;;
  --check) check=true ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

stale=0
mkdir -p "$screens"
for pair in "${pictures[@]}"; do
  read -r name source <<<"$pair"
  if [[ ! -f $golden/$source ]]; then
    echo "no golden picture $source" >&2
    exit 1
  fi
  if cmp -s "$golden/$source" "$screens/$name"; then
    continue
  fi
  if $check; then
    echo "docs/screens/$name is not tests/golden/$source; run scripts/update-screenshots.sh" >&2
    stale=1
  else
    cp "$golden/$source" "$screens/$name"
    echo "updated docs/screens/$name"
  fi
done
exit "$stale"
