# Every test function of a QtTest executable as its own ctest test, <prefix><function>, so
# that ctest -j runs them side by side. The functions are asked of the built executable
# (its -functions option) after each build, the way gtest_discover_tests does it, so a new
# test function needs no change here.
set(_corvella_qtest_discover_script ${CMAKE_CURRENT_LIST_DIR}/QtTestFunctionsDiscover.cmake)

# corvella_add_qtest_functions(<target> <prefix> [TIMEOUT <seconds>] [ENVIRONMENT <list>])
function(corvella_add_qtest_functions target prefix)
    cmake_parse_arguments(ARG "" "TIMEOUT" "ENVIRONMENT" ${ARGN})
    set(_ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_functions.cmake)
    # A list would fall apart into separate arguments of the command.
    string(REPLACE ";" "|" _environment "${ARG_ENVIRONMENT}")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D "EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "PREFIX=${prefix}"
            -D "TIMEOUT=${ARG_TIMEOUT}"
            -D "ENVIRONMENT=${_environment}"
            -D "CTEST_FILE=${_ctest_file}"
            -P ${_corvella_qtest_discover_script}
        BYPRODUCTS ${_ctest_file}
        VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_ctest_file})
endfunction()
