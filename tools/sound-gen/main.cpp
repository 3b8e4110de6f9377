// Writes every built-in sound as <folder>/<name>.wav, so the game reads finished clips from its
// assets folder instead of synthesising them while it starts.
//
//   sound-gen FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioLibrary.h"
#include "engine/io/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound-gen FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    int written = 0;
    for (const std::string& name : engine::AudioLibrary::BuiltInNames()) {
        const engine::AudioClipPtr clip = engine::AudioLibrary::BuiltIn(name);
        const std::filesystem::path file = folder / (name + ".wav");
        if (clip == nullptr || !engine::io::Files::WriteAllBytes(file, clip->ToWav())) {
            std::fprintf(stderr, "sound-gen: could not write %s\n", file.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("sound-gen: %d sounds in %s\n", written, folder.string().c_str());
    return 0;
}
