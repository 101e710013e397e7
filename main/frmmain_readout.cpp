// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The colour readout: every field, swatch and label of the Color panel, and the value editors.
#include "main/frmmain.h"

#include "main/accessiblenames.h"
#include "main/colorfields.h"
#include "main/colortools.h"
#include "platform/strtoint.h"
#include "translations/translations.h"

#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>

#include <vector>

namespace
{

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}
std::string utf8(const TEdit* e)
{
    return e->text().toStdString();
}

// The texts of the small numbers the fields show (channels up to 255, hue up to 360), made once:
// a moving tick hands the fields shared strings instead of building new ones.
constexpr std::uint32_t kSmallNumbers = 361;

QString decimalText(std::uint32_t value)
{
    static const std::vector<QString> table = [] {
        std::vector<QString> t;
        for (std::uint32_t v = 0; v < kSmallNumbers; ++v)
            t.push_back(text(DecimalText(v)));
        return t;
    }();
    return value < kSmallNumbers ? table[value] : text(DecimalText(value));
}

QString hexChannelText(std::uint32_t channel)
{
    static const std::vector<QString> table = [] {
        std::vector<QString> t;
        for (std::uint32_t v = 0; v < 256; ++v)
            t.push_back(text(HexChannel(v)));
        return t;
    }();
    return channel < 256 ? table[channel] : text(HexChannel(channel));
}

QString numberText(long value)
{
    return value >= 0 && value < static_cast<long>(kSmallNumbers)
        ? decimalText(static_cast<std::uint32_t>(value))
        : QString::number(value);
}

} // namespace

void TfrmMain::ShowCurrentColor(bool Force)
{
    if (CurrentChip->Tag != 0 && !Force)
        return;
    TMagnifier& m = *pntMagnify;
    // What the panel shows already is this colour on this chip, and no field was typed into since:
    // an idle tick ends here without building a single text.
    if (!Force && !readoutDirty_ && shownColor_ == m.CurColor() && shownChip_ == CurrentChip
        && CurrentChip->Color() == m.CurColor())
        return;
    const auto show = [this](TEdit* field, const QString& text) {
        if (field != keepText_)
            field->SetTextIfChanged(text);
    };
    show(txtDecB, decimalText(m.Blue()));
    show(txtDecG, decimalText(m.Green()));
    show(txtDecR, decimalText(m.Red()));
    show(txtDecRGB, text(DecimalText(m.CurColor())));
    const QString r = hexChannelText(m.Red());
    const QString g = hexChannelText(m.Green());
    const QString b = hexChannelText(m.Blue());
    show(txtB, b);
    show(txtG, g);
    show(txtR, r);
    const QString rrggbb = r + g + b;
    show(txtRGB, rrggbb);
    // "$00" + blue + green + red read back as one number is the colour itself
    CurrentChip->SetColor(m.CurColor());
    txtColorCurrent->SetColor(m.CurColor());
    const bool webSafe = m.WebSafe();
    if (lblWebSafe->isVisibleTo(this) != webSafe)
        lblWebSafe->setVisible(webSafe);
    const bool snappable = CurrentChip->Tag != 0 && !webSafe;
    if (cmdSnap->isEnabled() != snappable)
        cmdSnap->setEnabled(snappable);
    txtNamedColor->SetCaption(m.ColorName());
    txtChipR->SetColor(m.Red());
    txtChipG->SetColor(m.Green() * 256u);
    txtChipB->SetColor(m.Blue() * 65536u);
    const QString title = QStringLiteral("Tintwise - ") + rrggbb;
    // a minimised window keeps its plain name, whatever it shows when it comes back
    caption_.Show(title, isMinimized() ? QStringLiteral("Tintwise") : title);
    ShowHSL();
    if (colorTools_)
        colorTools_->ColorShown();
    shownColor_ = m.CurColor();
    shownChip_ = CurrentChip;
    readoutDirty_ = false;
    // a screen reader hears of what a user did, and on a moving tick only of the focused control
    Force ? accessibleNames_->AllChanged() : accessibleNames_->FocusChanged();
}

void TfrmMain::ShowHSL()
{
    const HsvDisplay hsv = HsvForDisplay(pntMagnify->Red(), pntMagnify->Green(), pntMagnify->Blue());
    for (const auto& [field, value] :
        { std::pair { txtHue, hsv.hue }, { txtSaturation, hsv.saturation }, { txtLightness, hsv.lightness } })
        if (field != keepText_)
            field->SetTextIfChanged(numberText(value));
}

// The common tail of every accepted edit.
void TfrmMain::ApplyEditedColor(std::uint32_t color)
{
    CurrentChip->SetColor(color);
    // a held chip's caption keeps its contrast with the colour it now holds
    if (CurrentChip->Tag != 0)
        CurrentChip->SetFontColor(IsDarkColor(color) ? clWhite : clBlack);
    RefreshSample();
    ShowCurrentColor(true);
    StoreChipsInPalette();
    SavePalettes();
}

// A field's change re-tests its fields. An accepted entry becomes the colour; a refused one
// puts back the colour the chip had before the user began to edit this field (the field keeps
// the refused text until it loses focus). Any failure of the tail (a palette file that cannot be
// written) leaves no trace and no message.
void TfrmMain::TryFieldEdit(TEdit* field, const std::function<std::optional<std::uint32_t>()>& test)
{
    if (!field)
        field = qobject_cast<TEdit*>(focusWidget());
    const bool held = CurrentChip->Tag != 0;
    if (!fieldEdit_ || fieldEdit_->field != field || fieldEdit_->chip != CurrentChip || !held)
        fieldEdit_
            = held ? std::optional<FieldEdit>({ field, CurrentChip, CurrentChip->Color() }) : std::nullopt;
    try {
        if (const std::optional<std::uint32_t> color = test()) {
            ApplyEditedColor(*color);
        } else if (fieldEdit_ && CurrentChip->Color() != fieldEdit_->before) {
            keepText_ = field;
            const auto keep = qScopeGuard([this] { keepText_ = nullptr; });
            ApplyEditedColor(fieldEdit_->before);
        }
    } catch (...) {
    }
}

// A field the user leaves shows the colour again, whatever was typed into it.
void TfrmMain::FieldLeft(TEdit* field)
{
    if (fieldEdit_ && fieldEdit_->field == field)
        fieldEdit_.reset();
    if (CurrentChip->Tag == 0) {
        readoutDirty_ = true; // the next tick writes the live colour
        return;
    }
    RefreshSample();
    ShowCurrentColor(true);
}

void TfrmMain::txtHextPartialKeyUp(TEdit* Sender)
{
    TryFieldEdit(Sender, [this] { return ColorFromHexParts(utf8(txtR), utf8(txtG), utf8(txtB)); });
}

void TfrmMain::txtRGBKeyUp(TEdit* Sender)
{
    TryFieldEdit(Sender, [this] { return ColorFromRRGGBB(utf8(txtRGB)); });
}

void TfrmMain::txtDecPartialKeyUp(TEdit* Sender)
{
    TryFieldEdit(Sender, [this] { return ColorFromDecParts(utf8(txtDecR), utf8(txtDecG), utf8(txtDecB)); });
}

void TfrmMain::txtHSLPartialKeyUp(TEdit* Sender)
{
    TryFieldEdit(
        Sender, [this] { return ColorFromHsvParts(utf8(txtHue), utf8(txtSaturation), utf8(txtLightness)); });
}

void TfrmMain::txtDecRGBKeyUp(TEdit* Sender)
{
    TryFieldEdit(Sender, [this] { return ColorFromDecimal(utf8(txtDecRGB)); });
}

// The copy buttons copy the colour the readouts show, in the field's form, whatever text was
// typed into the field.
void TfrmMain::cmdCopyClick()
{
    const std::uint32_t c = shownColor_;
    txtRGB->selectAll();
    QApplication::clipboard()->setText(text(RgbText(RedOf(c), GreenOf(c), BlueOf(c))));
    FocusChip1();
}

void TfrmMain::cmdCopyDecClick()
{
    txtDecRGB->selectAll();
    QApplication::clipboard()->setText(text(DecimalText(shownColor_)));
    FocusChip1();
}

namespace
{

// A decimal channel field as Snap reads it: an integer from 0 to 255, or the error users see.
std::int32_t channelOf(const TEdit* field)
{
    const std::string t = utf8(field);
    const std::int32_t value = StrToInt(t);
    if (value < 0 || value > 255)
        throw EConvertError(
            QCoreApplication::translate("TfrmMain", "'%1' is not a valid channel value (0 to 255)")
                .arg(field->text())
                .toStdString());
    return value;
}

} // namespace

void TfrmMain::cmdSnapClick()
{
    try {
        for (TEdit* field : { txtDecR, txtDecG, txtDecB })
            field->SetTextIfChanged(QString::number(SnapChannel(channelOf(field))));
        const std::uint32_t color = static_cast<std::uint32_t>(channelOf(txtDecB)) * 65536u
            + static_cast<std::uint32_t>(channelOf(txtDecG)) * 256u
            + static_cast<std::uint32_t>(channelOf(txtDecR));
        ApplyEditedColor(color);
    } catch (const std::exception& e) {
        services_.ShowError(this, TranslatedMessage(e.what()));
        return;
    }
    FocusChip1();
}
