# Installing the game the way Linux games are installed: the binary in bin/,
# the content in share/kesmaru/, a desktop entry, the icons in the hicolor
# theme and the AppStream metainfo. The game finds its content relative to
# its binary, so a prefix moved as a whole keeps working; the player's files
# go to the player's own data folder, never into the prefix.
include(GNUInstallDirs)

set(KESMARU_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kesmaru)

# The binary's way to its content, compiled in as a relative path.
file(RELATIVE_PATH KESMARU_DATA_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kesmaru)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/system_folders.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS KESMARU_DATA_FROM_BINARY="${KESMARU_DATA_FROM_BINARY}")

install(TARGETS kesmaru RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${KESMARU_INSTALL_DATADIR})
# The compiled catalogues (made at build time from po/*.po) beside the content.
install(DIRECTORY ${GAME_DIR}/locale DESTINATION ${KESMARU_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/kesmaru.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/local.kesmaru.game.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 48 256)
  install(FILES ${CMAKE_SOURCE_DIR}/data/icon${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME kesmaru.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kesmaru)
