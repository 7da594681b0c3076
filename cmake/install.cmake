# Installing the game the way Linux games are installed: the binary in bin/,
# the content in share/kesmaru/, a desktop entry, the icons in the hicolor
# theme, the AppStream metainfo and the manual page. The game finds its
# content relative to its binary, so a prefix moved as a whole keeps working;
# the player's files go to the player's own data folder, never into the prefix.
#
# Debian's game packages put the binary in games/ and the content in
# share/games/kesmaru/ (debian/rules sets both):
#   -DCMAKE_INSTALL_BINDIR=games -DKESMARU_INSTALL_GAMEDATADIR=share/games/kesmaru
include(GNUInstallDirs)

set(KESMARU_INSTALL_GAMEDATADIR ${CMAKE_INSTALL_DATADIR}/kesmaru CACHE STRING
  "Where the game's content is installed, relative to the prefix")
if(IS_ABSOLUTE ${KESMARU_INSTALL_GAMEDATADIR})
  set(KESMARU_INSTALL_FULL_GAMEDATADIR ${KESMARU_INSTALL_GAMEDATADIR})
else()
  set(KESMARU_INSTALL_FULL_GAMEDATADIR ${CMAKE_INSTALL_PREFIX}/${KESMARU_INSTALL_GAMEDATADIR})
endif()
set(KESMARU_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/kesmaru)
set(KESMARU_INSTALL_FULL_DOCDIR ${CMAKE_INSTALL_PREFIX}/${KESMARU_INSTALL_DOCDIR})
# The day of this version, for the manual page's footer (the metainfo's
# release entry and debian/changelog name the same day).
set(KESMARU_MANUAL_DATE 2026-12-31)

# The binary's way to its content, compiled in as a relative path.
file(RELATIVE_PATH KESMARU_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR} ${KESMARU_INSTALL_FULL_GAMEDATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/system_folders.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS KESMARU_DATA_FROM_BINARY="${KESMARU_DATA_FROM_BINARY}")

# The manual page names the folders of this install.
set(KESMARU_MANUAL_PAGE ${CMAKE_BINARY_DIR}/kesmaru.6)
configure_file(${CMAKE_SOURCE_DIR}/dist/kesmaru.6.in ${KESMARU_MANUAL_PAGE} @ONLY)

install(TARGETS kesmaru RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KESMARU_INSTALL_GAMEDATADIR})
# The compiled catalogues (made at build time from po/*.po) beside the content.
install(DIRECTORY ${GAME_DIR}/locale DESTINATION ${KESMARU_INSTALL_GAMEDATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/kesmaru.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/local.kesmaru.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icon${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kesmaru.png)
endforeach()
install(FILES ${KESMARU_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/LICENSE-content
  DESTINATION ${KESMARU_INSTALL_DOCDIR})
