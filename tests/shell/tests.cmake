# The desktop shell: unit tests of its parts without a display, and the real shell under
# Xvfb driven by shell_harness (each scenario is one process with a display of its own).
set(SHELL_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/shell)

add_executable(cv_shell_tests
  ${SHELL_TEST_DIR}/splash_progress_test.cpp
  ${SHELL_TEST_DIR}/single_instance_test.cpp
  ${SHELL_TEST_DIR}/app_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
target_include_directories(cv_shell_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(cv_shell_tests PRIVATE cvshell GTest::gtest)
gtest_discover_tests(cv_shell_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TZ=Asia/Shanghai")

add_executable(shell_harness
  ${SHELL_TEST_DIR}/shell_harness.cpp
  ${SHELL_TEST_DIR}/driver.cpp
  ${SHELL_TEST_DIR}/echo_handler.cpp)
target_include_directories(shell_harness PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(shell_harness PRIVATE cvshell)

foreach(scenario window close second-copy prepare-fails crash splash splash-watchdog)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/shell/${scenario})
  add_test(NAME shell.${scenario}
    COMMAND ${CMAKE_COMMAND} -E env
      XDG_DATA_HOME=${work}/data XDG_CACHE_HOME=${work}/cache XDG_CONFIG_HOME=${work}/config
      ${SHELL_TEST_DIR}/with_xvfb.sh $<TARGET_FILE:shell_harness> ${scenario} ${work})
  set_tests_properties(shell.${scenario} PROPERTIES TIMEOUT 180 ENVIRONMENT "TZ=Asia/Shanghai")
endforeach()

# The real program; it takes the loopback port, which the lock keeps to one test at a time.
add_test(NAME shell.app
  COMMAND ${SHELL_TEST_DIR}/with_xvfb.sh ${SHELL_TEST_DIR}/app_smoke.sh
    $<TARGET_FILE:cvcontract> ${SEED_DB} ${CMAKE_CURRENT_BINARY_DIR}/shell/app)
set_tests_properties(shell.app PROPERTIES TIMEOUT 180 RESOURCE_LOCK loopback-3002
  ENVIRONMENT "TZ=Asia/Shanghai")
