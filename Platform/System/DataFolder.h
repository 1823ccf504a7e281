#pragma once
#include <string>

namespace Platform::System {

// The application's local data folder (saves, local settings), always ending
// with '/': "$XDG_DATA_HOME/saucepan-rush/" when XDG_DATA_HOME is an absolute
// path, else "$HOME/.local/share/saucepan-rush/". The folder is not created
// here.
std::string GetDataFolder();

// Replaces the folder (the shell's --data-dir); empty returns to the default.
void SetDataFolder(const std::string& folder);

} // namespace Platform::System
