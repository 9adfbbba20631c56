// Build-time tool: writes the manual page sumfall(6) from the same option table that `sumfall --help` prints.
#include <cstdio>
#include <fstream>

#include "app/ManualPage.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: sumfall_manpage VERSION DATE ASSET_DIR FONT_FILE OUTPUT\n");
        return 2;
    }
    const sumfall::app::ManualPageFacts facts{argv[1], argv[2], argv[3], argv[4]};
    std::ofstream out(argv[5], std::ios::binary | std::ios::trunc);
    out << sumfall::app::ManualPage(facts);
    out.close();
    if (!out) {
        std::fprintf(stderr, "sumfall_manpage: cannot write %s\n", argv[5]);
        return 1;
    }
    return 0;
}
