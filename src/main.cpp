// The game's executable. Headless runs step a fixed frame clock and need no display.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "PlatformDemo.h"

namespace {

struct Options {
    bool headless = false;
    std::uint64_t frames = 600;
    bool help = false;
};

bool parse(int argc, char** argv, Options& opt) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") {
            opt.headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            opt.frames = std::strtoull(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0') {
                std::cerr << "hexpop: --frames takes a whole number\n";
                return false;
            }
        } else if (a == "--help" || a == "-h") {
            opt.help = true;
        } else {
            std::cerr << "hexpop: unknown option " << a << "\n";
            return false;
        }
    }
    return true;
}

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        return 2;
    }
    if (opt.help) {
        std::cout << "usage: hexpop [--headless] [--frames N]\n";
        return 0;
    }
    if (!opt.headless) {
        if (!hasDisplay()) {
            std::cout << "hexpop needs a display for its window (DISPLAY is not set); "
                         "running the headless demo instead.\n";
        } else {
            std::cout << "hexpop has no window yet; running the headless demo.\n";
        }
    }
    return demo::runHeadlessDemo(opt.frames, std::cout);
}
