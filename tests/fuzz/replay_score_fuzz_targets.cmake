# libFuzzer targets of the replay and score-file readers (included from this
# folder's CMakeLists.txt):
#   cmake --build build-fuzz --target replay_reader_fuzz score_reader_fuzz
#   build-fuzz/tests/fuzz/replay_reader_fuzz -max_total_time=60
# The pure codecs have no game or SDL dependencies and are compiled in directly.
foreach(target replay_reader_fuzz score_reader_fuzz)
  add_executable(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp
    ${CMAKE_SOURCE_DIR}/persist/replay_format.cpp
    ${CMAKE_SOURCE_DIR}/persist/score_codec.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -g)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
endforeach()
