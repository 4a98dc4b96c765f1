// Writes a table as NAME.h, NAME.cpp, NAME.bin and NAME.sizes.txt.
#pragma once

#include <filesystem>
#include <string>

#include "table_model.h"

namespace quillmere::assetgen {

// Writes the outputs, leaving untouched those whose content is unchanged.
// The output is a pure function of `model`, `symbol` and `out_dir`.
void writeTable(const TableModel& model, const std::string& symbol,
                const std::filesystem::path& out_dir);

}  // namespace quillmere::assetgen
