// pack <content folder> <output folder>: writes <output>/data/<folder>.dat for every top folder
// of the content that holds packable files.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/content/content_packer.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack <content folder> <output folder>\n");
        return 2;
    }
    std::string error;
    std::vector<std::string> written;
    if (!content::PackContent(argv[1], argv[2], &error, &written)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return 1;
    }
    for (const std::string& path : written) std::printf("%s\n", path.c_str());
    return 0;
}
