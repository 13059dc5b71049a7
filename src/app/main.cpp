#include "startup.h"

int main(int argc, char** argv) {
    return letterloom::RunLetterloom(argc, argv);
}
