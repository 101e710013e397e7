// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Files beside Tintwise that a user, a crash or another program may have left: each one gives the
// palette list's error line or the defaults, never a crash, and a palette file that Tintwise could
// not read keeps its bytes.
#include "tests/reliability/rig.h"

#include <QByteArray>

#include <random>
#include <tuple>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString kLoadError = QStringLiteral("Error loading Palettes.xml");
const QByteArray kPalettes = "<Palettes><Palette name=\"Web\"><Color COLOR=\"#FF0000\"></Color>"
                             "<Color COLOR=\"#00FF00\"></Color></Palette></Palettes>";
const QByteArray kDefaultOptions = "[Options]\r\nX=200\r\nY=150\r\nWidth=284\r\nHeight=463\r\n\r\n"
                                   "[Panel1]\r\nClosed=0\r\n\r\n[Panel2]\r\nClosed=0\r\n\r\n"
                                   "[Panel3]\r\nClosed=0\r\n\r\n[Panel4]\r\nClosed=0\r\n\r\n";
constexpr qsizetype k10MB = 10 * 1024 * 1024;
constexpr qsizetype k50MB = 50 * 1024 * 1024;

// Bytes with NULs inside, from a literal.
template <std::size_t N> QByteArray bytes(const char (&text)[N])
{
    return QByteArray(text, static_cast<qsizetype>(N - 1));
}

class HostileFiles;

enum class PaletteFile {
    Refused, // the error line, and the file or folder stays exactly as it was
    Loaded, // loaded, and every save leaves a file that loads
};

struct HostileCase {
    const char* name;
    // Puts files in the window's folder over the default palettes.xml (kPalettes, no Tintwise.ini).
    std::function<void(HostileFiles&)> plant;
    PaletteFile palettes;
    // Checks once the session is over and the window closed.
    std::function<void(HostileFiles&)> check;
};

// CTest names each case after what this prints.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFiles : public RigTest, public testing::WithParamInterface<HostileCase>
{
public:
    QTemporaryDir other { ScratchFolderTemplate() };
    QString elsewhere(const QString& name) const { return other.filePath(name); }

    std::vector<TPaletteEntry> before; // the palettes of a file that loads: before the session
    std::vector<TPaletteEntry> after; // and after it
    ino_t targetInode = 0;
    QPoint startPosition;
    QSize startSize;
    QStringList startList;

    // New, Edit and Delete; Ctrl+G on chip 3; a pick of the last palette; Ctrl+G on chip 3 again;
    // a few ticks; the chips are checked after each, and then the window is closed.
    void session()
    {
        TfrmMain& w = start();
        startPosition = w.pos();
        startSize = QSize(w.OuterWidth(), w.OuterHeight());
        startList = listed();
        const bool loaded = w.HasPaletteDocument();
        const auto chipsHold
            = [&](const char* step) { EXPECT_EQ(ChipFault(w, loaded), "") << "after " << step; };
        chipsHold("start");

        answers = { QStringLiteral("Fresh"), QStringLiteral("Renamed") };
        QTest::mouseClick(w.cmdNew, Qt::LeftButton);
        chipsHold("New");
        QTest::mouseClick(w.cmdEdit, Qt::LeftButton);
        chipsHold("Edit");
        QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
        chipsHold("Delete");
        press(Qt::Key_F3);
        press(Qt::Key_G, Qt::ControlModifier);
        chipsHold("Ctrl+G");
        pick(std::max(w.cboPalettes->count() - 1, 0));
        chipsHold("a pick");
        press(Qt::Key_F3);
        press(Qt::Key_G, Qt::ControlModifier);
        chipsHold("the second Ctrl+G");
        for (int i = 0; i < 3; ++i)
            w.timTintwiseTimer();
        chipsHold("ticks");
        EXPECT_EQ(static_cast<int>(prompts.size()), 2);
        close();
    }
};

TEST_P(HostileFiles, StartUseAndClose)
{
    const HostileCase& c = GetParam();
    writeFile(QStringLiteral("palettes.xml"), kPalettes);
    c.plant(*this);
    const QString palettesPath = path(QStringLiteral("palettes.xml"));
    // what is at the path: a FIFO is never opened here, as opening one waits for a writer
    const auto kind = [&] {
        const QFileInfo info(palettesPath);
        return std::tuple(info.isSymLink(), info.isDir(), info.isFile());
    };
    const auto plantedKind = kind();
    const bool plantedFile = QFileInfo(palettesPath).isFile();
    const QByteArray plantedBytes = plantedFile ? readFile(QStringLiteral("palettes.xml")) : QByteArray();
    if (c.palettes == PaletteFile::Loaded)
        before = ReadPaletteFile(palettesPath, false); // the start shows whether Tintwise loads it

    session();

    if (c.palettes == PaletteFile::Refused) {
        EXPECT_EQ(startList, QStringList { kLoadError });
        EXPECT_TRUE(kind() == plantedKind) << "what was at palettes.xml was replaced";
        // compared as a whole: a failure message would print 50 MB
        EXPECT_TRUE(!plantedFile || readFile(QStringLiteral("palettes.xml")) == plantedBytes)
            << "the palette file changed";
    } else {
        ASSERT_NE(startList, QStringList { kLoadError });
        try {
            after = ReadPaletteFile(palettesPath);
        } catch (const std::exception& e) {
            FAIL() << "a save left a file that does not load: " << e.what();
        }
    }
    EXPECT_EQ(strayTemporaries(dir.path()), QStringList());
    EXPECT_EQ(strayTemporaries(other.path()), QStringList());
    // a file that does not load is told once, at the first grab it cannot keep
    std::vector<QString> told;
    if (c.palettes == PaletteFile::Refused)
        told.push_back(
            QStringLiteral("The palette file %1 cannot be read, so Tintwise keeps no grabbed colour in "
                           "it. Mend or remove the file; the list shows \u201cError loading "
                           "Palettes.xml\u201d until it reads.")
                .arg(palettesPath));
    EXPECT_EQ(errors, told);
    c.check(*this);
}

// No options file: the window opens at the defaults and closing it writes them.
void expectDefaultOptions(HostileFiles& t)
{
    EXPECT_EQ(t.startPosition, QPoint(200, 150));
    EXPECT_EQ(t.startSize, QSize(284, 463));
    EXPECT_EQ(t.readFile(QStringLiteral("Tintwise.ini")), kDefaultOptions);
}

QByteArray utf16le(const QString& text)
{
    QByteArray out("\xFF\xFE", 2);
    for (const QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// A valid palette file of at least `size` bytes in the form Tintwise writes: palettes of sixteen
// colours each.
QByteArray hugePaletteFile(qsizetype size)
{
    QByteArray xml = "<Palettes>";
    xml.reserve(size + 1024);
    for (int n = 0; xml.size() < size; ++n) {
        xml += "\n<Palette name=\"Palette " + QByteArray::number(n) + "\">";
        for (int k = 0; k < 16; ++k)
            xml += "<Color COLOR=\""
                + QByteArray::fromStdString(WriteColorValue(static_cast<std::uint32_t>(n * 16 + k)))
                + "\"></Color>";
        xml += "</Palette>";
    }
    return xml + "\n</Palettes>";
}

// A palette Deep whose one colour is followed by `depth` nested elements with the palette Bottom
// at the bottom.
QByteArray nested(int depth, bool closed)
{
    QByteArray xml = "<Palettes><Palette name=\"Deep\"><Color COLOR=\"#112233\"></Color>";
    xml += QByteArray("<n>").repeated(depth);
    xml += "<Palette name=\"Bottom\"><Color COLOR=\"#445566\"></Color></Palette>";
    if (closed)
        xml += QByteArray("</n>").repeated(depth) + "</Palette></Palettes>";
    return xml;
}

std::vector<HostileCase> cases()
{
    using T = HostileFiles;
    // The files are made when a case runs, not when the table is.
    const auto palettes = [](QByteArray (*xml)()) {
        return [xml](T& t) { t.writeFile(QStringLiteral("palettes.xml"), xml()); };
    };
    const auto options = [](QByteArray (*ini)()) {
        return [ini](T& t) { t.writeFile(QStringLiteral("Tintwise.ini"), ini()); };
    };
    // Both sessions' Ctrl+G on chip 3 of a palette of sixteen colours release it: the palette
    // keeps its colours but the third.
    const auto withoutThird = [](TPaletteEntry p) {
        p.colors.erase(p.colors.begin() + 2);
        return p;
    };

    return {
        { "EmptyFile", palettes([] { return QByteArray(); }), PaletteFile::Refused, expectDefaultOptions },
        { "RandomBytes", palettes([] {
             QByteArray random(64 * 1024, '\0');
             std::mt19937 generator(20240601);
             for (char& b : random)
                 b = static_cast<char>(generator());
             return random;
         }),
            PaletteFile::Refused, expectDefaultOptions },
        { "Valid50MB", [](T& t) { t.writeFile(QStringLiteral("palettes.xml"), hugePaletteFile(k50MB)); },
            PaletteFile::Loaded,
            [withoutThird](T& t) {
                // Delete applied the first palette, the pick the last one; everything between is untouched
                std::vector<TPaletteEntry> after = t.before;
                ASSERT_GT(after.size(), 5000u);
                after.front() = withoutThird(after.front());
                after.back() = withoutThird(after.back());
                EXPECT_TRUE(t.after == after);
                expectDefaultOptions(t);
            } },
        { "Malformed50MB",
            [](T& t) {
                QByteArray xml = hugePaletteFile(k50MB);
                xml.chop(4); // the root's end tag is cut short
                t.writeFile(QStringLiteral("palettes.xml"), xml);
            },
            PaletteFile::Refused, expectDefaultOptions },
        { "Nested100000Deep", palettes([] { return nested(100000, true); }), PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startList, (QStringList { "Deep", "Bottom" }));
                // The grab stored into Deep, applied after Delete, and so replaced all of its children,
                // the nesting and Bottom with them; the pick of Bottom then found no such palette, and
                // the grab after it made Bottom again, at the end, with that grab alone.
                const std::vector<TPaletteEntry>& now = t.after;
                ASSERT_EQ(now.size(), 2u);
                EXPECT_EQ(now[0].name, "Deep");
                ASSERT_EQ(now[0].colors.size(), 2u);
                EXPECT_EQ(now[0].colors[0], ReadColorValue("#112233"));
                EXPECT_EQ(now[1].name, "Bottom");
                EXPECT_EQ(now[1].colors.size(), 1u);
                expectDefaultOptions(t);
            } },
        { "Unclosed100000Deep", palettes([] { return nested(100000, false); }), PaletteFile::Refused,
            expectDefaultOptions },
        { "InvalidUtf8",
            palettes([] { return QByteArray("<Palettes><Palette name=\"Caf\xE9\"></Palette></Palettes>"); }),
            PaletteFile::Refused, expectDefaultOptions },
        { "Utf16", palettes([] {
             return utf16le(
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Palettes><Palette name=\"Grün\">"
                                "<Color COLOR=\"#FF8000\"></Color></Palette></Palettes>"));
         }),
            PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startList, QStringList { QStringLiteral("Grün") });
                // written back as UTF-8 without declaration, with two grabs from the screen added
                EXPECT_TRUE(
                    t.readFile(QStringLiteral("palettes.xml"))
                        .startsWith(
                            "<Palettes><Palette name=\"Gr\xC3\xBCn\"><Color COLOR=\"#FF8000\"></Color>"));
                EXPECT_EQ(t.after.at(0).colors.size(), 3u);
            } },
        { "ByteOrderMark", palettes([] {
             return QByteArray(
                 "\xEF\xBB\xBF<Palettes><Palette name=\"Gr\xC3\xBCn\"><Color COLOR=\"#FF8000\"></Color>"
                 "</Palette></Palettes>");
         }),
            PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startList, QStringList { QStringLiteral("Grün") });
                EXPECT_TRUE(
                    t.readFile(QStringLiteral("palettes.xml"))
                        .startsWith(
                            "<Palettes><Palette name=\"Gr\xC3\xBCn\"><Color COLOR=\"#FF8000\"></Color>"));
                EXPECT_EQ(t.after.at(0).colors.size(), 3u);
            } },
        { "TenThousandColours",
            [](T& t) {
                QByteArray xml = "<Palettes><Palette name=\"Many\">";
                for (int k = 0; k < 10000; ++k)
                    xml += "<Color COLOR=\""
                        + QByteArray::fromStdString(WriteColorValue(static_cast<std::uint32_t>(k)))
                        + "\"></Color>";
                t.writeFile(QStringLiteral("palettes.xml"), xml + "</Palette></Palettes>");
            },
            PaletteFile::Loaded,
            [withoutThird](T& t) {
                // sixteen were applied and the first release stored fifteen before the rest; the pick
                // applied those and the next colour, and the second release stored fourteen: of all the
                // colours only the two released are gone
                ASSERT_EQ(t.before.at(0).colors.size(), 10000u);
                EXPECT_EQ(t.after, std::vector<TPaletteEntry> { withoutThird(withoutThird(t.before[0])) });
            } },
        { "PaletteFileIsAFolder",
            [](T& t) {
                QFile::remove(t.path(QStringLiteral("palettes.xml")));
                ASSERT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("palettes.xml")));
                t.writeFile(QStringLiteral("palettes.xml/inside"), "kept");
            },
            PaletteFile::Refused,
            [](T& t) {
                EXPECT_EQ(QDir(t.path(QStringLiteral("palettes.xml")))
                              .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    QStringList { "inside" });
                EXPECT_EQ(t.readFile(QStringLiteral("palettes.xml/inside")), "kept");
                expectDefaultOptions(t);
            } },
        { "SymbolicLinkToAFileElsewhere",
            [](T& t) {
                const QString target = t.elsewhere(QStringLiteral("real.xml"));
                QFile real(target);
                ASSERT_TRUE(real.open(QIODevice::WriteOnly));
                real.write(kPalettes);
                real.close();
                QFile::remove(t.path(QStringLiteral("palettes.xml")));
                ASSERT_TRUE(QFile::link(target, t.path(QStringLiteral("palettes.xml"))));
                struct stat info = {};
                ASSERT_EQ(::stat(target.toLocal8Bit().constData(), &info), 0);
                t.targetInode = info.st_ino;
            },
            PaletteFile::Loaded,
            [](T& t) {
                const QFileInfo link(t.path(QStringLiteral("palettes.xml")));
                EXPECT_TRUE(link.isSymLink());
                EXPECT_EQ(link.symLinkTarget(), t.elsewhere(QStringLiteral("real.xml")));
                // the target was replaced, not the link: grabbed into chip 3, then released
                struct stat info = {};
                ASSERT_EQ(
                    ::stat(t.elsewhere(QStringLiteral("real.xml")).toLocal8Bit().constData(), &info), 0);
                EXPECT_NE(info.st_ino, t.targetInode);
                EXPECT_EQ(t.readFile(QStringLiteral("palettes.xml")), kPalettes);
                EXPECT_EQ(
                    QDir(t.other.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    QStringList { "real.xml" });
                expectDefaultOptions(t);
            } },
        { "DanglingSymbolicLink",
            [](T& t) {
                QFile::remove(t.path(QStringLiteral("palettes.xml")));
                ASSERT_TRUE(QFile::link(
                    t.elsewhere(QStringLiteral("gone.xml")), t.path(QStringLiteral("palettes.xml"))));
            },
            PaletteFile::Refused,
            [](T& t) {
                // nothing is made where the link points
                EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("palettes.xml"))).isSymLink());
                EXPECT_FALSE(QFileInfo::exists(t.elsewhere(QStringLiteral("gone.xml"))));
                expectDefaultOptions(t);
            } },
        { "PaletteFileIsAFifo",
            [](T& t) {
                QFile::remove(t.path(QStringLiteral("palettes.xml")));
                ASSERT_EQ(
                    ::mkfifo(t.path(QStringLiteral("palettes.xml")).toLocal8Bit().constData(), 0644), 0);
            },
            PaletteFile::Refused, [](T& t) { expectDefaultOptions(t); } },
        { "IniLineOf10MB", options([] {
             return "[Options]\r\nX=300\r\nY=250\r\nWidth=" + QByteArray(k10MB, '1')
                 + "\r\nNote=" + QByteArray(k10MB, 'x') + "\r\n";
         }),
            PaletteFile::Loaded,
            [](T& t) {
                // 20 MB hold no window's options: the defaults, and the file is left as it was
                EXPECT_EQ(t.startPosition, QPoint(200, 150));
                EXPECT_EQ(t.startSize, QSize(284, 463));
                const QByteArray ini = t.readFile(QStringLiteral("Tintwise.ini"));
                EXPECT_TRUE(ini
                    == "[Options]\r\nX=300\r\nY=250\r\nWidth=" + QByteArray(k10MB, '1')
                        + "\r\nNote=" + QByteArray(k10MB, 'x') + "\r\n")
                    << ini.left(100).toStdString();
            } },
        { "IniJustUnder1MiB", options([] {
             const QByteArray head = "[Options]\r\nX=300\r\nY=250\r\nNote=";
             return head + QByteArray((1 << 20) - head.size() - 2, 'x') + "\r\n";
         }),
            PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startPosition, QPoint(300, 250));
                EXPECT_TRUE(t.readFile(QStringLiteral("Tintwise.ini")).contains("\r\nHeight=463\r\n"));
            } },
        { "IniLineWithNulBytes",
            options([] { return bytes("[Options]\r\nX=3\0\0\r\nNote=a\0b\r\n[Pan\0el1]\r\nClosed=1\r\n"); }),
            PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startPosition, QPoint(200, 150));
                EXPECT_EQ(t.readFile(QStringLiteral("Tintwise.ini")),
                    bytes("[Options]\r\nX=200\r\nNote=a\0b\r\nY=150\r\nWidth=284\r\nHeight=463\r\n\r\n"
                          "[Pan\0el1]\r\nClosed=1\r\n\r\n")
                        + kDefaultOptions.mid(kDefaultOptions.indexOf("[Panel1]")));
            } },
        { "IniIsAFolder", [](T& t) { ASSERT_TRUE(QDir(t.dir.path()).mkdir(QStringLiteral("Tintwise.ini"))); },
            PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startPosition, QPoint(200, 150));
                EXPECT_EQ(t.startSize, QSize(284, 463));
                EXPECT_TRUE(QFileInfo(t.path(QStringLiteral("Tintwise.ini"))).isDir());
                EXPECT_TRUE(QDir(t.path(QStringLiteral("Tintwise.ini"))).isEmpty());
            } },
        { "IniIsAFifo",
            [](T& t) {
                ASSERT_EQ(
                    ::mkfifo(t.path(QStringLiteral("Tintwise.ini")).toLocal8Bit().constData(), 0644), 0);
            },
            PaletteFile::Loaded,
            [](T& t) {
                EXPECT_EQ(t.startPosition, QPoint(200, 150));
                EXPECT_FALSE(QFileInfo(t.path(QStringLiteral("Tintwise.ini"))).isFile());
            } },
    };
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFiles, testing::ValuesIn(cases()),
    [](const testing::TestParamInfo<HostileCase>& param) { return std::string(param.param.name); });

} // namespace
