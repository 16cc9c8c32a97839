# Common compile options for every target of ours.
function(rq_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(RQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(RQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# rq_layer(NAME DIR DEPS...): one static library per layer from every source under DIR.
function(rq_layer name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
  rq_target_options(${name})
endfunction()

# rq_test(NAME DIR LIBS...): one GoogleTest binary from every test source under DIR.
function(rq_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}" RQ_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
  rq_target_options(${name})
  # Each build tree has its own temporary folder, so runs of other trees on the machine never
  # meet the files the tests write.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ROLLQUEST_ASSETS=${CMAKE_SOURCE_DIR}/assets;TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp/")
endfunction()

# rq_bench(NAME SOURCES... LIBS ...)
function(rq_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  rq_target_options(${name})
endfunction()

# rq_embed(TARGET VAR FILES...): compiles the files into TARGET as a table
#   const runtime::EmbeddedFile VAR[] / VAR_count, generated at build time.
function(rq_embed target var)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embed_${var}.cpp)
  # "|" between the files (quoted for the shell): a ";" list would split the command.
  string(REPLACE ";" "|" files "${ARGN}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DVAR=${var} "-DFILES=${files}" -P ${CMAKE_SOURCE_DIR}/cmake/Embed.cmake
    DEPENDS ${ARGN} ${CMAKE_SOURCE_DIR}/cmake/Embed.cmake
    COMMENT "Embedding ${var}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
