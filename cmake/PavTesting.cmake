# pav_add_test(NAME SOURCES... LIBS... [LABELS...]): a GoogleTest executable run by CTest.
# Every test gets its own registry, Windows folder, tmpfiles folder and temporary folder
# under the build tree, so no test touches the user's or the system's.
function(pav_add_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT PAV_TESTS)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  pav_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set(sandbox ${CMAKE_BINARY_DIR}/test-sandbox/${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(PAV_SANITIZE)
    list(APPEND T_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0")
    # The leak checker's thread scan follows stale dynamic-TLS entries of modules already
    # unloaded and crashes at exit ("Tracer caught signal 11"); without tracking dynamic TLS it
    # scans the rest as before.
    list(APPEND T_ENVIRONMENT "ASAN_OPTIONS=intercept_tls_get_addr=0")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "PAV_TEST_SANDBOX=${sandbox};PAV_REGISTRY=${sandbox}/registry;PAV_WINDOWS_DIR=${sandbox}/windows;PAV_TMPFILES_DIR=${sandbox}/tmpfiles.d;QT_QPA_PLATFORM=offscreen;PAV_SOURCE_DIR=${CMAKE_SOURCE_DIR};PAV_BIN_DIR=${PAV_OUTPUT_DIR};${T_ENVIRONMENT}")
endfunction()

# pav_add_benchmark(NAME SOURCES... LIBS...): a Google Benchmark executable, run by the
# `benchmarks` target, never by CTest.
if(PAV_BENCHMARKS AND NOT TARGET benchmarks)
  add_custom_target(benchmarks)
endif()
function(pav_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT PAV_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  pav_warnings(${name})
  set(sandbox ${CMAKE_BINARY_DIR}/bench-sandbox/${name})
  add_custom_target(run_${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${sandbox}
    COMMAND ${CMAKE_COMMAND} -E env PAV_REGISTRY=${sandbox}/registry
            PAV_WINDOWS_DIR=${sandbox}/windows PAV_TMPFILES_DIR=${sandbox}/tmpfiles.d
            PAV_TEST_SANDBOX=${sandbox} PAV_BIN_DIR=${PAV_OUTPUT_DIR} PAV_SOURCE_DIR=${CMAKE_SOURCE_DIR}
            QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${name}>
    DEPENDS ${name}
    USES_TERMINAL VERBATIM)
  add_dependencies(benchmarks run_${name})
endfunction()

# Every test of the tree, whoever adds it, runs with a private home, runtime, cache, config, data
# and temporary folder (HOME, XDG_RUNTIME_DIR, XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME,
# XDG_STATE_HOME, TMPDIR) under <build>/test-sessions/homes/<test>: made by the fixture test
# test_sessions_open before the first test that needs them and removed by test_sessions_close
# after the last. Whatever a test, or a desktop service it starts, keeps in a user's folders thus
# stays out of the user's own. The folders are given through ENVIRONMENT_MODIFICATION, so that a
# test's own ENVIRONMENT and `cmake -E env` still decide for themselves.
function(pav_tests_of_directory directory out)
  get_property(tests DIRECTORY ${directory} PROPERTY TESTS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    pav_tests_of_directory(${subdirectory} more)
    list(APPEND tests ${more})
  endforeach()
  set(${out} ${tests} PARENT_SCOPE)
endfunction()

# Called once, last of the top-level CMakeLists.txt: CTest reads the folder it adds after every
# other, when all the tests exist.
function(pav_private_sessions)
  pav_tests_of_directory(${CMAKE_SOURCE_DIR} tests)
  if(NOT tests)
    return()
  endif()
  set(PAV_SESSIONS_TESTS ${tests})
  set(PAV_SESSIONS_ROOT ${CMAKE_BINARY_DIR}/test-sessions/homes)
  add_subdirectory(${CMAKE_SOURCE_DIR}/testsupport/sessions ${CMAKE_BINARY_DIR}/test-sessions)
endfunction()
