// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "colorconvert/colorformats.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>

class QMenu;
class QWidget;
class TContrastView;
class TStaticText;
class TfrmMain;

// What the window offers beyond its fields and buttons, without changing them: the copy-as menus
// of the colour fields, the large swatch and the chips, Ctrl+Shift+C, the tooltips with every
// form and the nearest name, and the contrast of the shown colour against a chip marked as the
// background.
class TColorTools : public QObject
{
    Q_OBJECT
public:
    explicit TColorTools(TfrmMain& window);
    ~TColorTools() override;

    // The menu a right-click on `widget` (a value field, the swatch, the name or a chip) opens, not
    // yet shown.
    QMenu* MenuFor(QWidget* widget);

    // Puts the colour on the clipboard in that form; the form becomes the one Ctrl+Shift+C uses.
    void CopyAs(std::uint32_t color, ColorFormat format);
    // Ctrl+Shift+C: the shown colour in the form chosen last (#RRGGBB until one is chosen).
    void CopyShownColor();
    ColorFormat LastFormat() const { return lastFormat_; }

    // The chip whose colour is the background the shown colour is measured against; nullptr for
    // none, which closes the contrast display.
    void SetBackgroundChip(TStaticText* chip);
    TStaticText* BackgroundChip() const { return background_; }
    TContrastView* ContrastView() const { return view_; }
    // The readouts show a new colour, or a chip changed: brings the display up to date.
    void ColorShown();

    // The texts of the two tooltips, as they read for the shown colour.
    QString SwatchToolTip() const;
    QString NameToolTip() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::uint32_t ShownColor() const;
    int ChipNumber(const TStaticText* chip) const;
    void AddCopyActions(QMenu* menu, std::uint32_t color);
    void ShowContextMenu(QWidget* widget, const QPoint& pos);

    TfrmMain& window_;
    ColorFormat lastFormat_ = ColorFormat::HashHex;
    QPointer<TStaticText> background_;
    TContrastView* view_ = nullptr;
};
