// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/directpaint.h"
#include "present/pixelpresenter.h"

#include <QRect>
#include <QRegion>

#include <utility>
#include <vector>

class QImage;
class QWindow;

// Shows the widgets that change during one refresh of a window without the toolkit's repaint:
// each is painted into the window's own image (the toolkit's backing store, so that everything
// the toolkit paints or shows later agrees with it) and its rectangle goes to the screen at once,
// in one flush for the whole refresh, with no reply to wait for.
//
// Through the toolkit every moving tick would be a repaint pass over each changed widget, a put
// of the window's image and a round trip to learn that the server is done with it, which wakes
// the toolkit's event thread and then the main loop once more. When anything is amiss (no
// window on the screen, an image the screen cannot take, a screen that does not show pixels
// itself, plain paint asked for) the widgets are left to the toolkit's repaint as usual.
class TPresenter : public TFrameSink
{
public:
    // output may be null: everything then repaints through the toolkit.
    TPresenter(PixelPresenter* output, QWidget& window);

    // One refresh: the widgets that change between Open and Close are taken and shown at Close.
    void Open();
    void Close();
    bool IsOpen() const { return inFrame_; }
    bool Take(QWidget* widget, TDirectPaint* paint) override;
    // A widget of the window moved, changed size, showed, hid or changed its stacking: where each
    // widget is and what of it shows is looked up afresh.
    void LayoutChanged() { places_.clear(); }
    // A widget that the screen drew itself (an enlarged view) is behind in the window's image;
    // before the toolkit shows anything of that image (an expose), it is painted there again.
    void Settle();

    // The same as a scope.
    class Frame
    {
    public:
        explicit Frame(TPresenter& presenter)
            : presenter_(presenter)
        {
            presenter_.Open();
        }
        ~Frame() { presenter_.Close(); }
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

    private:
        TPresenter& presenter_;
    };

private:
    QImage* WindowImage() const;
    void LeaveToToolkit();
    void Flush();
    // Paints the taken widgets into the window's image, the screen drawing those it can when
    // presenting (their rectangles of the window that changed are kept in shown_); answers the
    // image, nullptr when nothing was painted.
    QImage* PaintTaken(bool presenting);
    void MergeShown();

    PixelPresenter* output_;
    QWidget& window_;
    bool open_ = false;
    bool inFrame_ = false; // between Open and Close, whether or not widgets can be taken
    struct Place {
        QWidget* widget;
        QPoint at; // in the window
        QRegion visible; // in the widget
        QRect bounds; // of visible, empty when nothing shows
        bool whole;
    };
    const Place& PlaceOf(QWidget* widget);

    std::vector<std::pair<QWidget*, TDirectPaint*>> taken_;
    std::vector<std::pair<QWidget*, TDirectPaint*>> behind_; // what the screen drew, not the image
    std::vector<QRect> shown_;
    std::vector<QRect> behindRects_; // of behind_, in the window, while shown_ is merged
    mutable const QWindow* alphaOf_ = nullptr; // the window whose format was looked at
    mutable bool alpha_ = false; // and whether it is see-through
    std::vector<Place> places_;
};
