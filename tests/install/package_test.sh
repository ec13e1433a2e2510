#!/usr/bin/env bash
# `cpack -G DEB` builds a package whose dependencies are the packages of the libraries the
# game loads and whose files are the install layout under /usr; unpacked, its launcher starts
# the game like the installed one.
source "$(dirname "$0")/install_lib.sh" "$@"
e2e_require cpack dpkg dpkg-deb dpkg-shlibdeps fakeroot objdump lintian readelf

out=$E2E_TMP/package
(cd "$INSTALL_BUILD" && cpack -G DEB -B "$out" >"$E2E_TMP/cpack.log" 2>&1) ||
  { cat "$E2E_TMP/cpack.log" >&2; e2e_fail "cpack failed"; }
debs=("$out"/fifteen_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || e2e_fail "cpack made no single fifteen package: ${debs[*]}"
deb=${debs[0]}

[[ $(dpkg-deb -f "$deb" Package) == fifteen ]] || e2e_fail "the package is not named fifteen"
[[ $(dpkg-deb -f "$deb" Version) == 1.0.0 ]] || e2e_fail "the package version is $(dpkg-deb -f "$deb" Version)"
[[ $(dpkg-deb -f "$deb" Maintainer) == "fifteen developers <fifteen@example.org>" ]] ||
  e2e_fail "the maintainer is $(dpkg-deb -f "$deb" Maintainer)"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || e2e_fail "the section is $(dpkg-deb -f "$deb" Section)"

[[ $(dpkg-deb -f "$deb" Description | head -n 1) == "DOS-era 15 sliding puzzle, pixel and key exact" ]] ||
  e2e_fail "the package's synopsis is: $(dpkg-deb -f "$deb" Description | head -n 1)"
# Debian's own package checker finds no error and nothing to warn of.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$E2E_TMP/lintian.log" 2>&1 ||
  { cat "$E2E_TMP/lintian.log" >&2; e2e_fail "lintian found faults in the package"; }
# Not even a note of missing hardening, and no overrides to hide one.
lintian --info --tag-display-limit 0 "$deb" >"$E2E_TMP/lintian-info.log" 2>&1
! grep -E 'hardening-|override' "$E2E_TMP/lintian-info.log" || e2e_fail "lintian: $(grep -E 'hardening-|override' "$E2E_TMP/lintian-info.log")"

root=$E2E_TMP/root
dpkg -x "$deb" "$root" || e2e_fail "dpkg -x failed"
# Not every session's PATH has /usr/games (root's has not), so the menu entry names the
# launcher by its absolute path, one the package installs.
grep -qx 'Exec=/usr/games/fifteen-launcher' "$root/usr/share/applications/org.example.fifteen.desktop" ||
  e2e_fail "the package's entry: $(grep '^Exec=' "$root/usr/share/applications/org.example.fifteen.desktop")"
[[ -x $root/usr/games/fifteen-launcher ]] || e2e_fail "the package has no /usr/games/fifteen-launcher"

# Every library the game loads comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
[[ -n $depends ]] || e2e_fail "the package has no dependencies"
# The package names alone, one a line: "libc6 (>= 2.34), libsdl2-2.0-0 (>= 2.0.12)" and so on.
depend_names=$(awk '{ print $1 }' <<<"${depends//[,|]/$'\n'}")
ldconfig=$(command -v ldconfig || echo /sbin/ldconfig)
while read -r library; do
  path=$("$ldconfig" -p | awk -v lib="$library" '$1 == lib { print $NF; exit }')
  [[ -n $path ]] || e2e_fail "the game needs $library, which is not installed"
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1)
  [[ -n $owner ]] || owner=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
  [[ -n $owner ]] || e2e_fail "no package holds $path"
  grep -qxF "$owner" <<<"$depend_names" || e2e_fail "the game needs $library of $owner, but Depends is: $depends"
done < <(objdump -p "$root/usr/games/fifteen" | awk '$1 == "NEEDED" { print $2 }')

# The game is built with the distribution's hardening: a position-independent executable
# with read-only relocations bound at start, fortified functions and the stack protector.
game=$root/usr/games/fifteen
[[ -f $game && ! -e $root/usr/bin ]] || e2e_fail "the game is not in /usr/games alone"
readelf -h "$game" | grep -qE 'Type:[[:space:]]+DYN' || e2e_fail "the game is not position-independent"
readelf -lW "$game" | grep -q GNU_RELRO || e2e_fail "the game has no read-only relocations"
readelf -dW "$game" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || e2e_fail "the game does not bind at start"
symbols=$(readelf --dyn-syms -W "$game")
grep -qE '__[a-z_]+_chk' <<<"$symbols" || e2e_fail "the game calls no fortified function"
grep -q '__stack_chk_fail' <<<"$symbols" || e2e_fail "the game has no stack protector"

# The package holds exactly the files of a plain install under /usr.
staged=$E2E_TMP/staged
DESTDIR=$staged cmake --install "$INSTALL_BUILD" --prefix /usr >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }
diff <(cd "$staged" && find . ! -type d | sort) <(cd "$root" && find . ! -type d | sort) >"$E2E_TMP/layout.diff" ||
  { cat "$E2E_TMP/layout.diff" >&2; e2e_fail "the package's files differ from the install layout"; }

install_check_launcher "$root/usr/games/fifteen-launcher" "$root/usr/share/fifteen"
