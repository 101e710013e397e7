// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// A build tool: writes the window icon's PNGs as plain pixels (for each, its width and height
// and then its rows of premultiplied ARGB32 values, all in this machine's byte order), so that
// the program makes its icon without an image reader, which looks through every image plugin.
// usage: iconpixels OUTPUT PNG...
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: iconpixels OUTPUT PNG...\n", stderr);
        return 2;
    }
    QFile out(QFile::decodeName(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const QImage image
            = QImage(QFile::decodeName(argv[i])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) {
            std::fprintf(stderr, "iconpixels: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::uint32_t size[2]
            = { static_cast<std::uint32_t>(image.width()), static_cast<std::uint32_t>(image.height()) };
        out.write(reinterpret_cast<const char*>(size), sizeof size);
        for (int y = 0; y < image.height(); ++y)
            out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
    }
    return out.flush() ? 0 : 1;
}
