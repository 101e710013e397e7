#pragma once

#include <QWidget>

class QPainter;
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
