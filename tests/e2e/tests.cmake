# Browser tests: Debian's Chromium driven by playwright-core against the headless program on a
# fresh copy of the seed database. Each flow starts its own program on a free port.
set(E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
set(E2E_ENV
  "TZ=Asia/Shanghai"
  "CV_APP=$<TARGET_FILE:cvcontract>"
  "CV_SEED_DB=${SEED_DB}"
  "CV_SHOTS=${CMAKE_BINARY_DIR}/e2e-screenshots")

# Flows whose server routes are all in place.
set(E2E_FLOWS startup login_nav logs users roles settings import guard_401 pictures tags passwords page_strings)

# Flows written ahead of their server routes, each with what it waits for; a flow moves up
# into E2E_FLOWS once its routes land.
set(E2E_WAITING)

foreach(flow ${E2E_FLOWS} ${E2E_WAITING})
  add_test(NAME e2e_${flow} COMMAND node ${E2E_DIR}/run.mjs ${flow})
  # A browser and a program each: counted as four processors, so a parallel ctest does not
  # starve the flows of the machine.
  set_tests_properties(e2e_${flow} PROPERTIES TIMEOUT 300 PROCESSORS 4 ENVIRONMENT "${E2E_ENV}")
endforeach()
foreach(flow ${E2E_WAITING})
  set_tests_properties(e2e_${flow} PROPERTIES DISABLED TRUE)
endforeach()
