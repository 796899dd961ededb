cmake_minimum_required(VERSION 3.21)
# Every Qt QML module that the client's QML imports (as qmlimportscanner finds them) must
# come from a Debian package that the client package depends on: shlibdeps cannot see
# them, and a missing one shows only as a screen that does not load.
#
# The scanner follows a module's qmldir imports and the imports of its QML files, but not
# the implementation module that a module's plugin loads by itself (QtQuick.Dialogs loads
# QtQuick.Dialogs.quickimpl, whose folder dialog imports Qt.labs.folderlistmodel). Those
# are scanned in further rounds, until a round finds no new module.
#
# -DSCANNER, -DQML_SOURCES, -DQML_IMPORTS, -DDEPENDS (the client package's dependencies),
# -DWORK_DIR (a folder for the files that import the implementation modules).

# Without a path: our own modules (linked in) and the styles of other platforms.
set(_elsewhere com.corvella.vendor vendorclientdashboard
    QtQuick.Controls.Windows QtQuick.Controls.macOS QtQuick.Controls.iOS)

# Appends the modules of one scanner run to _modules (name;path pairs as "name=path").
function(scan)
    execute_process(COMMAND ${SCANNER} ${ARGN} -importPath ${QML_IMPORTS}
        OUTPUT_VARIABLE _json RESULT_VARIABLE _rc ERROR_QUIET)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "qmlimportscanner failed (${_rc})")
    endif()
    set(_found ${_modules})
    string(JSON _count LENGTH "${_json}")
    if(_count GREATER 0)
        math(EXPR _last "${_count} - 1")
        foreach(_i RANGE ${_last})
            string(JSON _type ERROR_VARIABLE _e GET "${_json}" ${_i} type)
            string(JSON _name ERROR_VARIABLE _e GET "${_json}" ${_i} name)
            string(JSON _path ERROR_VARIABLE _e GET "${_json}" ${_i} path)
            if(NOT _type STREQUAL "module" OR _name IN_LIST _elsewhere)
                continue()
            endif()
            if(NOT _path MATCHES "^${QML_IMPORTS}/")
                message(FATAL_ERROR "the QML module ${_name} is not installed here: "
                    "scripts/install-deps.sh and the client package must bring it")
            endif()
            list(APPEND _found "${_name}=${_path}")
        endforeach()
    endif()
    list(REMOVE_DUPLICATES _found)
    set(_modules ${_found} PARENT_SCOPE)
endfunction()

set(_modules)
scan(-rootPath ${QML_SOURCES})
file(MAKE_DIRECTORY ${WORK_DIR})
set(_round 0)
while(TRUE)
    set(_imports)
    foreach(_entry ${_modules})
        string(REGEX REPLACE "=.*" "" _name "${_entry}")
        string(REGEX REPLACE "^[^=]*=" "" _path "${_entry}")
        foreach(_impl impl quickimpl)
            if(EXISTS ${_path}/${_impl}/qmldir AND NOT "${_name}.${_impl}=${_path}/${_impl}" IN_LIST _modules)
                string(APPEND _imports "import ${_name}.${_impl}\n")
            endif()
        endforeach()
    endforeach()
    if(NOT _imports)
        break()
    endif()
    math(EXPR _round "${_round} + 1")
    set(_file ${WORK_DIR}/implementation-modules-${_round}.qml)
    file(WRITE ${_file} "${_imports}QtObject {}\n")
    scan(-qmlFiles ${_file})
endwhile()

set(_needed)
set(_missing)
foreach(_entry ${_modules})
    string(REGEX REPLACE "=.*" "" _name "${_entry}")
    string(REGEX REPLACE "^[^=]*=" "" _path "${_entry}")
    execute_process(COMMAND dpkg -S ${_path}/qmldir OUTPUT_VARIABLE _owner RESULT_VARIABLE _rc ERROR_QUIET)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "no Debian package holds the QML module ${_name} (${_path})")
    endif()
    string(REGEX REPLACE ":.*" "" _package "${_owner}")
    string(STRIP "${_package}" _package)
    list(APPEND _needed ${_package})
    if(NOT _package IN_LIST DEPENDS)
        list(APPEND _missing "${_package} (for ${_name})")
    endif()
endforeach()
list(REMOVE_DUPLICATES _needed)
if(_missing)
    list(REMOVE_DUPLICATES _missing)
    list(SORT _missing)
    list(JOIN _missing "\n  " _text)
    message(FATAL_ERROR "the client package does not depend on:\n  ${_text}")
endif()
list(JOIN _needed ", " _text)
message(STATUS "QML modules come from: ${_text}")
