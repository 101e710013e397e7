// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Reads the screen cast the way Tintwise does, for the tests on the headless desktop.
//   castprobe node N      the stream of PipeWire node N on the user's own daemon, at (0, 0)
//   castprobe portal      the portal's cast of every monitor (the token file as Tintwise keeps it)
// then answers commands from stdin, one a line:
//   read L T W H          the block at (L, T) as RRGGBB words
//   probe W H             "x y" of the probe point, then the block of W x H centred on it
//   move X Y              moves the probe point (as the arrow keys do)
//   wait-motion MS        "motion" when the pointer moved within MS ms (while watched), else "none"
//   dump FILE W H         the screen's top-left W x H pixels as a PPM picture, for looking at
#include "platform/portal/pipewirestream.h"
#include "platform/portal/portalscreen.h"

#include <QCoreApplication>

#include <poll.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

void printBlock(const std::vector<std::uint32_t>& block)
{
    for (std::size_t i = 0; i < block.size(); ++i) {
        const std::uint32_t c = block[i];
        if (c == kOffScreenColor)
            std::printf("%soff", i ? " " : "");
        else
            std::printf("%s%02X%02X%02X", i ? " " : "", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    std::unique_ptr<ScreenSource> screen;
    const std::string mode = argv[1];
    if (mode == "node" && argc > 2) {
        class NodeScreen : public ScreenSource
        {
        public:
            explicit NodeScreen(std::uint32_t node)
                : streams(-1, { { node, { 0, 0 } } })
            {
            }
            ScreenPoint PointerPos() override { return streams.ReadAtProbe(0, 0, 0, 0, nullptr); }
            void SetPointerPos(ScreenPoint p) override { streams.MoveProbe(p); }
            void ReadBlock(
                std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h, std::uint32_t* out) override
            {
                streams.ReadBlock(l, t, w, h, out);
            }
            int MotionFd() const override { return streams.EventFd(); }
            void WatchMotion(bool on) override { streams.Watch(on); }
            bool TakeMotion() override { return streams.Take(); }
            PipeWireStreams streams;
        };
        auto s = std::make_unique<NodeScreen>(static_cast<std::uint32_t>(std::stoul(argv[2])));
        if (!s->streams.WaitReady(5000)) {
            std::printf("failed %s\n", s->streams.Error().c_str());
            return 1;
        }
        screen = std::move(s);
    } else if (mode == "portal") {
        const RestoreTokenFile tokens(RestoreTokenFile::DefaultPath());
        PortalScreen::Opened opened
            = PortalScreen::Open(std::make_unique<ScreenCastPortal>(), tokens.Load(), tokens);
        if (!opened.screen) {
            std::printf("failed %d %s\n", static_cast<int>(opened.outcome), qPrintable(opened.message));
            return 1;
        }
        screen = std::move(opened.screen);
    } else {
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "read") {
            int l = 0, t = 0, w = 0, h = 0;
            in >> l >> t >> w >> h;
            std::vector<std::uint32_t> block(static_cast<std::size_t>(w * h));
            screen->ReadBlock(l, t, w, h, block.data());
            printBlock(block);
        } else if (command == "probe") {
            int w = 1, h = 1;
            in >> w >> h;
            std::vector<std::uint32_t> block(static_cast<std::size_t>(w * h));
            const ScreenPoint p = screen->ReadAtPointer({}, 0, -(w / 2), -(h / 2), w, h, block.data());
            std::printf("%d %d\n", p.x, p.y);
            printBlock(block);
        } else if (command == "move") {
            int x = 0, y = 0;
            in >> x >> y;
            screen->SetPointerPos({ x, y });
            std::printf("ok\n");
        } else if (command == "dump") {
            std::string file;
            int w = 0, h = 0;
            in >> file >> w >> h;
            std::vector<std::uint32_t> block(static_cast<std::size_t>(w * h));
            screen->ReadBlock(0, 0, w, h, block.data());
            if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
                std::fprintf(f, "P6\n%d %d\n255\n", w, h);
                for (const std::uint32_t c : block) {
                    const unsigned char rgb[3]
                        = { static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                              static_cast<unsigned char>((c >> 16) & 0xFF) };
                    std::fwrite(rgb, 1, 3, f);
                }
                std::fclose(f);
            }
            std::printf("ok\n");
        } else if (command == "wait-motion") {
            int ms = 0;
            in >> ms;
            screen->WatchMotion(true);
            pollfd p { screen->MotionFd(), POLLIN, 0 };
            const bool moved = poll(&p, 1, ms) > 0 && screen->TakeMotion();
            screen->WatchMotion(false);
            std::printf("%s\n", moved ? "motion" : "none");
        }
        std::fflush(stdout);
    }
    return 0;
}
