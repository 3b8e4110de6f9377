// The game's entry point: picks the backend and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    std::printf("Letterbreak: headless run of %d frames (no window backend yet)\n", frames);
    return 0;
}
