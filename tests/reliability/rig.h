// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

// The window over a fake screen in a folder of its own, every dialog answered by code, and the
// checks that must hold whatever a file or a user does to it.

#include "palettes/palettedocument.h"
#include "tests/support/window_fixture.h"

#include <pugixml.hpp>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Every save syncs its file, which a disk makes slow over thousands of saves: the window's folder
// lives in memory where the machine offers it.
inline QString ScratchFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString root = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return root + QStringLiteral("/tintwise-reliability-XXXXXX");
}

// One palette of a palette file as Tintwise reads it: its name and its first sixteen colours.
struct TPaletteEntry {
    std::string name;
    std::vector<std::uint32_t> colors;
    friend bool operator==(const TPaletteEntry&, const TPaletteEntry&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const TPaletteEntry& p)
{
    os << '"' << p.name << "\":";
    for (const std::uint32_t c : p.colors)
        os << ' ' << WriteColorValue(c);
    return os;
}

// The palettes of a file in document order, read by pugixml on its own so that the reading does
// not rest on the code under test; first PaletteError when Tintwise itself could not load the file
// (unless the caller knows it can).
inline std::vector<TPaletteEntry> ReadPaletteFile(const QString& path, bool checkTintwiseLoadsIt = true)
{
    if (checkTintwiseLoadsIt)
        TPaletteDocument::Load(path.toStdString());
    pugi::xml_document doc;
    if (!doc.load_file(path.toLocal8Bit().constData(), pugi::parse_default))
        throw PaletteError("pugixml could not load " + path.toStdString());
    std::vector<TPaletteEntry> palettes;
    const pugi::xml_node root = doc.document_element();
    // every element named Palette below the root, in document order, without recursion
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == "Palette") {
            if (!node.attribute("name"))
                throw PaletteError("a Palette has no name");
            TPaletteEntry& palette
                = palettes.emplace_back(TPaletteEntry { node.attribute("name").value(), {} });
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
                if (const pugi::xml_attribute color = child.attribute("COLOR"))
                    palette.colors.push_back(ReadColorValue(color.value()));
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
    return palettes;
}

// What is wrong with the chips, or empty: a free chip that is not current is white; a chip is held
// (Tag 1) exactly when its caption is "Grab"; once a chip has been selected, the current chip is a
// chip and the only one with the single border.
inline std::string ChipFault(const TfrmMain& w, bool chipSelected)
{
    int single = 0;
    for (int n = 1; n <= 16; ++n) {
        const TStaticText* chip = w.txtColor[static_cast<std::size_t>(n - 1)];
        const std::string which = "chip " + std::to_string(n);
        if (chip->Tag != 0 && chip->Tag != 1)
            return which + " has Tag " + std::to_string(chip->Tag);
        if ((chip->Tag == 1) != (chip->Caption() == QStringLiteral("Grab")))
            return which + " has Tag " + std::to_string(chip->Tag) + " and caption \""
                + chip->Caption().toStdString() + "\"";
        if (chip->Tag == 0 && chip != w.CurrentChip && chip->Color() != clWhite)
            return which + " is free, not current and not white: " + WriteColorValue(chip->Color());
        if (chip->BorderStyle() == TStaticText::Border::Single)
            ++single;
    }
    if (chipSelected) {
        if (single != 1)
            return std::to_string(single) + " chips have the single border";
        if (w.CurrentChip->BorderStyle() != TStaticText::Border::Single || w.CurrentChip == w.txtToken)
            return "the current chip is not the one with the single border";
    }
    return {};
}

// The window in a folder that lives in memory, for tests that save thousands of times.
class RigTest : public WindowTest
{
public:
    explicit RigTest(std::int32_t screenWidth = 1000, std::int32_t screenHeight = 800)
        : WindowTest(screenWidth, screenHeight, ScratchFolderTemplate())
    {
        screen.Fill([](std::int32_t x, std::int32_t y) {
            return static_cast<std::uint32_t>(
                ((x * 7 + y * 13) & 0xFF) | ((x & 0xF0) << 8) | ((y & 0xF0) << 16));
        });
    }

    TfrmMain& start() { return startShown(); }

    // Temporary files of a save that were left behind in a folder.
    static QStringList strayTemporaries(const QString& folder)
    {
        QStringList stray;
        for (const QString& name :
            QDir(folder).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
            if (name.startsWith(QLatin1Char('.')))
                stray << name;
        return stray;
    }
};
