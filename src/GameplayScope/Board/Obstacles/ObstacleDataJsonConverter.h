#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "GameplayScope/Board/Obstacles/ObstacleData.h"

// Reads one element of the level's "obstacles" list into the record its "type" names. Any
// failure throws std::runtime_error with the reason, which makes the whole level unreadable.
class ObstacleDataJsonConverter {
public:
    static constexpr bool CanWrite = false;

    // A JSON null gives a null entry (obstacle set-up refuses it later).
    static std::unique_ptr<ObstacleData> ReadJson(const nlohmann::json& element);
    // Always throws: the converter is read-only; records are written by ToJson below.
    [[noreturn]] static void WriteJson(const ObstacleData& obstacle, nlohmann::json& out);

    // The plain member-by-member form the level writer uses ("id", "type", "cells", "required_words").
    static nlohmann::ordered_json ToJson(const ObstacleData* obstacle);
};
