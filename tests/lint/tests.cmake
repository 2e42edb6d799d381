# The checks of the trade as tests: the layout, clang-tidy's findings and ESLint's, each clean.
set(LINT ${CMAKE_SOURCE_DIR}/scripts/lint.sh)

# Both on by default; a build may switch one off while a change is laid out or mended.
option(CV_LINT_FORMAT "Check the C++ layout with clang-format" ON)
option(CV_LINT_TIDY "Check the C++ code with clang-tidy" ON)

add_test(NAME lint_format COMMAND ${LINT} format)
set_tests_properties(lint_format PROPERTIES TIMEOUT 300)
if(NOT CV_LINT_FORMAT)
  set_tests_properties(lint_format PROPERTIES DISABLED TRUE)
endif()

# clang-tidy parses every file as the compiler does: counted as eight processors, as many
# as it runs at once.
add_test(NAME lint_tidy COMMAND ${LINT} tidy ${CMAKE_BINARY_DIR})
set_tests_properties(lint_tidy PROPERTIES TIMEOUT 1800 PROCESSORS 8 ENVIRONMENT "CV_LINT_JOBS=8")
if(NOT CV_LINT_TIDY)
  set_tests_properties(lint_tidy PROPERTIES DISABLED TRUE)
endif()

add_test(NAME lint_eslint COMMAND ${LINT} eslint)
set_tests_properties(lint_eslint PROPERTIES TIMEOUT 300)
