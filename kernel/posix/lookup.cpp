// lookup.cpp -- the picture lookup of the desktop programs, and messages made printable
#include "kernel/posix/lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

const char *const default_pictures[3] = {"image2.mur", "image.mur", "tuerk009.gif"};

static std::string program_path;

void lookup_set_program(const char *argv0) {
    program_path = argv0 != nullptr ? argv0 : "";
}

// The executable's folder with a closing "/", or "".
static std::string executable_folder() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, size_t(n)) : program_path;
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The installed data folders: the one chosen at build time, then share/mazewalk beside the
// program's bin/ (<bin>/../share/mazewalk), so that an install moved or made under another
// prefix still finds its picture. Each ends in "/"; the second is left out when it is the first.
static std::vector<std::string> data_folders(const std::string &beside) {
    std::vector<std::string> folders;
    std::string data = MAZEWALK_DATA_DIR;
    if (!data.empty()) {
        if (data.back() != '/') data += '/';
        folders.push_back(data);
    }
    // The executable's folder is a resolved path: its parent is the folder above it.
    const size_t slash =
        beside.size() >= 2 ? beside.rfind('/', beside.size() - 2) : std::string::npos;
    if (slash != std::string::npos) {
        const std::string relative = beside.substr(0, slash + 1) + "share/mazewalk/";
        if (folders.empty() || folders[0] != relative) folders.push_back(relative);
    }
    return folders;
}

std::vector<std::string> picture_folders() {
    std::vector<std::string> folders{""};
    const std::string beside = executable_folder();
    if (!beside.empty()) folders.push_back(beside);
    for (const std::string &data : data_folders(beside)) folders.push_back(data);
    return folders;
}

// A regular file that can be opened for reading, as the kernel's file calls want it.
// A backslash separates folders too, as the kernel's path conversion has it.
static bool readable_file(std::string path) {
    for (char &c : path)
        if (c == '\\') c = '/';
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return regular;
}

std::string find_in_folders(const std::string &name, const std::vector<std::string> &folders) {
    if (name.empty()) return "";
    for (const std::string &folder : folders) {
        // A name with a folder of its own is taken as it stands.
        if (!folder.empty() && name.find_first_of("/\\") != std::string::npos) break;
        if (readable_file(folder + name)) return folder + name;
    }
    return "";
}

std::string find_default_picture(std::string *name) {
    for (const std::string &folder : picture_folders()) {
        for (const char *candidate : default_pictures) {
            if (readable_file(folder + candidate)) {
                *name = candidate;
                return folder + candidate;
            }
        }
    }
    name->clear();
    return "";
}

bool place_default_picture(std::string *name, std::string *path) {
    const std::string found = find_default_picture(name);
    if (found.empty()) {
        *name = default_pictures[DEFAULT_PICTURES - 1];
        if (path != nullptr) *path = *name;
        return false;
    }
    file_place(*name, found);
    if (path != nullptr) *path = found;
    return true;
}

bool is_default_picture(const std::string &name) {
    for (const char *candidate : default_pictures)
        if (name == candidate) return true;
    return false;
}

std::string folders_text(const std::vector<std::string> &folders) {
    std::string text;
    for (const std::string &folder : folders) {
        if (!text.empty()) text += ", ";
        text += folder.empty() ? "." : folder.substr(0, folder.size() - 1);
    }
    return text;
}

std::string place_picture(const std::string &name, const std::string &path) {
    std::string handed = name;
    if (name.size() > PICTURE_NAME_LONGEST) handed = "picture." + name.substr(name.size() - 3);
    const std::string native = picture_path(path);
    if (handed != native) file_place(handed, native);
    return handed;
}

std::string picture_path(const std::string &name) {
    std::string path = name;
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

std::vector<std::string> note_folders(const std::string &name, const std::string &recording) {
    std::vector<std::string> folders{""};
    const size_t slash = recording.find_last_of("/\\");
    if (slash != std::string::npos) folders.push_back(recording.substr(0, slash + 1));
    if (is_default_picture(name)) {
        const std::vector<std::string> more = picture_folders();
        folders.insert(folders.end(), more.begin() + 1, more.end());
    }
    return folders;
}
