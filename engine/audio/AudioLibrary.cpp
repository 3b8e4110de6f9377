/*
 * Finds a clip by name, trying the cache first, then a WAV file in the assets folder, then a table
 * of tone recipes that AudioClip::Synthesize renders. Get stores what it finds, so later requests
 * share one clip until Clear empties the cache. The recipe table is built on first use and stays
 * constant, while the cache is a plain static map without locking. Register writes straight into
 * that cache, so a registered clip takes precedence over files and recipes.
 */
#include "engine/audio/AudioLibrary.h"

#include <map>
#include <string>
#include <vector>

#include "engine/io/Files.h"

namespace engine {
namespace {

using Tones = std::vector<ToneSpec>;

// The argument order differs from the fields of ToneSpec: volume comes before decay and attack, so
// those two can be left at their defaults.
ToneSpec Tone(Waveform w, float f0, float f1, float offset, float duration, float volume, float decay = 1.0f,
              float attack = 0.004f) {
    ToneSpec t;
    t.waveform = w;
    t.startFrequency = f0;
    t.endFrequency = f1;
    t.offset = offset;
    t.duration = duration;
    t.volume = volume;
    t.decay = decay;
    t.attack = attack;
    return t;
}

// A gentle loop: a soft chord pad with an arpeggio on top, `bars` bars of four beats.
Tones MusicLoop(const float (&roots)[4], float beat, float volume) {
    // The length is fixed at four bars of four beats, so a beat of 0.5 s gives an 8 s loop.
    Tones tones;
    const float ratios[3] = {1.0f, 1.25f, 1.5f};  // major triad
    for (int bar = 0; bar < 4; ++bar) {
        float root = roots[bar];
        float barStart = static_cast<float>(bar) * beat * 4.0f;
        for (float r : ratios) {
            // Pad notes fill the whole bar and so set the clip length. Three of them plus one
            // arpeggio note peak at 1.35 times volume, 0.675 for a volume of 0.5, which stays
            // below clipping.
            tones.push_back(Tone(Waveform::Sine, root * r, root * r, barStart, beat * 4.0f, volume * 0.35f, 0.4f, 0.08f));
        }
        for (int step = 0; step < 8; ++step) {
            // The steps walk the chord an octave up and the last two jump one octave more: a root
            // of 220 gives 440, 550, 660, 440, 550, 660, 880 and 1100 Hz. Each note lasts 0.45 of
            // a beat in a half-beat slot, so they don't overlap.
            float f = root * 2.0f * ratios[step % 3] * (step >= 6 ? 2.0f : 1.0f);
            tones.push_back(Tone(Waveform::Triangle, f, f, barStart + step * beat * 0.5f, beat * 0.45f, volume * 0.3f));
        }
    }
    return tones;
}

// std::less<> lets find take a string_view without building a string first.
const std::map<std::string, Tones, std::less<>>& Recipes() {
    static const std::map<std::string, Tones, std::less<>> recipes = [] {
        std::map<std::string, Tones, std::less<>> r;
        // Noise layers pass 0 for both frequencies, since the noise waveform ignores pitch.
        r["click"] = {Tone(Waveform::Sine, 1800, 1200, 0, 0.04f, 0.5f), Tone(Waveform::Noise, 0, 0, 0, 0.01f, 0.15f)};
        r["tick"] = {Tone(Waveform::Square, 2400, 2400, 0, 0.02f, 0.25f)};
        r["pop"] = {Tone(Waveform::Sine, 300, 900, 0, 0.09f, 0.6f, 1.2f)};
        r["whoosh"] = {Tone(Waveform::Noise, 0, 0, 0, 0.35f, 0.3f, 0.6f, 0.12f),
                       Tone(Waveform::Sine, 200, 500, 0, 0.3f, 0.15f, 0.8f, 0.1f)};
        // The second note starts at 0.07 s, before the first ends at 0.08 s, so no gap is heard
        // between them.
        r["coin"] = {Tone(Waveform::Square, 988, 988, 0, 0.08f, 0.25f, 0.3f),
                     Tone(Waveform::Square, 1319, 1319, 0.07f, 0.3f, 0.25f, 1.0f)};
        r["chime"] = {Tone(Waveform::Sine, 523.25f, 523.25f, 0.0f, 0.6f, 0.35f),
                      Tone(Waveform::Sine, 659.25f, 659.25f, 0.08f, 0.6f, 0.35f),
                      Tone(Waveform::Sine, 783.99f, 783.99f, 0.16f, 0.7f, 0.35f),
                      Tone(Waveform::Sine, 1046.5f, 1046.5f, 0.24f, 0.9f, 0.3f)};
        r["break"] = {Tone(Waveform::Noise, 0, 0, 0, 0.18f, 0.45f, 1.5f),
                      Tone(Waveform::Triangle, 180, 60, 0, 0.15f, 0.4f, 1.2f)};
        r["error"] = {Tone(Waveform::Square, 220, 180, 0, 0.12f, 0.25f, 0.5f),
                      Tone(Waveform::Square, 180, 150, 0.13f, 0.18f, 0.25f, 0.8f)};
        r["sparkle"] = {Tone(Waveform::Sine, 2093, 2093, 0.0f, 0.15f, 0.2f), Tone(Waveform::Sine, 2637, 2637, 0.05f, 0.15f, 0.2f),
                        Tone(Waveform::Sine, 3136, 3136, 0.1f, 0.25f, 0.2f)};
        // Soft wooden taps climbing a major scale, one per step of a selection.
        const float tapScale[8] = {523.25f, 587.33f, 659.25f, 698.46f, 783.99f, 880.0f, 987.77f, 1046.5f};
        for (int i = 0; i < 8; ++i) {
            r["tap" + std::to_string(i + 1)] = {Tone(Waveform::Triangle, tapScale[i], tapScale[i], 0, 0.07f, 0.4f, 1.6f),
                                                Tone(Waveform::Noise, 0, 0, 0, 0.015f, 0.08f)};
        }
        // Letters tumbling off the board.
        r["fall"] = {Tone(Waveform::Sine, 880, 220, 0, 0.5f, 0.3f, 0.8f), Tone(Waveform::Noise, 0, 0, 0.05f, 0.3f, 0.1f, 1.5f)};
        // Breaks of harder and softer materials.
        r["break_wood"] = {Tone(Waveform::Noise, 0, 0, 0, 0.12f, 0.4f, 1.8f),
                           Tone(Waveform::Triangle, 320, 140, 0, 0.12f, 0.4f, 1.4f)};
        r["break_stone"] = {Tone(Waveform::Noise, 0, 0, 0, 0.22f, 0.5f, 1.2f),
                            Tone(Waveform::Square, 110, 55, 0, 0.16f, 0.2f, 1.2f)};
        r["break_ice"] = {Tone(Waveform::Noise, 0, 0, 0, 0.1f, 0.3f, 2.0f),
                          Tone(Waveform::Sine, 2400, 1800, 0, 0.18f, 0.25f, 1.5f)};
        r["break_soft"] = {Tone(Waveform::Noise, 0, 0, 0, 0.14f, 0.25f, 2.0f),
                           Tone(Waveform::Sine, 260, 120, 0, 0.14f, 0.35f, 1.5f)};
        const float menuRoots[4] = {261.63f, 220.0f, 174.61f, 196.0f};  // C Am F G
        const float gameRoots[4] = {293.66f, 246.94f, 196.0f, 220.0f};  // D Bm G A
        r["music_menu"] = MusicLoop(menuRoots, 0.5f, 0.5f);
        r["music_gameplay"] = MusicLoop(gameRoots, 0.42f, 0.45f);
        return r;
    }();
    return recipes;
}

std::map<std::string, AudioClipPtr, std::less<>>& Cache() {
    static std::map<std::string, AudioClipPtr, std::less<>> cache;
    return cache;
}

}  // namespace

AudioClipPtr AudioLibrary::Get(std::string_view name) {
    auto& cache = Cache();
    // A hit skips the disk, so a file added or changed later goes unnoticed until Clear.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Tested after the cache, so a clip registered under such a name is still found.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return BuiltIn(name);  // never a path out of the audio folder
    }
    std::filesystem::path file = io::Files::AssetsDir() / "Audio" / (std::string(name) + ".wav");
    AudioClipPtr clip;
    // Checking first avoids an error log for a built-in sound that has no file. A file that fails
    // to load is logged and the recipe takes over.
    if (io::Files::Exists(file)) clip = AudioClip::LoadWav(file, std::string(name));
    if (!clip) clip = BuiltIn(name);
    // A miss is not stored, so asking for an unknown name again checks the disk again.
    if (clip) cache[std::string(name)] = clip;
    return clip;
}

AudioClipPtr AudioLibrary::BuiltIn(std::string_view name) {
    const auto& recipes = Recipes();
    auto it = recipes.find(name);
    if (it == recipes.end()) return nullptr;
    // Renders a new clip on each call; only Get caches the result.
    return AudioClip::Synthesize(std::string(name), it->second);
}

std::vector<std::string> AudioLibrary::BuiltInNames() {
    std::vector<std::string> names;
    // The names come out sorted, because the map is ordered by key.
    for (const auto& [name, tones] : Recipes()) names.push_back(name);
    return names;
}

void AudioLibrary::Register(AudioClipPtr clip) {
    // std::move is only a cast, so Name() can still be read for the key; the pointer moves in the
    // assignment itself. Null is ignored.
    if (clip) Cache()[clip->Name()] = std::move(clip);
}

// Registered clips go too. A voice that is still playing holds its own shared_ptr, so its clip
// outlives this.
void AudioLibrary::Clear() { Cache().clear(); }

}  // namespace engine
