# Run after a QtTest executable is built (see QtTestFunctions.cmake): asks it for its test
# functions and writes one ctest test per function into CTEST_FILE.
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${EXECUTABLE} -functions
    OUTPUT_VARIABLE _output
    RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${EXECUTABLE} -functions failed (${_result}):\n${_output}")
endif()

string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
string(REPLACE "\n" ";" _lines "${_output}")
set(_content "")
foreach(_line ${_lines})
    # QtTest lists each function as "name()".
    if(NOT _line MATCHES "^([A-Za-z0-9_]+)\\(\\)$")
        continue()
    endif()
    set(_test ${PREFIX}${CMAKE_MATCH_1})
    string(APPEND _content "add_test([=[${_test}]=] [=[${EXECUTABLE}]=] [=[${CMAKE_MATCH_1}]=])\n")
    if(TIMEOUT)
        string(APPEND _content "set_tests_properties([=[${_test}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
    endif()
    if(ENVIRONMENT)
        string(APPEND _content "set_tests_properties([=[${_test}]=] PROPERTIES ENVIRONMENT [=[${ENVIRONMENT}]=])\n")
    endif()
endforeach()
if(_content STREQUAL "")
    message(FATAL_ERROR "${EXECUTABLE} -functions named no test function")
endif()
file(WRITE ${CTEST_FILE} "${_content}")
