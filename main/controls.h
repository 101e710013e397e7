// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "present/directpaint.h"

#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <cstdint>

class QComboBox;
class TTextStamps;

// A drop-down list that opens below itself with at most `rows` rows of `rowHeight` pixels, and
// scrolls beyond them. (Fusion opens a list as a menu over itself, as tall as all its rows.)
void SetDropDownRows(QComboBox* list, int rows, int rowHeight);

// The window's own small controls. Each setter compares before it changes anything, so a
// refresh that writes the value a control already shows costs nothing and repaints nothing.

// A control that reports a click: a press and a release of the left button inside it.
class TClickable : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A static text: a coloured box with an optional border and a caption. Chips, swatches and the
// colour name are static texts. Tag carries a chip's held flag.
class TStaticText : public TClickable, public TDirectPaint
{
    Q_OBJECT
public:
    enum class Border { None, Single, Sunken };

    TStaticText(QWidget* parent, const QString& name);

    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color);
    Border BorderStyle() const { return border_; }
    void SetBorderStyle(Border border);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    std::uint32_t FontColor() const { return fontColor_; }
    void SetFontColor(std::uint32_t color);
    void SetAlignment(Qt::Alignment alignment);

    int Tag = 0;
    void PaintWhole(QPainter& p) override;
    // A box without a caption is filled by the screen itself when it can, else straight into
    // the image.
    std::optional<QRect> PaintChange(TPaintTarget& target) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The box and its edge as solid rectangles, in the order they are painted.
    template <typename Fill> void Fills(const QRect& r, Fill fill) const;
    std::vector<ScreenFill> shownFills_; // what the screen last drew of the box (none: unknown)
    std::vector<ScreenFill> fills_;
    std::vector<ScreenRect> shownClip_;
    std::uint32_t color_ = 0xFFFFFFu;
    std::uint32_t fontColor_ = 0;
    Border border_ = Border::None;
    QString caption_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

// A group box that draws its own etched frame and caption, so that it looks the same under
// every style; Tag keeps the height a closed panel returns to.
class TGroupBox : public QWidget
{
    Q_OBJECT
public:
    TGroupBox(QWidget* parent, const QString& name, const QString& caption);
    QString Caption() const { return caption_; }
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// The 9 x 9 toggle of a panel: a blue round button with a white chevron, pointing up while the
// panel is open (glyph 1) and down while it is closed (glyph 0). Tag is 1 while closed.
class TToggleImage : public TClickable
{
    Q_OBJECT
public:
    TToggleImage(QWidget* parent, const QString& name);
    int Glyph() const { return glyph_; }
    void SetGlyph(int glyph);
    int Tag = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int glyph_ = 1;
};

// The status bar: one centred line that reads and works as a link.
class TLinkBar : public TClickable
{
    Q_OBJECT
public:
    TLinkBar(QWidget* parent, const QString& name, const QString& text);
    QString Text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// An edit that reports what the user changes in it: at the release of a key that changed its
// text (the auto-repeat of a held key counts as one press, as on the desktops users know), or at
// once for a change that comes without a key (the context menu's paste, the middle button, a drop).
// A key release that leaves the text as the program or the last report left it is not reported.
//
// The readouts change on every tick while the pointer moves, and handing a text to the line
// editor (its layout, its undo state, its signals) costs more than the rest of the tick. So while
// nobody works in the edit, a new text is only kept and painted by the edit itself, exactly where
// the line editor would draw it; the line editor takes it over as soon as the user comes to the
// field (focus, a click, a key, a menu, a drag) or an assistive tool is listening. text(),
// setText() and selectAll() of this class see that kept text.
class TEdit : public QLineEdit, public TDirectPaint
{
    Q_OBJECT
public:
    TEdit(QWidget* parent, const QString& name, int maxLength);
    // Sets the text only when it differs, so that the caret and the selection stay put.
    void SetTextIfChanged(const QString& text);
    QString text() const { return deferred_ ? shown_ : QLineEdit::text(); }
    void setText(const QString& text);
    void selectAll();
    // True while the edit paints a text the line editor has not been given yet.
    bool Deferred() const { return deferred_; }
    // Paints the kept text; an edit whose line editor has the text repaints through the toolkit.
    void PaintWhole(QPainter& p) override;
    // A new kept text changes the inside of the frame only; there its characters are copied in
    // when the font's copies match the toolkit's drawing, and over the kept text this edit drew
    // there last, only from the first character that differs.
    std::optional<QRect> PaintChange(TPaintTarget& target) override;

signals:
    void edited();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Commit();
    void ReportEdit();
    void PaintFrame(QPainter& p) const;
    // Where the line editor puts a text of this width and line height, in the contents rectangle.
    QPoint TextPen(
        const QRect& contents, int textWidth, int lineHeight, int ascent, int minRightBearing) const;

    static constexpr int kFrame = 2;
    QString shown_;
    bool deferred_ = false;
    QString settled_; // the text as the program set it or as last reported
    bool inKeyPress_ = false;
    const TTextStamps* stamps_ = nullptr; // the copies of the characters in this font and palette
    bool stampsLooked_ = false;
    QImage::Format stampsFormat_ = QImage::Format_Invalid;
    int stampsScale_ = 0;
    // What the edit's copies drew last and where, while no paint of the toolkit came after it.
    bool drawn_ = false;
    QString drawnText_;
    QPoint drawnPen_; // in the image
};
