// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "translations/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <optional>
#include <vector>

namespace
{

// Turns English messages into the user's language, both before a QCoreApplication exists and
// after. Finished text comes in with its names and numbers already filled in, so it is matched
// against a table of English forms turned into patterns; the captured pieces are put into the
// translated form, and pieces that are messages themselves go round again. Lookups end in
// ProgramText, which asks the application once there is one and until then this pointer. The
// pointer is borrowed: whoever sets it through UseEarlyTranslator keeps the translator alive until
// another pointer or null replaces it.
const QTranslator* earlyTranslator = nullptr;

// The locale of messages as the C library chooses it.
bool messagesInPlainC()
{
    // The order is the precedence: the first variable that is set and not empty decides alone.
    // With LC_MESSAGES=C and LANG=de_DE.UTF-8 the answer is true, because LANG is not reached.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QByteArray value = qgetenv(name);
        if (value.isEmpty())
            continue;
        // The prefix test takes in names with a character set, such as C.UTF-8.
        return value == "C" || value == "POSIX" || value.startsWith("C.");
    }
    return true; // nothing set: the C library's default
}

// The forms of the messages made in English where Qt's translation cannot reach: in the libraries
// without Qt and in the toolkit's command-line parser, before any application exists. The mask
// says which of %1, %2, %3 are messages of their own (bit 0 for %1), to be translated in turn;
// the others (names, paths, numbers, what a file holds) stay as they are.
struct MessageForm {
    // Serves twice: as the key of the lookup in the "Messages" context and as the source of the
    // pattern. It must equal the wording of the message to the letter, or the message stays in
    // English.
    const char* english;
    unsigned nested;
};
// Order matters, since the first form that matches wins. The catch-all "%1: %2" has to stay last:
// placed earlier it would take "x.gpl: cannot be read" before the form made for it. Placeholders
// appear in rising order, each once, because captures are numbered by position.
const MessageForm kForms[] = {
    // the palette file and the palette exchange
    { QT_TRANSLATE_NOOP("Messages", "Cannot create file %1"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "The palette file %1 is larger than Tintwise reads"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Cannot read the palette file %1"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "The palette file %1 cannot be read again"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "The palette file is not well-formed XML: %1"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Out of memory while reading the palette file"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Out of memory while changing the palette document"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "A node could not be removed from the palette document"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "The palette document holds a node that the file cannot carry"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "A Palette element has no name attribute"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "A palette name holds a character that the palette file cannot carry"),
        0 },
    { QT_TRANSLATE_NOOP("Messages", "A Palette to delete is not a direct child of the root element"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "'%1' is not a colour value"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "There is no palette named \"%1\""), 0 },
    { QT_TRANSLATE_NOOP("Messages", "%1: larger than 16 MB, too large for a palette"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "%1: cannot be read"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "line %1: %2"), 2 },
    { QT_TRANSLATE_NOOP("Messages", "not a GIMP palette: the first line must read \"GIMP Palette\""), 0 },
    { QT_TRANSLATE_NOOP("Messages", "holds a NUL byte"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "expected three numbers from 0 to 255, then a name: \"%1\""), 0 },
    { QT_TRANSLATE_NOOP("Messages", "the number %1 is not from 0 to 255"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "the swatch file is cut short at byte %1: truncated"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "swatch block %1: a value is not a number"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "swatch block %1: unknown colour model \"%2\""), 0 },
    { QT_TRANSLATE_NOOP("Messages", "not an Adobe swatch exchange file: it does not begin with \"ASEF\""),
        0 },
    { QT_TRANSLATE_NOOP("Messages", "Adobe swatch exchange version %1 is not known"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "the swatch file holds no swatches"), 0 },
    { QT_TRANSLATE_NOOP("Messages",
          "not a palette Tintwise can read: neither a GIMP palette (.gpl) nor an Adobe swatch exchange "
          "file (.ase)"),
        0 },
    // numbers and the screen
    { QT_TRANSLATE_NOOP("Messages", "'%1' is not a valid integer value"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Cannot connect to the X display"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "The connection to the X display is lost"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "The pointer position cannot be read"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "cannot open the X display; picking needs one"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "another program holds the pointer or the keyboard"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "the screen's pixel could not be read"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "cannot make the folder %1"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "cannot make %1: %2"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "QT_QPA_PLATFORM asks for X, but no X server answers on DISPLAY"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "QT_QPA_PLATFORM asks for Wayland, but no Wayland compositor answers"),
        0 },
    { QT_TRANSLATE_NOOP("Messages",
          "no display to open the window on: no X server answers on DISPLAY and no Wayland compositor on "
          "WAYLAND_DISPLAY"),
        0 },
    // the commands that run without the window
    { QT_TRANSLATE_NOOP("Messages", "cannot write to standard output"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "cannot import palettes from %1"), 1 },
    { QT_TRANSLATE_NOOP("Messages", "cannot pick a colour: %1"), 1 },
    { QT_TRANSLATE_NOOP("Messages", "the desktop's colour picker did not start"), 0 },
    // the files --help names
    { QT_TRANSLATE_NOOP("Messages", "Files:"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "the window's position and size and the closed panels, written at close"),
        0 },
    { QT_TRANSLATE_NOOP("Messages", "the palettes, written after every change"), 0 },
    { QT_TRANSLATE_NOOP("Messages",
          "These are beside the program (portable): its folder holds one of them and may be\nwritten. "
          "Remove both from there to keep them per user in the XDG folders instead."),
        0 },
    { QT_TRANSLATE_NOOP("Messages",
          "These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME). For a portable copy that keeps\nboth "
          "beside the program, put a Tintwise.ini or a palettes.xml in %1."),
        0 },
    { QT_TRANSLATE_NOOP("Messages", "These are per user (XDG_CONFIG_HOME and XDG_DATA_HOME)."), 0 },
    { QT_TRANSLATE_NOOP("Messages", "(none)"), 0 },
    { QT_TRANSLATE_NOOP("Messages", "But %1."), 1 },
    { QT_TRANSLATE_NOOP("Messages",
          "there is no home folder (HOME is not an absolute path and the password database names none): "
          "palettes and options are not kept"),
        0 },
    { QT_TRANSLATE_NOOP("Messages",
          "%1 is not yours (it, a folder on the way to it or a link there belongs to another user): Tintwise "
          "keeps no file there"),
        0 },
    // the toolkit's command-line parser
    { QT_TRANSLATE_NOOP("Messages", "Unknown option '%1'."), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Unknown options: %1."), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Missing value after '%1'."), 0 },
    { QT_TRANSLATE_NOOP("Messages", "Unexpected value after '%1'."), 0 },
    // a message that names its subject first ("palettes.gpl: line 3: …")
    { QT_TRANSLATE_NOOP("Messages", "%1: %2"), 2 },
};

struct CompiledForm {
    QRegularExpression pattern;
    // Points into kForms, which lives as long as the program.
    const MessageForm* form;
    int places;
};

// Builds the patterns on the first call and keeps them, in the order of kForms. "line %1: %2"
// becomes the literal "line ", a group, the literal ": " and a second group, anchored at both
// ends, with places = 2.
const std::vector<CompiledForm>& compiledForms()
{
    static const std::vector<CompiledForm> forms = [] {
        std::vector<CompiledForm> out;
        static const QRegularExpression place(QStringLiteral("%([1-3])"));
        for (const MessageForm& f : kForms) {
            const QString english = QString::fromUtf8(f.english);
            QString pattern = QStringLiteral("\\A");
            int at = 0;
            int places = 0;
            for (const QRegularExpressionMatch& m : place.globalMatch(english)) {
                // Escaping keeps the brackets and full stops of the English text literal, as in
                // "(none)".
                pattern += QRegularExpression::escape(english.mid(at, m.capturedStart() - at));
                // The group is lazy and needs at least one character, so in "a: b: c" the form
                // "%1: %2" splits at the first colon: "a" and "b: c".
                pattern += QStringLiteral("([^\\n]+?)"); // a name or a path, on one line
                at = static_cast<int>(m.capturedEnd());
                ++places;
            }
            // The text after the last placeholder; for a form without placeholders this is the
            // whole of it. The end anchor stops a form from matching only the beginning of a
            // longer message.
            pattern += QRegularExpression::escape(english.mid(at)) + QStringLiteral("\\z");
            out.push_back(
                { QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption), &f, places });
        }
        return out;
    }();
    return forms;
}

// Declared ahead because byForm and translatedText call each other. The recursion ends: a form
// with nested parts also has literal text, so each captured part is shorter than the text it came
// from.
QString translatedText(const QString& text);

// One text (a line, or lines that one form spans) by the first form that matches it whole.
std::optional<QString> byForm(const QString& text)
{
    for (const CompiledForm& c : compiledForms()) {
        const QRegularExpressionMatch m = c.pattern.match(text);
        if (!m.hasMatch())
            continue;
        QString parts[3];
        for (int i = 0; i < c.places; ++i) {
            parts[i] = m.captured(i + 1);
            if (c.form->nested & (1u << i))
                parts[i] = translatedText(parts[i]);
        }
        // Without a translation this gives back the English form, so the message is put together
        // again as it was, though its nested parts may still come out translated.
        const QString form = ProgramText("Messages", c.form->english);
        switch (c.places) {
        case 0:
            return form;
        case 1:
            return form.arg(parts[0]);
        case 2:
            // One call with both parts, not two chained calls: a "%2" inside the first part, say
            // in a file name, would otherwise be filled in by the second.
            return form.arg(parts[0], parts[1]);
        default:
            return form.arg(parts[0], parts[1], parts[2]);
        }
    }
    // No form fits; the caller then keeps the line as it stands.
    return std::nullopt;
}

// Lines are matched alone or, for a paragraph that a form spans, several at once (the longest
// run first); what leads a line (an indent) stays.
QString translatedText(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList out;
    for (qsizetype i = 0; i < lines.size();) {
        bool done = false;
        // Tries lines i to j - 1, shrinking from the end. Were single lines tried first, "These
        // are beside the program (portable): its folder holds …" would fall to "%1: %2" and its
        // two-line form would never be reached.
        for (qsizetype j = lines.size(); j > i && !done; --j) {
            const QString run = lines.mid(i, j - i).join(QLatin1Char('\n'));
            qsizetype indent = 0;
            while (indent < run.size() && run[indent] == QLatin1Char(' '))
                ++indent;
            // Blank or empty runs have nothing to match; a shorter run, or in the end the plain
            // copy below, takes over.
            if (indent == run.size())
                continue;
            if (const std::optional<QString> translated = byForm(run.mid(indent))) {
                out << run.left(indent) + *translated;
                // Goes on after the whole run, so its lines are not translated a second time.
                i = j;
                done = true;
            }
        }
        // Copies one line unchanged and moves on by one, which also guarantees that the loop ends.
        // Empty text comes back empty this way.
        if (!done)
            out << lines[i++];
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Returns the translator of the first folder that has a fitting file, or null when messages are to
// stay in English. The caller owns it and has to put it to use; nothing is installed here.
std::unique_ptr<QTranslator> LoadProgramTranslations(const QLocale& locale, const QStringList& folders)
{
    // The variables count only when the system's locale is asked for; a locale that differs from
    // it is looked up even under LC_ALL=C.
    if (messagesInPlainC() && locale == QLocale::system())
        return nullptr;
    if (locale.language() == QLocale::C)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
        // Qt tries names from the most specific to the least, such as tintwise_de_DE.qm before
        // tintwise_de.qm, all within one folder before the next folder gets its turn.
        if (translator->load(locale, QStringLiteral("tintwise"), QStringLiteral("_"), folder))
            return translator;
    }
    return nullptr;
}

// With the program in /usr/bin and dataFromBin "../share" this gives
// /usr/share/tintwise/translations, then /usr/bin/translations. The folders are not checked for
// existence.
QStringList ProgramTranslationFolders(const QString& programFolder, const QString& dataFromBin)
{
    const QDir program(programFolder);
    return { QDir::cleanPath(program.filePath(dataFromBin + QStringLiteral("/tintwise/translations"))),
        program.filePath(QStringLiteral("translations")) };
}

// Null turns early translation off. Call it with null before the translator is destroyed, as only
// the address is kept.
void UseEarlyTranslator(const QTranslator* translator)
{
    earlyTranslator = translator;
}

// Once an application exists only the translators installed in it count, and the early one is no
// longer asked. Either way a missing translation yields the source text, read as UTF-8.
QString ProgramText(const char* context, const char* source)
{
    if (QCoreApplication::instance())
        return QCoreApplication::translate(context, source);
    if (earlyTranslator) {
        const QString translated = earlyTranslator->translate(context, source);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}

// For messages held as bytes in the local encoding. It looks at the early translator alone: while
// that is null the English comes back, even if an application with translators exists.
std::string TranslatedMessageBytes(const std::string& english)
{
    if (!earlyTranslator)
        return english; // byte for byte, a path that is no UTF-8 too
    return TranslatedMessage(QString::fromLocal8Bit(english)).toLocal8Bit().toStdString();
}

QString TranslatedMessage(const QString& english)
{
    // nothing to look up while no translation is in use
    if (!QCoreApplication::instance() && !earlyTranslator)
        return english;
    // Reached with an application too, even one without translators; the text is then matched and
    // put together again in English.
    return translatedText(english);
}
