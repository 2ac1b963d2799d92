# fx_add_test(NAME <name> LABEL <label> SOURCES <files...> LIBS <libs...>)
# Builds one GoogleTest executable and registers its cases with ctest under the
# label of the source folder it tests. Tests run with a pinned locale and zone
# (see tests/support/FxTestMain.cpp).
function(fx_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} fx_test_main GTest::gtest Threads::Threads)
  # Tests read the program's data where the program finds it, beside its executable.
  add_dependencies(${T_NAME} fx_program_data)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${T_NAME} PRIVATE
    FX_SHARED_DIR="${FX_SHARED_DIR}"
    FX_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
    FX_PROGRAM_DIR="${FX_PROGRAM_DIR}"
    FX_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  # Zone, locale and Qt platform are pinned by the shared test main (tests/support).
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL})
endfunction()
