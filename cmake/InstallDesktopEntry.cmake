# Run by `cmake --install` (data/CMakeLists.txt sets desktop_entry_source, _built and _dir): the
# desktop entry with `Exec=morvane-play` replaced by the full path of the launcher installed, quoted
# as the Exec key needs it when the path holds more than letters, digits and / . _ + -.
set(launcher "${CMAKE_INSTALL_PREFIX}/games/morvane-play")
if(launcher MATCHES "[^-A-Za-z0-9/._+]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" launcher "${launcher}")
  set(launcher "\"${launcher}\"")
endif()
file(READ "${desktop_entry_source}" entry)
string(REPLACE "\nExec=morvane-play\n" "\nExec=${launcher}\n" written "${entry}")
if(written STREQUAL entry)
  message(FATAL_ERROR "${desktop_entry_source} holds no line Exec=morvane-play")
endif()
file(WRITE "${desktop_entry_built}" "${written}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${desktop_entry_dir}" TYPE FILE FILES "${desktop_entry_built}")
