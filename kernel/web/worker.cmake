# worker.cmake -- writes the page's service worker (sw.js) into its folder, its cache named
# after the contents of the files it keeps, so that every changed build is a cache of its own
#
#   cmake -DPAGE=FOLDER -DFILES=LIST_FILE -DTEMPLATE=sw.js -P worker.cmake
# LIST_FILE holds the page's files, one a line; the worker keeps all of them but itself.
file(STRINGS ${FILES} listed)
list(REMOVE_ITEM listed sw.js)
set(sums "")
set(cached "")
foreach(name IN LISTS listed)
    file(SHA256 ${PAGE}/${name} sum)
    string(APPEND sums "${sum} ${name}\n")
    if(cached)
        string(APPEND cached ", ")
    endif()
    string(APPEND cached "'${name}'")
endforeach()
string(SHA256 PAGE_VERSION "${sums}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
set(PAGE_CACHED ${cached})
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
