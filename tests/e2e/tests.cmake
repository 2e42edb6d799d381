# Browser tests: Debian's Chromium driven by playwright-core against the headless program on a
# fresh copy of the seed database. Each flow starts its own program on a free port.
set(E2E_DIR ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
set(E2E_ENV
  "TZ=Asia/Shanghai"
  "CV_APP=$<TARGET_FILE:cvcontract>"
  "CV_SEED_DB=${SEED_DB}"
  "CV_SHOTS=${CMAKE_BINARY_DIR}/e2e-screenshots")

# Every flow under flows/ but those waiting below.
file(GLOB E2E_FLOW_FILES CONFIGURE_DEPENDS ${E2E_DIR}/flows/*.mjs)
set(E2E_FLOWS)
foreach(f ${E2E_FLOW_FILES})
  get_filename_component(flow ${f} NAME_WE)
  list(APPEND E2E_FLOWS ${flow})
endforeach()

# Flows written ahead of their server routes, each with what it waits for; a flow moves up
# into E2E_FLOWS once its routes land.
set(E2E_WAITING)

if(E2E_WAITING)
  list(REMOVE_ITEM E2E_FLOWS ${E2E_WAITING})
endif()
foreach(flow ${E2E_FLOWS} ${E2E_WAITING})
  add_test(NAME e2e_${flow} COMMAND node ${E2E_DIR}/run.mjs ${flow})
  # A browser and a program each: counted as four processors, so a parallel ctest does not
  # starve the flows of the machine.
  set_tests_properties(e2e_${flow} PROPERTIES TIMEOUT 300 PROCESSORS 4 ENVIRONMENT "${E2E_ENV}")
endforeach()
foreach(flow ${E2E_WAITING})
  set_tests_properties(e2e_${flow} PROPERTIES DISABLED TRUE)
endforeach()
