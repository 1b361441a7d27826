# kv_add_library(<name> DIR <folder> [EXCLUDE <subfolder>...] [DEPS <targets>...])
# One static library per source folder. Sources are picked up from the folder so that a new class is one
# new file pair and nothing else; a folder without sources yet gives an interface library.
# KV_UNITY_BUILD: each library is compiled as one source that includes all of its own (the CI presets use it:
# the headers every file of a library includes are parsed once instead of once a file, which was most of
# the libraries' compile time). Names at file scope must then differ across a library's files, also inside
# anonymous namespaces: shared helpers live in a header, file-local ones get names of their own.
option(KV_UNITY_BUILD "Compile each library as one source" OFF)
function(kv_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*.c)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${ARG_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set_target_properties(${name} PROPERTIES UNITY_BUILD ${KV_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 0)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# kv_add_test_group(<label> <program>)
# Puts a test program into the group `tests_<label>`, a target that builds every program whose tests carry
# that label, so that a run limited to some labels (the sanitizer step of CI) builds only what it runs.
function(kv_add_test_group label program)
  if(NOT TARGET tests_${label})
    add_custom_target(tests_${label})
  endif()
  add_dependencies(tests_${label} ${program})
endfunction()

# kv_add_test_suite(<name> DIR <folder> DEPS <targets>... [LABELS <labels>...] [THREADS] [TIMEOUT <seconds>]
#                   [GL_SHARDS <count>])
# One GoogleTest program per test folder; every test runs headless (offscreen video, dummy audio), and
# carries the LABELS given (`input`: the suite covers code that reads outside files; `rules`: the game's
# rules). THREADS marks a suite whose code runs on more than one thread (render thread, workers): both its
# programs, the GL one too, also carry the label `threads`, which CI runs under ThreadSanitizer. Test sources named *GlTest.cpp (the tests that open an SDL window, draw with OpenGL or pump SDL's
# video events) form a second program, <name>_gl, whose tests carry the label `gl` only: under the address
# sanitizer they run with leak detection off, because what leaks there lies inside Mesa's and SDL's code,
# which cannot be symbolised. Every other test is leak-checked. GL_SHARDS: where each program runs as one test
# (KV_TEST_WHOLE_PROGRAMS), the GL program runs as that many tests instead, each a GoogleTest shard of it, so that
# a parallel run spreads a long program over several jobs. GL_SUITE_PROCESSES: where KV_TEST_SUITE_PROCESSES is on,
# the GL program's tests run one process per GoogleTest suite instead of one per test (see
# kv_add_suite_tests); only for programs whose tests are not told apart by name (labels, costs of single tests).
function(kv_add_test_suite name)
  cmake_parse_arguments(ARG "THREADS;GL_SUITE_PROCESSES" "DIR;TIMEOUT;GL_SHARDS" "DEPS;LABELS" ${ARGN})
  if(ARG_GL_SUITE_PROCESSES AND KV_TEST_SUITE_PROCESSES)
    set_property(GLOBAL APPEND PROPERTY KV_SUITE_PROCESS_PROGRAMS ${name}_gl)
  endif()
  if(ARG_TIMEOUT)
    set(KV_TEST_TIMEOUT ${ARG_TIMEOUT})
  else()
    set(KV_TEST_TIMEOUT 300)
  endif()
  set(gl_labels gl)
  if(ARG_THREADS)
    list(APPEND ARG_LABELS threads)
    list(APPEND gl_labels threads)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(gl_sources ${sources})
  list(FILTER gl_sources INCLUDE REGEX "GlTest\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "GlTest\\.cpp$")
  if(sources)
    kv_add_test_program(${name} "${sources}" "${ARG_DEPS}" "${ARG_LABELS}" "")
  endif()
  if(gl_sources)
    kv_add_test_program(${name}_gl "${gl_sources}" "${ARG_DEPS}" "${gl_labels}" "ASAN_OPTIONS=string_append::detect_leaks=0"
      ${ARG_GL_SHARDS})
  endif()
endfunction()

# KV_TEST_COMPILE_OPTIONS: options for the test programs' own sources only, after the build type's (the ci
# preset builds them without optimisation: the tests' bodies are compiled once and run once, while the code
# they test keeps its optimisation).
set(KV_TEST_COMPILE_OPTIONS "" CACHE STRING "Extra compile options for the test programs' own sources")

# KV_TEST_PCH: GoogleTest and GoogleMock precompiled once (kv_test_pch), for every test program; parsing them
# was about half of compiling a typical test source. On in the presets that compile the tests without
# optimisation (ci, asan, tsan): with optimisation GCC 12 reports false -Warray-bounds and -Wstringop-overflow
# inside std::string when its headers come from a precompiled header. -Winvalid-pch makes a header that
# stopped matching the test programs' options a warning, and so an error in the ci build, instead of a silent
# slow-down.
# KV_TEST_WHOLE_PROGRAMS: each test program is one CTest test that runs all its tests in one process, instead of
# one process per test. The sanitizer step of CI uses it: there starting a process costs about half a second
# (shadow memory, the leak check at exit), more than most tests take.
# KV_TEST_UNITY_BATCH: when above 0, each test program is compiled in sources of that many test files each
# (the project's and the standard library's headers that every test file includes were most of the test
# programs' compile time). File-local names must then differ across a test program's files, as in a library.
set(KV_TEST_UNITY_BATCH 0 CACHE STRING "Test files per compiled source of a test program (0: one each)")
# KV_TEST_SUITE_PROCESSES: the programs that kv_add_test_suite marks GL_SUITE_PROCESSES run one process per
# GoogleTest suite. Each process of a screen test opens a window, a GL context and the demo data first, about
# 0.8 s of a core before its test begins: as much as many of those tests take themselves.
option(KV_TEST_WHOLE_PROGRAMS "Run each test program as one test" OFF)
option(KV_TEST_SUITE_PROCESSES "Run the marked GL programs one process per test suite" OFF)
option(KV_TEST_PCH "Compile the test programs with a precompiled GoogleTest header" OFF)
function(kv_add_test_pch)
  set(source ${CMAKE_BINARY_DIR}/kv_test_pch.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles the test programs' precompiled header.\n")
  endif()
  add_library(kv_test_pch OBJECT ${source})
  # The platform layer's usage requirements (SDL's -D_REENTRANT among them) reach every test program, and a
  # precompiled header is only used where the macros defined before it are the same.
  target_link_libraries(kv_test_pch PRIVATE kv_platform GTest::gtest GTest::gmock)
  # Some test programs get -pthread from their libraries' flags (the loopback HTTP server's), and Clang refuses a
  # precompiled header compiled without it there: the header and every test program are compiled with it.
  target_compile_options(kv_test_pch PRIVATE -pthread ${KV_TEST_COMPILE_OPTIONS})
  target_precompile_headers(kv_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
endfunction()

# The GoogleTest program of kv_add_test_suite, its tests discovered when CTest runs.
# kv_add_test_program(<name> <sources> <deps> <labels> <environment changes> [<shards>])
function(kv_add_test_program name sources deps labels environment_changes)
  set(shards 1)
  if(ARGC GREATER 5 AND ARGV5 GREATER 1)
    set(shards ${ARGV5})
  endif()
  if(KV_TEST_PCH AND NOT TARGET kv_test_pch)
    kv_add_test_pch()
  endif()
  add_executable(${name} ${sources})
  if(KV_TEST_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_TEST_UNITY_BATCH})
    # A test's class derives from its fixture in the file's anonymous namespace; once the file is included
    # into a combined source GCC warns about that as if the fixture came from a header.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${name} PRIVATE -pthread ${KV_TEST_COMPILE_OPTIONS})
  if(KV_TEST_PCH)
    target_compile_options(${name} PRIVATE -Winvalid-pch)
    target_precompile_headers(${name} REUSE_FROM kv_test_pch)
  endif()
  # Tests that compare with committed files (assets, seed corpora) find them from the source root.
  target_compile_definitions(${name} PRIVATE KV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Five minutes a test unless its suite gives its own TIMEOUT (the whole-program tests, which play months and
  # restarts and take three minutes and more on a loaded machine).
  set(properties "ENVIRONMENT \"SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy\" TIMEOUT ${KV_TEST_TIMEOUT}")
  set_property(GLOBAL PROPERTY KV_TEST_LABELS_${name} "${labels}")
  if(labels)
    string(APPEND properties " LABELS \"${labels}\"")
    foreach(label ${labels})
      kv_add_test_group(${label} ${name})
    endforeach()
  endif()
  if(environment_changes)
    string(APPEND properties " ENVIRONMENT_MODIFICATION \"${environment_changes}\"")
  endif()
  if(KV_TEST_WHOLE_PROGRAMS)
    set(tests)
    if(shards GREATER 1)
      math(EXPR last "${shards} - 1")
      foreach(shard RANGE ${last})
        add_test(NAME ${name}/${shard} COMMAND ${name} --gtest_brief=1)
        set_tests_properties(${name}/${shard} PROPERTIES ENVIRONMENT
          "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
        list(APPEND tests ${name}/${shard})
      endforeach()
    else()
      add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
      set(tests ${name})
    endif()
    set_property(GLOBAL PROPERTY KV_WHOLE_PROGRAM_TESTS_${name} ${tests})
    set_tests_properties(${tests} PROPERTIES TIMEOUT 1200)
    if(labels)
      set_tests_properties(${tests} PROPERTIES LABELS "${labels}")
    endif()
    if(environment_changes)
      set_tests_properties(${tests} PROPERTIES ENVIRONMENT_MODIFICATION "${environment_changes}")
    endif()
    return()
  endif()
  get_property(suite_programs GLOBAL PROPERTY KV_SUITE_PROCESS_PROGRAMS)
  if(name IN_LIST suite_programs)
    kv_add_suite_tests(${name})
    # The suites' bounds grow with their tests (kv_add_suite_tests sets them).
    string(REPLACE " TIMEOUT ${KV_TEST_TIMEOUT}" "" properties "${properties}")
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60)
  endif()
  # The properties are set by a script that CTest runs after the discovered tests are added:
  # gtest_discover_tests would pass a list-valued property (the environment) on as separate words.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${script} "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ${properties})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# kv_add_suite_tests(<program>)
# One CTest test per GoogleTest suite of the program, named "<suite>.*" and running that filter; its tests are
# listed when CTest runs (as gtest_discover_tests lists them), and ${program}_TESTS names the suites' tests for
# the property scripts. Each suite's COST is 10 a test and its TIMEOUT 300 s plus 60 s a test.
function(kv_add_suite_tests name)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}[1]_include.cmake)
  string(CONCAT content
    "set(KV_SUITE_PROGRAM_NAME ${name})\n"
    "set(KV_SUITE_PROGRAM \"$<TARGET_FILE:${name}>\")\n"
    "set(KV_SUITE_WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")\n"
    "include(\"${PROJECT_SOURCE_DIR}/cmake/KvAddSuiteTests.cmake\")\n")
  file(GENERATE OUTPUT ${script} CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# kv_set_test_properties(<program> [MATCHING <regex>] PROPERTIES <name> <value>...)
# Test properties for the program's tests whose names match (all of them without MATCHING); where each program
# runs as one test (KV_TEST_WHOLE_PROGRAMS), for the program's test, or for each of its shards. The tests of a program are only known once CTest
# has asked it for them, so the properties are set by the script it runs then.
# COST is a test's rough time in seconds: CTest starts the tests of highest COST first when it runs them in
# parallel. A clean checkout has no record of earlier runs, and without a cost CTest starts them in the order they
# were declared: the whole-program plays, declared last, would run at the end beside idle jobs.
function(kv_set_test_properties program)
  cmake_parse_arguments(ARG "" "MATCHING" "PROPERTIES" ${ARGN})
  if(NOT ARG_MATCHING)
    set(ARG_MATCHING ".")
  endif()
  if(KV_TEST_WHOLE_PROGRAMS)
    get_property(tests GLOBAL PROPERTY KV_WHOLE_PROGRAM_TESTS_${program})
    if(tests)
      set_tests_properties(${tests} PROPERTIES ${ARG_PROPERTIES})
    endif()
    return()
  endif()
  list(JOIN ARG_PROPERTIES " " properties)
  file(APPEND ${CMAKE_CURRENT_BINARY_DIR}/${program}_properties.cmake
    "foreach(discovered IN LISTS ${program}_TESTS)\n"
    "  if(discovered MATCHES \"${ARG_MATCHING}\")\n"
    "    set_tests_properties(\${discovered} PROPERTIES ${properties})\n"
    "  endif()\n"
    "endforeach()\n")
endfunction()

# kv_leave_out_test_program(<program>)
# A test program that this build leaves to another (KV_LEAVE_SANITIZED_TESTS): built only on request, and its
# tests are not listed (CTest would list a program it never built as a failing test of its own).
function(kv_leave_out_test_program program)
  set_target_properties(${program} PROPERTIES EXCLUDE_FROM_ALL ON)
  get_property(scripts DIRECTORY PROPERTY TEST_INCLUDE_FILES)
  list(FILTER scripts EXCLUDE REGEX "/${program}(\\[[0-9]+\\]_include|_properties)\\.cmake$")
  set_property(DIRECTORY PROPERTY TEST_INCLUDE_FILES ${scripts})
endfunction()

# kv_add_test_label(<program> <label> [MATCHING <regex>] [EXCEPT <regex>])
# Adds a label to the program's tests whose names match and do not match EXCEPT, beside the program's own labels.
# Only where each test is a process of its own: where each program runs whole its labels are the program's.
function(kv_add_test_label program label)
  cmake_parse_arguments(ARG "" "MATCHING;EXCEPT" "" ${ARGN})
  if(KV_TEST_WHOLE_PROGRAMS)
    return()
  endif()
  if(NOT ARG_MATCHING)
    set(ARG_MATCHING ".")
  endif()
  if(NOT ARG_EXCEPT)
    set(ARG_EXCEPT "^$")
  endif()
  # CTest's scripts set a test's labels whole: the program's own and the new one.
  get_property(labels GLOBAL PROPERTY KV_TEST_LABELS_${program})
  list(APPEND labels ${label})
  file(APPEND ${CMAKE_CURRENT_BINARY_DIR}/${program}_properties.cmake
    "foreach(discovered IN LISTS ${program}_TESTS)\n"
    "  if(discovered MATCHES \"${ARG_MATCHING}\" AND NOT discovered MATCHES \"${ARG_EXCEPT}\")\n"
    "    set_tests_properties(\${discovered} PROPERTIES LABELS \"${labels}\")\n"
    "  endif()\n"
    "endforeach()\n")
endfunction()
