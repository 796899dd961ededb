# With Ninja, automoc misses headers added to a globbed source list until a clean build.
# Forget the target's automoc timestamp whenever its file list changes, so moc runs again.
function(corvella_rescan_automoc_on_change target)
    get_target_property(_sources ${target} SOURCES)
    string(REPLACE ";" "\n" _list "${_sources}")
    set(_list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    if(EXISTS ${_list_file})
        file(READ ${_list_file} _old)
        if(NOT _old STREQUAL _list)
            file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
        endif()
    endif()
    file(WRITE ${_list_file} "${_list}")
endfunction()
