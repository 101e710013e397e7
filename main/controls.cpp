// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/controls.h"

#include "magnifier/magnifier.h"
#include "present/textstamps.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

// One ring of a frame, a pixel wide, along the inside of r: one colour on the top and left edges,
// another on the bottom and right, as four filled rectangles (filled rectangles cost far less than
// drawn lines, and these frames are repainted whenever a chip or a field changes).
template <typename Fill> void edgeRects(const QRect& r, Fill fill)
{
    fill(QRect(r.left(), r.top(), r.width() - 1, 1), true);
    fill(QRect(r.left(), r.top(), 1, r.height() - 1), true);
    fill(QRect(r.left(), r.bottom(), r.width(), 1), false);
    fill(QRect(r.right(), r.top(), 1, r.height()), false);
}

void drawEdge(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    edgeRects(r, [&](const QRect& edge, bool first) { p.fillRect(edge, first ? topLeft : bottomRight); });
}

void drawSunken(QPainter& p, const QRect& r, const QPalette& pal)
{
    drawEdge(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
}

// The same, written straight into a 32-bit image, for opaque colours.
void fillPixels(QImage& image, const QRect& r, QRgb color)
{
    uchar* const bits = image.bits(); // once: each scanLine() would ask whether to detach
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * image.bytesPerLine());
        std::fill(row + r.left(), row + r.right() + 1, color);
    }
}

} // namespace

void TClickable::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TClickable::mouseReleaseEvent(QMouseEvent* event)
{
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TStaticText::TStaticText(QWidget* parent, const QString& name)
    : TClickable(parent)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TStaticText::SetColor(std::uint32_t color)
{
    if (color == color_)
        return;
    color_ = color;
    Repaint(this);
}

void TStaticText::SetBorderStyle(Border border)
{
    if (border == border_)
        return;
    border_ = border;
    Repaint(this);
}

void TStaticText::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Repaint(this);
}

void TStaticText::SetFontColor(std::uint32_t color)
{
    if (color == fontColor_)
        return;
    fontColor_ = color;
    Repaint(this);
}

void TStaticText::SetAlignment(Qt::Alignment alignment)
{
    alignment_ = alignment;
    Repaint(this);
}

void TStaticText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintWhole(p);
}

template <typename Fill> void TStaticText::Fills(const QRect& r, Fill fill) const
{
    fill(r, ColorRefToRgb(color_));
    if (border_ == Border::Single) {
        const QRgb black = ColorRefToRgb(clBlack);
        edgeRects(r, [&](const QRect& edge, bool) { fill(edge, black); });
    } else if (border_ == Border::Sunken) {
        const QRgb dark = palette().color(QPalette::Dark).rgb();
        const QRgb light = palette().color(QPalette::Light).rgb();
        edgeRects(r, [&](const QRect& edge, bool first) { fill(edge, first ? dark : light); });
    }
}

std::optional<QRect> TStaticText::PaintChange(TPaintTarget& target)
{
    if (!caption_.isEmpty()) {
        PaintWhole(target.Painter());
        return std::nullopt;
    }
    // the frame's rules are a window pixel wide: as many device pixels as the scale
    if (PixelPresenter* output = target.Output()) {
        fills_.clear();
        Fills(rect(), [this, &target](const QRect& r, QRgb rgb) {
            fills_.push_back({ TPaintTarget::ScreenRectOf(target.DeviceRect(r)), rgb });
        });
        // A new colour in the same place and frame: the screen keeps the frame it drew last, and
        // only the inside goes again (one request instead of one for each colour of the frame).
        const bool frameShown = border_ != Border::None && shownFills_.size() == fills_.size()
            && fills_.front().rect == shownFills_.front().rect
            && std::equal(fills_.begin() + 1, fills_.end(), shownFills_.begin() + 1);
        shownFills_.swap(fills_);
        if (frameShown) {
            fills_.assign(1,
                { TPaintTarget::ScreenRectOf(target.DeviceRect(rect().adjusted(1, 1, -1, -1))),
                    shownFills_.front().rgb });
        }
        target.VisibleOnScreen(shownClip_);
        if (output->PresentFills(target.Window(), shownClip_, frameShown ? fills_ : shownFills_)) {
            target.ShownOnScreen();
            return QRect();
        }
    }
    shownFills_.clear();
    QPoint at;
    QImage* image = target.Image(&at);
    if (!image) {
        PaintWhole(target.Painter());
        return std::nullopt;
    }
    Fills(rect(),
        [image, &target](const QRect& r, QRgb rgb) { fillPixels(*image, target.DeviceRect(r), rgb); });
    return rect();
}

void TStaticText::PaintWhole(QPainter& p)
{
    shownFills_.clear(); // the fills the screen drew are painted over
    const QRect r = rect();
    p.fillRect(r, QColor(ColorRefToRgb(color_)));
    QRect inner = r;
    if (border_ == Border::Single) {
        const QColor black(ColorRefToRgb(clBlack));
        drawEdge(p, r, black, black);
        inner = r.adjusted(1, 1, -1, -1);
    } else if (border_ == Border::Sunken) {
        drawSunken(p, r, palette());
        inner = r.adjusted(1, 1, -1, -1);
    }
    if (!caption_.isEmpty()) {
        p.setPen(QColor(ColorRefToRgb(fontColor_)));
        p.setFont(font());
        p.drawText(inner, static_cast<int>(alignment_) | Qt::TextSingleLine, caption_);
    }
}

TGroupBox::TGroupBox(QWidget* parent, const QString& name, const QString& caption)
    : QWidget(parent)
    , caption_(caption)
{
    setObjectName(name);
}

void TGroupBox::paintEvent(QPaintEvent* event)
{
    const QFontMetrics fm(font());
    // a box closed to its caption line is shorter than the caption's font: the caption goes up
    // so that its descenders stay inside the box
    const int lift = std::max(0, fm.height() - height());
    const int top = fm.height() / 2 - lift;
    const QRect r = rect();
    // A refresh of the controls inside repaints the box beneath them; only a paint that reaches
    // the frame or the caption draws them.
    const QRect inner = r.adjusted(2, top + 2, -2, -2);
    if (inner.contains(event->rect()))
        return;
    QPainter p(this);
    // an etched line: a shadow with a highlight one pixel below and right
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(QRect(r.left(), r.top() + top, r.width() - 2, r.height() - top - 2));
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.left() + 1, r.top() + top + 1, r.right() - 2, r.top() + top + 1);
    p.drawLine(r.left() + 1, r.top() + top + 1, r.left() + 1, r.bottom() - 2);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top() + top, r.right(), r.bottom());

    const QRect textRect(8, -lift, fm.horizontalAdvance(caption_), fm.height());
    if (!event->region().intersects(textRect))
        return;
    p.fillRect(textRect, palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
}

TToggleImage::TToggleImage(QWidget* parent, const QString& name)
    : TClickable(parent)
{
    setObjectName(name);
    setToolTip(tr("Click to Toggle Panel"));
}

void TToggleImage::SetGlyph(int glyph)
{
    if (glyph == glyph_)
        return;
    glyph_ = glyph;
    update();
}

void TToggleImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // a round blue button, lit from the top left; nothing is drawn outside the circle
    QRadialGradient fill(QPointF(3.2, 2.8), 6.5);
    fill.setColorAt(0.0, QColor(120, 170, 255));
    fill.setColorAt(1.0, QColor(0, 60, 190));
    p.setPen(QPen(QColor(0, 40, 140), 0.8));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.4, 0.4, 8.2, 8.2));
    QPainterPath chevron;
    if (glyph_ == 1) { // open: points up
        chevron.moveTo(2.4, 5.6);
        chevron.lineTo(4.5, 3.5);
        chevron.lineTo(6.6, 5.6);
    } else { // closed: points down
        chevron.moveTo(2.4, 3.6);
        chevron.lineTo(4.5, 5.7);
        chevron.lineTo(6.6, 3.6);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevron);
}

TLinkBar::TLinkBar(QWidget* parent, const QString& name, const QString& text)
    : TClickable(parent)
    , text_(text)
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setToolTip(text);
}

void TLinkBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Window));
    drawSunken(p, r.adjusted(0, 2, 0, 0), palette());
    p.setPen(QColor(ColorRefToRgb(clBlack)));
    p.setFont(font());
    p.drawText(r.adjusted(1, 3, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

TEdit::TEdit(QWidget* parent, const QString& name, int maxLength)
    : QLineEdit(parent)
{
    setObjectName(name);
    setMaxLength(maxLength);
    // edits are reached by a click, not by Tab
    setFocusPolicy(Qt::ClickFocus);
    // The edit draws its own flat sunken frame around the style's plain panel: on every tick
    // several fields change, and a styled frame costs more to draw than the text inside it.
    setFrame(false);
    setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    // the panel and the frame cover every pixel, so nothing beneath repaints with the text
    setAttribute(Qt::WA_OpaquePaintEvent);
    // a key's change is reported at its release; a paste by the menu or the middle button at once
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!inKeyPress_)
            ReportEdit();
    });
}

void TEdit::PaintFrame(QPainter& p) const
{
    const QPalette& pal = palette();
    // the two rings of a classic sunken edge
    drawEdge(p, rect(), pal.color(QPalette::Mid), pal.color(QPalette::Light));
    drawEdge(p, rect().adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
}

void TEdit::paintEvent(QPaintEvent* event)
{
    drawn_ = false; // the toolkit paints over what the copies drew
    if (!deferred_) {
        QLineEdit::paintEvent(event);
        QPainter p(this);
        PaintFrame(p);
        return;
    }
    QPainter p(this);
    PaintWhole(p);
}

// The line editor's own placement: its contents rectangle; a line two pixels in from either side,
// centred in the height; a text that fits shown from its start, one that does not scrolled so
// that its end (where the caret of a new text stands) is in view.
QPoint TEdit::TextPen(const QRect& r, int textWidth, int lineHeight, int ascent, int minRightBearing) const
{
    const QRect line(r.x() + 2, r.y() + (r.height() - lineHeight + 1) / 2, r.width() - 4, lineHeight);
    const int widthUsed = textWidth + 1 + std::max(0, -minRightBearing);
    const int scroll = widthUsed <= line.width() ? 0 : textWidth - line.width() + 1;
    return { line.x() - scroll, line.y() + ascent };
}

void TEdit::PaintWhole(QPainter& p)
{
    if (!deferred_) {
        update();
        return;
    }
    const QPalette& pal = palette();
    const QRect r = contentsRect();
    p.fillRect(r, pal.brush(QPalette::Base));
    const QFontMetrics fm = fontMetrics();
    const int lineHeight = std::max(fm.boundingRect(shown_).height(), fm.height());
    const QPoint pen
        = TextPen(r, fm.horizontalAdvance(shown_), lineHeight, fm.ascent(), fm.minRightBearing());
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setFont(font());
    p.setPen(pal.color(QPalette::Text));
    p.drawText(pen, shown_);
    p.restore();
    PaintFrame(p);
}

std::optional<QRect> TEdit::PaintChange(TPaintTarget& target)
{
    const QRect r = contentsRect();
    QPoint at;
    QImage* image = deferred_ ? target.Image(&at) : nullptr;
    const QPalette& pal = palette();
    if (image && (!stampsLooked_ || stampsFormat_ != image->format() || stampsScale_ != target.Scale())) {
        // once for each font, palette, scale and kind of image the edit paints on
        stampsLooked_ = true;
        stampsFormat_ = image->format();
        stampsScale_ = target.Scale();
        stamps_ = pal.brush(QPalette::Base).style() == Qt::SolidPattern
            ? TTextStamps::For(font(), pal.color(QPalette::Text).rgb(), pal.color(QPalette::Base).rgb(),
                image->format(), target.Scale())
            : nullptr;
    }
    const TTextStamps* stamps = image ? stamps_ : nullptr; // the set for this image, looked up above
    if (!stamps || !stamps->Covers(shown_)) {
        drawn_ = false;
        PaintWhole(target.Painter());
        return std::nullopt;
    }
    const QRect inside = r.translated(at);
    const QPoint pen
        = TextPen(r, stamps->Width(shown_), stamps->Height(), stamps->Ascent(), stamps->MinRightBearing())
        + at;
    QRect changed;
    if (drawn_ && drawnPen_ == pen) {
        changed = stamps->Redraw(*image, pen.x(), pen.y(), drawnText_, shown_, inside).translated(-at);
    } else {
        fillPixels(*image, target.DeviceRect(r), pal.color(QPalette::Base).rgb());
        stamps->Draw(*image, pen.x(), pen.y(), shown_, inside);
        changed = r;
    }
    drawn_ = true;
    drawnText_ = shown_;
    drawnPen_ = pen;
    return changed;
}

void TEdit::SetTextIfChanged(const QString& text)
{
    if (this->text() == text)
        return;
    // (no focus proxy and no graphics view here: the focused widget is this one or another)
    if (QApplication::focusWidget() == this || QAccessible::isActive()) {
        setText(text);
        return;
    }
    shown_ = text;
    settled_ = text;
    deferred_ = true;
    Repaint(this);
}

void TEdit::setText(const QString& text)
{
    deferred_ = false;
    QLineEdit::setText(text);
    settled_ = QLineEdit::text(); // as the field's length holds it
}

void TEdit::selectAll()
{
    Commit();
    QLineEdit::selectAll();
}

void TEdit::Commit()
{
    if (!deferred_)
        return;
    deferred_ = false;
    QLineEdit::setText(shown_);
}

bool TEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        stampsLooked_ = false;
        drawn_ = false;
        break;
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::DragEnter:
    case QEvent::Drop:
        Commit();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    inKeyPress_ = true;
    QLineEdit::keyPressEvent(event);
    inKeyPress_ = false;
}

void TEdit::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        ReportEdit();
}

void TEdit::ReportEdit()
{
    if (text() == settled_)
        return;
    settled_ = text();
    emit edited();
}

namespace
{

// The list drops below the box and keeps to the rows it is given.
class TDropDownStyle : public QProxyStyle
{
public:
    // over a style of its own of the application's kind (a proxy owns its base)
    TDropDownStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

class TRowDelegate : public QStyledItemDelegate
{
public:
    TRowDelegate(int rowHeight, QObject* parent)
        : QStyledItemDelegate(parent)
        , rowHeight_(rowHeight)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_ };
    }

private:
    int rowHeight_;
};

} // namespace

void SetDropDownRows(QComboBox* list, int rows, int rowHeight)
{
    auto* style = new TDropDownStyle;
    style->setParent(list);
    list->setStyle(style);
    list->setItemDelegate(new TRowDelegate(rowHeight, list));
    list->setMaxVisibleItems(rows);
}
