# debian-source.cmake -- fetches a Debian source package into the build tree with apt-get source,
# for the libraries the page builds with its own compiler
#
# Through a source list, lists and cache of the tree's own (ROOT/apt), so that the machine's apt
# configuration is only read, for its keyring; the package is unpacked in ROOT/package.
set(MAZEWALK_DEBIAN_SOURCES
    "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main"
    CACHE STRING "The deb-src line the page's source packages are fetched through")

# mazewalk_debian_source(PACKAGE VERSION ROOT FILE PROBLEM): unless ROOT/package/FILE exists,
# fetches PACKAGE=VERSION; sets PROBLEM to "" or to why it cannot be had.
function(mazewalk_debian_source package version root file problem_var)
    if(EXISTS ${root}/package/${file})
        set(${problem_var} "" PARENT_SCOPE)
        return()
    endif()
    find_program(MAZEWALK_APT_GET apt-get)
    find_program(MAZEWALK_DPKG_SOURCE dpkg-source)
    if(NOT MAZEWALK_APT_GET)
        set(${problem_var} "no apt-get on this machine" PARENT_SCOPE)
        return()
    elseif(NOT MAZEWALK_DPKG_SOURCE)
        set(${problem_var} "apt-get source needs dpkg-source: the Debian package dpkg-dev (${MAZEWALK_DEPS_HINT})"
            PARENT_SCOPE)
        return()
    endif()
    set(apt ${root}/apt)
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${apt}/sources.list.d ${apt}/lists/partial ${apt}/cache/archives/partial
                        ${root}/package)
    file(WRITE ${apt}/sources.list "${MAZEWALK_DEBIAN_SOURCES}\n")
    set(apt_options
        -o Dir::Etc::SourceList=${apt}/sources.list
        -o Dir::Etc::SourceParts=${apt}/sources.list.d
        -o Dir::State::Lists=${apt}/lists
        -o Dir::Cache=${apt}/cache)
    message(STATUS "mazewalk: fetching the ${package} ${version} source package for the page")
    execute_process(COMMAND ${MAZEWALK_APT_GET} -qq ${apt_options} update
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status EQUAL 0)
        execute_process(COMMAND ${MAZEWALK_APT_GET} -qq ${apt_options} source ${package}=${version}
                        WORKING_DIRECTORY ${root}/package
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    endif()
    if(NOT status EQUAL 0 OR NOT EXISTS ${root}/package/${file})
        string(STRIP "${out}" out)
        string(REGEX REPLACE "\n.*" "" out "${out}")
        set(${problem_var} "apt-get source ${package}=${version} failed (${out})" PARENT_SCOPE)
        file(REMOVE_RECURSE ${root}/package)
        return()
    endif()
    set(${problem_var} "" PARENT_SCOPE)
endfunction()
