# install.cmake -- what an installed mazewalk is: its version, where its data lies, and what
# `cmake --install` puts where (bin/, share/mazewalk/, the man pages, the desktop entry and the
# icons, the licence and notices).
#
# Included before the targets, for the version header and MAZEWALK_DATADIR; the top level calls
# mazewalk_install_rules() after the targets exist. Only native trees install anything: an sdl
# tree installs mazewalk, a headless tree mazewalk-headless, and both mazewalk-picture and the
# shared files. The Debian package (packaging/deb) carries one tree of each.
include(GNUInstallDirs)

# The installed default picture's folder; the programs look there for it (MAZEWALK_DATA_DIR).
# It follows the prefix when the tree is configured again with another one, unless it was set.
set(datadir_default "${CMAKE_INSTALL_FULL_DATADIR}/mazewalk")
set(MAZEWALK_DATADIR "${datadir_default}" CACHE PATH
    "Folder of the installed default picture, where the programs look for it")
if(DEFINED MAZEWALK_DATADIR_DEFAULT AND MAZEWALK_DATADIR STREQUAL MAZEWALK_DATADIR_DEFAULT)
    set_property(CACHE MAZEWALK_DATADIR PROPERTY VALUE "${datadir_default}")
endif()
set(MAZEWALK_DATADIR_DEFAULT "${datadir_default}" CACHE INTERNAL "")

# `cmake --install` and cpack build nothing themselves: packaging/install builds what is
# installed (mazewalk-install-files), not the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# config/version.h in the build tree: MAZEWALK_VERSION, the project's version.
configure_file(${PROJECT_SOURCE_DIR}/config/version.h.in ${PROJECT_BINARY_DIR}/config/version.h
               @ONLY)
add_library(mazewalk_version INTERFACE)
target_include_directories(mazewalk_version INTERFACE ${PROJECT_BINARY_DIR})

# A folder given in absolute form is installed relative to the prefix when it lies under it, so
# that DESTDIR staging and CPack's own prefix apply to it.
function(mazewalk_install_destination result folder)
    file(RELATIVE_PATH relative "${CMAKE_INSTALL_PREFIX}" "${folder}")
    if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
        set(${result} "${folder}" PARENT_SCOPE)
    else()
        set(${result} "${relative}" PARENT_SCOPE)
    endif()
endfunction()

# What the install copies from the build tree, gathered as the rules are made: the install
# first checks that every one is there (mazewalk_install_check), so that an install after a
# partial build (`make run` builds the program alone) copies nothing and names the build that
# makes the rest.
function(mazewalk_install_built)
    set_property(GLOBAL APPEND PROPERTY MAZEWALK_INSTALL_BUILT ${ARGN})
endfunction()

function(mazewalk_install_check)
    get_property(built GLOBAL PROPERTY MAZEWALK_INSTALL_BUILT)
    set(files)
    foreach(file IN LISTS built)
        string(APPEND files " \"${file}\"")
    endforeach()
    set(tree ${PROJECT_BINARY_DIR})
    file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/packaging/install-check.cmake CONTENT "\
set(missing)
foreach(file${files})
    if(NOT EXISTS \"\${file}\")
        string(APPEND missing \"\\n  \${file}\")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR \"mazewalk: nothing installed; the build tree lacks:\${missing}\\n\"
        \"Build them first: cmake --build ${tree} --target mazewalk-install-files\")
endif()
")
endfunction()

# A man page with its version and the installed picture's folder filled in, compressed as
# installed man pages are (gzip -n: no name or time, so the file is the same on every build).
function(mazewalk_install_man page section)
    set(source ${PROJECT_SOURCE_DIR}/docs/man/${page}.${section})
    set(filled ${PROJECT_BINARY_DIR}/man/${page}.${section})
    configure_file(${source} ${filled} @ONLY)
    add_custom_command(OUTPUT ${filled}.gz
        COMMAND gzip -9nc ${filled} > ${filled}.gz
        DEPENDS ${filled} VERBATIM)
    add_custom_target(man-${page} ALL DEPENDS ${filled}.gz)
    add_dependencies(mazewalk-install-files man-${page})
    install(FILES ${filled}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    mazewalk_install_built(${filled}.gz)
endfunction()

# A program into bin/ with its man page of the given section.
function(mazewalk_install_program program section)
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    mazewalk_install_built($<TARGET_FILE:${program}>)
    add_dependencies(mazewalk-install-files ${program})
    mazewalk_install_man(${program} ${section})
endfunction()

set(MAZEWALK_ICON_SIZES 16 22 24 32 48 64 128 256)

function(mazewalk_install_rules)
    add_custom_target(mazewalk-install-files)
    if(CMAKE_CROSSCOMPILING OR MAZEWALK_FUZZ OR MAZEWALK_SANITIZE OR
       NOT MAZEWALK_NINT STREQUAL "int32")
        return() # the Windows zip, the web page and the test trees install nothing
    endif()
    # The check of what the rules below copy comes first in the install script.
    install(CODE "include(\"${PROJECT_BINARY_DIR}/packaging/install-check.cmake\")")
    if(MAZEWALK_BACKEND STREQUAL "sdl" AND TARGET mazewalk)
        mazewalk_install_program(mazewalk 6)
        install(FILES ${PROJECT_SOURCE_DIR}/assets/mazewalk.desktop
                DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
        mazewalk_package()
        foreach(size ${MAZEWALK_ICON_SIZES})
            install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/mazewalk-${size}.png
                    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
                    RENAME mazewalk.png)
        endforeach()
    endif()
    if(TARGET mazewalk-headless)
        mazewalk_install_program(mazewalk-headless 1)
    endif()
    if(NOT TARGET mazewalk AND NOT TARGET mazewalk-headless)
        mazewalk_install_check()
        return()
    endif()
    if(TARGET mazewalk-picture)
        mazewalk_install_program(mazewalk-picture 1)
    endif()
    mazewalk_install_destination(data "${MAZEWALK_DATADIR}")
    install(FILES ${PROJECT_BINARY_DIR}/assets/image.mur DESTINATION "${data}")
    mazewalk_install_built(${PROJECT_BINARY_DIR}/assets/image.mur)
    # The licence, the notices of what each program contains, and the Debian forms of both.
    set(packed_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
    add_custom_command(OUTPUT ${packed_changelog}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
        COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${packed_changelog}
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
    add_custom_target(packed-changelog ALL DEPENDS ${packed_changelog})
    add_dependencies(mazewalk-install-files packed-changelog default-picture)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICES
                  ${PROJECT_SOURCE_DIR}/packaging/copyright ${packed_changelog}
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
    mazewalk_install_built(${packed_changelog})
    mazewalk_install_check()
endfunction()

# The Debian package (cpack in an sdl tree): this tree and, when MAZEWALK_PACKAGE_HEADLESS names
# one, a headless tree configured with the same prefix, whose runner the package carries too.
set(MAZEWALK_PACKAGE_HEADLESS "" CACHE PATH
    "A headless build tree of the same prefix whose installed files join the Debian package")
macro(mazewalk_package)
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME mazewalk)
    set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
    set(CPACK_PACKAGE_CONTACT "The mazewalk authors <mazewalk@example.org>")
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "walk through a maze of textured walls")
    # Lines of at most 72 characters, as the package's description shows them.
    string(CONCAT CPACK_PACKAGE_DESCRIPTION
        "A small graphics demonstration: a walk through a built-in maze whose\n"
        "walls are drawn in perspective on a 256-colour screen, each wall\n"
        "textured with a picture. The mouse steers; the left button shows a map\n"
        "of the maze.\n"
        "\n"
        "The package holds the walk in a window (mazewalk), a runner that plays a\n"
        "scripted walk without a window and writes its frames or an animated GIF\n"
        "(mazewalk-headless), and a converter of pictures into ones the walk\n"
        "reads (mazewalk-picture).")
    # A demonstration, not a game in /usr/games: the graphics section.
    set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/mazewalk")
    # dpkg-shlibdeps names the run-time libraries (SDL2, libpng, giflib, libimagequant, ...)
    # from the programs themselves.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_STRIP_FILES ON)
    set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
    set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
    set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};mazewalk;ALL;/")
    if(MAZEWALK_PACKAGE_HEADLESS)
        list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${MAZEWALK_PACKAGE_HEADLESS};mazewalk;ALL;/")
    endif()
    include(CPack)
endmacro()
