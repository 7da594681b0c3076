// Shared by the fuzz targets and the bounded randomised tests: the readers that
// take bytes from files the player can edit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "world/anim.h"
#include "world/stage_loader.h"

namespace fuzzing {

// Runs both readers on the bytes; they must return without reading outside them.
inline std::size_t exerciseStageReader(std::span<const std::uint8_t> bytes) {
    const ParsedStage stage = ParseStageFile(bytes);
    std::size_t checksum = stage.records.size() + stage.backgroundName.size() + std::size_t(stage.floorCells);
    for (const StageRecord& record : stage.records) checksum += record.text.size() + std::size_t(record.type);
    return checksum;
}

inline std::size_t exerciseCsvReader(std::span<const std::uint8_t> bytes) {
    const auto rows = ParseAnimCsv(bytes);
    std::size_t checksum = rows.size();
    for (const AnimFrame& row : rows) checksum += std::size_t(row.duration) + row.name[kAnimNameBytes];
    return checksum;
}

}  // namespace fuzzing
