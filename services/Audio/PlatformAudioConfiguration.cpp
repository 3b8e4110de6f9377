/*
 * Holds one process-wide audio configuration, replaced as a whole when a request passes the buffer
 * size check and refusal is off.
 */
#include "services/Audio/PlatformAudioConfiguration.h"

namespace services {
namespace {
PlatformAudioConfiguration::Configuration g_configuration;
bool g_refuses = false;

// A power of two shares no bit with its predecessor: 1024 & 1023 is 0, while 1000 & 999 is 992.
bool IsSupportedBufferSize(int size) { return size >= 64 && size <= 4096 && (size & (size - 1)) == 0; }
}  // namespace

PlatformAudioConfiguration::Configuration PlatformAudioConfiguration::GetConfiguration() { return g_configuration; }

bool PlatformAudioConfiguration::Reset(const Configuration& configuration) {
    // A refusal leaves the earlier configuration in place.
    if (g_refuses || !IsSupportedBufferSize(configuration.dspBufferSize)) return false;
    g_configuration = configuration;
    return true;
}

void PlatformAudioConfiguration::SetRefusesForTests(bool refuses) { g_refuses = refuses; }

void PlatformAudioConfiguration::ResetForTests() {
    g_configuration = Configuration{};
    g_refuses = false;
}

}  // namespace services
