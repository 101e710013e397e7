// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An INI file held in memory. The text is kept as bytes (the file is in the system's 8-bit code
// page); section names and keys match with ASCII case folding.
//
// Reading: a line that begins with "[" and ends with "]" opens a section; empty lines and lines
// that begin with ";" are dropped, as is every line before the first section; in any other line
// the key is the text before the first "=" and the value the text after it, taken as they are
// (no blanks trimmed). A line without "=" is kept and written back unchanged but holds no key.
// Lines may end in CR LF or LF alone.
//
// Writing: "[Section]", then the section's lines, then one empty line, for every section in
// order, each line ended by CR LF.
//
// When a name occurs twice, the first section or key of that name is the one read and written;
// the others stay as they are.
class TIniDocument
{
public:
    // Replaces the whole document by the one that text holds.
    void SetText(std::string_view text);
    std::string GetText() const;
    void Clear() { FSections.clear(); }

    std::optional<std::string_view> ReadString(std::string_view section, std::string_view key) const;
    // The value when it is an integer by StrToInt's rules, else defaultValue.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
    // An integer value: 0 is false, any other true; anything else gives defaultValue.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Replaces the key's line in place, or adds it at the end of its section, or adds the section
    // at the end of the document. The key must hold no "=" and neither part a line break, or the
    // written text reads back differently.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    struct TLine {
        std::string Text;
        std::size_t Equals; // position of the first "=", npos when the line holds no key
    };
    struct TSection {
        std::string Name;
        std::vector<TLine> Lines;
    };

    // Indexes, or npos when the name is not there.
    std::size_t FindSection(std::string_view name) const;
    static std::size_t FindKey(const TSection& section, std::string_view key);

    std::vector<TSection> FSections;
};
