// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The sixteen colour chips and the keyboard commands that drive them.
#include "main/frmmain.h"

#include "main/accessiblenames.h"

#include "translations/translations.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWindow>

#include <vector>

void TfrmMain::SelectChip(int n)
{
    CurrentChip->SetBorderStyle(TStaticText::Border::Sunken);
    if (CurrentChip->Tag == 0)
        CurrentChip->SetColor(clWhite);
    CurrentChip = ChipAt(n);
    CurrentChip->SetBorderStyle(TStaticText::Border::Single);
    RefreshSample();
    ShowCurrentColor(true);
}

TStaticText* TfrmMain::ChipAt(int n) const
{
    // every index outside 2..16 means chip 1
    if (n >= 2 && n <= 16)
        return txtColor[static_cast<std::size_t>(n - 1)];
    return txtColor[0];
}

bool TfrmMain::ChipIsHeld(int n) const
{
    return ChipAt(n)->Tag == 1;
}

void TfrmMain::SetChipHeld(bool held)
{
    readoutDirty_ = true; // the snap button follows the held state
    if (held) {
        CurrentChip->Tag = 1;
        pntMagnify->SetCurColor(CurrentChip->Color());
        CurrentChip->SetFontColor(pntMagnify->DarkColor() ? clWhite : clBlack);
        CurrentChip->SetCaption(tr("Grab"));
    } else {
        CurrentChip->Tag = 0;
        CurrentChip->SetCaption(QString());
    }
}

void TfrmMain::ToggleChipHeld()
{
    SetChipHeld(CurrentChip->Tag == 0);
}

// What selecting each chip in turn, whitening and releasing it, and then selecting chip 1 leaves,
// with one read of the screen and one rewrite of the readouts instead of seventeen.
void TfrmMain::ResetChips()
{
    CurrentChip->SetBorderStyle(TStaticText::Border::Sunken);
    if (CurrentChip->Tag == 0)
        CurrentChip->SetColor(clWhite);
    for (TStaticText* chip : txtColor) {
        if (chip->Tag != 0)
            pntMagnify->SetCurColor(chip->Color()); // where nothing can be read, the last held colour stays
        chip->SetBorderStyle(TStaticText::Border::Sunken);
        chip->SetColor(clWhite);
        chip->Tag = 0;
        chip->SetCaption(QString());
    }
    readoutDirty_ = true;
    CurrentChip = ChipAt(1);
    CurrentChip->SetBorderStyle(TStaticText::Border::Single);
    RefreshSample();
    ShowCurrentColor(true);
}

void TfrmMain::txtColorClick(QObject* Sender)
{
    int index = 1;
    for (int n = 2; n <= 16; ++n) {
        if (Sender == txtColor[static_cast<std::size_t>(n - 1)]) {
            index = n;
            break;
        }
    }
    SelectChip(index);
}

void TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        SelectChip(key - Qt::Key_F1 + 1);
    if ((shift & Qt::ControlModifier) && key == Qt::Key_G) {
        if (liveUnavailable_ && CurrentChip->Tag == 0) {
            PickOnce(); // the grab comes when the desktop's picker answers
            return;
        }
        if (CurrentChip->Tag == 0) {
            // the pixel under the pointer at this moment: the loop may be resting, minimised or a
            // tick behind a screen that changed under a pointer that did not move
            pntMagnify->pickColor(true);
            ShowCurrentColor(true);
        }
        ToggleChipHeld();
        ShowCurrentColor(true);
        StoreChipsInPalette();
        SavePalettes();
        TellIfGrabNotKept();
    }
}

void TfrmMain::SetLiveUnavailable(const QString& notice)
{
    liveUnavailable_ = true;
    liveNotice_ = notice;
    SetScreenNotice(notice);
}

void TfrmMain::SetScreenNotice(const QString& notice)
{
    pntMagnify->SetNotice(notice);
    accessibleNames_->Changed(pntMagnify);
    // a colour read off the screen (all bits set) is no colour to show
    if (pntMagnify->CurColor() & 0x80000000u)
        pntMagnify->SetCurColor(clBlack);
    readoutDirty_ = true;
}

void TfrmMain::SetLiveAvailable()
{
    liveNotice_.clear();
    ShowLive();
}

// The magnifier follows the screen again: no notice, the readouts from what it shows.
void TfrmMain::ShowLive()
{
    liveUnavailable_ = false;
    pntMagnify->SetNotice(QString());
    accessibleNames_->Changed(pntMagnify);
    RefreshSample();
    readoutDirty_ = true;
}

// While picking, the magnifier follows the overlay; why live reading is not available (kept in
// liveNotice_) shows again after.
void TfrmMain::SetPickingLive(bool live)
{
    if (live == pickingLive_)
        return;
    pickingLive_ = live;
    SetHintLine(IsOwnWindowForeground());
    if (!live) {
        SetLiveUnavailable(liveNotice_);
        return;
    }
    ShowLive();
    WakeUp();
}

// The desktop's picker gives one colour, which goes into the current chip as a grab would put
// it there. A pick that comes back after the chip changed or was grabbed otherwise is dropped.
void TfrmMain::PickOnce()
{
    if (!services_.PickScreenColor || pickPending_)
        return;
    pickPending_ = true;
    QPointer<TfrmMain> self(this);
    QPointer<TStaticText> chip(CurrentChip);
    services_.PickScreenColor(this, [self, chip](std::optional<std::uint32_t> color, const QString& error) {
        if (!self)
            return;
        self->pickPending_ = false;
        // what the last pick said goes; a failure is said where the user looks, under why the
        // screen is not read live
        if (self->liveUnavailable_)
            self->pntMagnify->SetNotice(self->liveNotice_);
        if (!error.isEmpty()) {
            if (self->liveUnavailable_)
                self->pntMagnify->SetNotice(
                    self->liveNotice_ + QStringLiteral("\n\n") + tr("Nothing was picked: %1.").arg(error));
            else
                self->services_.ShowError(self, error);
            return;
        }
        // a picking mode's pick is the user's own act, into the chip they made current meanwhile
        if (!color || (!self->pickingLive_ && (chip != self->CurrentChip || self->CurrentChip->Tag != 0)))
            return;
        try {
            self->CurrentChip->SetColor(*color);
            self->SetChipHeld(true);
            self->ShowCurrentColor(true);
            self->StoreChipsInPalette();
            self->SavePalettes();
            self->TellIfGrabNotKept();
        } catch (const std::exception& e) {
            self->services_.ShowError(self, TranslatedMessage(e.what()));
        }
    });
}

namespace
{

bool takesArrows(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

} // namespace

void TfrmMain::FormDialogKey(int key, Qt::KeyboardModifiers shift)
{
    ScreenPoint p = screen_.PointerPos();
    switch (key) {
    case Qt::Key_Left:
        --p.x;
        break;
    case Qt::Key_Up:
        --p.y;
        break;
    case Qt::Key_Right:
        ++p.x;
        break;
    case Qt::Key_Down:
        ++p.y;
        break;
    default:
        return;
    }
    screen_.SetPointerPos(p);
    if (shift & Qt::AltModifier)
        return;

    // The focus steps to the next or previous control among the focused one's siblings.
    QWidget* focused = focusWidget();
    if (!focused)
        return;
    std::vector<QWidget*> siblings;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        if (w->parentWidget() == focused->parentWidget() && w->focusPolicy() != Qt::NoFocus && w->isEnabled()
            && w->isVisibleTo(this))
            siblings.push_back(w);
    }
    const auto it = std::find(siblings.begin(), siblings.end(), focused);
    if (it == siblings.end() || siblings.size() < 2)
        return;
    const std::size_t index = static_cast<std::size_t>(it - siblings.begin());
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    const std::size_t next
        = forward ? (index + 1) % siblings.size() : (index + siblings.size() - 1) % siblings.size();
    siblings[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        WakeUp(); // input may change what a tick shows
        return false;
    case QEvent::KeyPress:
        WakeUp();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::ParentChange:
        // the presenter keeps where each widget is and what of it shows
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this)
            presenter_.LayoutChanged();
        return false;
    case QEvent::Expose:
    case QEvent::Paint:
        // the toolkit is about to show its image of the window: what the screen drew itself
        // must be in it first
        if (watched == windowHandle())
            presenter_.Settle();
        return false;
    default:
        return false;
    }
    // A key is delivered to the focused control first and then may travel up to its parents;
    // the window looks at it once, on its first delivery.
    QWidget* first = focusWidget() ? focusWidget() : this;
    if (watched != first || first->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    try {
        FormKeyDown(key->key(), key->modifiers());
        if (isArrow(key->key()) && !takesArrows(first)) {
            FormDialogKey(key->key(), key->modifiers());
            return true;
        }
    } catch (const EScreenLost& e) {
        ScreenLost(TranslatedMessage(e.what()));
    } catch (const std::exception& e) {
        services_.ShowError(this, TranslatedMessage(e.what()));
    }
    return false;
}
