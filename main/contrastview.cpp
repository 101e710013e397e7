// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/contrastview.h"

#include "colorconvert/colorformats.h"
#include "main/fontfamily.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>

#include <tuple>
#include <utility>

namespace
{

// A colour reference holds red in its lowest byte, the reverse of QRgb, so the channels are taken
// apart: 0x578B2E becomes red 46, green 139, blue 87. Passing the number straight to QColor would
// swap red and blue.
QColor qcolor(std::uint32_t color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
        static_cast<int>((color >> 16) & 0xFF));
}

// Sizes are in pixels, not points, to match the fixed pixel height and offsets the sample is drawn
// with.
QFont arial(int pixels, bool bold = false)
{
    QFont f(InstalledFamily(QStringLiteral("Arial")));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The result is markup, so it belongs in a label set to rich text. The level is inserted unescaped
// and must be plain Latin-1 text such as "AA".
QString verdict(const char* level, bool pass)
{
    return QStringLiteral("%1 <span style=\"color:%2\">%3</span>")
        .arg(QLatin1String(level), pass ? QStringLiteral("#006400") : QStringLiteral("#B00000"),
            pass ? TContrastView::tr("pass") : TContrastView::tr("fail"));
}

// "#2E8B58 ≈ SeaGreen", or the name alone when it is the colour's own.
QString described(std::uint32_t color)
{
    const NearestName n = NearestColorName(color);
    const QString name = QString::fromUtf8(n.name.data(), static_cast<qsizetype>(n.name.size()));
    return QString::fromStdString(FormatColor(color, ColorFormat::HashHex))
        + (n.exact ? QStringLiteral(" ") : QStringLiteral(" \u2248 ")) + name;
}

} // namespace

TContrastSample::TContrastSample(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pntContrastSample"));
    setFixedHeight(34);
}

void TContrastSample::SetColors(std::uint32_t text, std::uint32_t background)
{
    // The colours start as black on white, so setting that pair first changes nothing; the first
    // paint draws it anyway.
    if (text == text_ && background == background_)
        return;
    text_ = text;
    background_ = background;
    update();
}

void TContrastSample::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), qcolor(background_));
    p.setPen(qcolor(0x808080));
    // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and height;
    // without the -1 the right and bottom lines would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(qcolor(text_));
    p.setFont(arial(24, true));
    p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Aa"));
    p.setFont(arial(11));
    // The small text starts at 52, which leaves the 44 pixels from 8 on for the large "Aa".
    p.drawText(rect().adjusted(52, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("Text on the background"));
}

// The owner is the QObject parent and so deletes the view; the sample and the labels are in turn
// children of the view.
TContrastView::TContrastView(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmContrast"));
    setWindowTitle(tr("Contrast"));
    // the keys stay with the main window, where the chips and Ctrl+G are
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(arial(11));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    sample_ = new TContrastSample(this);
    grid->addWidget(sample_, 0, 0, 1, 2);
    const auto label = [this](const char* name, const QFont& font = arial(11)) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        // Plain text is the default here so that names are shown literally; the two labels that
        // take verdict() markup are switched to rich text below.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    // a caption in the first column, its value in the second
    const auto row = [&](int at, const char* captionName, const QString& caption, const char* valueName,
                         const QFont& valueFont = arial(11)) {
        QLabel* c = label(captionName);
        c->setText(caption);
        QLabel* value = label(valueName, valueFont);
        grid->addWidget(c, at, 0);
        grid->addWidget(value, at, 1);
        // Both labels are returned, though only the APCA row needs its caption, for the tooltip;
        // the other rows take just the value.
        return std::pair { c, value };
    };
    ratio_
        = row(1, "lblContrastWcag", QStringLiteral("WCAG 2.2"), "lblContrastRatio", arial(16, true)).second;
    normal_ = row(2, "lblContrastNormalCaption", tr("Normal text"), "lblContrastNormal").second;
    normal_->setTextFormat(Qt::RichText);
    large_ = row(3, "lblContrastLargeCaption", tr("Large text"), "lblContrastLarge").second;
    large_->setTextFormat(Qt::RichText);
    QLabel* apca;
    // std::tie assigns to a local and a member in one step, which a structured binding could not
    // do, as it only declares new names.
    std::tie(apca, apca_) = row(4, "lblContrastApcaCaption", tr("APCA (draft)"), "lblContrastApca");
    apca->setToolTip(tr("APCA-W3 0.0.98G lightness contrast, a draft method that is not yet a "
                        "standard: positive for dark text on light, negative for light on dark"));
    textColor_ = row(5, "lblContrastTextCaption", tr("Text"), "lblContrastText").second;
    backgroundColor_
        = row(6, "lblContrastBackgroundCaption", tr("Background"), "lblContrastBackground").second;
    grid->setColumnStretch(1, 1);
    // A fixed width keeps the window from growing and shrinking as names of different length come
    // and go.
    setFixedWidth(250);
}

void TContrastView::SetText(QLabel* label, const QString& text)
{
    // text() returns the string as it was set, markup included, so the comparison also works for
    // the rich text labels and spares them a new layout.
    if (label->text() != text)
        label->setText(text);
}

void TContrastView::ShowPair(std::uint32_t text, std::uint32_t background, const QString& backgroundName)
{
    // Masked before the comparison, so two values that differ only in the top byte count as the
    // same pair.
    text &= 0xFFFFFFu;
    background &= 0xFFFFFFu;
    // shown_ is needed because the stored colours start at 0: black on black with an empty name
    // would otherwise pass as already shown. The name is compared too, since two chips can hold
    // the same colour and the label must still change from "chip 3" to "chip 7".
    if (shown_ && text == text_ && background == background_ && backgroundName == backgroundName_)
        return;
    sample_->SetColors(text, background);
    const double ratio = ContrastRatio(text, background);
    // The levels are judged on the ratio itself, not on the text made from it for display.
    const WcagLevels levels = WcagLevelsOf(ratio);
    SetText(ratio_, QString::fromStdString(ContrastRatioText(ratio)));
    SetText(normal_,
        verdict("AA", levels.aaNormal) + QStringLiteral("&nbsp;&nbsp;") + verdict("AAA", levels.aaaNormal));
    SetText(large_,
        verdict("AA", levels.aaLarge) + QStringLiteral("&nbsp;&nbsp;") + verdict("AAA", levels.aaaLarge));
    // One decimal, with the sign kept: -45.68 reads "Lc -45.7".
    SetText(apca_, QStringLiteral("Lc %1").arg(ApcaContrast(text, background), 0, 'f', 1));
    SetText(textColor_, described(text));
    SetText(backgroundColor_, backgroundName + QStringLiteral(", ") + described(background));
    // Recorded last, these values are what the next call is compared with.
    shown_ = true;
    text_ = text;
    background_ = background;
    backgroundName_ = backgroundName;
}

void TContrastView::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closing only hides the view, so the receiver can show it again later. The signal goes out
    // for an accepted close event and not for a plain hide(), which lets the owner hide the view
    // without being told that the user closed it.
    if (event->isAccepted())
        emit closedByUser();
}
