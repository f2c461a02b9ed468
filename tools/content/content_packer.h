#pragma once
// Packs a content folder into the game's data archives: one "<output>/data/<folder>.dat" for each
// of the top folders the game reads, holding every packable file of that folder's tree.

#include <string>
#include <string_view>
#include <vector>

#include "tools/content/archive_builder.h"

namespace content {

// The top folders, in the order they are packed.
inline constexpr std::string_view PACKED_FOLDERS[] = {"interface", "inventory", "scenes", "sounds",
                                                      "text"};

// Working files (".scc", ".psd", ".db", ".xls", ".wav", ".mp3", ".sfl" anywhere in the name,
// any letter case) stay out of the archives.
bool IsPackedFileName(std::string_view name);
// Folders named "psd" (any letter case) are not walked.
bool IsPackedFolderName(std::string_view name);

// Collects one top folder's files into the builder, walking each directory in name order so the
// output is reproducible. The stored paths start with the folder ("scenes\hall\hall.mor").
// False, with a reason, when the tree cannot be listed or a listed file cannot be read.
bool CollectArchiveFiles(const std::string& folderPath, std::string_view folder,
                         ArchiveBuilder* builder, std::string* error);

// Writes one archive per top folder that has packable files; a folder with none gets no archive.
// The written archive paths are appended to written when it is given.
bool PackContent(const std::string& contentRoot, const std::string& outputRoot, std::string* error,
                 std::vector<std::string>* written = nullptr);

}  // namespace content
