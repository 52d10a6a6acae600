# wine.cmake -- Windows programs under Wine for CTest: the fixture "wine" and the emulator.
#
# Included by the cross-compiled configurations before their test programs are added. It sets
# CMAKE_CROSSCOMPILING_EMULATOR to wine-run, so each cross-compiled test (and GoogleTest's
# discovery) runs in an Xvfb and a Wine prefix of its own, copied from one template per build
# tree. The fixture makes that template before the tests and removes it after them (1.3 GB);
# give every test that runs Wine FIXTURES_REQUIRED wine, or add it with mazewalk_wine_test.
set(MAZEWALK_WINE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MAZEWALK_WINE_TEMPLATE ${CMAKE_BINARY_DIR}/wine-template)
set(MAZEWALK_WINE_RUN ${MAZEWALK_WINE_DIR}/wine-run --template ${MAZEWALK_WINE_TEMPLATE})
set(CMAKE_CROSSCOMPILING_EMULATOR ${MAZEWALK_WINE_RUN} --)

# The template is made once per run of the suite (and on first use, under a lock).
macro(mazewalk_wine_fixture)
    add_test(NAME wine_template_make COMMAND ${MAZEWALK_WINE_RUN} --make)
    add_test(NAME wine_template_remove COMMAND ${MAZEWALK_WINE_RUN} --remove)
    set_tests_properties(wine_template_make PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
    set_tests_properties(wine_template_remove PROPERTIES FIXTURES_CLEANUP wine)
endmacro()

# mazewalk_wine_test(NAME COMMAND... [FIXTURES NAME...]): a test of its own (a script that
# sources harness.sh with the template ${MAZEWALK_WINE_TEMPLATE}) that needs the fixture, and
# the other fixtures named (the reference runner's, for instance).
function(mazewalk_wine_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FIXTURES")
    add_test(NAME ${name} COMMAND ${arg_UNPARSED_ARGUMENTS})
    set(fixtures wine ${arg_FIXTURES})
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${fixtures}" TIMEOUT 600)
endfunction()
