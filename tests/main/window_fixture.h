/*
 * Gives each window test a real TfrmMain over a painted fake screen and a temporary folder. A test
 * writes its files, queues its replies, starts the window, then drives it through ticks, pointer
 * moves and key clicks. The desktop callbacks take replies from the fixture's fields and record
 * there what they were asked, so no dialog opens and the test can check both sides afterwards.
 */
#pragma once

#include "fakescreen.h"
#include "frmmain.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <memory>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// RRGGBB as a colour reference 0x00BBGGRR.
constexpr std::uint32_t rgb(std::uint32_t rrggbb)
{
    // Red and blue swap ends while green stays: 0x20A050 becomes 0x50A020.
    return ((rrggbb >> 16) & 0xFFu) | (rrggbb & 0xFF00u) | ((rrggbb & 0xFFu) << 16);
}

// The window in a folder of its own over a fake screen, with the desktop's dialogs answered by
// the test: name boxes from `answers` (nullopt = Cancel), the colour dialog from `colorAnswer`.
class WindowTest : public testing::Test {
protected:
    WindowTest()
        : screen(1000, 800)
    {
        // Neighbouring pixels differ in red, so reading the wrong spot shows: (500, 400) gives
        // 8700 & 0xFF = 0xFC, hence 0x0040FC.
        screen.Fill([](std::int32_t x, std::int32_t y) {
            return static_cast<std::uint32_t>((x * 7 + y * 13) & 0xFF) | 0x004000u;
        });
        screen.MovePointer({500, 400});
    }

    // The window must go first: its callbacks use fields declared after it, which would otherwise
    // be destroyed before it.
    ~WindowTest() override { window.reset(); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const
    {
        QFile f(path(name));
        // A file that cannot be opened reads as empty, so use exists() to tell the two apart.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }

    TDesktopServices services()
    {
        TDesktopServices s;
        s.InputQuery = [this](QWidget*, const QString& prompt, const QString& initial) -> std::optional<QString> {
            prompts.push_back(prompt);
            initials.push_back(initial);
            // An unexpected prompt counts as Cancel, but is still recorded.
            if (answers.empty())
                return std::nullopt;
            const bool confirmed = answers.front().has_value();
            // Copied out before pop_front() destroys the entry.
            const QString text = answers.front().value_or(QString());
            answers.pop_front();
            if (!confirmed)
                return std::nullopt;
            return text;
        };
        s.ChooseColor = [this](QWidget*, std::uint32_t initial) -> std::optional<std::uint32_t> {
            colorDialogInitials.push_back(initial);
            // Not used up: the same answer serves each call until the test changes it.
            return colorAnswer;
        };
        s.ShowError = [this](QWidget*, const QString& message) { errors.push_back(message); };
        s.OpenUrl = [this](const QUrl& url) { openedUrls.push_back(url); };
        return s;
    }

    // Starts the window as the program does.
    TfrmMain& start()
    {
        window = std::make_unique<TfrmMain>(screen, dir.path(), services());
        return *window;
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

    // Runs the timer's handler directly, so a test need not wait for real time.
    void tick() { window->timTintwiseTimer(); }
    void movePointer(std::int32_t x, std::int32_t y) { screen.MovePointer({x, y}); }
    void setScreenColor(std::uint32_t colorRef)
    {
        screen.Fill([colorRef](std::int32_t, std::int32_t) { return colorRef; });
    }

    template <typename T> T* find(const char* name) const
    {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        // A missing name fails the test but does not stop it; the caller then gets null.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Chips count from 1, so chip(1) is txtColor[0]; n must not be 0.
    TStaticText* chip(int n) const { return window->txtColor[static_cast<std::size_t>(n - 1)]; }
    TEdit* edit(const char* name) const { return find<TEdit>(name); }

    // The field holds `text` when a key is released in it (every release re-tests the field).
    void enterInto(TEdit* field, const QString& text)
    {
        field->setFocus();
        field->setText(text);
        // End only moves the cursor, so its release triggers the check with the text unchanged.
        QTest::keyClick(field, Qt::Key_End);
    }

    FakeScreen screen;
    QTemporaryDir dir;
    std::unique_ptr<TfrmMain> window;
    std::deque<std::optional<QString>> answers;
    std::vector<QString> prompts;
    std::vector<QString> initials;
    std::optional<std::uint32_t> colorAnswer;
    std::vector<std::uint32_t> colorDialogInitials;
    std::vector<QString> errors;
    std::vector<QUrl> openedUrls;
};
