// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "magnifier/magnifier.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

TMagnifier::TMagnifier(ScreenSource& screen, QWidget* parent)
    : QWidget(parent)
    , FScreen(screen)
{
    // The cells cover the whole control, so nothing needs erasing before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TMagnifier::SetMagnification(int value)
{
    // Zero or a negative size of cell has no meaning; the smallest cell is one pixel.
    FMagnification = std::max(value, 1);
    FMaxCol = width() / FMagnification;
    FMaxRow = height() / FMagnification;
    // The grid keeps one more column and row than fit whole, so the cells always cover the
    // control; the last ones are cut off by its edge.
    FSamples.assign(static_cast<std::size_t>(FMaxCol + 1) * static_cast<std::size_t>(FMaxRow + 1), 0);
    FSized = true;
    Changed();
}

void TMagnifier::SetHiLite(bool value)
{
    FHiLite = value;
    Changed();
}

void TMagnifier::SetHiLiteColor(std::uint32_t value)
{
    FHiLiteColor = value;
    Changed();
}

void TMagnifier::SetGrid(bool value)
{
    FGrid = value;
    Changed();
}

void TMagnifier::SetGridColor(std::uint32_t value)
{
    FGridColor = value;
    Changed();
}

void TMagnifier::Changed()
{
    FOverlayMade = false;
    FShownOverlayMade = false;
    FWatching = false; // the block may have another size: watched anew
    pickColor(true);
}

QString TMagnifier::ColorName() const
{
    const std::string_view name = NameOfColor(FCurColor);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

void TMagnifier::SetNotice(const QString& notice)
{
    if (notice == FNotice)
        return;
    FNotice = notice;
    Unwatch(); // nothing is read while it shows
    update();
}

void TMagnifier::PaintNotice(QPainter& painter)
{
    painter.fillRect(rect(), QColor(ColorRefToRgb(clSilver)));
    painter.setPen(Qt::black);
    painter.drawText(rect().adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, FNotice);
}

std::uint32_t TMagnifier::pickColor(bool Force)
{
    if (!FNotice.isEmpty())
        return FCurColor; // nothing can be read: the notice stays
    if (!FSized) {
        if (FMagnification == 0)
            return FCurColor; // nothing to sample into before a magnification is set
        SetMagnification(FMagnification);
    }
    // One read of the whole grid; the pointer's own pixel is the centre cell of that block.
    const int cx = FMaxCol / 2;
    const int cy = FMaxRow / 2;
    FNextSamples.resize(FSamples.size());
    // Under a still pointer the screen may still change (a window opens, a page scrolls): the
    // screen reports changes inside the watched block, or, where it cannot, the block is read at
    // every tick. A read made after the watch began sees what came before it.
    bool watchBegins = false;
    if (FMovingTicks == 0 && !FWatching) {
        WatchAround(FLastPos);
        watchBegins = true;
    }
    const bool read = FMovingTicks > 0 || Force || watchBegins || !FWatchable || FScreen.TakeChanged();
    ScreenPoint p;
    // A moving pointer is looked for where its last step would take it, and the block around
    // that spot is read in the same round trip (a still one where it was). A tick or two without
    // motion does not end this: the pointer's reports and the ticks do not keep step exactly.
    const auto margin
        = [this] { return std::min(4 + std::max(std::abs(FStep.x), std::abs(FStep.y)) / 2, 32); };
    if (read)
        p = FScreen.ReadAtPointer({ FLastPos.x + FStep.x, FLastPos.y + FStep.y }, margin(), -cx, -cy,
            FMaxCol + 1, FMaxRow + 1, FNextSamples.data());
    else
        p = FScreen.PointerPos();
    const bool moved = !(p == FLastPos);
    FStep = { p.x - FLastPos.x, p.y - FLastPos.y };
    FMovingTicks = moved ? kTicksStillMoving : std::max(FMovingTicks - 1, 0);
    // the next tick reads as this one did, from here
    if (FMovingTicks > 0 && FReadAheadMs > 0)
        FScreen.ReadAhead(
            { p.x + FStep.x, p.y + FStep.y }, margin(), -cx, -cy, FMaxCol + 1, FMaxRow + 1, FReadAheadMs);
    if (FMovingTicks > 0)
        Unwatch(); // the reads follow the pointer: nothing to watch
    bool fresh = read; // the samples read this tick are of the block around p
    if (!read && !moved) {
        if (!FScreen.TakeChanged())
            return FCurColor;
        fresh = false; // the change was reported with this tick's pointer
    }
    FLastPos = p;
    if (!fresh)
        FScreen.ReadBlock(p.x - cx, p.y - cy, FMaxCol + 1, FMaxRow + 1, FNextSamples.data());
    // Over a flat area the grid often reads as it was: then the view stays as it is painted.
    if (FNextSamples != FSamples || Force) {
        FSamples.swap(FNextSamples);
        Repaint(this);
    }
    FCurColor = Sample(cx, cy);
    return FCurColor;
}

void TMagnifier::WatchAround(ScreenPoint p)
{
    FWatchable = FScreen.WatchChanges({ p.x - FMaxCol / 2, p.y - FMaxRow / 2, FMaxCol + 1, FMaxRow + 1 });
    FWatching = true;
}

void TMagnifier::Unwatch()
{
    if (FWatching)
        FScreen.WatchChanges({});
    FWatching = false;
}

std::uint32_t TMagnifier::Sample(int column, int row) const
{
    return FSamples[static_cast<std::size_t>(row) * static_cast<std::size_t>(FMaxCol + 1)
        + static_cast<std::size_t>(column)];
}

int TMagnifier::DeviceScale() const
{
    return std::max(1, qRound(devicePixelRatio()));
}

const QImage& TMagnifier::Render()
{
    const int s = DeviceScale();
    const QSize pixels(std::max(width(), 1) * s, std::max(height(), 1) * s);
    if (FBitmap.size() != pixels) {
        FBitmap = QImage(pixels, QImage::Format_RGB32);
        FBitmap.setDevicePixelRatio(s);
    }
    if (!FNotice.isEmpty()) {
        QPainter painter(&FBitmap);
        PaintNotice(painter);
        return FBitmap;
    }
    RenderInto(FBitmap.bits(), FBitmap.bytesPerLine(), s);
    return FBitmap;
}

void TMagnifier::RenderInto(uchar* bits, qsizetype stride, int scale)
{
    // at a scale above 1 every pixel of the view is a square of scale x scale device pixels
    const int w = width() * scale;
    const int h = height() * scale;
    const auto line = [bits, stride](int y) { return reinterpret_cast<QRgb*>(bits + y * stride); };
    if (w <= 0 || h <= 0 || !FSized) {
        for (int y = 0; y < h; ++y)
            std::fill(line(y), line(y) + w, ColorRefToRgb(clSilver));
        return;
    }
    const int m = FMagnification * scale;
    const int cols = FMaxCol + 1;

    // Cells: one scan line per row of cells, copied down the cell's height.
    FCellRow.resize(static_cast<std::size_t>(w));
    QRgb* const cellRow = FCellRow.data();
    for (int j = 0; j <= FMaxRow && j * m < h; ++j) {
        for (int i = 0; i < cols && i * m < w; ++i) {
            const QRgb rgb = ColorRefToRgb(Sample(i, j));
            const int x1 = std::min((i + 1) * m, w);
            for (int x = i * m; x < x1; ++x)
                cellRow[x] = rgb;
        }
        const int y1 = std::min((j + 1) * m, h);
        for (int y = j * m; y < y1; ++y)
            std::memcpy(line(y), cellRow, static_cast<std::size_t>(w) * sizeof(QRgb));
    }

    for (const ScreenFill& f : Overlay()) {
        const int x0 = f.rect.x * scale;
        const int x1 = (f.rect.x + f.rect.width) * scale;
        for (int y = f.rect.y * scale; y < (f.rect.y + f.rect.height) * scale; ++y)
            std::fill(line(y) + x0, line(y) + x1, f.rgb);
    }
}

const std::vector<ScreenFill>& TMagnifier::Overlay()
{
    if (FOverlayMade)
        return FOverlay;
    FOverlayMade = true;
    FOverlay.clear();
    const int w = width();
    const int h = height();
    const int m = FMagnification;
    // An outline covering the border pixels of [left, right) x [top, bottom), cut to the view.
    const auto frame = [this, w, h](int left, int top, int right, int bottom, QRgb rgb) {
        const int x0 = std::max(left, 0);
        const int x1 = std::min(right, w);
        const int y0 = std::max(top, 0);
        const int y1 = std::min(bottom, h);
        if (x0 >= x1 || y0 >= y1)
            return;
        for (int y : { top, bottom - 1 })
            if (y >= 0 && y < h)
                FOverlay.push_back({ { x0, y, x1 - x0, 1 }, rgb });
        for (int x : { left, right - 1 })
            if (x >= 0 && x < w)
                FOverlay.push_back({ { x, y0, 1, y1 - y0 }, rgb });
    };
    if (!FSized || w <= 0 || h <= 0)
        return FOverlay;
    if (FGrid) {
        // Every second cell in each direction is framed, those with the parity of the centre cell.
        const QRgb rgb = ColorRefToRgb(FGridColor);
        const int px = (FMaxCol / 2) % 2;
        const int py = (FMaxRow / 2) % 2;
        for (int i = 0; i <= FMaxCol / 2; ++i) {
            for (int j = 0; j <= FMaxRow / 2; ++j) {
                const int c = 2 * i + px;
                const int r = 2 * j + py;
                frame(c * m, r * m, (c + 1) * m, (r + 1) * m, rgb);
            }
        }
    }
    if (FHiLite) {
        // One pixel just outside the pointer's cell on all four sides, over any grid line.
        const int cx = FMaxCol / 2;
        const int cy = FMaxRow / 2;
        frame(cx * m - 1, cy * m - 1, (cx + 1) * m + 1, (cy + 1) * m + 1, ColorRefToRgb(FHiLiteColor));
    }
    return FOverlay;
}

bool TMagnifier::ShowOnScreen(const TPaintTarget& target)
{
    if (!target.Output() || !FSized || width() <= 0 || height() <= 0)
        return false;
    // at a scale above 1 a cell is magnification x scale device pixels, a rule scale pixels wide
    const int scale = target.Scale();
    const QRect at = target.DeviceRect(rect());
    FShownCells.resize(FSamples.size());
    std::transform(FSamples.begin(), FSamples.end(), FShownCells.begin(), ColorRefToRgb);
    target.VisibleOnScreen(FShownClip);
    if (!FShownOverlayMade || at.topLeft() != FShownAt || scale != FShownScale) {
        FShownOverlay = Overlay();
        for (ScreenFill& f : FShownOverlay)
            f.rect = TPaintTarget::ScreenRectOf(
                target.DeviceRect(QRect(f.rect.x, f.rect.y, f.rect.width, f.rect.height)));
        FShownAt = at.topLeft();
        FShownScale = scale;
        FShownOverlayMade = true;
    }
    return target.Output()->PresentEnlarged(target.Window(), at.x(), at.y(), FMagnification * scale,
        FShownCells.data(), FMaxCol + 1, FMaxRow + 1, FShownClip, FShownOverlay);
}

void TMagnifier::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (event->region() == QRegion(rect()))
        PaintWhole(painter);
    else
        painter.drawImage(0, 0, Render());
}

// A whole paint, which is every moving tick's, renders straight into the window's image when
// that is a plain 32-bit image at whole-pixel scale and the view shows whole: one pass over the
// pixels instead of two. Anything else (a scaled or foreign device, a view partly covered) paints
// a copy.
void TMagnifier::PaintWhole(QPainter& painter)
{
    if (!FNotice.isEmpty()) {
        PaintNotice(painter);
        return;
    }
    QPoint at;
    if (QImage* image = DirectImage(painter, rect(), &at)) {
        RenderInto(image->bits() + at.y() * image->bytesPerLine() + at.x() * 4, image->bytesPerLine(), 1);
        return;
    }
    painter.drawImage(0, 0, Render());
}

// A moving tick's paint: the screen enlarges the block itself when it can, so that only the
// block goes to it; otherwise the view is rendered into the window's image.
std::optional<QRect> TMagnifier::PaintChange(TPaintTarget& target)
{
    if (!FNotice.isEmpty()) {
        PaintNotice(target.Painter());
        return std::nullopt;
    }
    if (ShowOnScreen(target)) {
        target.ShownOnScreen();
        return QRect();
    }
    QPoint at;
    QImage* image = target.Image(&at); // a 32-bit one, or none
    if (image && image->isDetached()) {
        const QPoint first = target.DeviceRect(rect()).topLeft();
        RenderInto(image->bits() + first.y() * image->bytesPerLine() + first.x() * 4, image->bytesPerLine(),
            target.Scale());
        return std::nullopt;
    }
    PaintWhole(target.Painter());
    return std::nullopt;
}

void TMagnifier::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (FMagnification != 0)
        SetMagnification(FMagnification);
}
