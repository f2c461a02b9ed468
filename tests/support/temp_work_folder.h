#pragma once
// A fresh temporary folder made the working folder for one test (with its "data" subfolder for
// archives); the previous working folder is restored and the folder removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "tools/content/archive_builder.h"

class TempWorkFolder {
public:
    TempWorkFolder() {
        m_previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "moorfen-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) m_path = made;
        std::filesystem::create_directories(m_path / "data");
        std::filesystem::current_path(m_path);
    }
    ~TempWorkFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_previous, ec);
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempWorkFolder(const TempWorkFolder&) = delete;
    TempWorkFolder& operator=(const TempWorkFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // Writes a file relative to the folder, creating its parent folders.
    bool Write(const std::filesystem::path& relative, std::string_view bytes) const {
        std::filesystem::path full = m_path / relative;
        std::error_code ec;
        std::filesystem::create_directories(full.parent_path(), ec);
        return content::WriteBinaryFile(full.string(), bytes);
    }
    // Writes "data/<name>.dat".
    bool WriteArchive(const std::string& name, std::string_view image) const {
        return Write(std::filesystem::path("data") / (name + ".dat"), image);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
