#pragma once
#include <functional>

#include "engine/scene/Component.h"

// Moves callbacks from other threads onto the main thread. Lives on a persistent object named
// "TavrixMainThreadDispatcher" and drains its queue once a frame in Update.
class TavrixMainThreadDispatcher final : public engine::Component {
public:
    // Creates the object once; the calling thread becomes the main thread. Before the first scene.
    static void Initialize();
    static bool Exists();

    // Any thread. On the main thread (once the dispatcher exists) the action runs at once;
    // otherwise it is queued for the next drain. An empty action is ignored.
    static void RunOnMainThread(std::function<void()> action);

    // Runs queued actions until a look finds the queue empty, also those queued meanwhile. An
    // action that throws ends the drain; the rest wait for the next one.
    static void Drain();
    static size_t PendingCount();
    static void ResetForTests();  // forgets the object and drops queued actions

    void Update() override;
    void OnApplicationQuit() override;
};
