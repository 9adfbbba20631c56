#pragma once

#include <string>
#include <vector>

namespace sumfall::app {

// Where progress and analytics live: the --data-dir flag, else $SUMFALL_DATA_DIR, else Sumfall/Sumfall in the
// user's data folder ($XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share). Absolute, with its
// trailing separator; empty when there is nowhere to put it. Settings that were ignored are added to notes.
[[nodiscard]] std::string ChooseDataDirectory(const std::string& fromFlag, std::vector<std::string>* notes = nullptr);

// Where a file written at path lands: path made absolute, then followed through the links standing at it to the
// end of their chain, which may not exist yet.
[[nodiscard]] std::string WhereWritten(const std::string& path);

// Whether what is written at path, its links and folders followed (a relative path, "..", a linked folder), is the
// data folder dir or anything inside it. False when dir does not exist.
[[nodiscard]] bool IsInsideDataDirectory(const std::string& dir, const std::string& path);

// Creates the folder if needed and checks that files can be made where the game writes them: in the folder, and
// beside the target when the progress file there is a link. One line for each problem found; empty when none.
[[nodiscard]] std::vector<std::string> PrepareDataDirectory(const std::string& dir, const std::string& progressFile);

}  // namespace sumfall::app
