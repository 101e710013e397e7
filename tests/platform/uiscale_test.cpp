// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "platform/uiscale.h"

#include <gtest/gtest.h>

namespace
{

TEST(UiScale, QtVariablesRoundToTheNearestWholeScale)
{
    const struct {
        const char* scaleFactor;
        const char* screenFactors;
        std::optional<int> scale;
    } cases[] = {
        { nullptr, nullptr, std::nullopt },
        { "2", nullptr, 2 },
        { " 1.5 ", nullptr, 2 },
        { "1.25", nullptr, 1 },
        { "2.6", nullptr, 3 },
        { "0.4", nullptr, 1 }, // never below 1
        { "4", nullptr, 3 }, // never above 3
        { "1e300", nullptr, 3 },
        { nullptr, "2", 2 },
        { nullptr, "eDP-1=1.75;HDMI-1=1", 2 }, // the first screen's factor
        { nullptr, "HDMI-1=1;eDP-1=2", 1 },
        { "2", "1.5", 3 }, // Qt multiplies the two
        // what is not a positive number is not set
        { "", nullptr, std::nullopt },
        { "two", nullptr, std::nullopt },
        { "2x", nullptr, std::nullopt },
        { "-2", nullptr, std::nullopt },
        { "0", nullptr, std::nullopt },
        { "nan", nullptr, std::nullopt },
        { "inf", nullptr, std::nullopt },
        { nullptr, "eDP-1=", std::nullopt },
        { "junk", "2", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scaleFactor ? c.scaleFactor : "(unset)") + " / "
            + (c.screenFactors ? c.screenFactors : "(unset)"));
        EXPECT_EQ(ScaleFromQtVariables(c.scaleFactor, c.screenFactors), c.scale);
    }
}

TEST(UiScale, XftDpiIsFoundInTheResourceDatabase)
{
    EXPECT_EQ(XftDpi("Xft.dpi:\t192\n"), 192.0);
    EXPECT_EQ(XftDpi("*customization:\t-color\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n"), 144.0);
    EXPECT_EQ(XftDpi("Xft.dpi: 120.5"), 120.5); // no newline at the end
    EXPECT_EQ(XftDpi(" Xft.dpi :\t96\r\n"), 96.0);
    EXPECT_EQ(XftDpi(""), std::nullopt);
    EXPECT_EQ(XftDpi("Xft.dpix:\t192\nXXft.dpi:\t192\n*dpi:\t192\n"), std::nullopt);
    EXPECT_EQ(XftDpi("Xft.dpi:\tlarge\n"), std::nullopt);
    EXPECT_EQ(XftDpi("Xft.dpi\t192\n"), std::nullopt);
}

TEST(UiScale, TheDesktopsResolutionGivesTheWholeScaleBelow)
{
    const auto fromDpi = [](const char* resources) {
        return ChooseScale(nullptr, nullptr, [resources] { return std::string(resources); });
    };
    EXPECT_EQ(fromDpi(""), 1);
    EXPECT_EQ(fromDpi("Xft.dpi:\t96\n"), 1);
    EXPECT_EQ(fromDpi("Xft.dpi:\t120\n"), 1); // 125 %
    EXPECT_EQ(fromDpi("Xft.dpi:\t144\n"), 1); // 150 %: the whole number below
    EXPECT_EQ(fromDpi("Xft.dpi:\t191\n"), 1);
    EXPECT_EQ(fromDpi("Xft.dpi:\t192\n"), 2);
    EXPECT_EQ(fromDpi("Xft.dpi:\t288\n"), 3);
    EXPECT_EQ(fromDpi("Xft.dpi:\t480\n"), 3);
    EXPECT_EQ(fromDpi("Xft.dpi:\t48\n"), 1);
    EXPECT_EQ(fromDpi("Xft.dpi:\tbig\n"), 1);

    // Qt's variables come first, and then the database is not read at all
    bool read = false;
    const auto resources = [&read] {
        read = true;
        return std::string("Xft.dpi:\t288\n");
    };
    EXPECT_EQ(ChooseScale("1", nullptr, resources), 1);
    EXPECT_EQ(ChooseScale(nullptr, "2", resources), 2);
    EXPECT_FALSE(read);
    EXPECT_EQ(ChooseScale("", nullptr, resources), 3);
    EXPECT_TRUE(read);
}

TEST(UiScale, PositionsScaleFromTheirScreensCorner)
{
    const struct {
        int logical, origin, scale, device;
    } cases[] = {
        { 100, 0, 1, 100 },
        { 100, 0, 2, 200 },
        { -50, 0, 2, -100 }, // left of the primary screen
        { 1920 + 40, 1920, 2, 1920 + 80 }, // a screen to the right keeps its corner
        { 1920 - 10, 1920, 3, 1920 - 30 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceFromLogical(c.logical, c.origin, c.scale), c.device) << c.logical;
        EXPECT_EQ(LogicalFromDevice(c.device, c.origin, c.scale), c.logical) << c.device;
    }
    // a device position between two of the toolkit's goes to the one on its left or above
    EXPECT_EQ(LogicalFromDevice(201, 0, 2), 100);
    EXPECT_EQ(LogicalFromDevice(-101, 0, 2), -51);
    EXPECT_EQ(LogicalFromDevice(1920 + 5, 1920, 3), 1920 + 1);
}

} // namespace
