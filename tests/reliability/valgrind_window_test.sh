#!/usr/bin/env bash
# The real binary in a real window under valgrind's memory checker, through a session of
# every screen: menu, game, pause box, best players, rules pager and Exit. Any error that
# valgrind finds in the program gives its exit code 1.
# Arguments: GAME-BINARY SOURCE-TREE CLOSE-HELPER E2E-LIBRARY
library=${4:?e2e_lib.sh}
# shellcheck source=../e2e/e2e_lib.sh
source "$library" "$1" "$2" "$3"
e2e_require valgrind

game=$E2E_BIN
E2E_BIN=$E2E_TMP/valgrind-game
cat >"$E2E_BIN" <<WRAPPER
#!/usr/bin/env bash
exec valgrind --error-exitcode=1 --leak-check=no -q "$game"
WRAPPER
chmod +x "$E2E_BIN"

e2e_open_menu

e2e_key Return
e2e_wait_pixels "5 5 $YELLOW" "600 300 $LIGHTGRAY"
e2e_key Up space Escape
e2e_wait_pixels "600 300 $BLACK" "243 220 $BLUE"
e2e_key Down Return
e2e_wait_menu 0

e2e_key Down Return
e2e_wait_pixels "5 5 $LIGHTBLUE"
e2e_key x
e2e_wait_menu 0

e2e_key Down Down Return Escape
# Esc on the first page goes to the closing prompt on row 12, and a key there to the menu.
e2e_wait_region_has 160 216 312 16 "$LIGHTGRAY" "no closing prompt after Esc in the rules"
e2e_key x
e2e_wait_menu 0

e2e_key Up Return
e2e_wait_exit
e2e_expect_status 0
