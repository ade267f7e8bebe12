# Helpers shared by every module's CMakeLists.txt.

function(orivane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(ORIVANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict hits inside libstdc++'s string code at -O3.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# orivane_precompiled_headers(<set> [LIBS <target> ...])
# With ORIVANE_PRECOMPILED_HEADERS, builds the headers of cmake/precompiled/<set>.hpp once, in the target
# orivane_<set>_headers (LIBS give it their include folders and definitions), for orivane_reuse_headers to hand on.
function(orivane_precompiled_headers set)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  if(NOT ORIVANE_PRECOMPILED_HEADERS)
    return()
  endif()
  add_library(orivane_${set}_headers OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled/holder.cpp)
  target_link_libraries(orivane_${set}_headers PRIVATE ${P_LIBS})
  target_precompile_headers(orivane_${set}_headers PRIVATE ${CMAKE_SOURCE_DIR}/cmake/precompiled/${set}.hpp)
  # Without a time stamp inside, the same headers make the same file, which the compiler cache can then match.
  target_compile_options(orivane_${set}_headers PRIVATE -Xclang -fno-pch-timestamp)
  orivane_warnings(orivane_${set}_headers)
endfunction()

function(orivane_reuse_headers target set)
  if(ORIVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM orivane_${set}_headers)
  endif()
endfunction()

# orivane_module(<name> LAYER <layer> [SOURCES ...] [DEPS <module> ...] [LIBS <target> ...])
# Builds the static library orivane_<name> from the folder's .cpp files (or SOURCES when given). LAYER and
# DEPS are what scripts/check-layers reads: a module includes only its own headers and those of the modules
# it declares, each in its own layer or a lower one (core, platform, service, state, feature, program).
function(orivane_module name)
  cmake_parse_arguments(M "" "LAYER" "SOURCES;DEPS;LIBS" ${ARGN})
  if(NOT M_LAYER)
    message(FATAL_ERROR "module ${name} declares no LAYER")
  endif()
  if(M_SOURCES)
    set(srcs ${M_SOURCES})
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(orivane_${name} STATIC ${srcs})
  target_include_directories(orivane_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(dep IN LISTS M_DEPS)
    target_link_libraries(orivane_${name} PUBLIC orivane_${dep})
  endforeach()
  target_link_libraries(orivane_${name} PUBLIC ${M_LIBS} Threads::Threads)
  orivane_warnings(orivane_${name})
  orivane_reuse_headers(orivane_${name} program)
endfunction()

# Which test files a tree that runs only a few suites (ThreadSanitizer) compiles: ORIVANE_TEST_SUITES names
# them as an alternation ("Channel|Watch"). A file is kept when it defines a case of such a suite or no case at
# all (a folder's helpers); a folder is built when one of its files defines such a case. Each file read here
# re-runs the configuration when it changes.
function(orivane_suite_file_kind src out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  file(STRINGS ${src} cases REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
  if(NOT cases)
    set(${out_var} helper PARENT_SCOPE)
    return()
  endif()
  list(FILTER cases INCLUDE REGEX "^[A-Z_]+\\((${ORIVANE_TEST_SUITES}),")
  if(cases)
    set(${out_var} wanted PARENT_SCOPE)
  else()
    set(${out_var} other PARENT_SCOPE)
  endif()
endfunction()

function(orivane_keep_suites list_var)
  set(kept)
  foreach(src IN LISTS ${list_var})
    orivane_suite_file_kind(${src} kind)
    if(NOT kind STREQUAL "other")
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

function(orivane_folder_has_suites folder out_var)
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(src IN LISTS srcs)
    orivane_suite_file_kind(${src} kind)
    if(kind STREQUAL "wanted")
      set(${out_var} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out_var} FALSE PARENT_SCOPE)
endfunction()

# CTest entries for a test program, written by cmake/suite_tests.cmake (one per suite) each time the program is
# linked, so that building the one program is enough for `ctest -R` to find its suites; until it is built, one
# entry that fails saying so.
function(orivane_register_suites target)
  set(entries ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${target}> -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D OUTPUT=${entries} -P ${CMAKE_SOURCE_DIR}/cmake/suite_tests.cmake
    VERBATIM)
  # A change to the listing script links the program again, which writes the entries again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/suite_tests.cmake)
  file(WRITE ${include_file} "if(EXISTS [==[${entries}]==])\n  include([==[${entries}]==])\nelse()\n"
                             "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# orivane_test(<name> [STARTS_PROGRAM] [DEPS <module> ...] [LIBS <target> ...] [EXCLUDE <file.cpp> ...])
# One GoogleTest executable per tests/<name>/ folder, registered with CTest. STARTS_PROGRAM: its tests start the
# program (ORIVANE_EXE, its path), so it is built after the program; the others need not wait for it.
function(orivane_test name)
  cmake_parse_arguments(T "STARTS_PROGRAM" "" "DEPS;LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS T_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  # Files the Windows build leaves out of this folder (cmake/windows.cmake says why).
  foreach(excluded IN LISTS orivane_windows_excluded_files)
    if(excluded MATCHES "^${name}/")
      list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/tests/${excluded})
    endif()
  endforeach()
  if(ORIVANE_TEST_SUITES)
    orivane_keep_suites(srcs)
  endif()
  add_executable(test_${name} ${srcs})
  add_dependencies(tests test_${name})
  foreach(dep IN LISTS T_DEPS)
    target_link_libraries(test_${name} PRIVATE orivane_${dep})
  endforeach()
  target_link_libraries(test_${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  # The Windows build leaves out the files that start the program (cmake/windows.cmake).
  if(T_STARTS_PROGRAM AND TARGET orivane AND NOT CMAKE_CROSSCOMPILING)
    target_compile_definitions(test_${name} PRIVATE ORIVANE_EXE="$<TARGET_FILE:orivane>")
    add_dependencies(test_${name} orivane)
  endif()
  orivane_warnings(test_${name})
  orivane_reuse_headers(test_${name} tests)
  if(orivane_test_forced_include)
    target_compile_options(test_${name} PRIVATE -include ${orivane_test_forced_include})
  endif()
  if(CMAKE_CROSSCOMPILING)
    # One CTest entry per executable: listing the cases would start the emulator at build time. So one entry
    # runs a whole folder under Wine, where every process the cases start is a slow Wine start: it gets a
    # time-out to match a busy 2-core machine (the slowest folder takes under a minute on one).
    list(JOIN orivane_windows_excluded_cases ":" excluded)
    add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1 --gtest_filter=-${excluded})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  else()
    orivane_register_suites(test_${name})
  endif()
endfunction()

# orivane_bench(<name> [DEPS <module> ...] [LIBS <target> ...])
# One Google Benchmark executable bench_<name> per bench/<name>/ folder.
function(orivane_bench name)
  cmake_parse_arguments(B "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(bench_${name} ${srcs})
  foreach(dep IN LISTS B_DEPS)
    target_link_libraries(bench_${name} PRIVATE orivane_${dep})
  endforeach()
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  orivane_warnings(bench_${name})
endfunction()

# orivane_fuzz(<name> [DEPS <module> ...] [SOURCES <src/...cpp> ...])
# One libFuzzer executable fuzz_<name> per fuzz/<name>/ folder; all are built by the target `fuzzers`.
# SOURCES are files of a module compiled into the fuzzer itself: a parser whose module sits high in the layers
# would otherwise pull the whole program into the fuzz build for a few hundred lines.
function(orivane_fuzz name)
  cmake_parse_arguments(F "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(TRANSFORM F_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
  add_executable(fuzz_${name} ${srcs} ${F_SOURCES})
  foreach(dep IN LISTS F_DEPS)
    target_link_libraries(fuzz_${name} PRIVATE orivane_${dep})
  endforeach()
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  add_dependencies(fuzzers fuzz_${name})
endfunction()
