// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/pixelpresenter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

class TDirectPaint;

// TINTWISE_PLAIN_PAINT=1 sends every paint through the toolkit's ordinary repaint: no widget is
// shown outside a paint event, the screen draws nothing of the window and nothing is written past
// the painter, so that the fast paths can be told apart from the toolkit's drawing.
inline bool PlainPaint()
{
    static const bool plain = qEnvironmentVariableIntValue("TINTWISE_PLAIN_PAINT") != 0;
    return plain;
}

// Where a widget paints outside a paint event: the window's image, the widget's place in it and
// the part of the widget that shows. A widget that can write its pixels straight takes the image;
// one that needs a painter asks for it, and it is made on first use (one for the whole refresh).
// Places are in the window's own pixels; at a scale above 1 the image and the screen hold scale x
// scale device pixels for each of them.
class TPaintTarget
{
public:
    TPaintTarget(QImage& image, std::optional<QPainter>& painter, QPoint offset, const QRegion& visible,
        bool whole, PixelPresenter* output = nullptr, std::uint32_t window = 0)
        : image_(image)
        , painter_(painter)
        , offset_(offset)
        , visible_(visible)
        , whole_(whole)
        , output_(output)
        , window_(window)
        , scale_(std::max(1, qRound(image.devicePixelRatio())))
    {
    }
    ~TPaintTarget()
    {
        if (prepared_)
            painter_->restore();
    }
    TPaintTarget(const TPaintTarget&) = delete;
    TPaintTarget& operator=(const TPaintTarget&) = delete;

    // The image, when the whole widget shows and its pixels are opaque 32-bit ones that QRgb
    // values can be written to; the widget's top-left corner is at `offset` (in the window's
    // pixels) in it, and DeviceRect tells where a part of the widget lies in the image.
    QImage* Image(QPoint* offset) const
    {
        const QImage::Format format = image_.format();
        if (!whole_ || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied))
            return nullptr;
        *offset = offset_;
        return &image_;
    }
    // A painter with its origin at the widget's top-left corner, clipped to what shows.
    QPainter& Painter()
    {
        if (!painter_)
            painter_.emplace(&image_);
        if (!prepared_) {
            painter_->save();
            painter_->translate(offset_);
            if (!whole_)
                painter_->setClipRegion(visible_);
            prepared_ = true;
        }
        return *painter_;
    }
    // Device pixels for each pixel of the window, each way.
    int Scale() const { return scale_; }
    // A rectangle of the widget in the image's and the screen's pixels.
    QRect DeviceRect(const QRect& inWidget) const
    {
        return { (inWidget.topLeft() + offset_) * scale_, inWidget.size() * scale_ };
    }

    // For a widget that can have the screen itself draw its change on the window: the output
    // (nullptr when the widget must paint the image) and its id of the window. A widget that has
    // the screen draw calls ShownOnScreen; the image then keeps its last paint until the widget
    // is asked to paint the image again, and it must then paint it whole.
    PixelPresenter* Output() const { return output_; }
    std::uint32_t Window() const { return window_; }
    QPoint Offset() const { return offset_; }
    // What of the widget shows, as rectangles of the window in device pixels.
    void VisibleOnScreen(std::vector<ScreenRect>& out) const
    {
        out.clear();
        for (const QRect& r : visible_)
            out.push_back(ScreenRectOf(DeviceRect(r)));
    }
    static ScreenRect ScreenRectOf(const QRect& r) { return { r.x(), r.y(), r.width(), r.height() }; }
    void ShownOnScreen() { shownOnScreen_ = true; }
    bool WasShownOnScreen() const { return shownOnScreen_; }

private:
    QImage& image_;
    std::optional<QPainter>& painter_;
    QPoint offset_;
    const QRegion& visible_;
    bool whole_;
    PixelPresenter* output_;
    std::uint32_t window_;
    int scale_;
    bool prepared_ = false;
    bool shownOnScreen_ = false;
};

// Takes the widgets that change during one refresh of the window and shows them itself, without
// the toolkit's repaint of each. Take answers false when it cannot; the widget then asks the
// toolkit for a repaint as usual.
class TFrameSink
{
public:
    virtual bool Take(QWidget* widget, TDirectPaint* paint) = 0;

protected:
    ~TFrameSink() = default;
};

// A widget whose paint covers its whole rectangle with opaque pixels and needs nothing of a
// paint event, so that it can be painted into the window's image at any time.
class TDirectPaint
{
public:
    // Paints the widget with the painter's origin at its top-left corner; the painter's clip is
    // the part of the widget that shows.
    virtual void PaintWhole(QPainter& painter) = 0;
    // Paints what changed since the widget was last painted, over an image that holds that last
    // paint, and answers the part painted, in the widget (nothing: the whole widget).
    virtual std::optional<QRect> PaintChange(TPaintTarget& target)
    {
        PaintWhole(target.Painter());
        return std::nullopt;
    }
    void SetFrameSink(TFrameSink* sink) { sink_ = sink; }

protected:
    ~TDirectPaint() = default;
    // What a change of the widget asks for: the frame sink shows it, or else the toolkit repaints it.
    void Repaint(QWidget* self)
    {
        if (!sink_ || !sink_->Take(self, this))
            self->update();
    }

private:
    TFrameSink* sink_ = nullptr;
};

// The image a painter paints on, when its pixels can be written straight: a plain 32-bit image
// at whole-pixel scale, a painter that does nothing but move the origin (to `offset` in the
// image) and clips nothing of `area` (in the painter's coordinates), which lies in the image.
inline QImage* DirectImage(QPainter& painter, const QRect& area, QPoint* offset)
{
    if (PlainPaint())
        return nullptr;
    QPaintDevice* const device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const QTransform& t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()))
        return nullptr;
    if (painter.hasClipping() && !(QRegion(area) - painter.clipRegion()).isEmpty())
        return nullptr;
    auto* const image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const QPoint at(qRound(t.dx()), qRound(t.dy()));
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied
            && format != QImage::Format_ARGB32)
        || image->devicePixelRatio() != 1.0 || !image->isDetached()
        || !image->rect().contains(area.translated(at)))
        return nullptr;
    *offset = at;
    return image;
}
