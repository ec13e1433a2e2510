# Installs the desktop entry with an Exec that starts the launcher of the prefix installed to,
# by its absolute path: a menu starts Exec on the session's PATH, which need not hold games/
# of the prefix (~/.local), nor even /usr/games (root's PATH, or a session that sets its own).
# Set by the install code before: FIFTEEN_DESKTOP_SOURCE, FIFTEEN_DESKTOP_STAGE (where the
# entry is written first), FIFTEEN_INSTALL_GAMESDIR and FIFTEEN_APPLICATIONS_DIR.
set(launcher "${CMAKE_INSTALL_PREFIX}/${FIFTEEN_INSTALL_GAMESDIR}/fifteen-launcher")
if(launcher MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break: ${launcher}")
endif()
if(launcher MATCHES "^[A-Za-z0-9/._+-]+$")
  set(exec "${launcher}")
else()
  # Quoted as the desktop entry rules ask: within the quotes, " ` $ and \ get a backslash;
  # then the string rules double every backslash, and a % is %% in Exec.
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${launcher}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(exec "\"${quoted}\"")
endif()

file(READ "${FIFTEEN_DESKTOP_SOURCE}" entry)
string(FIND "${entry}" "\nExec=fifteen-launcher\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${FIFTEEN_DESKTOP_SOURCE} has no line Exec=fifteen-launcher")
endif()
string(REPLACE "\nExec=fifteen-launcher\n" "\nExec=${exec}\n" entry "${entry}")
file(WRITE "${FIFTEEN_DESKTOP_STAGE}" "${entry}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${FIFTEEN_APPLICATIONS_DIR}" TYPE FILE FILES "${FIFTEEN_DESKTOP_STAGE}")
