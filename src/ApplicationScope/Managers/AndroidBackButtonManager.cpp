#include "ApplicationScope/Managers/AndroidBackButtonManager.h"

#include "engine/platform/Input.h"

void AndroidBackButtonManager::Initialize() {
    if (_listenTask != nullptr) _listenTask->Stop();
    _listenTask = GetNewTask([this] { return ListenRoutine(); });
    _listenTask->Start();
}

void AndroidBackButtonManager::Reset() {
    if (_listenTask != nullptr) _listenTask->Stop();
    _listenTask.reset();
}

engine::Routine AndroidBackButtonManager::ListenRoutine() {
    while (true) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackButtonPressed.Invoke();
        co_await engine::NextFrame();
    }
}
