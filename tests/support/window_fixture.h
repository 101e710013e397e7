// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "main/frmmain.h"
#include "platform/fakescreen.h"
#include "present/fakepresenter.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// RRGGBB as a colour reference 0x00BBGGRR.
constexpr std::uint32_t rgb(std::uint32_t rrggbb)
{
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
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

// The window in a folder of its own over a fake screen, with the desktop's dialogs answered by
// the test: name boxes from `nameBox` when set, else from `answers` in turn (nullopt = Cancel), the
// colour dialog from `colorAnswer`. Public throughout, so that the cases of a table can reach it.
class WindowTest : public testing::Test
{
public:
    explicit WindowTest(std::int32_t screenWidth = 1000, std::int32_t screenHeight = 800,
        const QString& folderTemplate = QString())
        : screen(screenWidth, screenHeight)
        , dir(folderTemplate.isEmpty() ? QTemporaryDir() : QTemporaryDir(folderTemplate))
    {
        screen.Fill([](std::int32_t x, std::int32_t y) {
            return static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF) | 0x004000u;
        });
        screen.MovePointer({ 500, 400 });
    }

    ~WindowTest() override { window.reset(); }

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
    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    TDesktopServices services()
    {
        TDesktopServices s;
        s.InputQuery
            = [this](QWidget*, const QString& prompt, const QString& initial) -> std::optional<QString> {
            prompts.push_back(prompt);
            initials.push_back(initial);
            if (nameBox)
                return nameBox(initial);
            if (answers.empty())
                return std::nullopt;
            const bool confirmed = answers.front().has_value();
            const QString text = answers.front().value_or(QString());
            answers.pop_front();
            if (!confirmed)
                return std::nullopt;
            return text;
        };
        s.ChooseColor = [this](QWidget*, std::uint32_t initial) -> std::optional<std::uint32_t> {
            colorDialogInitials.push_back(initial);
            return colorAnswer;
        };
        s.ShowError = [this](QWidget*, const QString& message) { errors.push_back(message); };
        s.OpenUrl = [this](const QUrl& url) { openedUrls.push_back(url); };
        s.SaveFileName = [this](QWidget*, const QString&, const QString& suggested, const QString&) {
            fileDialogSuggestions.push_back(suggested);
            return saveFileAnswer;
        };
        s.OpenFileName = [this](QWidget*, const QString&, const QString& folder, const QString&) {
            fileDialogSuggestions.push_back(folder);
            return openFileAnswer;
        };
        return s;
    }

    // Starts the window as the program does.
    TfrmMain& start()
    {
        window = std::make_unique<TfrmMain>(screen, dir.path(), services(), &output);
        return *window;
    }
    // Closes it as a user does (the options file is written) and lets it go.
    void close()
    {
        window->close();
        window.reset();
    }
    // Starts it shown and active, as a user sees it.
    TfrmMain& startShown()
    {
        start();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    void tick() { window->timTintwiseTimer(); }
    // The window's names once the caption has written what waits for the end of its interval.
    QString title() const
    {
        (void)QTest::qWaitFor([this] { return !window->Caption().Pending(); }, 1000);
        return window->windowTitle();
    }
    QString iconText() const
    {
        (void)QTest::qWaitFor([this] { return !window->Caption().Pending(); }, 1000);
        return window->windowIconText();
    }
    // A key pressed and released in the focused control, as a keyboard sends it.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        userKey(QTest::Click, window->focusWidget() ? window->focusWidget() : window.get(), key, modifiers);
    }
    // The user's pick of a palette in the list.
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
    void movePointer(std::int32_t x, std::int32_t y) { screen.MovePointer({ x, y }); }
    void setScreenColor(std::uint32_t colorRef)
    {
        screen.Fill([colorRef](std::int32_t, std::int32_t) { return colorRef; });
    }

    template <typename T> T* find(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TStaticText* chip(int n) const { return window->txtColor[static_cast<std::size_t>(n - 1)]; }
    TEdit* edit(const char* name) const { return find<TEdit>(name); }

    // The field's whole text replaced by `text` at once, as the context menu's paste over a
    // selection does.
    void enterInto(TEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        field->insert(text);
    }
    // `text` typed key by key over the field's whole text.
    void typeInto(TEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

    FakeScreen screen;
    FakePresenter output; // refuses unless a test lets it show
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> window;
    std::deque<std::optional<QString>> answers;
    std::function<std::optional<QString>(const QString& initial)> nameBox;
    std::vector<QString> prompts;
    std::vector<QString> initials;
    std::optional<std::uint32_t> colorAnswer;
    std::vector<std::uint32_t> colorDialogInitials;
    std::vector<QString> errors;
    std::vector<QUrl> openedUrls;
    // the file dialogs' answers (empty: cancelled) and what they were offered
    QString saveFileAnswer;
    QString openFileAnswer;
    std::vector<QString> fileDialogSuggestions;
};
