# After CPack, what it does not get right for Debian (CMake 3.25):
# - a -dbgsym package's md5sums name the staging folder's absolute paths, which dpkg and
#   lintian do not find in the package, and its documentation (copyright, changelog) is
#   missing where Debian's own -dbgsym packages link it to the package's they belong to;
# - a package with plugins under /usr/lib gets maintainer scripts that only run ldconfig,
#   though nothing of ours is in the library search path (the plugins are loaded by path).
# Each package is opened, mended and built again.
foreach(_package ${CPACK_PACKAGE_FILES})
    set(_tree ${_package}.tree)
    file(REMOVE_RECURSE ${_tree})
    execute_process(COMMAND dpkg-deb -R ${_package} ${_tree} COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(_file ${_package} NAME)
    string(REGEX REPLACE "_.*" "" _name "${_file}")
    if(_package MATCHES "\\.ddeb$")
        file(STRINGS ${_tree}/DEBIAN/md5sums _lines)
        set(_sums "")
        foreach(_line ${_lines})
            string(REGEX REPLACE "^([0-9a-f]+)  .*/(usr/lib/debug/.*)$" "\\1  \\2" _line "${_line}")
            string(APPEND _sums "${_line}\n")
        endforeach()
        # As Debian's own -dbgsym packages: the documentation is the package's it belongs to.
        string(REGEX REPLACE "-dbgsym$" "" _owner "${_name}")
        file(MAKE_DIRECTORY ${_tree}/usr/share/doc)
        file(CREATE_LINK ${_owner} ${_tree}/usr/share/doc/${_name} SYMBOLIC)
        file(WRITE ${_tree}/DEBIAN/md5sums "${_sums}")
    else()
        foreach(_script postinst postrm)
            if(EXISTS ${_tree}/DEBIAN/${_script})
                file(STRINGS ${_tree}/DEBIAN/${_script} _commands REGEX "^[ \t]*[a-z]")
                list(FILTER _commands EXCLUDE REGEX "^[ \t]*(set -e|if |fi|ldconfig)")
                if(NOT _commands)
                    file(REMOVE ${_tree}/DEBIAN/${_script})
                endif()
            endif()
        endforeach()
    endif()
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${_tree} ${_package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${_tree})
endforeach()
