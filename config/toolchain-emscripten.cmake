# toolchain-emscripten.cmake -- WebAssembly through Debian's emscripten package
#
# The package's own toolchain file does the work. Its JavaScript optimizer needs acorn, which
# Debian's node-acorn puts under /usr/share/nodejs; a Node.js that is not Debian's own does not
# search there, so every emcc run gets NODE_PATH.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(MAZEWALK_NODE_PATH "/usr/share/nodejs")
if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
    string(APPEND MAZEWALK_NODE_PATH ":$ENV{NODE_PATH}")
endif()
set(CMAKE_C_COMPILER_LAUNCHER env NODE_PATH=${MAZEWALK_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${MAZEWALK_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${MAZEWALK_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${MAZEWALK_NODE_PATH})
