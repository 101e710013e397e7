#pragma once

// The window over a fake screen in a folder of its own, every dialog answered by code, and the
// checks that must hold whatever a file or a user does to it.

#include "fakescreen.h"
#include "frmmain.h"
#include "palettedocument.h"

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

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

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
            for (pugi::xml_node child = node.first_child(); child && palette.colors.size() < 16;
                 child = child.next_sibling())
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

// The text a key event carries on X11: with Ctrl a letter gives its control character, which QTest's
// own key events do not do (a list box would take Ctrl+G for a search for "g").
inline QString keyText(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (modifiers & Qt::ControlModifier)
            return QString(QChar(key - Qt::Key_A + 1));
        return QString(QChar(modifiers & Qt::ShiftModifier ? key : key - Qt::Key_A + 'a'));
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return QString(QChar(key));
    switch (key) {
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Backspace:
        return QStringLiteral("\b");
    case Qt::Key_Delete:
        return QStringLiteral("\x7f");
    default:
        return {};
    }
}

// A key pressed, released or both, as a user's keyboard sends it; a repeated press is one that a
// held key's auto-repeat sends.
inline void userKey(
    QTest::KeyAction action, QWidget* target, int key, Qt::KeyboardModifiers modifiers, bool repeat = false)
{
    if (repeat)
        QTest::simulateEvent(target, true, key, modifiers, keyText(key, modifiers), true);
    else
        QTest::sendKeyEvent(action, target, static_cast<Qt::Key>(key), keyText(key, modifiers), modifiers);
}

// Public throughout, so that the cases of a table can reach it.
class RigTest : public testing::Test
{
public:
    explicit RigTest(std::int32_t screenWidth = 1000, std::int32_t screenHeight = 800)
        : screen(screenWidth, screenHeight)
        , dir(ScratchFolderTemplate())
    {
        screen.Fill([](std::int32_t x, std::int32_t y) {
            return static_cast<std::uint32_t>(
                ((x * 7 + y * 13) & 0xFF) | ((x & 0xF0) << 8) | ((y & 0xF0) << 16));
        });
        screen.MovePointer({ 500, 400 });
    }
    ~RigTest() override { window.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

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

    TDesktopServices services()
    {
        TDesktopServices s;
        s.InputQuery = [this](QWidget*, const QString&, const QString& initial) -> std::optional<QString> {
            ++nameBoxes;
            if (nameBox)
                return nameBox(initial);
            if (answers.empty())
                return std::nullopt;
            const std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        };
        s.ChooseColor = [this](QWidget*, std::uint32_t) { return colorAnswer; };
        s.ShowError = [this](QWidget*, const QString& message) { errors.push_back(message); };
        s.OpenUrl = [this](const QUrl&) { ++urlsOpened; };
        return s;
    }

    // Starts the window shown and active, as a user sees it.
    TfrmMain& start()
    {
        window = std::make_unique<TfrmMain>(screen, dir.path(), services());
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // Closes it as a user does (the options file is written) and lets it go.
    void close()
    {
        window->close();
        window.reset();
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        userKey(QTest::Click, window->focusWidget() ? window->focusWidget() : window.get(), key, modifiers);
    }
    void pick(int index)
    {
        window->cboPalettes->setCurrentIndex(index);
        emit window->cboPalettes->activated(index);
    }
    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < window->cboPalettes->count(); ++i)
            items << window->cboPalettes->itemText(i);
        return items;
    }

    FakeScreen screen;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> window;
    std::deque<std::optional<QString>> answers; // name boxes in turn; nullopt is Cancel
    std::function<std::optional<QString>(const QString& initial)> nameBox; // answers all, when set
    std::optional<std::uint32_t> colorAnswer;
    std::vector<QString> errors;
    int nameBoxes = 0;
    int urlsOpened = 0;
};
