/*
 * Keeps one process-wide set of text metrics, created as headless on first use, and counts a
 * generation at each swap so cached layouts can notice it. The headless set reads no font: it
 * picks an em fraction by character class, then scales it by weight and size.
 */
#include "engine/ui/FontMetrics.h"

namespace engine::ui {

namespace {

struct Installed {
    std::unique_ptr<FontMetrics> metrics = std::make_unique<HeadlessFontMetrics>();
};

Installed& Get() {
    static Installed installed;
    return installed;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1FAFF);
}

}  // namespace

const FontMetrics& FontMetrics::Current() { return *Get().metrics; }

// Destroys the previous metrics, so a reference held from Current() must not outlive this call.
void FontMetrics::Install(std::unique_ptr<FontMetrics> metrics) {
    auto& installed = Get();
    installed.metrics = metrics ? std::move(metrics) : std::make_unique<HeadlessFontMetrics>();
    ++s_generation;
}

float HeadlessFontMetrics::Advance(char32_t c, float size, int weight) const {
    float em = 0.6f;
    switch (c) {
        case ' ':
        case 'i':
        case 'l':
        case '.':
        case ',':
        case '\'':
        case '!':
        case '|':
        case ':':
        case ';':
        case 'I':
        case 'j': em = 0.3f; break;
        case 'M':
        case 'W':
        case 'm':
        case 'w': em = 0.85f; break;
        case '\t': em = 1.2f; break;
        default:
            if (c >= '0' && c <= '9')
                em = 0.55f;
            else if (IsWide(c))
                em = 1.0f;
            else if (c < 0x20)
                em = 0.0f;
            break;
    }
    // A bold 'M' at size 20 advances 0.85 * 1.05 * 20 = 17.85.
    if (weight >= 600) em *= 1.05f;
    return em * size;
}

}  // namespace engine::ui
