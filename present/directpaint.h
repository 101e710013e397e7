#pragma once

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

class TDirectPaint;

// Takes the widgets that change during one refresh of the window and shows them itself, without
// the toolkit's repaint of each. Take answers false when it cannot; the widget then asks the
// toolkit for a repaint as usual.
class TFrameSink {
public:
    virtual bool Take(QWidget* widget, TDirectPaint* paint) = 0;

protected:
    ~TFrameSink() = default;
};

// A widget whose paint covers its whole rectangle with opaque pixels and needs nothing of a
// paint event, so that it can be painted into the window's image at any time.
class TDirectPaint {
public:
    // Paints the widget with the painter's origin at its top-left corner; the painter's clip is
    // the part of the widget that shows.
    virtual void PaintWhole(QPainter& painter) = 0;
    // Paints what changed since the widget was last painted, over an image that holds that last
    // paint, and answers the part painted (a null rectangle: the whole widget).
    virtual QRect PaintChange(QPainter& painter)
    {
        PaintWhole(painter);
        return {};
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
        || image->devicePixelRatio() != 1.0 || !image->isDetached() || !image->rect().contains(area.translated(at)))
        return nullptr;
    *offset = at;
    return image;
}
