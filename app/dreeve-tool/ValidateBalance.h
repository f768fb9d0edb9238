#pragma once

#include <filesystem>
#include <ostream>

namespace DreeveTool {

/// Loads every asset labelled "Balance" from the content folder and prints each finding of the
/// balance validation on `out` (content errors on `err`). Returns 0 when there is none, 1 when
/// there are findings, 2 when the content cannot be loaded.
int ValidateBalance(const std::filesystem::path& contentFolder, std::ostream& out, std::ostream& err);

}  // namespace DreeveTool
