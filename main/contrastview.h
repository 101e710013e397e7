// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>
#include <QWidget>

#include <cstdint>

// A sample of text in one colour on another: the two colours a contrast figure is about.
class TContrastSample : public QWidget
{
    Q_OBJECT
public:
    explicit TContrastSample(QWidget* parent);
    void SetColors(std::uint32_t text, std::uint32_t background);
    std::uint32_t TextColor() const { return text_; }
    std::uint32_t BackgroundColor() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t text_ = 0;
    std::uint32_t background_ = 0xFFFFFFu;
};

// The contrast display: a small window of its own beside the main window, so that the main
// window's panels stay as they are. It shows the WCAG 2.2 ratio of the shown colour on the
// background chip with the levels it meets for normal and large text, the APCA lightness contrast
// (a draft method), and both colours with their nearest names. Closing it clears the background.
class TContrastView : public QWidget
{
    Q_OBJECT
public:
    explicit TContrastView(QWidget* owner);

    // Rewrites what changed; the same pair again costs nothing.
    void ShowPair(std::uint32_t text, std::uint32_t background, const QString& backgroundName);

signals:
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    static void SetText(QLabel* label, const QString& text);

    TContrastSample* sample_;
    QLabel* ratio_;
    QLabel* normal_;
    QLabel* large_;
    QLabel* apca_;
    QLabel* textColor_;
    QLabel* backgroundColor_;
    bool shown_ = false;
    std::uint32_t text_ = 0;
    std::uint32_t background_ = 0;
    QString backgroundName_;
};
