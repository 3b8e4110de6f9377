#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

// A clean engine per test and after it: empty scene, no routines, time at zero, no pointer down,
// 60 fixed frames a second, engine log captured.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Application::Reset();
        engine::SetEngineLogSink([this](engine::EngineLogLevel level, std::string_view message) {
            if (level != engine::EngineLogLevel::Info) errors.emplace_back(message);
        });
    }
    // The process is shared with the next test: a finger left down, a quit request or a
    // stopped clock would reach it.
    void TearDown() override {
        engine::Scene::Clear();
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Application::Reset();
        engine::SetEngineLogSink({});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Step();
    }
    bool Logged(std::string_view part) const {
        for (const auto& e : errors) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    static engine::platform::HeadlessConfig Sixty() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    engine::platform::HeadlessBackend backend{Sixty()};
    engine::FrameLoop loop{backend};
    std::vector<std::string> errors;
};
