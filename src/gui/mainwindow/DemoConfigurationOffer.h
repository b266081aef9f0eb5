#pragma once

#include <QString>
#include <filesystem>

class Prompts;

// The start-up step before the main window: when the configuration folder holds no Main.Ini,
// tells where the seven configuration files go and offers to put the demo's there (from
// demoFolder; empty when there is no demo to offer). Files already there are replaced only
// when the user says so; a failed copy is shown naming the file and the reason. Returns the
// path of the copied demo ROM, or an empty string when nothing was copied.
QString offerDemoConfiguration(const std::filesystem::path& folder, const std::filesystem::path& demoFolder,
                               Prompts& prompts);
