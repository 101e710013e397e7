// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "options/inidocument.h"

#include "platform/strtoint.h"

#include <utility>

namespace
{

// Splits INI text into ordered sections and lines, looks names up in them and joins them into text
// again. SetText stores where the first "=" of each line stands, and later reads depend on that
// position instead of parsing the line again. The integer and boolean methods go through
// ReadString and WriteString, which find their place by FindSection and FindKey; both scan from
// the front and stop at the first match.
constexpr std::size_t npos = std::string::npos;

char foldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

} // namespace

void TIniDocument::SetText(std::string_view text)
{
    FSections.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The start of the next line is fixed before end moves back over a CR. With "a=1\r\nb" the
        // LF is at 4, so next is 5, while end drops from 4 to 3 and the line is "a=1".
        const std::size_t next = end == npos ? text.size() : end + 1;
        if (end == npos)
            end = text.size();
        if (end > start && text[end - 1] == '\r')
            --end;
        const std::string_view line = text.substr(start, end - start);
        start = next;

        if (line.empty() || line.front() == ';')
            continue;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            FSections.push_back({ std::string(line.substr(1, line.size() - 2)), {} });
            continue;
        }
        if (!FSections.empty())
            FSections.back().Lines.push_back({ std::string(line), line.find('=') });
    }
}

std::string TIniDocument::GetText() const
{
    std::size_t size = 0;
    for (const TSection& section : FSections) {
        // Six bytes beyond the name: two brackets, the CR LF of the heading and the CR LF of the
        // empty line. Section "A" with the line "x=1" takes 1 + 6 + 3 + 2 = 12 bytes.
        size += section.Name.size() + 6;
        for (const TLine& line : section.Lines)
            size += line.Text.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const TSection& section : FSections) {
        text += '[';
        text += section.Name;
        text += "]\r\n";
        for (const TLine& line : section.Lines) {
            text += line.Text;
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

std::size_t TIniDocument::FindSection(std::string_view name) const
{
    for (std::size_t i = 0; i < FSections.size(); ++i) {
        if (sameName(FSections[i].Name, name))
            return i;
    }
    return npos;
}

std::size_t TIniDocument::FindKey(const TSection& section, std::string_view key)
{
    for (std::size_t i = 0; i < section.Lines.size(); ++i) {
        const TLine& line = section.Lines[i];
        if (line.Equals != npos && sameName(std::string_view(line.Text).substr(0, line.Equals), key))
            return i;
    }
    return npos;
}

std::optional<std::string_view> TIniDocument::ReadString(std::string_view section, std::string_view key) const
{
    const std::size_t s = FindSection(section);
    if (s == npos)
        return std::nullopt;
    const std::size_t k = FindKey(FSections[s], key);
    if (k == npos)
        return std::nullopt;
    const TLine& line = FSections[s].Lines[k];
    // The view points into the document's own line, so it must not be used after that line is
    // replaced or the document is cleared. For "key=" the offset equals the line's length, which
    // gives an empty value, not nullopt.
    return std::string_view(line.Text).substr(line.Equals + 1);
}

std::int32_t TIniDocument::ReadInteger(
    std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    const std::optional<std::string_view> text = ReadString(section, key);
    std::int32_t value = 0;
    if (text && TryStrToInt(*text, value))
        return value;
    return defaultValue;
}

bool TIniDocument::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    const std::optional<std::string_view> text = ReadString(section, key);
    std::int32_t value = 0;
    if (text && TryStrToInt(*text, value))
        return value != 0;
    return defaultValue;
}

void TIniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    // The value is copied before anything in the document changes, so it may be a view that
    // ReadString returned. Equals is right only while the key holds no "=". A replaced line takes
    // the caller's spelling of the key.
    TLine line { std::string(key), key.size() };
    line.Text += '=';
    line.Text += value;

    std::size_t s = FindSection(section);
    if (s == npos) {
        FSections.push_back({ std::string(section), {} });
        s = FSections.size() - 1;
    }
    TSection& target = FSections[s];
    const std::size_t k = FindKey(target, key);
    if (k == npos)
        target.Lines.push_back(std::move(line));
    else
        target.Lines[k] = std::move(line);
}

void TIniDocument::WriteInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniDocument::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}
