# Run by CTest (see kv_add_suite_tests): adds one test per GoogleTest suite of KV_SUITE_PROGRAM, which runs
# the suite's tests in one process. Set before: KV_SUITE_PROGRAM_NAME, KV_SUITE_PROGRAM,
# KV_SUITE_WORKING_DIRECTORY.
if(NOT EXISTS "${KV_SUITE_PROGRAM}")
  # As gtest_discover_tests does: a program not built is one failing test of its own.
  add_test("${KV_SUITE_PROGRAM_NAME}_NOT_BUILT" "${KV_SUITE_PROGRAM_NAME}_NOT_BUILT")
  set(${KV_SUITE_PROGRAM_NAME}_TESTS "${KV_SUITE_PROGRAM_NAME}_NOT_BUILT")
  return()
endif()
execute_process(COMMAND "${KV_SUITE_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${KV_SUITE_WORKING_DIRECTORY}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed TIMEOUT 60)
if(NOT listed EQUAL 0)
  add_test("${KV_SUITE_PROGRAM_NAME}_NOT_LISTED" "${KV_SUITE_PROGRAM}" --gtest_list_tests)
  set(${KV_SUITE_PROGRAM_NAME}_TESTS "${KV_SUITE_PROGRAM_NAME}_NOT_LISTED")
  return()
endif()
# The listing: a suite's line ("Suite." or "Prefix/Suite.  # TypeParam = ...") and its tests' lines, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*\\.)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(count_${suite} 0)
  elseif(suite AND line MATCHES "^  [^ ]" AND NOT line MATCHES "^  DISABLED_")
    math(EXPR count_${suite} "${count_${suite}} + 1")
  endif()
endforeach()
set(${KV_SUITE_PROGRAM_NAME}_TESTS)
foreach(suite IN LISTS suites)
  if(count_${suite} EQUAL 0)
    continue()
  endif()
  add_test("${suite}*" "${KV_SUITE_PROGRAM}" "--gtest_filter=${suite}*" --gtest_brief=1)
  math(EXPR cost "${count_${suite}} * 10")
  math(EXPR timeout "300 + ${count_${suite}} * 60")
  set_tests_properties("${suite}*" PROPERTIES WORKING_DIRECTORY "${KV_SUITE_WORKING_DIRECTORY}"
    COST ${cost} TIMEOUT ${timeout})
  list(APPEND ${KV_SUITE_PROGRAM_NAME}_TESTS "${suite}*")
endforeach()
