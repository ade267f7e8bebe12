# Run after a test program links (cmake -P): lists its cases and writes OUTPUT, the CTest entries for it. Each
# suite is one entry (one process for all its cases), since starting a sanitized test program costs more than
# most cases do; a suite whose name ends in "Process" starts the program for each case and waits on it, so its
# cases stay entries of their own ("Suite.Case") that may run side by side.
# Variables: TEST_EXECUTABLE, TEST_WORKING_DIR, OUTPUT.
execute_process(
  COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
  WORKING_DIRECTORY ${TEST_WORKING_DIR}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

set(entries "")
macro(add_entry name filter)
  string(APPEND entries "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] --gtest_brief=1)\n"
         "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT 300 WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==])\n")
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(case_by_case "")
foreach(line IN LISTS lines)
  # "Suite." or "Prefix/Suite/0.  # TypeParam = ...", then its cases indented: "  Case" or "  Case/0  # GetParam() = ...".
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.(  #.*)?$")
    set(suite ${CMAKE_MATCH_1})
    string(REGEX MATCH "Process(/[0-9]+)?$" case_by_case "${suite}")
    if(NOT case_by_case)
      add_entry(${suite} "${suite}.*")
    endif()
  elseif(case_by_case AND line MATCHES "^  ([A-Za-z0-9_/]+)")
    add_entry(${suite}.${CMAKE_MATCH_1} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE ${OUTPUT} "${entries}")
