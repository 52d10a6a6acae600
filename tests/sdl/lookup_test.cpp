// lookup_test.cpp -- the desktop programs' picture lookup over real folders
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/posix/lookup.h"

namespace {

namespace fs = std::filesystem;

// A bare name is looked for folder by folder; a name with a folder in it, in either
// separator, is taken as given: found where it says or nowhere, never in another folder.
TEST(PictureLookup, ANameWithAFolderIsTakenAsGiven) {
    const fs::path here = fs::current_path();
    const fs::path top =
        fs::temp_directory_path() / ("mazewalk-lookup-" + std::to_string(getpid()));
    fs::remove_all(top);
    fs::create_directories(top / "work" / "mine");
    fs::create_directories(top / "data" / "sub");
    std::ofstream(top / "data" / "pic.gif") << "x";
    std::ofstream(top / "data" / "sub" / "pic.gif") << "x";
    std::ofstream(top / "work" / "mine" / "own.gif") << "x";
    fs::current_path(top / "work");
    const std::string data = (top / "data").string() + "/";
    const std::vector<std::string> folders{"", data};
    const struct {
        const char *name;
        std::string found;
    } cases[] = {
        {"pic.gif", data + "pic.gif"},
        {"sub/pic.gif", ""},
        {"sub\\pic.gif", ""},
        {"./sub/pic.gif", ""},
        {"mine/own.gif", "mine/own.gif"},
        {"mine\\own.gif", "mine\\own.gif"},
        {"none.gif", ""},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(find_in_folders(c.name, folders), c.found) << c.name;
    fs::current_path(here);
    fs::remove_all(top);
}

} // namespace
