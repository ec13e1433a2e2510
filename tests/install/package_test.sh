#!/usr/bin/env bash
# `cpack -G DEB` builds a package whose dependencies are the packages of the libraries the
# game loads and whose files are the install layout under /usr; unpacked, its launcher starts
# the game like the installed one.
source "$(dirname "$0")/install_lib.sh" "$@"
e2e_require cpack dpkg dpkg-deb dpkg-shlibdeps fakeroot objdump lintian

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

root=$E2E_TMP/root
dpkg -x "$deb" "$root" || e2e_fail "dpkg -x failed"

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
done < <(objdump -p "$root/usr/bin/fifteen" | awk '$1 == "NEEDED" { print $2 }')

# The package holds exactly the files of a plain install under /usr.
staged=$E2E_TMP/staged
DESTDIR=$staged cmake --install "$INSTALL_BUILD" --prefix /usr >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; e2e_fail "cmake --install failed"; }
diff <(cd "$staged" && find . -type f | sort) <(cd "$root" && find . -type f | sort) >"$E2E_TMP/layout.diff" ||
  { cat "$E2E_TMP/layout.diff" >&2; e2e_fail "the package's files differ from the install layout"; }

install_check_launcher "$root/usr/bin/fifteen-launcher" "$root/usr/share/fifteen"
