// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Start-up, the tracking loop and the controls that steer the magnifier.
#include "main/frmmain.h"

#include "main/accessiblenames.h"
#include "main/colortools.h"
#include "options/tintwiseoptions.h"
#include "palettes/palettedocument.h"
#include "palettes/palettefile.h"
#include "translations/translations.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace
{

std::optional<QString> standardInputQuery(QWidget* owner, const QString& prompt, const QString& initial)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Tintwise"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(prompt, &dialog));
    auto* field = new QLineEdit(initial, &dialog);
    field->setObjectName(QStringLiteral("InputQueryEdit"));
    field->setMaxLength(255);
    field->selectAll();
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.setMinimumWidth(260);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // an initial text longer than the field takes comes back whole unless the user edited it
    return field->isModified() ? field->text() : initial;
}

std::optional<std::uint32_t> standardChooseColor(QWidget* owner, std::uint32_t initial)
{
    const QColor chosen = QColorDialog::getColor(QColor(ColorRefToRgb(initial)), owner);
    if (!chosen.isValid())
        return std::nullopt;
    return RgbToColorRef(chosen.rgb());
}

} // namespace

TDesktopServices TDesktopServices::Standard()
{
    TDesktopServices s;
    s.InputQuery = standardInputQuery;
    s.ChooseColor = standardChooseColor;
    s.ShowError = [](QWidget* owner, const QString& message) {
        QMessageBox::critical(owner, QStringLiteral("Tintwise"), message);
    };
    s.OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    s.Quit = [](int code) { QCoreApplication::exit(code); };
    s.SaveFileName
        = [](QWidget* owner, const QString& caption, const QString& suggested, const QString& filter) {
              return QFileDialog::getSaveFileName(owner, caption, suggested, filter);
          };
    s.OpenFileName
        = [](QWidget* owner, const QString& caption, const QString& folder, const QString& filter) {
              return QFileDialog::getOpenFileName(owner, caption, folder, filter);
          };
    return s;
}

TfrmMain::TfrmMain(ScreenSource& screen, const QString& optionsFolder, const QString& paletteFolder,
    TDesktopServices services, PixelPresenter* output)
    : QWidget(nullptr)
    , screen_(screen)
    , presenter_(output, *this)
    , optionsFolder_(optionsFolder)
    , paletteFolder_(paletteFolder)
    , services_(std::move(services))
{
    // "MS Sans Serif" has no free face; Liberation Sans has the metrics of the faces it stood beside.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    CreateControls();
    SetUpAccessibility();
    colorTools_ = std::make_unique<TColorTools>(*this);
    SetUpPaletteExchange();

    timTintwise.setInterval(kTickMs);
    timTintwise.setTimerType(Qt::PreciseTimer);
    // a moving tick's read is made a little before the tick, so that its answer is waiting
    pntMagnify->SetReadAhead(kTickMs - kReadAheadLeadMs);
    connect(&timTintwise, &QTimer::timeout, this, &TfrmMain::timTintwiseTimer);
    timTintwise.start();
    if (screen_.MotionFd() >= 0) {
        motionNotifier_ = new QSocketNotifier(screen_.MotionFd(), QSocketNotifier::Read, this);
        motionNotifier_->setEnabled(false);
        connect(motionNotifier_, &QSocketNotifier::activated, this, [this] {
            try {
                if (screen_.TakeMotion())
                    WakeUp();
                else
                    timTintwiseTimer(); // the screen may have changed under the pointer: shown at once
            } catch (const EScreenLost& e) {
                ScreenLost(TranslatedMessage(e.what()));
            }
        });
    }

    connect(cboMagnification, &QComboBox::activated, this, &TfrmMain::cboMagnificationChange);
    connect(chkHiLite, &QCheckBox::clicked, this, &TfrmMain::chkHiLiteClick);
    connect(chkGrid, &QCheckBox::clicked, this, &TfrmMain::chkGridClick);
    connect(txtHiLite, &TStaticText::clicked, this, &TfrmMain::txtHiLiteClick);
    connect(txtToken, &TStaticText::clicked, this, &TfrmMain::txtHiLiteClick);
    connect(txtGrid, &TStaticText::clicked, this, &TfrmMain::txtGridClick);
    for (TStaticText* chip : txtColor)
        connect(chip, &TStaticText::clicked, this, [this, chip] { txtColorClick(chip); });
    for (TEdit* field : { txtR, txtG, txtB })
        connect(field, &TEdit::edited, this, [this, field] { txtHextPartialKeyUp(field); });
    connect(txtRGB, &TEdit::edited, this, [this] { txtRGBKeyUp(txtRGB); });
    for (TEdit* field : { txtDecR, txtDecG, txtDecB })
        connect(field, &TEdit::edited, this, [this, field] { txtDecPartialKeyUp(field); });
    for (TEdit* field : { txtHue, txtSaturation, txtLightness })
        connect(field, &TEdit::edited, this, [this, field] { txtHSLPartialKeyUp(field); });
    connect(txtDecRGB, &TEdit::edited, this, [this] { txtDecRGBKeyUp(txtDecRGB); });
    for (TEdit* field : { txtR, txtG, txtB, txtDecR, txtDecG, txtDecB, txtRGB, txtDecRGB, txtHue,
             txtSaturation, txtLightness })
        connect(field, &QLineEdit::textChanged, this, [this] { readoutDirty_ = true; });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        if (auto* field = qobject_cast<TEdit*>(old); field && field->window() == this)
            FieldLeft(field);
    });
    connect(cmdCopy, &QPushButton::clicked, this, &TfrmMain::cmdCopyClick);
    connect(cmdCopyDec, &QPushButton::clicked, this, &TfrmMain::cmdCopyDecClick);
    connect(cmdSnap, &QPushButton::clicked, this, &TfrmMain::cmdSnapClick);
    for (TToggleImage* image : { imgTogglePalettes, imgToggleChips, imgToggleColor, imgToggleMagnify })
        connect(image, &TToggleImage::clicked, this, [this, image] { imgTogglerClick(image); });
    connect(statusBar, &TLinkBar::clicked, this, &TfrmMain::statusBarClick);
    connect(cboPalettes, &QComboBox::activated, this, &TfrmMain::cboPalettesChange);
    connect(cmdNew, &QPushButton::clicked, this, &TfrmMain::cmdNewClick);
    connect(cmdEdit, &QPushButton::clicked, this, &TfrmMain::cmdEditClick);
    connect(cmdDelete, &QPushButton::clicked, this, &TfrmMain::cmdDeleteClick);

    // the window sees every key press before the focused control does
    qApp->installEventFilter(this);

    FormCreate();
    WriteOptionsAtExit(); // only a window that was made whole, as only that one is destroyed
}

TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    disconnect(focusWatch_); // the controls' going away moves the focus
    if (unclosedWindow_ == this)
        unclosedWindow_ = nullptr;
}

void TfrmMain::FormCreate()
{
    for (TToggleImage* image : { imgTogglePalettes, imgToggleChips, imgToggleColor, imgToggleMagnify })
        image->SetGlyph(1);
    CurrentChip = txtToken;
    cboMagnification->setCurrentIndex(6); // "10", the magnifier's own
    MinWindowWidth = OuterWidth();
    txtHiLite->SetColor(pntMagnify->HiLiteColor());
    txtGrid->SetColor(pntMagnify->GridColor());
    OpenOptions();
    LoadPalettes();
    FillPaletteList();
    txtColor[0]->setFocus();
}

// The timer runs on through the tick (taking it off and back on would register a new timer on
// every tick); only a failure stops it, before its message box runs a loop of its own.
void TfrmMain::timTintwiseTimer()
{
    const ScreenPoint before = pntMagnify->LastPos();
    try {
        {
            const TPresenter::Frame frame(presenter_);
            pntMagnify->pickColor(false);
            ShowCurrentColor(false);
        }
        screen_.Flush(); // after the frame's pixels: the read ahead waits behind them
        PaceLoop(!(pntMagnify->LastPos() == before));
    } catch (const EScreenLost& e) {
        ScreenLost(TranslatedMessage(e.what()));
        return;
    } catch (const std::exception& e) {
        // tracking stays stopped until the window is minimised and restored
        StopTracking();
        services_.ShowError(this, TranslatedMessage(e.what()));
        return;
    }
    SetHintLine(IsOwnWindowForeground());
}

// A resting pointer changes nothing the window shows but what the screen reports changed under
// it, so after a while without motion or input the loop slows down; the next motion or input
// brings back the full pace, and a reported change is shown at once.
void TfrmMain::PaceLoop(bool moved)
{
    const bool motionReported = resting_ && screen_.TakeMotion();
    if (moved || activity_ || motionReported) {
        idleTicks_ = 0;
        activity_ = false;
        SetResting(false);
    } else if (!resting_ && ++idleTicks_ >= kTicksBeforeRest) {
        SetResting(true);
    }
    // a change reported while this tick read from the screen is shown now, not a slow tick later
    if (resting_ && screen_.ChangePending())
        QTimer::singleShot(0, this, [this] {
            if (tracking_)
                timTintwiseTimer();
        });
}

void TfrmMain::SetResting(bool resting)
{
    if (resting == resting_)
        return;
    resting_ = resting;
    // the slower pace only where the screen reports both motion and changes: else the slow tick
    // is what finds them
    const bool reported = motionNotifier_ && pntMagnify->ChangesReported();
    timTintwise.setInterval(resting ? (reported ? kReportedRestTickMs : kRestTickMs) : kTickMs);
    ListenToScreen();
    if (resting) {
        screen_.TakeMotion(); // what came before the watch started is old news
        accessibleNames_->AllChanged(); // the names of what followed the pointer catch up
    }
}

// Motion reports matter to a resting loop only.
void TfrmMain::ListenToScreen()
{
    screen_.WatchMotion(resting_ && tracking_);
    if (motionNotifier_)
        motionNotifier_->setEnabled(resting_ && tracking_);
}

void TfrmMain::StopTracking()
{
    timTintwise.stop();
    tracking_ = false;
    ListenToScreen();
}

// A connection that is gone never comes back, and its socket reads as ready for ever: the user
// is told once, the window closes as Alt+F4 closes it (its options are written) and the program
// ends with a failure code.
void TfrmMain::ScreenLost(const QString& message)
{
    if (screenLost_)
        return;
    screenLost_ = true;
    delete motionNotifier_;
    motionNotifier_ = nullptr;
    StopTracking();
    services_.ShowError(this, message);
    setAttribute(Qt::WA_QuitOnClose, false); // the exit code below is the one that counts
    close();
    if (services_.Quit)
        services_.Quit(1);
}

void TfrmMain::WakeUp()
{
    activity_ = true;
    if (!resting_ || !tracking_)
        return;
    idleTicks_ = 0;
    SetResting(false);
    if (timTintwise.isActive())
        timTintwise.start(); // the next tick comes at the full pace
}

void TfrmMain::SetHintLine(bool foreground)
{
    // the global key works from every window: its line reads the same whichever is active
    const bool global = !globalKey_.isEmpty();
    // while picking on an overlay the keys go to the overlay: the line says what they do there
    const int look = pickingLive_ ? 3 : global ? 2 : (foreground ? 1 : 0);
    if (look == hintLook_)
        return; // the line already shows this look: nothing is written, nothing repaints
    hintLook_ = look;
    const bool plain = global || foreground || pickingLive_;
    QPalette pal = lblCtrlH->palette();
    pal.setColor(QPalette::WindowText, QColor(ColorRefToRgb(plain ? clNavy : clMaroon)));
    lblCtrlH->setPalette(pal);
    QFont f = lblCtrlH->font();
    f.setUnderline(!plain);
    lblCtrlH->setFont(f);
    if (pickingLive_) {
        lblCtrlH->setText(tr("Click, Return or Ctrl+G grabs the Color, Escape ends"));
        return;
    }
    if (global) {
        // the longest of these that fits: a key's name may be long
        QString text;
        for (const QString& form : { tr("%1 grabs a Color from any window, F1, F2.. select chips"),
                 tr("%1 grabs a Color from any window"), tr("%1 grabs a Color"), QStringLiteral("%1") }) {
            text = form.arg(globalKey_);
            if (QFontMetrics(f).horizontalAdvance(text) <= lblCtrlH->width())
                break;
        }
        lblCtrlH->setText(text);
        return;
    }
    lblCtrlH->setText(foreground ? tr("Use Ctrl+G to grab a Color, keys F1, F2.. select color chips")
                                 : tr("Select the Tintwise window to start grabbing colors"));
}

bool TfrmMain::IsOwnWindowForeground() const
{
    return isActiveWindow();
}

void TfrmMain::RefreshSample()
{
    if (CurrentChip->Tag != 0)
        pntMagnify->SetCurColor(CurrentChip->Color());
    else
        pntMagnify->pickColor(true);
}

void TfrmMain::FocusChip1()
{
    txtColor[0]->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::cboMagnificationChange()
{
    pntMagnify->SetMagnification(cboMagnification->currentText().toInt());
    accessibleNames_->Changed(pntMagnify);
    FocusChip1();
}

void TfrmMain::chkHiLiteClick()
{
    pntMagnify->SetHiLite(chkHiLite->isChecked());
    FocusChip1();
}

void TfrmMain::chkGridClick()
{
    pntMagnify->SetGrid(chkGrid->isChecked());
    FocusChip1();
}

// The colour dialog for one of the magnifier's pen colours; the swatch shows the colour
// afterwards whether or not the dialog was confirmed.
void TfrmMain::PickSwatchColor(
    std::uint32_t (TMagnifier::*get)() const, void (TMagnifier::*set)(std::uint32_t), TStaticText* swatch)
{
    if (const auto chosen = services_.ChooseColor(this, (pntMagnify->*get)()))
        (pntMagnify->*set)(*chosen);
    swatch->SetColor((pntMagnify->*get)());
    accessibleNames_->Changed(swatch);
}

void TfrmMain::txtHiLiteClick()
{
    PickSwatchColor(&TMagnifier::HiLiteColor, &TMagnifier::SetHiLiteColor, txtHiLite);
}

void TfrmMain::txtGridClick()
{
    PickSwatchColor(&TMagnifier::GridColor, &TMagnifier::SetGridColor, txtGrid);
}

void TfrmMain::AppMinimized()
{
    StopTracking();
    caption_.ShowNow(caption_.Pending() ? caption_.Title() : windowTitle(), QStringLiteral("Tintwise"));
    readoutDirty_ = true; // the first refresh after the restore names the window after the colour again
}

void TfrmMain::AppRestored()
{
    tracking_ = true;
    SetResting(false);
    ListenToScreen();
    timTintwise.start();
}

void TfrmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        WakeUp(); // the hint line follows on the next tick
        // after the activation's own events: another window may have changed the palettes
        if (isActiveWindow())
            QTimer::singleShot(0, this, [this] { TakeInOtherWriters(); });
    }
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    const bool isMinimized = windowState() & Qt::WindowMinimized;
    if (isMinimized && !wasMinimized)
        AppMinimized();
    else if (wasMinimized && !isMinimized)
        AppRestored();
}
