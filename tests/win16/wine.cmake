# The 16-bit WinG build under Wine: the 16-bit rules over the real backend (the same tests as
# the native headless-win16 run, on the window's page bitmaps), the stand-in Windows 3.1's own
# calls, and the program end to end against the headless runner's frames.
mazewalk_cross_gtest()

set(here ${CMAKE_CURRENT_LIST_DIR})
# The 16-bit rules' tests that also run natively live beside their subject, config/, with the
# open_pages.h both sides include.
set(native ${PROJECT_SOURCE_DIR}/tests/config)
# The stand-in Windows 3.1's own tests, beside their subject's mirror (platform/win31).
set(stand_in ${PROJECT_SOURCE_DIR}/tests/platform/win31)
add_executable(win16_wine_test
    ${native}/records_test.cpp ${native}/segments_test.cpp ${native}/walls_test.cpp
    ${here}/catch_test.cpp ${here}/open_pages_wine.cpp
    ${stand_in}/stand_in_test.cpp ${stand_in}/handles_test.cpp)
target_include_directories(win16_wine_test PRIVATE ${native})
target_link_libraries(win16_wine_test PRIVATE mazewalk_demo mazewalk_image mazewalk_kernel gtest
                                              gtest_main)
# The backend's start-up refuses a display without a palette: the tests run at 8 bits.
add_test(NAME win16_wine_test COMMAND ${MAZEWALK_WINE_RUN} --depth 8 --timeout 150 --
                                      $<TARGET_FILE:win16_wine_test>)
set_tests_properties(win16_wine_test PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 180)

include(${PROJECT_SOURCE_DIR}/tests/win32/end_to_end.cmake)
mazewalk_end_to_end(win16)

include(${PROJECT_SOURCE_DIR}/tests/win32/frames.cmake)
mazewalk_frames_test(win16)
