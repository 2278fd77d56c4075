# SPDX-License-Identifier: MIT
# Small helpers shared by every folder's CMakeLists.txt.

# Adds a sub-folder when it holds a CMakeLists.txt, so folders can grow independently.
function(dosrt_add_folder dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# Adds every sub-folder of the current folder that holds a CMakeLists.txt.
function(dosrt_add_all_folders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# A static library from every .cpp of the given folders (relative to the current folder).
function(dosrt_static_library name)
  set(sources)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A folder that holds no code yet still gives a library to link.
    set(empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${empty} "// no sources yet\n")
    set(sources ${empty})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# A program of the current folder: its logic is the static library <name>_lib
# of every .cpp but main.cpp, and main.cpp only hands the host's arguments to
# it.  dosrt_program(<name> [LIBS ...]); common and dosrt are always linked.
function(dosrt_program name)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/format/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${name}_lib STATIC ${sources})
  target_include_directories(${name}_lib PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_lib PUBLIC ${P_LIBS} common dosrt)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  dosrt_static_runtime(${name})
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# Links the C++ runtime into a program, so that starting it relocates no
# shared C++ library (sanitizer builds keep theirs).
function(dosrt_static_runtime target)
  if(NOT DOSRT_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# Assembles a nasm source into a flat binary: dosrt_nasm(<target> <source.asm> <output>).
function(dosrt_nasm target source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${NASM_EXECUTABLE} -f bin -o ${output} ${source}
    DEPENDS ${source}
    COMMENT "nasm ${source}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# A GoogleTest unit test: dosrt_unit_test(<name> SOURCES ... LIBS ...).
# CTest names the cases of both kinds as GoogleTest does, never by a printed
# parameter value.
function(dosrt_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS unit)
endfunction()

# An end-to-end suite: GoogleTest cases that run the real programs in scratch folders.
function(dosrt_e2e_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE e2e_support ${T_LIBS} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES LABELS e2e)
endfunction()

# A libFuzzer target and its short smoke run (label fuzz), only in a fuzz build
# (DOSRT_FUZZ_BUILD): dosrt_fuzz_test(<name> SOURCES ... LIBS ... MAX_LEN <n>
# [RUNS <n>] [RUN_ARGS ...]).  The libraries it links already carry coverage
# counters.  The seeds/ folder beside the target starts every run; what a run
# finds is kept in corpus/ of the build folder.  Each target is listed in the
# global property DOSRT_FUZZ_TARGETS as "name|max_len|seeds|run args".
function(dosrt_fuzz_test name)
  cmake_parse_arguments(T "" "MAX_LEN;RUNS" "SOURCES;LIBS;RUN_ARGS" ${ARGN})
  if(NOT T_RUNS)
    set(T_RUNS 20000)
  endif()
  if(NOT DOSRT_FUZZ_BUILD)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}_smoke
    COMMAND ${name} -runs=${T_RUNS} -max_len=${T_MAX_LEN} -seed=1 ${T_RUN_ARGS} ${corpus} ${seeds})
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz)
  string(JOIN " " run_args ${T_RUN_ARGS})
  set_property(GLOBAL APPEND PROPERTY DOSRT_FUZZ_TARGETS "${name}|${T_MAX_LEN}|${seeds}|${run_args}")
endfunction()

# Installs files compressed as a distribution ships them (gzip -9n: no name
# and no time stamp, so the bytes depend on the source alone), built into
# the build folder first: dosrt_install_gzipped(<target> <destination> <file>...).
find_program(GZIP_EXECUTABLE gzip REQUIRED)
function(dosrt_install_gzipped target destination)
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${name})
    set(output ${copy}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${copy}
      COMMAND ${GZIP_EXECUTABLE} -9nf ${copy}
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  install(FILES ${outputs} DESTINATION ${destination})
endfunction()
