#!/usr/bin/env bash
# `cmake --install` lays out the game, its data, desktop files, icons, manual page and
# documents under a prefix; the tree still works after it has been moved, and its launcher
# starts the game in a seeded play folder that keeps the player's results.
source "$(dirname "$0")/install_lib.sh" "$@"
e2e_require cmake file man xprop appstreamcli

prefix=$E2E_TMP/prefix
cmake --install "$INSTALL_BUILD" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }

expected=(
  games/fifteen
  games/fifteen-launcher
  share/fifteen/bgi/EGAVGA.BGI share/fifteen/bgi/TRIP.CHR share/fifteen/bgi/TSCR.CHR share/fifteen/bgi/LCOM.CHR
  share/fifteen/rezult.dat share/fifteen/pravila.dat
  share/applications/org.example.fifteen.desktop
  share/metainfo/org.example.fifteen.metainfo.xml
  share/icons/hicolor/48x48/apps/org.example.fifteen.png
  share/icons/hicolor/64x64/apps/org.example.fifteen.png
  share/icons/hicolor/128x128/apps/org.example.fifteen.png
  share/icons/hicolor/256x256/apps/org.example.fifteen.png
  share/icons/hicolor/scalable/apps/org.example.fifteen.svg
  share/man/man6/fifteen.6.gz share/man/man6/fifteen-launcher.6.gz
  share/doc/fifteen/README.md share/doc/fifteen/LICENSE share/doc/fifteen/copyright share/doc/fifteen/changelog.gz
  share/doc/fifteen/docs/screens/menu.png
)
for path in "${expected[@]}"; do
  [[ -f $prefix/$path ]] || e2e_fail "the install has no $path"
done
[[ -x $prefix/games/fifteen && -x $prefix/games/fifteen-launcher ]] || e2e_fail "the programs are not executable"
# Debian's layout: the programs in games/ only, and nothing only a package needs (lintian's
# overrides) in a plain install.
[[ ! -e $prefix/bin ]] || e2e_fail "the install has a bin/ folder: $(ls "$prefix/bin")"
[[ ! -e $prefix/share/lintian ]] || e2e_fail "a plain install holds lintian overrides"

# The installed metainfo passes AppStream's check of an install tree, with the entry it launches.
tree_out=$(appstreamcli validate-tree --no-net --pedantic "$prefix" 2>&1) || e2e_fail "appstreamcli validate-tree: $tree_out"
! grep -q 'no-metadata-found' <<<"$tree_out" || e2e_fail "appstreamcli found no metainfo in the install"

# Each icon is a PNG of the size its folder names, with a transparent background.
for size in 48 64 128 256; do
  info=$(file -b "$prefix/share/icons/hicolor/${size}x${size}/apps/org.example.fifteen.png")
  [[ $info == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || e2e_fail "the ${size}x$size icon is: $info"
done
# Drawn, not blank: the tiles' LightCyan and LightMagenta, and nothing in the corner.
for size in 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.example.fifteen.png
  colors=$(convert "$icon" -alpha off -depth 8 -unique-colors txt:- | grep -o '#[0-9A-F]\{6\}')
  { grep -qx '#55FFFF' <<<"$colors" && grep -qx '#FF55FF' <<<"$colors"; } || e2e_fail "the ${size}x$size icon lacks the tile colours"
  [[ $(convert "$icon" -format '%[fx:int(255*p{0,0}.a)]' info:) == 0 ]] || e2e_fail "the ${size}x$size icon's corner is not transparent"
done
grep -q '<svg ' "$prefix/share/icons/hicolor/scalable/apps/org.example.fifteen.svg" || e2e_fail "the scalable icon is no SVG"
# The launcher's manual page is the game's, and `man -l` opens it from anywhere.
man_out=$(cd "$E2E_TMP" && LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man6/fifteen-launcher.6.gz" 2>&1)
grep -q 'fifteen-launcher - the "15" sliding puzzle' <<<"$man_out" || e2e_fail "the launcher's manual page does not show: $man_out"
# The installed game's help names the prefix's own page, which man would not find by name.
help_manual=$("$prefix/games/fifteen" --help | tail -n 1)
[[ $help_manual == *": man -l $prefix/share/man/man6/fifteen.6.gz" ]] ||
  e2e_fail "the installed game's help names: $help_manual"
# The licence texts carry the Hershey font data's acknowledgements and the console fonts' terms.
copyright=$prefix/share/doc/fifteen/copyright
grep -q 'originally created by Dr. A. V. Hershey' "$copyright" || e2e_fail "no Hershey acknowledgement"
grep -q 'James Hurt' "$copyright" || e2e_fail "no acknowledgement of the font data's format"
grep -q 'All console fonts are public' "$copyright" || e2e_fail "no console font terms"

# Relocatable: the whole tree is moved before anything in it runs.
moved=$E2E_TMP/moved
mv "$prefix" "$moved"
install_check_launcher "$moved/games/fifteen-launcher" "$moved/share/fifteen"
install_check_stop_box "$moved/games/fifteen-launcher" "$moved/share/fifteen/bgi/EGAVGA.BGI"
