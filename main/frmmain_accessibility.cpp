// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// What a screen reader says of each control: names for the fields and buttons whose captions do
// not say it, and roles, names and actions for the window's own controls.
#include "colorconvert/colorformats.h"
#include "main/accessiblenames.h"
#include "main/colorfields.h"
#include "main/frmmain.h"

namespace
{

// Called while a name is being asked for, so the hex text is that of the colour the control has at
// that moment.
QString rrggbb(std::uint32_t color)
{
    return QString::fromStdString(FormatColor(color, ColorFormat::Hex));
}

} // namespace

// CreateControls must have run before, since the control pointers are dereferenced here. Names
// that can change are given as functions that look at the control when asked, so no copied state
// goes stale.
void TfrmMain::SetUpAccessibility()
{
    // SetScreenNotice and ShowLive go straight through accessibleNames_, so it has to exist before
    // either runs.
    accessibleNames_ = std::make_unique<TAccessibleNames>();
    TAccessibleNames& names = *accessibleNames_;
    // a field keeps its newest text to itself while nobody works in it; a tool that starts to
    // listen gets it, as it gets every later one
    names.WhenListening([this] {
        // The search goes down through the panels, so fields that are not direct children of the
        // window are found too.
        for (TEdit* field : findChildren<TEdit*>())
            if (field->Deferred())
                field->setText(field->text());
    });

    // the fields: what each holds and in which form
    const std::pair<TEdit*, QString> fields[] = {
        { txtR, tr("Red, hexadecimal") },
        { txtG, tr("Green, hexadecimal") },
        { txtB, tr("Blue, hexadecimal") },
        { txtDecR, tr("Red, decimal") },
        { txtDecG, tr("Green, decimal") },
        { txtDecB, tr("Blue, decimal") },
        { txtDecRGB, tr("Color, decimal") },
        { txtRGB, tr("Color, hexadecimal") },
        { txtHue, tr("Hue, degrees") },
        { txtSaturation, tr("Saturation, percent") },
        { txtLightness, tr("Lightness, percent") },
    };
    for (const auto& [field, name] : fields)
        field->setAccessibleName(name);
    // two buttons read "Copy"
    cmdCopyDec->setAccessibleName(tr("Copy decimal"));
    cmdCopy->setAccessibleName(tr("Copy hexadecimal"));
    cboPalettes->setAccessibleName(tr("Palette"));
    cboMagnification->setAccessibleName(tr("Magnification"));
    // The label shows a letter "o" as its degree sign, which would be read out as a letter.
    lblHueUnit->setAccessibleName(tr("degrees"));
    lblSaturationUnit->setAccessibleName(tr("percent"));
    lblLightnessUnit->setAccessibleName(tr("percent"));
    // a list's name is its entry: the label beside it says what it chooses
    lblMag->setBuddy(cboMagnification);

    // The four parts are role, name, state and action; empty braces leave a part out.
    names.Describe(this, { QAccessible::Window, [this] { return windowTitle(); }, {}, {} });

    // Captions carry padding spaces, as in " Chips ", which the trim takes off. The box is
    // captured by value because the loop variable is gone when the name is asked for.
    for (TGroupBox* box : { grpPalettes, grpChips, grpColor, grpMagnify })
        names.Describe(box, { QAccessible::Grouping, [box] { return box->Caption().trimmed(); }, {}, {} });
    for (TToggleImage* toggle : { imgTogglePalettes, imgToggleChips, imgToggleColor, imgToggleMagnify }) {
        // The cast is unchecked and holds because toggle() in the layout takes a TGroupBox as
        // parent; a toggle placed in another kind of widget would break it.
        auto* box = static_cast<TGroupBox*>(toggle->parentWidget());
        names.Describe(toggle,
            { QAccessible::Button,
                [toggle, box] {
                    return (toggle->Tag == 1 ? tr("%1 panel, closed") : tr("%1 panel, open"))
                        .arg(box->Caption().trimmed());
                },
                [toggle](QAccessible::State& s) {
                    s.expandable = true;
                    // Both flags come from Tag at the moment of asking, 0 for expanded and 1 for
                    // collapsed, and have to agree with the wording of the name above.
                    s.expanded = toggle->Tag == 0;
                    s.collapsed = toggle->Tag == 1;
                },
                [this, toggle] { imgTogglerClick(toggle); } });
    }

    // n counts from 1, like the F keys and the spoken number, while the array starts at 0: chip 16
    // sits at index 15.
    for (int n = 1; n <= 16; ++n) {
        TStaticText* chip = txtColor[static_cast<std::size_t>(n - 1)];
        // The action hands the chip to txtColorClick as its sender, which finds the number by
        // comparing pointers and ends in SelectChip.
        names.Describe(chip,
            { QAccessible::Button,
                [this, chip, n] {
                    const QString color = rrggbb(chip->Color());
                    if (chip->Tag != 0)
                        return chip == CurrentChip ? tr("Chip %1, %2, held, current").arg(n).arg(color)
                                                   : tr("Chip %1, %2, held").arg(n).arg(color);
                    // A chip neither held nor current is named without its colour: SelectChip
                    // turns an unheld chip white on leaving it, so the colour would say nothing.
                    return chip == CurrentChip ? tr("Chip %1, %2, current").arg(n).arg(color)
                                               : tr("Chip %1, free").arg(n);
                },
                [this, chip](QAccessible::State& s) { s.selected = chip == CurrentChip; },
                [this, chip] { txtColorClick(chip); } });
    }
    // the invisible place the keyboard passes that stands for the current chip until one is chosen
    names.Describe(txtToken,
        { QAccessible::StaticText,
            [this] { return CurrentChip == txtToken ? tr("No chip selected") : tr("Placeholder"); }, {},
            {} });
    names.Describe(txtColorCurrent,
        { QAccessible::Graphic,
            [this] { return tr("Shown color, %1").arg(rrggbb(txtColorCurrent->Color())); }, {}, {} });
    names.Describe(txtNamedColor,
        { QAccessible::StaticText,
            [this] {
                return txtNamedColor->Caption().isEmpty()
                    ? tr("Color name, none")
                    : tr("Color name, %1").arg(txtNamedColor->Caption());
            },
            {}, {} });
    const std::pair<TStaticText*, QString> channels[] = { { txtChipR, tr("Red part, %1") },
        { txtChipG, tr("Green part, %1") }, { txtChipB, tr("Blue part, %1") } };
    for (const auto& channel : channels) {
        // These copies go into the lambda, which outlives both the loop and the local channels
        // array; a captured reference would dangle.
        TStaticText* swatch = channel.first;
        const QString form = channel.second;
        names.Describe(swatch,
            { QAccessible::Graphic, [swatch, form] { return form.arg(rrggbb(swatch->Color())); }, {}, {} });
    }
    names.Describe(panColorChart, { QAccessible::Grouping, [] { return tr("Color parts"); }, {}, {} });
    names.Describe(txtHiLite,
        { QAccessible::Button, [this] { return tr("Hi-Lite color, %1").arg(rrggbb(txtHiLite->Color())); }, {},
            [this] { txtHiLiteClick(); } });
    names.Describe(txtGrid,
        { QAccessible::Button, [this] { return tr("Grid color, %1").arg(rrggbb(txtGrid->Color())); }, {},
            [this] { txtGridClick(); } });
    names.Describe(panMagnifyTop, { QAccessible::Grouping, [] { return tr("Magnifier settings"); }, {}, {} });
    names.Describe(bevMagnify, { QAccessible::Separator, [] { return tr("Separator"); }, {}, {} });
    names.Describe(pntMagnify,
        { QAccessible::Graphic,
            [this] {
                // The notice is part of this name, which is why SetScreenNotice and ShowLive call
                // Changed(pntMagnify) after setting it.
                const QString name = tr("Magnifier, %1 times").arg(pntMagnify->Magnification());
                return pntMagnify->Notice().isEmpty() ? name
                                                      : name + QStringLiteral(": ") + pntMagnify->Notice();
            },
            {}, {} });
    names.Describe(statusBar,
        { QAccessible::Link, [this] { return statusBar->Text(); }, {}, [this] { statusBarClick(); } });
}
