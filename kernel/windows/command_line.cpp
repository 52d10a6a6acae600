// command_line.cpp -- the command line copied and split into the demo's argument vector
#include "kernel/windows/windows_backend.h"

char command_line_copy[COMMAND_LINE_BUFFER];
char *argument_vector[ARGUMENT_SLOTS];

void copy_command_line(char *copy, const char *text) {
    int32_t i = 0;
    if (text) {
        for (; i < COMMAND_LINE_BUFFER - 1 && text[i] != 0; i++) copy[i] = text[i];
    }
    copy[i] = 0;
}

// Only the space separates words: tabs and quotation marks are ordinary characters. A leading
// space gives an empty first word; trailing spaces give nothing.
int32_t split_command_line(char **vector, char *text) {
    static char empty[] = "";
    vector[0] = empty;
    int32_t n = 1;
    char *p = text;
    while (*p != 0) {
        if (n < ARGUMENT_SLOTS) vector[n++] = p;
        while (*p != 0 && *p != ' ') p++;
        if (*p == ' ') {
            *p++ = 0;
            while (*p == ' ') p++;
        }
    }
    return n;
}
