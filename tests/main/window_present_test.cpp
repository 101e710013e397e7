// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Moving ticks reach the screen without the toolkit's repaint: what they leave in the window's
// image must be exactly what the toolkit paints, and everything they changed must be shown.
#include "tests/support/window_fixture.h"

#include "present/textstamps.h"

#include <QBackingStore>
#include <QExposeEvent>
#include <QPainter>
#include <QWindow>

#include <random>

namespace
{

QImage windowImage(QWidget& w)
{
    return static_cast<QImage*>(w.backingStore()->paintDevice())->convertToFormat(QImage::Format_RGB32);
}

class PresentTest : public WindowTest
{
protected:
    PresentTest() { output.SetPresents(true); }
};

// Ticks over a screen where every pixel differs: the fields change length (one to three digits,
// six to eight), the swatches and the magnifier change, at magnifications 10 and 2.
TEST_F(PresentTest, WhatATickPaintsIsWhatTheToolkitPaints)
{
    TfrmMain& w = startShown();
    // a tick with something to show: the window's own timer may have shown the rest already
    movePointer(499, 399);
    tick();
    ASSERT_FALSE(output.Shown().empty()) << "the ticks went through the toolkit";
    for (const int magnification : { 10, 2 }) {
        w.pntMagnify->SetMagnification(magnification);
        QCoreApplication::sendPostedEvents();
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(testing::Message() << "magnification " << magnification << ", step " << step);
            // the first tick of a step repaints fields in full, the second only from the first
            // character that changed
            for (int t = 0; t < 2; ++t) {
                const QImage before = windowImage(w);
                output.ClearShown();
                movePointer(500 + step * 37 + t, 400 + step * 11);
                tick();
                const QImage after = windowImage(w);
                // every pixel the tick changed is in a rectangle it showed
                QRegion shown;
                for (const FakePresenter::Presented& p : output.Shown())
                    shown += QRect(p.x, p.y, p.width, p.height);
                for (int y = 0; y < after.height(); ++y) {
                    for (int x = 0; x < after.width(); ++x) {
                        if (before.pixel(x, y) != after.pixel(x, y)) {
                            ASSERT_TRUE(shown.contains(QPoint(x, y)))
                                << "changed, not shown: " << x << "," << y;
                        }
                    }
                }
            }
            EXPECT_TRUE(w.grab().toImage().convertToFormat(QImage::Format_RGB32) == windowImage(w));
        }
    }
    EXPECT_EQ(title(), "Tintwise - " + w.txtRGB->text());
    EXPECT_EQ(iconText(), title());
}

// A screen that draws the magnifier's cells and the plain boxes itself: what the window shows
// after each tick is what the toolkit paints, and once the window is exposed its own image is
// too (the toolkit shows that image then).
TEST_F(PresentTest, WhatTheScreenDrawsIsWhatTheToolkitPaints)
{
    TfrmMain& w = startShown();
    output.SetDraws(true);
    w.pntMagnify->SetHiLite(true);
    w.pntMagnify->SetGrid(true);
    QCoreApplication::sendPostedEvents();
    const auto toolkit = [&w] { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto shown = [this] {
        QImage image(output.PictureWidth(), output.PictureHeight(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, output.PicturePixel(x, y));
        return image;
    };
    // the window as it was shown before the ticks
    const QImage start = toolkit();
    output.KeepWindowPicture(start.width(), start.height(), 0);
    ASSERT_TRUE(output.PresentImage(0, 0, 0, start.width(), start.height(), start.constBits(),
        static_cast<std::size_t>(start.bytesPerLine())));
    for (const int magnification : { 10, 2, 7 }) {
        w.pntMagnify->SetMagnification(magnification);
        QCoreApplication::sendPostedEvents(); // a change of setting repaints through the toolkit
        const QImage painted = toolkit();
        ASSERT_TRUE(output.PresentImage(0, 0, 0, painted.width(), painted.height(), painted.constBits(),
            static_cast<std::size_t>(painted.bytesPerLine())));
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(testing::Message() << "magnification " << magnification << ", step " << step);
            const int drawn = output.DrawnShows();
            movePointer(300 + step * 41, 200 + step * 13);
            tick();
            EXPECT_GT(output.DrawnShows(), drawn) << "the screen drew nothing";
            ASSERT_TRUE(shown() == toolkit());
        }
        // an expose: the toolkit shows its own image, which must hold the same
        QExposeEvent expose(QRegion(w.rect()));
        QCoreApplication::sendEvent(w.windowHandle(), &expose);
        EXPECT_TRUE(windowImage(w) == toolkit());
    }
}

// A field that someone works in is the line editor's: the tick leaves it to the toolkit.
TEST_F(PresentTest, AFieldInUseRepaintsThroughTheToolkit)
{
    TfrmMain& w = startShown();
    tick();
    w.txtHue->setFocus();
    movePointer(640, 420);
    tick();
    EXPECT_FALSE(w.txtHue->Deferred());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(w.grab().toImage().convertToFormat(QImage::Format_RGB32) == windowImage(w));
}

// The character copies draw every text of their characters as the toolkit draws it, in both
// kinds of 32-bit image and at scales 1 and 2, and turning one text into another gives the same
// pixels as drawing the new one afresh, all of them inside the rectangle it answers.
TEST(TextStamps, DrawLikeTheToolkit)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    const QRgb text = qRgb(0, 0, 0);
    const QRgb base = qRgb(255, 255, 255);
    std::mt19937 random(7);
    const QString alphabet = QStringLiteral("0123456789ABCDEF");
    const auto randomText = [&] {
        QString s;
        for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n)
            s += alphabet[static_cast<int>(random() % 16)];
        return s;
    };
    for (const int scale : { 1, 2 }) {
        for (const QImage::Format format : { QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied }) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", format " << format);
            const TTextStamps* stamps = TTextStamps::For(font, text, base, format, scale);
            ASSERT_NE(stamps, nullptr) << "the copies did not match the toolkit";
            EXPECT_FALSE(stamps->Covers(QStringLiteral("12G")));
            const QRect clip(0, 0, 80, 20);
            const QPoint pen(3, 14);
            const auto blank = [&] {
                QImage image(100 * scale, 24 * scale, format);
                image.setDevicePixelRatio(scale);
                image.fill(base);
                return image;
            };
            const auto toolkit = [&](const QString& s) {
                QImage image = blank();
                QPainter p(&image);
                p.setClipRect(clip);
                p.setFont(font);
                p.setPen(QColor(text));
                p.drawText(pen, s);
                return image;
            };
            QImage ours = blank();
            QString shown;
            for (int i = 0; i < 300; ++i) {
                const QString next
                    = i < 256 ? QString::asprintf("%02X", i) + QString::number(i) : randomText();
                SCOPED_TRACE(("from " + shown + " to " + next).toStdString());
                EXPECT_EQ(stamps->Width(next), QFontMetrics(font).horizontalAdvance(next));
                const QImage before = ours;
                const QRect changed = stamps->Redraw(ours, pen.x(), pen.y(), shown, next, clip);
                ASSERT_TRUE(ours == toolkit(next));
                for (int y = 0; y < ours.height(); ++y) {
                    for (int x = 0; x < ours.width(); ++x) {
                        if (ours.pixel(x, y) != before.pixel(x, y)) {
                            ASSERT_TRUE(changed.contains(x / scale, y / scale))
                                << "device pixel " << x << ", " << y << " changed outside the answer";
                        }
                    }
                }
                shown = next;
            }
        }
    }
}

} // namespace
