# Makes GAME_DIR a playable game folder: a link for every entry of DATA_DIR and
# an empty replay/ folder. The player's files are written into GAME_DIR only.
file(MAKE_DIRECTORY ${GAME_DIR}/replay)
file(GLOB entries RELATIVE ${DATA_DIR} ${DATA_DIR}/*)
foreach(entry ${entries})
  if(NOT EXISTS ${GAME_DIR}/${entry})
    file(CREATE_LINK ${DATA_DIR}/${entry} ${GAME_DIR}/${entry} SYMBOLIC)
  endif()
endforeach()
