# Fails when the translation file TS_FILE has an entry still marked unfinished (new texts
# that scripts/update-translations.sh brought in and nobody has translated yet); touches
# STAMP otherwise.
file(STRINGS "${TS_FILE}" _unfinished REGEX "type=\"unfinished\"")
list(LENGTH _unfinished _count)
if(_count GREATER 0)
    file(STRINGS "${TS_FILE}" _lines)
    set(_sources "")
    set(_last_source "")
    foreach(_line IN LISTS _lines)
        if(_line MATCHES "<source>(.*)</source>")
            set(_last_source "${CMAKE_MATCH_1}")
        elseif(_line MATCHES "type=\"unfinished\"")
            string(APPEND _sources "\n  ${_last_source}")
        endif()
    endforeach()
    message(FATAL_ERROR "${TS_FILE}: ${_count} text(s) without a finished translation:${_sources}")
endif()
file(TOUCH "${STAMP}")
