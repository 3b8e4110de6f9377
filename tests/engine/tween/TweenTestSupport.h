#pragma once
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/tween/Tweens.h"

// A clean engine and no tweens left from an earlier test; `Step` advances tweens directly.
class TweenFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Tweens::Clear();
    }
    void TearDown() override {
        engine::Tweens::Clear();
        EngineFixture::TearDown();
    }
    static void Step(float seconds) { engine::Tweens::Step(seconds, seconds); }
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }

    std::vector<std::string> log;
};
