// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "present/presenter.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

TPresenter::TPresenter(PixelPresenter* output, QWidget& window)
    : output_(output)
    , window_(window)
{
}

void TPresenter::Open()
{
    inFrame_ = true;
    // at a scale that is not a whole number a window pixel has no whole device pixels to write
    const qreal scale = window_.devicePixelRatio();
    open_ = output_ && !PlainPaint() && window_.testAttribute(Qt::WA_WState_Created) && scale >= 1.0
        && scale == std::round(scale) && output_->CanPresent(static_cast<std::uint32_t>(window_.winId()));
}

bool TPresenter::Take(QWidget* widget, TDirectPaint* paint)
{
    if (!open_)
        return false;
    if (std::find_if(taken_.begin(), taken_.end(), [widget](const auto& t) { return t.first == widget; })
        == taken_.end())
        taken_.emplace_back(widget, paint);
    return true;
}

// The toolkit's image of the window, when it is one that can be painted and shown as it is: a
// 32-bit image of the window's size at the window's whole-number scale, of a window that is on
// the screen. At a scale above 1 the toolkit makes the image anew at each beginPaint: it is
// asked for again after that.
QImage* TPresenter::WindowImage() const
{
    if (!window_.testAttribute(Qt::WA_WState_Created) || !window_.isVisible())
        return nullptr;
    const QWindow* handle = window_.windowHandle();
    QBackingStore* store = window_.backingStore();
    if (!handle || !handle->isExposed() || !store)
        return nullptr;
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    // a see-through window's image is wiped before every paint: nothing could be drawn over it
    const qreal scale = image->devicePixelRatio();
    if (handle != alphaOf_) {
        // a window's format is fixed when it is made: looked at once (a copy of it allocates)
        alphaOf_ = handle;
        alpha_ = handle->format().hasAlpha();
    }
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        || scale != window_.devicePixelRatio() || scale != std::round(scale)
        || !image->rect().contains(QRect(QPoint(0, 0), window_.size() * qRound(scale))) || alpha_)
        return nullptr;
    return image;
}

// What of a widget shows: the toolkit's visible region, less every sibling stacked above it (or
// above one of its parents), see-through or not, since the toolkit paints those after it.
const TPresenter::Place& TPresenter::PlaceOf(QWidget* widget)
{
    for (const Place& p : places_)
        if (p.widget == widget)
            return p;
    QRegion visible = widget->isVisible() ? widget->visibleRegion() : QRegion();
    for (QWidget* level = widget; !visible.isEmpty() && level != &window_ && level->parentWidget();
         level = level->parentWidget()) {
        QWidget* parent = level->parentWidget();
        const QPoint offset = widget->mapTo(parent, QPoint(0, 0));
        bool above = false;
        for (QObject* child : parent->children()) {
            if (child == level) {
                above = true;
                continue;
            }
            if (!above || !child->isWidgetType())
                continue;
            const auto* sibling = static_cast<QWidget*>(child);
            if (sibling->isVisible() && !sibling->isWindow())
                visible -= QRegion(sibling->geometry()).translated(-offset);
        }
    }
    places_.push_back({ widget, widget->mapTo(&window_, QPoint(0, 0)), visible, visible.boundingRect(),
        visible == QRegion(widget->rect()) });
    return places_.back();
}

void TPresenter::LeaveToToolkit()
{
    for (const auto& [widget, paint] : taken_)
        widget->update();
    taken_.clear();
}

QImage* TPresenter::PaintTaken(bool presenting)
{
    shown_.clear();
    // The toolkit is told of the paint, so that it shows these pixels too when it next shows
    // that part of the window (on a server without shared memory it keeps a copy there).
    QRect painted;
    for (const auto& [widget, paint] : taken_) {
        const Place& place = PlaceOf(widget);
        painted |= place.bounds.translated(place.at);
    }
    if (painted.isEmpty())
        return nullptr;
    QBackingStore* const store = window_.backingStore();
    // An image with an alpha channel (on Wayland, an opaque window's too) is wiped where a paint
    // begins, and a widget here may paint only what changed in it: nothing is named then, and
    // the image keeps what it holds.
    const QPaintDevice* const before = store->paintDevice();
    const bool wipes = before && before->devType() == QInternal::Image
        && static_cast<const QImage*>(before)->hasAlphaChannel();
    store->beginPaint(wipes ? QRegion() : QRegion(painted));
    QImage* const image = WindowImage();
    if (!image) {
        store->endPaint();
        return nullptr;
    }
    {
        std::optional<QPainter> painter; // only when a widget asks for one
        PixelPresenter* const output = presenting ? output_ : nullptr;
        const auto window = static_cast<std::uint32_t>(window_.winId());
        for (const auto& [widget, paint] : taken_) {
            const Place& place = PlaceOf(widget);
            if (place.bounds.isEmpty())
                continue;
            // the part that shows: nothing of a sibling above the widget is painted over
            TPaintTarget target(*image, painter, place.at, place.visible, place.whole, output, window);
            const std::optional<QRect> changed = paint->PaintChange(target);
            const auto behind = std::find_if(
                behind_.begin(), behind_.end(), [w = widget](const auto& b) { return b.first == w; });
            if (target.WasShownOnScreen()) {
                if (behind == behind_.end())
                    behind_.emplace_back(widget, paint);
            } else if (behind != behind_.end()) {
                behind_.erase(behind);
            }
            // only what of the widget shows: the bounds of a partly covered one take in pixels
            // of the widgets above it, which the screen may have drawn and the image not
            const QRect show = changed ? *changed & place.bounds : place.bounds;
            if (show.isEmpty())
                continue;
            if (place.whole) {
                shown_.push_back(show.translated(place.at));
                continue;
            }
            for (const QRect& r : place.visible& show)
                shown_.push_back(r.translated(place.at));
        }
    }
    store->endPaint();
    return image;
}

void TPresenter::Settle()
{
    if (behind_.empty() || inFrame_)
        return;
    if (!WindowImage())
        return; // the toolkit paints the whole window when it shows again
    taken_.swap(behind_);
    behind_.clear();
    PaintTaken(false);
    taken_.clear();
}

// Rectangles that lie close together go to the screen as one: each put is a request of its own
// for the server, and the readouts' fields sit in a tight grid. A merged rectangle takes in a
// little more of the window's image, never what of it is behind (what the screen drew itself).
void TPresenter::MergeShown()
{
    constexpr long kSlack = 512; // pixels of the window a merge may add: a few fields' gaps
    if (shown_.size() < 2)
        return;
    behindRects_.clear();
    for (const auto& [widget, paint] : behind_)
        behindRects_.push_back(QRect(PlaceOf(widget).at, widget->size()));
    const auto area = [](const QRect& r) { return static_cast<long>(r.width()) * r.height(); };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            for (std::size_t j = i + 1; j < shown_.size(); ++j) {
                const QRect u = shown_[i] | shown_[j];
                if (area(u) - area(shown_[i]) - area(shown_[j]) + area(shown_[i] & shown_[j]) > kSlack)
                    continue;
                if (std::any_of(behindRects_.begin(), behindRects_.end(),
                        [&u](const QRect& r) { return r.intersects(u); }))
                    continue;
                shown_[i] = u;
                shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                j = i; // the grown rectangle may now take in one looked at before
            }
        }
    }
}

void TPresenter::Close()
{
    inFrame_ = false;
    open_ = false;
    if (taken_.empty()) {
        Flush();
        return;
    }
    QImage* image = WindowImage() ? PaintTaken(true) : nullptr;
    if (!image) {
        LeaveToToolkit();
        Flush();
        return;
    }
    MergeShown();
    if (output_->FlushesToolkitImage()) {
        QRegion region;
        for (const QRect& shown : shown_)
            region += shown;
        window_.backingStore()->flush(region, window_.windowHandle());
        taken_.clear();
        Flush();
        return;
    }
    const auto window = static_cast<std::uint32_t>(window_.winId());
    const int scale = qRound(image->devicePixelRatio());
    for (const QRect& shown : shown_) {
        const QRect r(shown.topLeft() * scale, shown.size() * scale);
        const std::uint8_t* first = image->constBits() + static_cast<qsizetype>(r.y()) * image->bytesPerLine()
            + static_cast<qsizetype>(r.x()) * 4;
        if (!output_->PresentImage(window, r.x(), r.y(), r.width(), r.height(), first,
                static_cast<std::size_t>(image->bytesPerLine()))) {
            LeaveToToolkit();
            break;
        }
    }
    taken_.clear();
    Flush();
}

void TPresenter::Flush()
{
    if (output_)
        output_->Flush();
}
