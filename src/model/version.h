// The program's version, kept in this one place: titles, the settings name and the about box all
// derive from it.
#pragma once

#include <string>

namespace quillane {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;  // shown with two digits: 1.00
inline constexpr const char* kProductName = "Quillane Editor";
inline constexpr const char* kMakerName = "Brenvale Software";

// "Quillane Editor v1.00": the caption of the main window and of every message box.
std::string VersionTitle();

// "1.00": the version number alone, as packages and the metainfo carry it.
std::string VersionNumber();

// "quillane-cli (Quillane Editor) 1.00": the first line of a program's --version, in the form
// man-page generators and package tools read.
std::string VersionLine(const std::string& program);

// "Quillane Editor v1": the settings store's application name, stable across minor versions.
std::string SettingsApplicationName();

}  // namespace quillane
