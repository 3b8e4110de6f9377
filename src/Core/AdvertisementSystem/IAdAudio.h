#pragma once

// The game's sound and music as a full-screen advertisement needs them: silenced while it shows,
// the music brought back after. The application scope registers the implementation; a scope
// without one (tools, tests) has nothing to silence.
class IAdAudio {
public:
    virtual ~IAdAudio() = default;

    virtual void StopSound() = 0;
    virtual void StopMusic() = 0;
    virtual void ResumeCurrentMusic() = 0;
};
