// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// What a screenshot shows of texts: for each region named on standard input ("name x y w h"), one
// line "name ratio text background left right". ratio is the WCAG contrast (the program's own
// function) of the region's text against its background: the background is the region's commonest
// colour, the text its pixel of the highest contrast against it. left and right are 1 when ink (a
// pixel at 2:1 or more against the background) touches the region's first or last column: a text
// cut at that edge.
#include "colorconvert/colorformats.h"

#include <QImage>

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace
{

std::uint32_t colorRef(QRgb rgb)
{
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8
        | static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

constexpr double kInk = 2.0;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: textpixels SCREENSHOT.png < regions\n");
        return 2;
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "textpixels: cannot read %s\n", argv[1]);
        return 2;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
        if (!(fields >> name >> x >> y >> w >> h) || w <= 0 || h <= 0)
            continue;
        const QRect r = QRect(x, y, w, h).intersected(shot.rect());
        std::map<QRgb, int> counts;
        for (int row = r.top(); row <= r.bottom(); ++row)
            for (int col = r.left(); col <= r.right(); ++col)
                ++counts[shot.pixel(col, row) & 0xFFFFFFu];
        QRgb background = 0;
        int most = -1;
        for (const auto& [color, n] : counts)
            if (n > most) {
                most = n;
                background = color;
            }
        double best = 1.0;
        QRgb text = background;
        bool left = false, right = false;
        for (int row = r.top(); row <= r.bottom(); ++row)
            for (int col = r.left(); col <= r.right(); ++col) {
                const QRgb p = shot.pixel(col, row) & 0xFFFFFFu;
                const double ratio = ContrastRatio(colorRef(p), colorRef(background));
                if (ratio > best) {
                    best = ratio;
                    text = p;
                }
                if (ratio >= kInk) {
                    left = left || col == r.left();
                    right = right || col == r.right();
                }
            }
        std::printf(
            "%s %.2f %06X %06X %d %d\n", name.c_str(), best, text, background, left ? 1 : 0, right ? 1 : 0);
    }
    return 0;
}
