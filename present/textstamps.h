// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// The readouts' texts (digits and the hex letters A to F) drawn by copying each character's
// pixels as the toolkit drew it once, instead of laying the text out and rasterising it again on
// every tick. One set serves one font in one pair of colours.
//
// The toolkit places characters at fractions of a pixel (in 64ths) and draws each one as it
// falls at its fraction, so a character is copied from its drawing at that same fraction. Where
// the edges of two neighbours share pixels, the toolkit blends the second over the first; those
// few pixels are copied from its drawing of the pair. All of it is drawn when the set is made (a
// few milliseconds), so that drawing a text later costs nothing but the copies. Before a set is used it draws
// every pair of its characters side by side, with the toolkit and with its own copies; a set whose drawing
// differs by a single pixel (kerned characters, say) is never used, and the toolkit draws that font's texts
// as before.
class TTextStamps
{
public:
    // The checked set for this font, these colours and images of this format (a 32-bit one) at
    // this scale (device pixels for each pixel of the window, each way), made on first use;
    // nullptr when it did not match the toolkit.
    static const TTextStamps* For(const QFont& font, QRgb text, QRgb base, QImage::Format format, int scale);

    // True when every character of the text has a copy here.
    bool Covers(const QString& text) const;
    // The text's advance in whole pixels; with Ascent and Height, what the font's metrics give.
    int Width(const QString& text) const;
    int Ascent() const { return ascent_; }
    int Height() const { return height_; }
    int MinRightBearing() const { return minRightBearing_; }
    // Positions, clips and answers are in the window's pixels, the image in device pixels.
    // Draws the text with its pen at (x, baseline) of the image, nothing outside clip.
    void Draw(QImage& image, int x, int baseline, const QString& text, const QRect& clip) const;
    // Turns `before`, drawn at the same place over the background colour, into `after`: only the
    // characters from the first that differs (and the one before it, whose edge may be shared)
    // are wiped and drawn again. Answers the rectangle of the image written to.
    QRect Redraw(QImage& image, int x, int baseline, const QString& before, const QString& after,
        const QRect& clip) const;

private:
    struct Ink {
        std::int16_t dx; // from the pen position
        std::int16_t dy; // from the baseline
        QRgb rgb;
    };
    static constexpr int kCharacters = 16;
    static constexpr int kFractions = 64;
    static int IndexOf(QChar c);
    bool Make();
    void DrawAlone();
    void FindShared();
    std::vector<Ink> Drawn(const QString& text, int fraction) const;
    void Pack();
    // Draws the characters of text from `from` on, as Draw would, nothing outside area (in the
    // image's pixels); answers the rectangle of the image written.
    QRect DrawFrom(
        QImage& image, int x, int baseline, const QString& text, int from, const QRect& area) const;
    QRect DeviceArea(const QImage& image, const QRect& clip) const;
    QRect InWindow(const QRect& device) const;
    int AdvanceOf(const QString& text, int count) const; // of the first count characters, in 64ths

    QFont font_;
    QRgb text_ = 0;
    QRgb base_ = 0;
    QImage::Format format_ = QImage::Format_RGB32;
    int scale_ = 1;
    // the toolkit draws a character the same way at many of the fractions: each distinct drawing
    // once, and which one each fraction uses
    std::vector<std::vector<Ink>> drawings_; // while the set is made
    std::array<std::array<std::int16_t, kFractions>, kCharacters> drawingAt_ {};
    // the pixels a character at a fraction shares with the next character, when there are any
    std::vector<std::vector<Ink>> shared_; // while the set is made
    std::vector<std::int16_t> sharedAt_; // by (character, next, fraction); -1: none
    // once made, the drawings and the shared pixels are runs of one array, each with its box
    // (from the pen), so that the copies of a text lie close together
    struct Run {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        QRect box;
    };
    std::vector<Ink> ink_;
    std::vector<Run> drawingRuns_;
    std::vector<Run> sharedRuns_;
    // Writes a run's pixels with the pen at (left, baseline), only those inside area; answers
    // its box there.
    QRect Put(uchar* bits, qsizetype stride, const QRect& area, int left, int baseline, const Run& run,
        bool wipe) const;
    std::array<int, kCharacters> advance_ {}; // in 64ths of a pixel
    int ascent_ = 0;
    int height_ = 0;
    int minRightBearing_ = 0;
};
