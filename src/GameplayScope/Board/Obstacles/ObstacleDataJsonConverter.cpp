/*
 * Converts obstacle records between level JSON and objects. ReadJson settles the type first, then
 * FillCommon reads the shared members, and the curtain's own members and shape check follow.
 * ToJson writes the same member names back, with the type as a number.
 */
#include "GameplayScope/Board/Obstacles/ObstacleDataJsonConverter.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "ResourcesScope/Utility/LevelJsonFields.h"
#include "engine/io/JsonText.h"

namespace {

std::optional<int32_t> ObstacleTypeByName(const std::string& name) {
    if (level_json::EqualsIgnoreCase(name, "Curtain")) return static_cast<int32_t>(ObstacleType::Curtain);
    return std::nullopt;
}

// Reads the id first so that the errors below can name the obstacle. Absent or null cells leave
// data.Cells without a value, while an empty array gives an empty list.
void FillCommon(const nlohmann::json& object, ObstacleData& data, ObstacleType type) {
    data.Id = level_json::ReadInt32(object, "id");
    data.Type = type;
    const nlohmann::json* cells = level_json::Find(object, "cells");
    if (cells == nullptr || cells->is_null()) return;
    if (!cells->is_array()) {
        throw std::runtime_error(fmt::format("Obstacle {0} member \"cells\" is not an array.", data.Id));
    }
    data.Cells.emplace();
    data.Cells->reserve(cells->size());
    for (const auto& cell : *cells) {
        if (!cell.is_object()) {
            throw std::runtime_error(
                fmt::format("Obstacle {0} has a cell that is not an object: {1}", data.Id, engine::io::DescribeJson(cell)));
        }
        ObstacleCellData cellData;
        cellData.X = level_json::ReadInt32(cell, "x");
        cellData.Y = level_json::ReadInt32(cell, "y");
        data.Cells->push_back(cellData);
    }
}

}  // namespace

std::unique_ptr<ObstacleData> ObstacleDataJsonConverter::ReadJson(const nlohmann::json& element) {
    if (element.is_null()) return nullptr;
    if (!element.is_object()) {
        throw std::runtime_error(fmt::format("Obstacle data is not an object: {0}", engine::io::DescribeJson(element)));
    }
    const nlohmann::json* typeValue = level_json::Find(element, "type");
    if (typeValue == nullptr) throw std::runtime_error("Obstacle data is missing required 'type' field.");

    // Stays empty when the value is neither a usable number nor a known name.
    std::optional<int32_t> type;
    if (auto number = level_json::AsInt32(*typeValue)) {
        type = *number;
    } else if (typeValue->is_string()) {
        type = ObstacleTypeByName(typeValue->get_ref<const std::string&>());
    }
    // An empty optional also compares unequal to the Curtain number, so an unknown name, an
    // unknown number and a value of the wrong kind all end in this one error.
    if (type != static_cast<int32_t>(ObstacleType::Curtain)) {
        const std::string shown = engine::io::DescribeJson(*typeValue);
        throw std::runtime_error(fmt::format("Unknown obstacle type: {0}", shown));
    }

    auto curtain = std::make_unique<CurtainObstacleData>();
    FillCommon(element, *curtain, ObstacleType::Curtain);
    curtain->RequiredWords = level_json::ReadInt32(element, "required_words");
    // A shape the curtain cannot be drawn in refuses the level here rather than at set-up.
    if (curtain->Cells) {
        // The result is the offending cell, whose coordinates go into the message. No result means
        // the shape can be drawn.
        if (auto cell = CurtainObstacleData::FindUnsupportedShapeCell(*curtain->Cells)) {
            throw std::runtime_error(fmt::format("Curtain obstacle {0} contains an unsupported cell shape at ({1}, {2}).",
                                                 curtain->Id, cell->X, cell->Y));
        }
    }
    return curtain;
}

void ObstacleDataJsonConverter::WriteJson(const ObstacleData&, nlohmann::json&) {
    throw std::logic_error("ObstacleDataJsonConverter only supports reading.");
}

nlohmann::ordered_json ObstacleDataJsonConverter::ToJson(const ObstacleData* obstacle) {
    // A null record becomes JSON null, which ReadJson turns back into a null pointer.
    if (obstacle == nullptr) return nullptr;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["id"] = obstacle->Id;
    out["type"] = static_cast<int32_t>(obstacle->Type);
    if (obstacle->Cells) {
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (const auto& cell : *obstacle->Cells) {
            nlohmann::ordered_json c = nlohmann::ordered_json::object();
            c["x"] = cell.X;
            c["y"] = cell.Y;
            cells.push_back(std::move(c));
        }
        out["cells"] = std::move(cells);
    } else {
        // Written as null rather than an empty array, which keeps "no cells given" apart from "an
        // empty list" when the record is read again.
        out["cells"] = nullptr;
    }
    // RequiredWords exists on the curtain record and not on the base, hence the cast.
    if (const auto* curtain = dynamic_cast<const CurtainObstacleData*>(obstacle)) {
        out["required_words"] = curtain->RequiredWords;
    }
    return out;
}
