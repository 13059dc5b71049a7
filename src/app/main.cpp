#include <cstdio>
#include <cstring>

#include "startup.h"

int main(int argc, char** argv) {
    // The window takes no arguments; these two answer the questions every program is asked.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("letterloom %s\n", LETTERLOOM_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: letterloom\n\nLetterloom, the word-game toolkit: opens its window on the "
            "dictionaries of its data folder.\nPress F1 in the window for the user guide; "
            "letterloom-cli runs the same tools in a terminal.\n");
        return 0;
    }
    return letterloom::RunLetterloom(argc, argv);
}
