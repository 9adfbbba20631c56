#pragma once

#include <string>

namespace sumfall::app {

// Where progress and analytics live: the --data-dir flag, else $SUMFALL_DATA_DIR, else the user's data
// folder as SDL knows it, else $HOME/.local/share/sumfall. Absolute, without a trailing separator; empty
// when there is nowhere to put it.
[[nodiscard]] std::string ChooseDataDirectory(const std::string& fromFlag);

// Creates the directory if needed and checks that it can be written; the reason when it cannot.
[[nodiscard]] std::string PrepareDataDirectory(const std::string& dir);

}  // namespace sumfall::app
