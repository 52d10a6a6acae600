/* box_stand_in.c -- a stand-in for SDL's message box, preloaded into the program by
   program_test.sh: the box's title and text are appended to the file MAZEWALK_TEST_BOX names,
   and it returns at once as if dismissed. */
#include <stdio.h>
#include <stdlib.h>

int SDL_ShowSimpleMessageBox(unsigned flags, const char *title, const char *message,
                             void *window) {
    (void)flags;
    (void)window;
    const char *path = getenv("MAZEWALK_TEST_BOX");
    FILE *f = path ? fopen(path, "a") : NULL;
    if (!f) return -1;
    fprintf(f, "title: %s\n%s", title, message);
    fclose(f);
    return 0;
}
