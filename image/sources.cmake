# sources.cmake -- the picture loaders' files, for the configuration's image library
# (CMakeLists.txt here) and for a program of another tree that loads pictures over the
# in-memory layer (the converter of a window tree, the flat-wall reference).
#
# The flat-address builds keep a column-major copy of the picture for the wall drawer, read
# GIF files in fixed chunks and decode GIF strings by copying those already written (tables
# of about 60 KB); the segmented ones, whose static data shares one 64 KB data segment, read
# the picture as it lies, read a GIF file whole and decode by walking the fixed 13 KB tables.
set(image_files gif.cpp raw.cpp picture.cpp load.cpp)
if(MAZEWALK_SEGMENTED)
    list(APPEND image_files picture_rows.cpp gif_read_whole.cpp gif_codes_tables.cpp)
else()
    list(APPEND image_files picture_columns.cpp gif_read_chunks.cpp gif_codes_copying.cpp)
endif()
set(MAZEWALK_IMAGE_SOURCES)
foreach(file IN LISTS image_files)
    list(APPEND MAZEWALK_IMAGE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file})
endforeach()
