# The browser build (emscripten): the libraries come from
# tools/web/build_libs.sh, installed under KESMARU_WEB_PREFIX; the page, its
# script and the game data are laid out beside the module in the build folder
# (tools/setup.sh web).
set(KESMARU_WEB_PREFIX "" CACHE PATH "Where tools/web/build_libs.sh installed the browser libraries")
if(NOT KESMARU_WEB_PREFIX OR NOT EXISTS ${KESMARU_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "KESMARU_WEB_PREFIX must name the libraries built by tools/web/build_libs.sh")
endif()

# On the page's file system the module lies as an installed game: its binary in
# /kesmaru/bin (platform/browser.cpp), the content in /kesmaru/share/kesmaru,
# the player's files in $XDG_DATA_HOME/kesmaru, which the page keeps in IndexedDB.
set(CMAKE_INSTALL_PREFIX /kesmaru CACHE PATH "The page's install prefix" FORCE)
set(KESMARU_WEB_CONTENT /kesmaru/share/kesmaru)

add_library(kesmaru_platform_libs INTERFACE)
target_include_directories(kesmaru_platform_libs INTERFACE
  ${KESMARU_WEB_PREFIX}/include/SDL2 ${KESMARU_WEB_PREFIX}/include)
# Order matters for static libraries: each before what it uses.
# kesmaru_libm: sin, cos and atan2 bit for bit as on Linux (tools/web/libm/README.md);
# linked before the C library, whose own ones it replaces.
foreach(lib kesmaru_libm SDL2_ttf harfbuzz freetype SDL2_image SDL2 vorbisfile vorbis ogg)
  target_link_libraries(kesmaru_platform_libs INTERFACE ${KESMARU_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# kesmaru_web_page(TARGET): links TARGET as the page's module, kesmaru.js and
# kesmaru.wasm, into KESMARU_WEB_SITE, with the game folder packed beside it as
# kesmaru.data and the page (web/index.html, web/kesmaru_page.js) copied there.
set(KESMARU_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "The static folder the browser build makes")
function(kesmaru_web_page target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KESMARU_WEB_SITE} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    # The main loop waits between passes as natively; asyncify lets a wait give
    # the browser its turn and come back to the same place.
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's audio and timers call these helpers of the runtime, which only its
    # own packaging would otherwise pull in.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kesmaru_sdl_helpers
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library_kesmaru.js"
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,IDBFS,ENV,addRunDependency,removeRunDependency
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${KESMARU_WEB_CONTENT}"
    "SHELL:--preload-file ${GAME_DIR}/locale@${KESMARU_WEB_CONTENT}/locale")
  # The page itself, copied on every build so an edit to it needs no relink.
  add_custom_target(web_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/platform/web/index.html
            ${CMAKE_SOURCE_DIR}/platform/web/kesmaru_page.js ${KESMARU_WEB_SITE}/)
endfunction()

# The busiest play frame timed in the browser (tools/bench/web_play_bench.cpp),
# into bench/ beside the page: tools/bench/run_web_benchmark.py opens it.
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/bench/play_scene.cpp)
  add_executable(kesmaru_web_bench tools/bench/web_play_bench.cpp tools/bench/play_scene.cpp)
  target_link_libraries(kesmaru_web_bench PRIVATE kesmaru_game)
  target_include_directories(kesmaru_web_bench PRIVATE ${CMAKE_SOURCE_DIR}/tools/bench)
  set_target_properties(kesmaru_web_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KESMARU_WEB_SITE}/bench SUFFIX ".js")
  # Linked as the game is (asyncify included), so the figures are the page's.
  target_link_options(kesmaru_web_bench PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=kesmaru_sdl_helpers
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library_kesmaru.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/img@${KESMARU_WEB_CONTENT}/img"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/wav@${KESMARU_WEB_CONTENT}/wav"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/font@${KESMARU_WEB_CONTENT}/font")
  add_custom_target(web_bench_page ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KESMARU_WEB_SITE}/bench
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/tools/bench/web/bench.html ${KESMARU_WEB_SITE}/bench/)
endif()
