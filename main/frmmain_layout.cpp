// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The window's form: every control with its position, size, font and look at the design size.
#include "main/frmmain.h"

#include "main/fontfamily.h"

#include <QFont>
#include <QFrame>
#include <QResizeEvent>

#include <algorithm>

namespace
{

// Sizes are in pixels, not points, so the text keeps its proportion to the fixed pixel geometry
// whatever the screen's logical DPI.
QFont pixelFont(const QString& family, int pixels, bool bold = false)
{
    QFont f(InstalledFamily(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    // the texts are Latin: skipping the shaping engine makes a changing field far cheaper to lay out
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::PreferNoShaping));
    return f;
}
QFont arial(int pixels, bool bold = false)
{
    return pixelFont(QStringLiteral("Arial"), pixels, bold);
}

void setTextColor(QWidget* w, std::uint32_t color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, QColor(ColorRefToRgb(color)));
    pal.setColor(QPalette::Text, QColor(ColorRefToRgb(color)));
    w->setPalette(pal);
}

// x and y place the top left corner; the size comes from the text, so a longer translation makes a
// wider label. The parent owns the result.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, const QFont& font,
    std::uint32_t color = clBlack)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(font);
    l->setTextFormat(Qt::PlainText);
    setTextColor(l, color);
    // Has to follow the font and the text format, because the size is measured with what is set by
    // then.
    l->adjustSize();
    l->move(x, y);
    return l;
}

// maxLength counts characters: 2 for a hex byte up to FF, 3 for a decimal one up to 255, and 6 or
// 8 for a whole colour, FFFFFF or 16777215.
TEdit* edit(QWidget* parent, const char* name, int maxLength, int x, int y, int w, int h)
{
    auto* e = new TEdit(parent, QString::fromLatin1(name), maxLength);
    e->setFont(arial(11));
    e->setGeometry(x, y, w, h);
    e->setTextMargins(0, 0, 0, 0);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(arial(11));
    b->setGeometry(x, y, w, h);
    b->setAutoDefault(false);
    return b;
}

TStaticText* staticText(QWidget* parent, const char* name, int x, int y, int w, int h,
    TStaticText::Border border, std::uint32_t color)
{
    auto* t = new TStaticText(parent, QString::fromLatin1(name));
    t->setGeometry(x, y, w, h);
    t->SetBorderStyle(border);
    t->SetColor(color);
    t->setFont(arial(9));
    return t;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(arial(11));
    c->setGeometry(x, y, 50, 16);
    // the captions of these narrow check boxes need the gap beside the box of classic desktops
    c->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
    return c;
}

// The four panels have their toggle at the same place on the caption line. The TGroupBox parent
// matters, since SetUpAccessibility casts the toggle's parent back to it.
TToggleImage* toggle(TGroupBox* parent, const char* name)
{
    auto* t = new TToggleImage(parent, QString::fromLatin1(name));
    t->setGeometry(56, 2, 9, 9);
    return t;
}

} // namespace

// Builds the controls as children of the window or of its panels, which own them through Qt. The
// order of creation counts twice: it gives the focus chain that FormDialogKey walks, and among
// overlapping siblings the later one lies on top. Coordinates are relative to the parent.
void TfrmMain::CreateControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tintwise"));
    setWindowIconText(QStringLiteral("Tintwise"));
    // Changing a window flag hides a window that is already shown, so this belongs before the
    // first show.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    // resize() takes the inner size, so the frame is taken off the outer 284 by 463. While the
    // window is hidden Qt holds the resize event back; delivered here, it would run LayoutPanels
    // before the panels exist.
    resize(284 - kFrameWidth, 463 - kFrameHeight);

    // Palettes panel
    grpPalettes = new TGroupBox(this, QStringLiteral("grpPalettes"), tr(" Palettes "));
    grpPalettes->setFont(arial(11));
    // Of this size the height lasts: LayoutPanels reads it back but replaces the width with one
    // taken from the window. The same goes for the Chips and Color panels.
    grpPalettes->resize(274, 41);
    imgTogglePalettes = toggle(grpPalettes, "imgTogglePalettes");
    cboPalettes = new QComboBox(grpPalettes);
    cboPalettes->setObjectName(QStringLiteral("cboPalettes"));
    cboPalettes->setFont(arial(9));
    cboPalettes->setGeometry(10, 15, 136, 20);
    SetDropDownRows(cboPalettes, 20, 12);
    cmdNew = button(grpPalettes, "cmdNew", tr("&New"), 150, 15, 35, 17);
    cmdEdit = button(grpPalettes, "cmdEdit", tr("&Edit"), 188, 15, 35, 17);
    cmdDelete = button(grpPalettes, "cmdDelete", tr("&Delete"), 226, 15, 38, 17);

    // Chips panel: two rows of eight
    grpChips = new TGroupBox(this, QStringLiteral("grpChips"), tr(" Chips "));
    grpChips->setFont(arial(11));
    grpChips->resize(274, 97);
    imgToggleChips = toggle(grpChips, "imgToggleChips");
    // The ninth chip starts one pixel further left than the first and is one wider, so their right
    // edges meet: 10 + 30 and 11 + 29 are both 40.
    static constexpr int kChipLeft[2][8]
        = { { 11, 43, 75, 107, 139, 171, 203, 235 }, { 10, 43, 75, 107, 139, 171, 203, 235 } };
    for (int n = 1; n <= 16; ++n) {
        // Chip 12 gives row 11 / 8 = 1 and column 11 % 8 = 3, thus left 107 and top 47.
        const int row = (n - 1) / 8;
        const int col = (n - 1) % 8;
        const int w = n == 9 ? 30 : 29;
        auto* chip = staticText(grpChips, ("txtColor" + std::to_string(n)).c_str(), kChipLeft[row][col],
            row == 0 ? 15 : 47, w, 30, n == 1 ? TStaticText::Border::Single : TStaticText::Border::Sunken,
            clWhite);
        // ClickFocus leaves the chips out of the Tab order, yet the arrow keys can step through
        // them, since FormDialogKey accepts any policy but NoFocus.
        chip->setFocusPolicy(Qt::ClickFocus);
        txtColor[static_cast<std::size_t>(n - 1)] = chip;
    }
    lblCtrlH = new QLabel(tr("Use Ctrl+G to grab a Color, keys F1, F2.. select color chips"), grpChips);
    lblCtrlH->setObjectName(QStringLiteral("lblCtrlH"));
    lblCtrlH->setTextFormat(Qt::PlainText);
    lblCtrlH->setFont(arial(9));
    lblCtrlH->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblCtrlH->setGeometry(10, 80, 254, 12);
    setTextColor(lblCtrlH, clNavy);

    // Color panel
    grpColor = new TGroupBox(this, QStringLiteral("grpColor"), tr(" Color "));
    grpColor->setFont(arial(11));
    grpColor->resize(274, 116);
    imgToggleColor = toggle(grpColor, "imgToggleColor");
    lblR = label(grpColor, "lblR", tr("Red"), 5, 30, arial(11, true), clMaroon);
    lblG = label(grpColor, "lblG", tr("Green"), 5, 51, arial(11, true), clGreen);
    lblB = label(grpColor, "lblB", tr("Blue"), 6, 72, arial(11, true), clNavy);
    lblHexDec = label(grpColor, "lblHexDec", tr("Hex  Dec"), 42, 16, arial(9), clNavy);
    lblHexDec->resize(43, 13);
    txtR = edit(grpColor, "txtR", 2, 40, 28, 22, 17);
    txtG = edit(grpColor, "txtG", 2, 40, 49, 22, 17);
    txtB = edit(grpColor, "txtB", 2, 40, 70, 22, 17);
    txtDecR = edit(grpColor, "txtDecR", 3, 65, 28, 25, 17);
    txtDecG = edit(grpColor, "txtDecG", 3, 65, 49, 25, 17);
    txtDecB = edit(grpColor, "txtDecB", 3, 65, 70, 25, 17);
    txtNamedColor = staticText(grpColor, "txtNamedColor", 101, 15, 104, 16, TStaticText::Border::None,
        RgbToColorRef(palette().color(QPalette::Window).rgb()));
    txtNamedColor->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtNamedColor->SetCaption(tr("color"));
    // Overlaps txtNamedColor, which reaches from y 15 to 31, while this starts at 28. Created
    // later, it lies on top; the other way round the name's background would cut into it.
    txtColorCurrent
        = staticText(grpColor, "txtColorCurrent", 101, 28, 58, 17, TStaticText::Border::Sunken, clWhite);
    txtDecRGB = edit(grpColor, "txtDecRGB", 8, 101, 49, 59, 17);
    txtRGB = edit(grpColor, "txtRGB", 6, 101, 70, 59, 17);
    panColorChart = new QFrame(grpColor);
    panColorChart->setObjectName(QStringLiteral("panColorChart"));
    static_cast<QFrame*>(panColorChart)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    static_cast<QFrame*>(panColorChart)->setLineWidth(1);
    panColorChart->setGeometry(161, 28, 34, 17);
    // The three swatches fill the inside of the one-pixel frame: 1 + 10 + 10 + 12 = 33 of 34
    // pixels.
    txtChipR = staticText(panColorChart, "txtChipR", 1, 1, 10, 15, TStaticText::Border::None, clWhite);
    txtChipG = staticText(panColorChart, "txtChipG", 11, 1, 10, 15, TStaticText::Border::None, clWhite);
    txtChipB = staticText(panColorChart, "txtChipB", 21, 1, 12, 15, TStaticText::Border::None, clWhite);
    // The two copy buttons differ in their Alt letter, O here and C below; with the same letter Qt
    // would treat the shortcut as ambiguous and press neither.
    cmdCopyDec = button(grpColor, "cmdCopyDec", tr("C&opy"), 161, 49, 35, 17);
    cmdCopy = button(grpColor, "cmdCopy", tr("&Copy"), 161, 70, 35, 17);
    cmdSnap = button(grpColor, "cmdSnap", tr("&Snap to Websafe"), 161, 91, 98, 17);
    cmdSnap->setEnabled(false);
    lblWebSafe = label(grpColor, "lblWebSafe", tr(" WebSafe"), 109, 93, arial(11));
    lblWebSafe->hide();
    lblHue = label(grpColor, "lblHue", tr("Hue"), 202, 31, arial(11));
    lblSaturation = label(grpColor, "lblSaturation", tr("Satur."), 202, 52, arial(11));
    lblLightness = label(grpColor, "lblLightness", tr("Light."), 202, 72, arial(11));
    txtHue = edit(grpColor, "txtHue", 3, 233, 28, 25, 17);
    txtSaturation = edit(grpColor, "txtSaturation", 3, 233, 49, 25, 17);
    txtLightness = edit(grpColor, "txtLightness", 3, 233, 70, 25, 17);
    lblHueUnit = label(grpColor, "lblHueUnit", QStringLiteral("o"), 261, 26, arial(9));
    lblSaturationUnit = label(grpColor, "lblSaturationUnit", QStringLiteral("%"), 259, 51, arial(11));
    lblLightnessUnit = label(grpColor, "lblLightnessUnit", QStringLiteral("%"), 259, 72, arial(11));
    // With no width or height nothing of it is seen, but it stays a Tab stop; hide() would take it
    // out of the keyboard's reach.
    txtToken = staticText(grpColor, "txtToken", 193, 60, 0, 0, TStaticText::Border::Sunken, clWhite);
    txtToken->setFocusPolicy(Qt::StrongFocus);

    // Magnify panel
    grpMagnify = new TGroupBox(this, QStringLiteral("grpMagnify"), tr(" Magnify "));
    grpMagnify->resize(274, 162);
    imgToggleMagnify = toggle(grpMagnify, "imgToggleMagnify");
    panMagnifyTop = new QWidget(grpMagnify);
    panMagnifyTop->setObjectName(QStringLiteral("panMagnifyTop"));
    panMagnifyTop->setGeometry(2, 15, 270, 20);
    txtHiLite = staticText(panMagnifyTop, "txtHiLite", 9, 1, 13, 13, TStaticText::Border::Sunken, clWhite);
    txtHiLite->setFocusPolicy(Qt::StrongFocus);
    chkHiLite = checkBox(panMagnifyTop, "chkHiLite", tr("Hi-&Lite"), 24, 0);
    // Agrees with SetHiLite(true) on the magnifier below, as the unchecked chkGrid does with
    // SetGrid(false).
    chkHiLite->setChecked(true);
    txtGrid = staticText(panMagnifyTop, "txtGrid", 89, 1, 13, 13, TStaticText::Border::Sunken, clWhite);
    txtGrid->setFocusPolicy(Qt::StrongFocus);
    chkGrid = checkBox(panMagnifyTop, "chkGrid", tr("&Grid"), 104, 0);
    lblMag = label(panMagnifyTop, "lblMag", tr("Magnify"), 169, 0, arial(11));
    auto* bevel = new QFrame(panMagnifyTop);
    bevel->setObjectName(QStringLiteral("bevMagnify"));
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    bevel->setGeometry(0, 18, 270, 2);
    bevMagnify = bevel;
    // A child of the group rather than of panMagnifyTop: it begins at y 11, above that strip's top
    // at 15, and a child is clipped to its parent.
    cboMagnification = new QComboBox(grpMagnify);
    cboMagnification->setObjectName(QStringLiteral("cboMagnification"));
    cboMagnification->setFont(arial(9));
    cboMagnification->setGeometry(213, 11, 38, 20);
    cboMagnification->setMaxVisibleItems(20);
    for (const char* item : { "2", "3", "4", "5", "6", "7", "10", "12", "15", "20", "35", "50" })
        cboMagnification->addItem(QString::fromLatin1(item));
    // It overlaps panMagnifyTop from y 15 to 31 and must stay above it to be seen and clicked.
    cboMagnification->raise();

    pntMagnify = new TMagnifier(screen_, grpMagnify);
    pntMagnify->setObjectName(QStringLiteral("pntMagnify"));
    pntMagnify->setGeometry(2, 35, 270, 125);
    // the magnifier's stored values, applied through its setters in this order
    pntMagnify->SetMagnification(10);
    pntMagnify->SetHiLite(true);
    pntMagnify->SetHiLiteColor(clMaroon);
    pntMagnify->SetGrid(false);
    pntMagnify->SetGridColor(clNavy);
    pntMagnify->SetCurColor(0x800000u);

    statusBar = new TLinkBar(this, QStringLiteral("statusBar"), QStringLiteral(TINTWISE_MAKER_URL));
    statusBar->setAutoFillBackground(true); // opaque over the panels of a short window
    QFont linkFont = arial(11);
    linkFont.setItalic(true);
    linkFont.setUnderline(true);
    statusBar->setFont(linkFont);

    // what changes on a moving tick goes to the screen through the presenter
    pntMagnify->SetFrameSink(&presenter_);
    // The search finds the fields that exist by now, so this loop and the next come after the last
    // control is created; one added below them would get no sink.
    for (TEdit* field : findChildren<TEdit*>())
        field->SetFrameSink(&presenter_);
    for (TStaticText* text : findChildren<TStaticText*>())
        text->SetFrameSink(&presenter_);

    LayoutPanels();
}

// Works from the window's size and the heights the top panels have now, which it leaves as they
// are, so running it again without a change gives the same result.
void TfrmMain::LayoutPanels()
{
    // a one-pixel border inside the frame; the top panels keep their heights, the Magnify panel
    // takes what is left above the status bar
    const int left = 1;
    const int w = std::max(width() - 2, 0);
    int y = 1;
    for (TGroupBox* panel : { grpPalettes, grpChips, grpColor }) {
        panel->setGeometry(left, y, w, panel->height());
        // With the design heights 41, 97 and 116, y goes from 1 to 255.
        y += panel->height();
    }
    // The Magnify panel takes what is left above the status bar, but never less than its caption
    // line, and a closed one only that: in a window shorter than the panels the status bar goes
    // below the window's edge rather than over a panel.
    const int statusHeight = 17;
    // Can be negative: with y at 255, a window 250 high gives 250 - 1 - 17 - 255 = -23, hence the
    // lower bound on the next line.
    const int rest = height() - 1 - statusHeight - y;
    const int magnify = imgToggleMagnify->Tag == 1 ? kClosedPanelHeight : std::max(rest, kClosedPanelHeight);
    grpMagnify->setGeometry(left, y, w, magnify);
    // With an open panel and enough room both values are equal. Under a closed panel the second
    // keeps the bar at the window's bottom edge; in a short window the first pushes it below.
    statusBar->setGeometry(left, std::max(y + magnify, height() - 1 - statusHeight), w, statusHeight);

    panMagnifyTop->setGeometry(2, 15, std::max(w - 4, 0), 20);
    bevMagnify->setGeometry(0, 18, panMagnifyTop->width(), 2);
    // 35 pixels above and 2 below make the 37, so a panel 162 high leaves 125. A closed panel can
    // be lower than that, and the height then stops at 0.
    pntMagnify->setGeometry(2, 35, std::max(w - 4, 0), std::max(grpMagnify->height() - 37, 0));
}

int TfrmMain::ClampedOuterWidth(int outerWidth) const
{
    return outerWidth < MinWindowWidth ? MinWindowWidth : outerWidth;
}

// Both sizes include the window frame, which comes off before resize(). The width is first raised
// to MinWindowWidth if smaller; the height is merely kept from going negative.
void TfrmMain::SetOuterSize(int outerWidth, int outerHeight)
{
    resize(std::max(ClampedOuterWidth(outerWidth) - kFrameWidth, 0), std::max(outerHeight - kFrameHeight, 0));
    LayoutPanels(); // a hidden window gets its resize event only when shown
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Placing the children does not resize the window, so this does not set off itself again. The
    // panels must exist by the first resize event.
    LayoutPanels();
}
