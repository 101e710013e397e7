// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// A long run of random user input from a fixed seed: keys pressed and released, clicks, typed field
// texts, palette commands with their dialogs answered, picks from the palette list, ticks of the
// tracking loop, pointer moves and now and then a restart. After every step the chips keep their
// rules, and every palette file Tintwise wrote loads and holds what the step meant it to.
#include "tests/reliability/rig.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>

#include <sys/stat.h>

namespace
{

// Every random choice in the run draws from one generator with this seed, in a fixed order, so a
// failing step comes back on the next run. Adding, removing or reordering a single draw changes
// every step after it.
constexpr std::uint32_t kSeed = 20241220;
constexpr int kSteps = 100000;

const QString kLoadError = QStringLiteral("Error loading Palettes.xml");

// Duplicates, an empty name, markup in a name, colour entries of other names, a comment, a nested
// palette that Delete cannot remove, and more colours than chips.
QByteArray startingPalettes()
{
    QByteArray twenty;
    // The values run from #100000 at k = 0 to #CED1E4 at k = 19, so each has six hex digits
    // without padding, and the twenty colours all differ.
    for (int k = 0; k < 20; ++k)
        twenty
            += "<Color COLOR=\"#" + QByteArray::number(0x100000 + k * 0x0A0B0C, 16).toUpper() + "\"></Color>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- gone after the first save -->\n<Palettes>\n"
           "  <Palette name=\"Web Basics\"><Color COLOR=\"#FF0000\"></Color><Color COLOR=\"#FF9900\"></Color>"
           "<Color COLOR=\"#ffff00\"></Color><Color COLOR=\"#33CC33\"></Color></Palette>\n"
           "  <Palette name=\"Twins\"><Color COLOR=\"#010203\"></Color></Palette>\n"
           "  <Palette name=\"Twins\" extra=\"kept\"><Color COLOR=\"#040506\"></Color><Color "
           "COLOR=\"#070809\"></Color>"
           "</Palette>\n"
           "  <Palette name=\"\"></Palette>\n"
           "  <Palette name=\"R&amp;D &lt;&quot;x&quot;&gt;\"><!-- a note --><Swatch COLOR=\"#ABCDEF\"/>"
           "<Color color=\"#000000\"/>text</Palette>\n"
           "  <Group><Palette name=\"Nested\"><Color COLOR=\"#123456\"></Color></Palette></Group>\n"
           "  <Palette name=\"Twenty\">"
        + twenty + "</Palette>\n</Palettes>\n";
}

// Tells whether a file was written without reading it. The inode shows a file put in the old one's
// place even when the size is the same. The default size of -1 fits no real file, so a missing
// file differs from an existing one.
struct FileStamp {
    ino_t inode = 0;
    off_t size = -1;
    timespec modified = {};
    // Field by field, as timespec has no comparison of its own in C++.
    bool operator==(const FileStamp& o) const
    {
        return inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// A path that stat cannot follow gives the default stamp, so a file that vanishes counts as
// changed and one that stays missing does not.
FileStamp stampOf(const QString& path)
{
    struct stat info = {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return {};
    return { info.st_ino, info.st_size, info.st_mtim };
}

// What a step did, as far as the palette file is concerned.
enum class Effect {
    None, // may still write through a mnemonic or a field's key release: the file must load
    Store, // every write stored the held chips into the selected palettes
    Grab, // a store that must write
    New, // a confirmed New with the name in `typed`
    Edit, // a confirmed Edit
    // Returned for each click on the delete command, whether or not a palette went; checkFile
    // accepts any number removed, from none to all of that name.
    Delete,
    Cancelled // a cancelled name box: nothing is written
};

// Keeps a model of the palette file, `file`, beside the running window. runStep does one random
// thing and returns the Effect it should have on the file; checkFile then compares what is on disk
// with the model and that Effect, and takes the disk's content as the new model. The name box's
// answers reach both through `typed` and `cancelled`.
class RandomInput : public RigTest
{
protected:
    // a small screen, so that repainting it costs little; the magnifier reaches past its edges
    RandomInput()
        : RigTest(400, 300)
    {
    }

    std::mt19937 random { kSeed };
    int step = 0;
    std::string what; // the step being run, for a failure's message
    std::string typed; // the name the last name box was given
    bool cancelled = false; // the last name box was cancelled
    std::vector<TPaletteEntry> file; // the palette file as last read
    // The stamp at the last check. checkFile takes a difference from it as a write since then,
    // also one made while the window was closed or started again.
    FileStamp stamp;
    int writes = 0, restarts = 0, grabs = 0, fieldEntries = 0;
    bool lonePress = false; // the last key step pressed a key and did not release it

    // Gives 0 to n - 1; n must be above 0, as 0 would divide by zero, so callers with a list need
    // at least one entry. It takes the remainder of a raw draw, since the results of the standard
    // distributions differ between libraries and those of mt19937 do not.
    int below(int n) { return static_cast<int>(random() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> T oneOf(std::initializer_list<T> items)
    {
        return items.begin()[below(static_cast<int>(items.size()))];
    }

    // The step number alone does not replay a failure: the step depends on the draws and the
    // window state of all steps before it, so the run has to start again from the seed.
    std::string where() const
    {
        return "seed " + std::to_string(kSeed) + ", step " + std::to_string(step) + " of "
            + std::to_string(kSteps) + ": " + what;
    }

    // Takes 0 to maxLength code points. U+1F600 takes two QChars, so the result can be up to twice
    // maxLength long as QString counts it.
    QString randomText(int maxLength)
    {
        // Beside digits, signs and hex letters there are characters that XML or an ini file gives
        // a meaning, and U+0001 and U+FFFE, which XML 1.0 does not allow at all. Names made from
        // these are therefore compared after CleanPaletteName.
        static const char32_t pool[] = { '0', '1', '5', '9', 'a', 'F', 'f', 'G', 'x', 'X', '$', '-', '+', ' ',
            '&', '"', '<', '>', '\'', ';', '=', '[', ']', 0xFC, 0x20AC, 0x1F600, 0x01, 0x09, 0xFFFE, 0x7F };
        QString text;
        const int length = below(maxLength + 1);
        for (int i = 0; i < length; ++i) {
            const char32_t c = pool[below(static_cast<int>(std::size(pool)))];
            text += QString::fromUcs4(&c, 1);
        }
        return text;
    }

    QString paletteName()
    {
        // Five of the eight values give fixed names, so the same names come up again and again and
        // duplicates build up; the other three give random text, which may also be empty.
        switch (below(8)) {
        case 0:
            return QString();
        case 1:
            return QStringLiteral("Web Basics");
        case 2:
            return QStringLiteral("Twins");
        case 3:
            return QStringLiteral("R&D");
        case 4:
            return QString(300, QLatin1Char('n'));
        default:
            return randomText(12);
        }
    }

    // What a user types into a field: a good value for some field, a value at or past a bound, or junk.
    QString fieldText()
    {
        switch (below(4)) {
        case 0:
            return QString::number(below(256));
        case 1: {
            // Padded to six digits, so 255 becomes "0000ff"; the short form keeps the last two
            // digits, here "ff".
            const QString hex = QString::number(below(16777216), 16).rightJustified(6, QLatin1Char('0'));
            const QString typedHex = chance(50) ? hex : hex.right(2);
            return chance(50) ? typedHex.toUpper() : typedHex;
        }
        case 2:
            return oneOf<QString>({ "256", "361", "360", "101", "100", "16777215", "16777216", "-5", "-0",
                "$FF", "0xff", " 12", "+7", "", "GG", "1", "FFFFFFFF", "2147483648", "ff8000", "00" });
        default:
            return randomText(9);
        }
    }

    // Chips count from 1, and those not held are skipped, so the result is the run of colours that
    // a stored palette must begin with. The top byte is masked off before the comparison with the
    // file's colours.
    std::vector<std::uint32_t> heldChips() const
    {
        std::vector<std::uint32_t> held;
        for (int n = 1; n <= 16; ++n)
            if (window->ChipIsHeld(n))
                held.push_back(window->ChipAt(n)->Color() & 0xFFFFFFu);
        return held;
    }
    // An empty result means either that nothing is selected or that the selected palette has an
    // empty name, as one in the starting file does.
    std::string selectedName() const
    {
        return window->cboPalettes->currentIndex() >= 0 ? window->cboPalettes->currentText().toStdString()
                                                        : std::string();
    }
    // Drops every palette of that name and keeps the order of the rest. Applied to the file before
    // and after a step, it shows that no other palette changed, moved or vanished.
    static std::vector<TPaletteEntry> without(
        const std::vector<TPaletteEntry>& palettes, const std::string& name)
    {
        std::vector<TPaletteEntry> others;
        for (const TPaletteEntry& p : palettes)
            if (p.name != name)
                others.push_back(p);
        return others;
    }

    // Widgets a user could click now: shown, not cut away by a closed panel.
    std::vector<QWidget*> clickable() const
    {
        std::vector<QWidget*> widgets;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && !w->visibleRegion().isEmpty())
                widgets.push_back(w);
        return widgets;
    }
    void clickOn(QWidget* w)
    {
        // Aims at the middle of the part that shows, not of the widget: if only the left 40 of 100
        // pixels are visible, the click lands at x = 19, where the widget's own middle at 50 would
        // be cut away.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->visibleRegion().boundingRect().center());
    }

    // An open popup comes first, as Qt sends it the keys while it is open. The window itself is
    // the last resort, when no child has had the focus.
    QWidget* keyTarget() const
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return window->focusWidget() ? window->focusWidget() : window.get();
    }

    int randomKey()
    {
        // G stands twice, which doubles its share. These 36 entries serve 65 of 100 draws; the
        // rest are F1 to F16, reached by adding 0 to 15 to Key_F1.
        static const int keys[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_G,
            Qt::Key_G, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space,
            Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End, Qt::Key_A, Qt::Key_F, Qt::Key_0,
            Qt::Key_5, Qt::Key_9, Qt::Key_Minus, Qt::Key_Dollar, Qt::Key_X, Qt::Key_N, Qt::Key_E, Qt::Key_D,
            Qt::Key_C, Qt::Key_O, Qt::Key_S, Qt::Key_L, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_F4,
            Qt::Key_Menu, Qt::Key_Shift, Qt::Key_Control };
        if (chance(35))
            return Qt::Key_F1 + below(16);
        return keys[below(static_cast<int>(std::size(keys)))];
    }
    Qt::KeyboardModifiers randomModifiers()
    {
        // The three draws are independent, so combinations occur, and no modifier at all comes up
        // in 0.8 * 0.75 * 0.8 = 48% of the calls.
        Qt::KeyboardModifiers m;
        if (chance(20))
            m |= Qt::ShiftModifier;
        if (chance(25))
            m |= Qt::ControlModifier;
        if (chance(20))
            m |= Qt::AltModifier;
        return m;
    }
    static std::string keyName(int key, Qt::KeyboardModifiers m)
    {
        return QKeySequence(QKeyCombination(m, static_cast<Qt::Key>(key))).toString().toStdString();
    }

    void nameBoxAnswers()
    {
        // Runs when a name box opens, in the middle of a step, and leaves its answer in
        // `cancelled` and `typed`. Both keep their values until the next box, so they say
        // something about a step only if that step opened one.
        nameBox = [this](const QString&) -> std::optional<QString> {
            cancelled = chance(25);
            const QString name = paletteName();
            typed = cancelled ? std::string() : name.toStdString();
            if (cancelled)
                return std::nullopt;
            return name;
        };
    }

    // A key in a value field that leaves the field's text as it was must change no chip and leave
    // the file alone; keys that are commands of their own (F1 to F16, Ctrl+G, mnemonics, Tab) are
    // not asked this.
    struct Unchanged {
        // Null means that this key is not checked. A QSignalSpy cannot be copied, so a pointer
        // lets the struct be returned.
        std::unique_ptr<QSignalSpy> edits; // the field's text edits the key made
        bool afterLonePress = false;
        std::vector<std::uint32_t> colors;
        FileStamp file;
    };
    std::vector<std::uint32_t> chipColors() const
    {
        std::vector<std::uint32_t> colors;
        for (int n = 1; n <= 16; ++n)
            colors.push_back(
                window->ChipAt(n)->Color() | static_cast<std::uint32_t>(window->ChipAt(n)->Tag) << 24);
        return colors;
    }
    // Has to run before the key is sent, as it attaches the spy and records the chips and the
    // file's stamp. It gives an empty Unchanged when the target is no TEdit or the key may act as
    // a command.
    Unchanged beforeKey(int key, Qt::KeyboardModifiers m) const
    {
        auto* field = qobject_cast<TEdit*>(keyTarget());
        if (!field || (key >= Qt::Key_F1 && key <= Qt::Key_F16)
            || (m & (Qt::AltModifier | Qt::ControlModifier)) || key == Qt::Key_Tab || key == Qt::Key_Backtab
            || key == Qt::Key_Menu)
            return {};
        return { std::make_unique<QSignalSpy>(field, &QLineEdit::textEdited), lonePress, chipColors(),
            stampOf(path(QStringLiteral("palettes.xml"))) };
    }
    // Returns void because the ASSERT macros need that; runStep, which returns an Effect, cannot
    // use them itself. A failure leaves only this function, and the test's loop stops at its next
    // HasFatalFailure.
    void checkUnchanged(const Unchanged& before) const
    {
        // a press without its release (a step of its own) is reported at the next key's release
        if (!before.edits || !before.edits->isEmpty() || before.afterLonePress)
            return;
        ASSERT_EQ(chipColors(), before.colors) << "a key that changed no text changed a chip; " << where();
        ASSERT_TRUE(stampOf(path(QStringLiteral("palettes.xml"))) == before.file)
            << "a key that changed no text wrote the file; " << where();
    }

    // Runs one random step and says what it meant for the palette file.
    Effect runStep()
    {
        TfrmMain& w = *window;
        // Each bound below is the end of a range in thousandths, so a branch's share is its bound
        // less the one before: ticks 20%, pointer moves 9%, whole keys 28%. Moving one bound also
        // changes the share of the next branch. Each branch sets `what` before or right after
        // acting, for the failure message.
        const int roll = below(1000);
        if (roll < 200) {
            what = "a tick";
            w.timTintwiseTimer();
        } else if (roll < 290) {
            const ScreenPoint p { below(screen.Width()), below(screen.Height()) };
            what = "the pointer to " + std::to_string(p.x) + "," + std::to_string(p.y);
            screen.MovePointer(p);
        } else if (roll < 570) {
            const int key = randomKey();
            const Qt::KeyboardModifiers m = randomModifiers();
            what = "the key " + keyName(key, m);
            // Reads lonePress as the previous key step left it, so lonePress may only be reset
            // after this. A whole click then clears it, having sent its own release.
            const Unchanged unchanged = beforeKey(key, m);
            userKey(QTest::Click, keyTarget(), key, m);
            checkUnchanged(unchanged);
            lonePress = false;
            // Shift or Alt held as well makes no difference: any key G with Ctrl is held to
            // writing the file.
            if (key == Qt::Key_G && (m & Qt::ControlModifier))
                return Effect::Grab;
        } else if (roll < 610) {
            // a press alone, one repeated as a held key does, or a release alone
            const int key = randomKey();
            const Qt::KeyboardModifiers m = randomModifiers();
            QWidget* target = keyTarget();
            const int kind = below(3);
            what = std::string(kind == 0 ? "a press of "
                           : kind == 1   ? "an auto-repeat of "
                                         : "a release of ")
                + keyName(key, m);
            const Unchanged unchanged = beforeKey(key, m);
            userKey(kind == 2 ? QTest::Release : QTest::Press, target, key, m, kind == 1);
            checkUnchanged(unchanged);
            lonePress = kind != 2;
            // A repeated press counts as a grab too; a release of G on its own does not.
            if (kind != 2 && key == Qt::Key_G && (m & Qt::ControlModifier))
                return Effect::Grab;
        } else if (roll < 700) {
            const std::vector<QWidget*> widgets = clickable();
            QWidget* target = widgets[static_cast<std::size_t>(below(static_cast<int>(widgets.size())))];
            what = "a click on " + target->objectName().toStdString() + " ("
                + target->metaObject()->className() + ")";
            clickOn(target);
            // The other widgets fall through to Effect::None, although some of them can write as
            // well; for those only the loading of the file is checked.
            if (target == w.cmdSnap)
                return Effect::Store;
        } else if (roll < 820) {
            TEdit* const fields[] = { w.txtR, w.txtG, w.txtB, w.txtDecR, w.txtDecG, w.txtDecB, w.txtRGB,
                w.txtDecRGB, w.txtHue, w.txtSaturation, w.txtLightness };
            TEdit* field = fields[below(static_cast<int>(std::size(fields)))];
            const QString text = fieldText();
            what = "\"" + text.toStdString() + "\" typed into " + field->objectName().toStdString();
            ++fieldEntries;
            field->setFocus();
            // QTest::keyClicks takes ASCII characters only, so other texts always go through
            // insert. An empty text counts as printable: typed, it leaves the field as it was,
            // while insert deletes the selected text.
            const bool printable
                = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= ' ' && c <= '~'; });
            if (printable && chance(30)) {
                field->selectAll();
                QTest::keyClicks(field, text);
            } else {
                field->selectAll(); // pasted over the whole text, as the context menu does
                field->insert(text);
            }
            // Says only what a write would have to contain. If the text was refused or changed
            // nothing and the file was not written, checkFile returns early.
            return Effect::Store;
        } else if (roll < 860) {
            const std::string selected = selectedName();
            const int command = below(3);
            QAbstractButton* button = command == 0 ? w.cmdNew : command == 1 ? w.cmdEdit : w.cmdDelete;
            what = "a click on " + button->objectName().toStdString() + " with \"" + selected + "\" selected";
            // Without a new prompt no name box opened, and `cancelled` and `typed` still hold the
            // answer of an earlier step; the count guards against judging this click by them.
            const int boxes = static_cast<int>(prompts.size());
            button->click();
            if (command == 2)
                return Effect::Delete;
            if (static_cast<int>(prompts.size()) == boxes)
                return Effect::None;
            what += cancelled ? ", cancelled" : ", named \"" + typed + "\"";
            return cancelled ? Effect::Cancelled : command == 0 ? Effect::New : Effect::Edit;
        } else if (roll < 900) {
            // An empty list has no index to draw, and below(0) would divide by zero.
            if (w.cboPalettes->count() > 0) {
                const int index = below(w.cboPalettes->count());
                what = "a pick of entry " + std::to_string(index) + " \""
                    + w.cboPalettes->itemText(index).toStdString() + "\"";
                pick(index);
            } else {
                what = "a pick from an empty list";
            }
        } else if (roll < 903) {
            const std::uint32_t color = random() & 0xFFFFFFu;
            what = "the screen painted " + WriteColorValue(color);
            if (chance(50))
                screen.Fill([color](std::int32_t, std::int32_t) { return color; });
            else
                screen.Fill([color](std::int32_t x, std::int32_t y) {
                    // A slope, so that neighbouring pixels differ. At x = 399, y = 299 the sum of
                    // the products is 163,700,982, well inside an int, and the mask wraps the
                    // result to 24 bits.
                    return (color + static_cast<std::uint32_t>(x * 0x010305 + y * 0x070101)) & 0xFFFFFFu;
                });
        } else if (roll < 940) {
            const std::vector<QWidget*> widgets = clickable();
            QWidget* target = widgets[static_cast<std::size_t>(below(static_cast<int>(widgets.size())))];
            what = "the focus to " + target->objectName().toStdString();
            // With this reason a QLineEdit selects its whole text, as when a user tabs into it.
            target->setFocus(Qt::TabFocusReason);
        } else if (roll < 990) {
            what = "Ctrl+G in " + keyTarget()->objectName().toStdString() + " ("
                + keyTarget()->metaObject()->className() + ")";
            press(Qt::Key_G, Qt::ControlModifier);
            return Effect::Grab;
        } else {
            const int index = below(4);
            TToggleImage* const toggles[]
                = { w.imgTogglePalettes, w.imgToggleChips, w.imgToggleColor, w.imgToggleMagnify };
            what = "a click on " + toggles[index]->objectName().toStdString();
            clickOn(toggles[index]);
        }
        return Effect::None;
    }

    // A popup left open (a palette list opened with F4 or a click) is answered as a user would.
    void closePopups()
    {
        // Answering one popup can leave or open another, hence up to three rounds.
        for (int i = 0; i < 3; ++i) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            QWidget* target = popup->focusWidget() ? popup->focusWidget() : popup;
            if (chance(50)) {
                // Down and Return may pick another palette, so the selection after a step can
                // differ from the one the step began with; checkFile reads it anew for that
                // reason.
                userKey(QTest::Click, target, Qt::Key_Down, Qt::NoModifier);
                userKey(QTest::Click, target, Qt::Key_Return, Qt::NoModifier);
            } else {
                userKey(QTest::Click, target, Qt::Key_Escape, Qt::NoModifier);
            }
            // The old pointer is only compared here, and used only if that popup is still the
            // active one, so a popup deleted by its answer is not touched.
            if (QApplication::activePopupWidget() == popup)
                popup->close();
        }
    }

    // Does nothing more for an unwritten file once the Grab and Cancelled rules hold. A written
    // one must load, and its palettes are compared with `before` as the Effect demands. Only if
    // all of that passes does it become the new `file`.
    void checkFile(Effect effect, const std::string& selectedBefore, const std::vector<TPaletteEntry>& before)
    {
        const QString palettesPath = path(QStringLiteral("palettes.xml"));
        const FileStamp now = stampOf(palettesPath);
        const bool written = !(now == stamp);
        if (effect == Effect::Grab) {
            ASSERT_TRUE(written) << "Ctrl+G did not write the palette file; " << where();
        }
        if (effect == Effect::Cancelled) {
            ASSERT_FALSE(written) << "a cancelled name box wrote the palette file; " << where();
        }
        if (!written)
            return;
        ++writes;
        stamp = now;
        std::vector<TPaletteEntry> palettes;
        try {
            palettes = ReadPaletteFile(palettesPath);
        } catch (const std::exception& e) {
            FAIL() << "the palette file does not load (" << e.what() << "); " << where();
        }
        const std::string selected = selectedName();
        switch (effect) {
        case Effect::Store:
        case Effect::Grab: {
            // the held chips, then what the chips never showed of the palette, kept as it was
            std::vector<const TPaletteEntry*> had;
            for (const TPaletteEntry& p : before)
                if (p.name == selected)
                    had.push_back(&p);
            // Palettes of one name are paired by their order: the second "Twins" in the file is
            // compared with the second one from before the step.
            std::size_t index = 0;
            for (const TPaletteEntry& p : palettes) {
                if (p.name != selected)
                    continue;
                const std::vector<std::uint32_t> held = heldChips();
                ASSERT_GE(p.colors.size(), held.size()) << "palette \"" << p.name << "\"; " << where();
                ASSERT_TRUE(std::equal(held.begin(), held.end(), p.colors.begin()))
                    << "palette \"" << p.name << "\"; " << where();
                // What follows the held chips must be the end of the old palette. With 15 chips
                // held and 19 colours in the file, kept is 4, and these must be the old palette's
                // last four in the same order.
                const std::size_t kept = p.colors.size() - held.size();
                if (kept > 0) {
                    // Leftover colours need an old palette to have come from. With kept at 0 none
                    // is asked for, so a store may also make a palette that was not there.
                    ASSERT_LT(index, had.size()) << where();
                    const std::vector<std::uint32_t>& old = had[index]->colors;
                    ASSERT_LE(kept, old.size()) << where();
                    ASSERT_TRUE(std::equal(old.end() - static_cast<std::ptrdiff_t>(kept), old.end(),
                        p.colors.begin() + static_cast<std::ptrdiff_t>(held.size())))
                        << "palette \"" << p.name << "\" lost a colour the chips did not show; " << where();
                }
                ++index;
            }
            ASSERT_EQ(without(palettes, selected), without(before, selected))
                << "selected \"" << selectedBefore << "\", then \"" << selected << "\"; " << where();
            break;
        }
        case Effect::New: {
            std::vector<TPaletteEntry> expected = before;
            // Goes to the end without colours, even if another palette already has that name.
            expected.push_back({ CleanPaletteName(typed), {} });
            ASSERT_EQ(palettes, expected) << where();
            break;
        }
        case Effect::Edit: {
            std::vector<TPaletteEntry> expected = before;
            for (TPaletteEntry& p : expected)
                if (p.name == selectedBefore)
                    p.name = CleanPaletteName(typed);
            ASSERT_EQ(palettes, expected) << where();
            break;
        }
        case Effect::Delete: {
            // Removing goes from the last palette to the first and stops at one it cannot remove.
            ASSERT_EQ(without(palettes, selectedBefore), without(before, selectedBefore)) << where();
            std::vector<TPaletteEntry> kept, had;
            for (const TPaletteEntry& p : palettes)
                if (p.name == selectedBefore)
                    kept.push_back(p);
            for (const TPaletteEntry& p : before)
                if (p.name == selectedBefore)
                    had.push_back(p);
            ASSERT_LE(kept.size(), had.size()) << where();
            // The survivors must be the first ones from before. If the second of three cannot be
            // removed, the third goes and the first two stay; a gap in the middle would fail here.
            ASSERT_TRUE(std::equal(kept.begin(), kept.end(), had.begin())) << where();
            break;
        }
        // Only None gets here, as a write after Cancelled has already failed above. The file
        // loaded, and whatever it holds becomes the new model.
        default:
            break;
        }
        file = palettes;
    }

    // Closes the window as a user does and starts it again over the files it left.
    void restart()
    {
        what = "a restart";
        // Position, size and the four toggles are read before close() and compared with the window
        // that start() brings up, so they must have passed through the files on disk.
        const QPoint position = window->pos();
        const QSize size(window->OuterWidth(), window->OuterHeight());
        const bool closed[4] = { window->imgTogglePalettes->Tag == 1, window->imgToggleChips->Tag == 1,
            window->imgToggleColor->Tag == 1, window->imgToggleMagnify->Tag == 1 };
        close();
        ++restarts;
        start();
        TfrmMain& w = *window;
        ASSERT_EQ(w.pos(), position) << where();
        ASSERT_EQ(QSize(w.OuterWidth(), w.OuterHeight()), size) << where();
        const bool closedNow[4] = { w.imgTogglePalettes->Tag == 1, w.imgToggleChips->Tag == 1,
            w.imgToggleColor->Tag == 1, w.imgToggleMagnify->Tag == 1 };
        ASSERT_TRUE(std::equal(closed, closed + 4, closedNow)) << where();
        QStringList names;
        for (const TPaletteEntry& p : file)
            names << QString::fromStdString(p.name);
        // Names are compared in file order with duplicates kept, so "Twins" has to be listed as
        // often as the file holds it.
        ASSERT_EQ(listed(), names) << where();
    }
};

// The offscreen platform says so each time a palette list opens its popup.
QtMessageHandler qtMessages = nullptr;
// Passes everything else to the handler that was installed before, which the test stores in
// qtMessages and puts back at its end.
void dropPopupNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QStringLiteral("This plugin does not support")))
        qtMessages(type, context, message);
}

TEST_F(RandomInput, ChipsAndThePaletteFileSurviveAnyInput)
{
    qtMessages = qInstallMessageHandler(dropPopupNotes);
    writeFile(QStringLiteral("palettes.xml"), startingPalettes());
    // Model and stamp are taken before start(), so a write during the start shows as a change at
    // the first checked step.
    file = ReadPaletteFile(path(QStringLiteral("palettes.xml")));
    stamp = stampOf(path(QStringLiteral("palettes.xml")));
    nameBoxAnswers();
    colorAnswer = 0x00336699u;
    start();
    QElapsedTimer clock;
    clock.start();

    for (step = 1; step <= kSteps; ++step) {
        // About 40 restarts in 100,000 steps. A restart takes the place of a step and skips the
        // checks below; a palette file written by it is noticed at the next step.
        if (below(2500) == 0) {
            restart();
            if (HasFatalFailure())
                return;
            continue;
        }
        // Has to be read before runStep, as Edit and Delete change the selection and checkFile
        // needs the name they worked on.
        const std::string selectedBefore = selectedName();
        const std::vector<TPaletteEntry> before = file;
        const Effect effect = runStep();
        // Comes before the checks, so that a pick made while answering a popup, and any write it
        // causes, is judged as part of this step.
        closePopups();
        const std::string fault = ChipFault(*window, true);
        ASSERT_EQ(fault, "") << where();
        checkFile(effect, selectedBefore, before);
        // Also catches a failure inside runStep, where checkUnchanged could only return from
        // itself.
        if (HasFatalFailure())
            return;
        if (step % 1000 == 0) {
            ASSERT_EQ(strayTemporaries(dir.path()), QStringList()) << where();
        }
        for (const QString& e : errors) {
            // Only this message ends the run; others may be collected in `errors` without failing
            // the test.
            ASSERT_FALSE(e.startsWith(QStringLiteral("Cannot create file")))
                << e.toStdString() << "; " << where();
        }
        if (effect == Effect::Grab)
            ++grabs;
    }
    close();
    qInstallMessageHandler(qtMessages);
    std::printf("%d random steps in %.1f s: %d palette file writes checked, %d grabs, %d field entries, %d "
                "restarts\n",
        kSteps, static_cast<double>(clock.elapsed()) / 1000, writes, grabs, fieldEntries, restarts);
}

} // namespace
