# The two tiers agree: the server's descriptions, dumped by describe_tiers, against the
# pages' own descriptions and permission strings.
add_executable(describe_tiers ${CMAKE_CURRENT_SOURCE_DIR}/tiers/describe_tiers.cpp)
target_link_libraries(describe_tiers PRIVATE cvcore)
add_dependencies(describe_tiers seed_db)
add_test(NAME tiers_agree
         COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/tiers/tiers_agree.mjs $<TARGET_FILE:describe_tiers> ${SEED_DB}
                 ${CMAKE_SOURCE_DIR}/frontend/src)
