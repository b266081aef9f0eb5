#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>

// The demo's configuration, ROM and tiles pictures, installed beside the program so that a
// first start can put them into a configuration folder that has none.

// The names of the seven configuration files, in the order they are told to the user.
QStringList configurationFileNames();
// Every file of the demo: the seven configuration files, its tiles pictures and its ROM.
QStringList demoFileNames();
// The demo's ROM among demoFileNames().
QString demoRomName();

// Where the demo lies for a program in programFolder: the installed copy (share/tolvane/demo
// beside the bin folder), else the program folder itself when it holds the generated demo (a
// build run where it was built); empty when there is none.
std::filesystem::path demoFolderBeside(const std::filesystem::path& programFolder);
// demoFolderBeside() of the running program.
std::filesystem::path installedDemoFolder();

// The path a demo file takes in folder (Pokémons.ini in the spelling the folder already uses).
std::filesystem::path demoFilePath(const std::filesystem::path& folder, const QString& name);
// The demo files that folder already holds, by name.
QStringList existingDemoFiles(const std::filesystem::path& folder);

// Copies every demo file from demoFolder into folder (created when missing), through the safe
// writer, replacing the files of those names that are there. Main.Ini comes last, so a folder
// is never taken for a configuration before it is complete. On a failure the files this call
// created are removed again and TolvaneError names the file and the system's reason.
void copyDemoFiles(const std::filesystem::path& demoFolder, const std::filesystem::path& folder);
