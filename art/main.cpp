// vv-art: draws every picture, sheet, font, layout and particle effect of the game into a
// Resources folder. Deterministic: the same sources always give the same bytes.
//
//   vv-art RESOURCES_DIR [--contact FILE.png] [--only PART]

#include "Generators.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace {

struct Part {
    const char* name;
    void (*make)(art::Output&);
};

const Part kParts[] = {
    {"fonts", art::makeFonts},
    {"rider", art::makeRider},
    {"obstacles", art::makeObstaclesAndHud},
    {"scenery", art::makeScenery},
    {"roads", art::makeRoadsAndMaps},
    {"menus", art::makeMenus},
    {"panels", art::makePanels},
};

int usage() {
    std::fprintf(stderr, "usage: vv-art RESOURCES_DIR [--contact FILE.png] [--only PART]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    std::filesystem::path root = argv[1];
    std::string contact, only;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--contact") && i + 1 < argc)
            contact = argv[++i];
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else
            return usage();
    }
    try {
        // The art folders are made whole each time, so a renamed picture leaves nothing behind.
        for (const char* folder : {art::Output::kPictures, art::Output::kLayouts}) {
            if (only.empty())
                std::filesystem::remove_all(root / folder);
        }
        art::Output out(root);
        bool found = only.empty();
        for (const Part& part : kParts) {
            if (!only.empty() && only != part.name)
                continue;
            found = true;
            auto start = std::chrono::steady_clock::now();
            int before = out.filesWritten();
            part.make(out);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            std::printf("vv-art: %-10s %4d files  %6.0f ms\n", part.name,
                        out.filesWritten() - before, ms);
        }
        if (!found) {
            std::fprintf(stderr, "vv-art: no part named '%s'\n", only.c_str());
            return 2;
        }
        if (!contact.empty())
            out.writeContactSheet(contact);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vv-art: %s\n", e.what());
        return 1;
    }
    return 0;
}
