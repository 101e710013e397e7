// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "magnifier/colorproperties.h"
#include "platform/screensource.h"
#include "present/directpaint.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

// Colours of the window toolkit's constants, as colour references 0x00BBGGRR.
inline constexpr std::uint32_t clBlack = 0x000000u;
inline constexpr std::uint32_t clMaroon = 0x000080u;
inline constexpr std::uint32_t clGreen = 0x008000u;
inline constexpr std::uint32_t clNavy = 0x800000u;
inline constexpr std::uint32_t clSilver = 0xC0C0C0u;
inline constexpr std::uint32_t clWhite = 0xFFFFFFu;

// A colour reference as Qt wants it; a value with its top bit set (an off-screen read) is black.
inline QRgb ColorRefToRgb(std::uint32_t c)
{
    if (c & 0x80000000u)
        return qRgb(0, 0, 0);
    return qRgb(
        static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu));
}
inline std::uint32_t RgbToColorRef(QRgb rgb)
{
    return static_cast<std::uint32_t>(qRed(rgb)) | (static_cast<std::uint32_t>(qGreen(rgb)) << 8)
        | (static_cast<std::uint32_t>(qBlue(rgb)) << 16);
}

// Reads a block of screen pixels centred on the pointer and paints it enlarged, one square cell
// of Magnification x Magnification pixels per screen pixel, with an optional lattice of frames
// and a frame around the pointer's cell. It keeps the colour under the pointer as CurColor.
class TMagnifier : public QWidget, public TDirectPaint
{
    Q_OBJECT
public:
    TMagnifier(ScreenSource& screen, QWidget* parent);

    int Magnification() const { return FMagnification; }
    void SetMagnification(int value);
    bool HiLite() const { return FHiLite; }
    void SetHiLite(bool value);
    std::uint32_t HiLiteColor() const { return FHiLiteColor; }
    void SetHiLiteColor(std::uint32_t value);
    bool Grid() const { return FGrid; }
    void SetGrid(bool value);
    std::uint32_t GridColor() const { return FGridColor; }
    void SetGridColor(std::uint32_t value);

    // Whether the screen reports changes under the still pointer (else each tick reads them).
    bool ChangesReported() const { return FWatching && FWatchable; }

    // While the pointer moves, the next tick's read is asked for this long after each read
    // (0: none), so that its answer is there when the tick comes.
    void SetReadAhead(int ms) { FReadAheadMs = ms; }

    std::uint32_t CurColor() const { return FCurColor; }
    // A plain store: no screen read, no repaint.
    void SetCurColor(std::uint32_t value) { FCurColor = value; }
    bool WebSafe() const { return IsWebSafe(FCurColor); }
    std::uint32_t Red() const { return RedOf(FCurColor); }
    std::uint32_t Green() const { return GreenOf(FCurColor); }
    std::uint32_t Blue() const { return BlueOf(FCurColor); }
    bool DarkColor() const { return IsDarkColor(FCurColor); }
    QString ColorName() const;

    // A text shown instead of the cells where the screen cannot be read live (empty: none). While
    // it shows, nothing is read.
    void SetNotice(const QString& notice);
    const QString& Notice() const { return FNotice; }

    // Samples the screen around the pointer when it has moved or the screen changed under it, or
    // always when Force is set; returns the colour under the pointer. Throws EPointerError when
    // the pointer cannot be read.
    std::uint32_t pickColor(bool Force);

    // The grid as sampled, for tests and benchmarks: cell (column, row).
    int MaxCol() const { return FMaxCol; }
    int MaxRow() const { return FMaxRow; }
    std::uint32_t Sample(int column, int row) const;
    ScreenPoint LastPos() const { return FLastPos; }
    // Renders the view as it would be painted now, at the widget's device pixels.
    const QImage& Render();
    void PaintWhole(QPainter& painter) override;
    std::optional<QRect> PaintChange(TPaintTarget& target) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Renders the view into 32-bit pixels laid out like a QImage's, `scale` device pixels to a
    // pixel of the view each way.
    void RenderInto(uchar* bits, qsizetype stride, int scale);
    int DeviceScale() const; // of the screen the view is on: 1, 2 or 3
    // Has the screen enlarge the block onto the window itself; false when it cannot.
    bool ShowOnScreen(const TPaintTarget& target);
    // The lattice and the pointer's frame as solid rectangles over the cells, cut to the view,
    // in the order they are laid: made again after a change of size or of a setting.
    const std::vector<ScreenFill>& Overlay();
    void Changed(); // a setting or the size changed: the overlay is made again, the view read again
    // Asks the screen to report changes of the block around p, or no more.
    void WatchAround(ScreenPoint p);
    void Unwatch();
    void PaintNotice(QPainter& painter);

    ScreenSource& FScreen;
    ScreenPoint FLastPos;
    ScreenPoint FStep; // from the position before FLastPos to it
    static constexpr int kTicksStillMoving = 3;
    int FMovingTicks = 0; // reads to go that expect the pointer to be moving
    int FReadAheadMs = 0;
    bool FWatching = false; // the block around FLastPos is watched for changes
    bool FWatchable = false; // and the screen reports them (else it is read at every tick)
    std::vector<std::uint32_t> FSamples; // row-major: (FMaxRow + 1) rows of (FMaxCol + 1) cells
    std::vector<std::uint32_t> FNextSamples; // the read that may replace them
    std::uint32_t FCurColor = 0;
    int FMagnification = 0;
    int FMaxCol = 0;
    int FMaxRow = 0;
    bool FSized = false;
    bool FHiLite = false;
    bool FGrid = false;
    std::uint32_t FHiLiteColor = 0;
    std::uint32_t FGridColor = 0;
    QString FNotice;
    QImage FBitmap;
    std::vector<QRgb> FCellRow; // one pixel row of painted cells, reused
    std::vector<ScreenFill> FOverlay;
    bool FOverlayMade = false;
    // what goes to the screen: the cells' colours, and the clip and overlay in the window
    std::vector<std::uint32_t> FShownCells;
    std::vector<ScreenRect> FShownClip;
    std::vector<ScreenFill> FShownOverlay;
    QPoint FShownAt; // in device pixels
    int FShownScale = 0;
    bool FShownOverlayMade = false;
};
