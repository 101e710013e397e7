// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "palettes/palettedocument.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <vector>

// Gives the palette tests exact bytes in and out of files, a throwaway folder, and a walk over a
// document's colours that checks its callbacks. Reading and writing are binary, and a failure
// throws instead of passing for empty content. TempFolder owns its folder on disk until it is
// destroyed, so it cannot be copied.
inline std::filesystem::path TestData(const std::string& name)
{
    return std::filesystem::path(TINTWISE_TEST_DATA) / "palettes" / name;
}

inline std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

// A fresh folder removed with everything in it, write bits given back first.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp overwrites the X's in place, so it needs a writable buffer and the pattern then
        // holds the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "tintwise-palettes-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code error;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            if (!entry.is_symlink()) {
                // A subfolder gets its bits back before the iterator's next step enters it. Links
                // are skipped because the change would hit their target, perhaps outside this
                // folder.
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, error);
            }
        }
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Everything in the folder, for spotting a stray temporary file.
    std::vector<std::string> Entries() const { return EntriesOf(path_); }
    static std::vector<std::string> EntriesOf(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets callers compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

// What WalkPalette reports: the colour values, and how many palettes were done.
struct Walked {
    std::vector<std::string> values;
    int palettes = 0;
};

inline Walked Walk(const TPaletteDocument& doc, const std::string& name)
{
    Walked walked;
    int expected = 1;
    doc.WalkPalette(
        name,
        [&](int counter, const std::string& value) {
            // Colours must be numbered 1, 2, 3 within a palette. The second callback resets the
            // expectation, so each further palette of the same name starts at 1 again.
            if (counter != expected++) {
                throw std::logic_error("counter out of step");
            }
            walked.values.push_back(value);
        },
        [&] {
            ++walked.palettes;
            expected = 1;
        });
    return walked;
}
