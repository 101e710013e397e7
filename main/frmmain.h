// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "magnifier/magnifier.h"
#include "main/controls.h"
#include "main/windowcaption.h"
#include "palettes/chipmerge.h"
#include "platform/screensource.h"
#include "present/presenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class GlobalKeySource;
class TAccessibleNames;
class QMenu;
class TColorTools;
enum class ExchangeFormat;
class TPaletteDocument;
class TPaletteFile;
class TTintwiseOptions;

// What the window asks of the desktop beyond the screen: dialogs, the error box and the web
// browser. Each has a working default; tests answer them instead of a user.
struct TDesktopServices {
    // The name box: caption "Tintwise", a prompt, an edit of at most 255 characters with its text
    // selected, OK and Cancel. Empty when cancelled.
    std::function<std::optional<QString>(QWidget* owner, const QString& prompt, const QString& initial)>
        InputQuery;
    // The colour dialog, preset to a colour; empty when cancelled.
    std::function<std::optional<std::uint32_t>(QWidget* owner, std::uint32_t initial)> ChooseColor;
    // The application's error box.
    std::function<void(QWidget* owner, const QString& message)> ShowError;
    std::function<void(const QUrl& url)> OpenUrl;
    // Ends the program's event loop with an exit code.
    std::function<void(int code)> Quit;
    // The file dialogs of palette export and import: the chosen path, empty when cancelled.
    std::function<QString(
        QWidget* owner, const QString& caption, const QString& suggested, const QString& filter)>
        SaveFileName;
    std::function<QString(
        QWidget* owner, const QString& caption, const QString& folder, const QString& filter)>
        OpenFileName;
    // One colour picked from the screen by the desktop, for where the screen cannot be read live.
    // done comes later with the colour (0x00BBGGRR), or empty when cancelled; a failure comes
    // with its message. Not set: no such picker.
    using PickDone = std::function<void(std::optional<std::uint32_t> color, const QString& error)>;
    std::function<void(QWidget* owner, PickDone done)> PickScreenColor;

    static TDesktopServices Standard();
};

// The main window: a column of four panels (Palettes, Chips, Color, Magnify) above a status bar.
// The sizes the program reads and stores are outer sizes of a frame 8 pixels wider and 28 higher
// than the client area, so that stored files mean the same on every desktop.
class TfrmMain : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 28;
    static constexpr int kClosedPanelHeight = 11;
    static constexpr int kFallbackRestoreHeight = 86;
    static constexpr int kTickMs = 10;
    static constexpr int kReadAheadLeadMs = 2;
    // After this many ticks without pointer motion or input the loop rests: it ticks at a slower
    // pace and is woken at once by motion the screen reports or by input to the window. Where the
    // screen reports motion and changes of its pixels the slow tick only finds a pointer that a
    // program moved (such a move reports none); where it cannot, the slow tick finds them.
    static constexpr int kTicksBeforeRest = 100;
    static constexpr int kRestTickMs = 100;
    static constexpr int kReportedRestTickMs = 250;

    // optionsFolder holds Tintwise.ini and paletteFolder palettes.xml (platform/filelocations
    // chooses them); the options folder is made at close when it is not there. output shows
    // changed widgets without the toolkit's repaint; without one, the toolkit repaints everything.
    TfrmMain(ScreenSource& screen, const QString& optionsFolder, const QString& paletteFolder,
        TDesktopServices services = TDesktopServices::Standard(), PixelPresenter* output = nullptr);
    // Both files in one folder.
    TfrmMain(ScreenSource& screen, const QString& folder,
        TDesktopServices services = TDesktopServices::Standard(), PixelPresenter* output = nullptr)
        : TfrmMain(screen, folder, folder, std::move(services), output)
    {
    }
    ~TfrmMain() override;

    // Outer geometry, as stored in the options file.
    int OuterWidth() const { return width() + kFrameWidth; }
    int OuterHeight() const { return height() + kFrameHeight; }
    void SetOuterSize(int outerWidth, int outerHeight);
    void SetOuterHeight(int outerHeight) { SetOuterSize(OuterWidth(), outerHeight); }
    int MinWindowWidth = 0;

    // Tracking loop
    void timTintwiseTimer();
    void RefreshSample();
    bool IsOwnWindowForeground() const;
    void AppMinimized();
    void AppRestored();
    bool Tracking() const { return timTintwise.isActive(); }
    bool Resting() const { return resting_; }
    void WakeUp();
    const TWindowCaption& Caption() const { return caption_; }

    // Where the screen cannot be read live (no live source, consent refused, the cast ended): the
    // magnifier shows why, and Ctrl+G picks one colour through the desktop's picker instead.
    void SetLiveUnavailable(const QString& notice);
    bool LiveUnavailable() const { return liveUnavailable_; }
    void PickOnce();
    // A notice while the desktop is asked for the screen (its dialog may come up); the screen
    // coming back (granted late, or an extension switched on again) ends the notice.
    void SetScreenNotice(const QString& notice);
    void SetLiveAvailable();
    // A picking mode that reads the screen live until the pick (the overlay of wlroots desktops):
    // meanwhile the notice makes way for the magnifier and the window tracks as it does live; the
    // pick goes into whichever chip is current when it comes.
    void SetPickingLive(bool live);
    bool PickingLive() const { return pickingLive_; }

    // Readout
    void ShowCurrentColor(bool Force);
    void ShowHSL();

    // Chips
    void SelectChip(int n);
    TStaticText* ChipAt(int n) const;
    bool ChipIsHeld(int n) const;
    void SetChipHeld(bool held);
    void ToggleChipHeld();
    void ResetChips();
    TStaticText* CurrentChip = nullptr;

    // Keyboard
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormDialogKey(int key, Qt::KeyboardModifiers shift);

    // Panels
    void TogglePanel(TToggleImage* image, bool adjustWindow);
    void FormClose();

    // Palettes
    void LoadPalettes();
    void SavePalettes();
    void ShowPaletteLoadError();
    void FillPaletteList();
    void ApplyPalette();
    void StoreChipsInPalette();
    bool HasPaletteDocument() const { return PaletteDocument != nullptr; }
    QString PaletteFilePath() const;
    QString OptionsFilePath() const;

    // Palette exchange, from the palette list's menu
    QMenu* PaletteListMenu();
    void ExportPalettesAs(ExchangeFormat format, bool all);
    void ImportPaletteFile();
    bool ImportPalettesFrom(const QString& file);
    // The files the program was started with, as a file manager opens them: each imported as
    // above, then the first palette they brought is the one shown.
    void OpenPaletteFiles(const QStringList& files);

    // The key in Tintwise.ini that grabs from any window (empty for none), and the desktop-wide
    // keys that take it; the hint line says where the key works.
    QString GlobalGrabKey() const;
    void UseGlobalKey(GlobalKeySource& keys);
    bool GlobalKeyActive() const { return !globalKey_.isEmpty(); }

    // Copy-as menus, Ctrl+Shift+C, tooltips and the contrast display
    TColorTools& ColorTools() const { return *colorTools_; }
    // What screen readers are told of the window's own controls
    const TAccessibleNames& AccessibleNames() const { return *accessibleNames_; }

    // Handlers
    void cboMagnificationChange();
    void chkHiLiteClick();
    void chkGridClick();
    void txtHiLiteClick();
    void txtGridClick();
    // Sender: the field the user changed (the focused one when not given)
    void txtHextPartialKeyUp(TEdit* Sender = nullptr);
    void txtRGBKeyUp(TEdit* Sender = nullptr);
    void txtDecPartialKeyUp(TEdit* Sender = nullptr);
    void txtHSLPartialKeyUp(TEdit* Sender = nullptr);
    void txtDecRGBKeyUp(TEdit* Sender = nullptr);
    void cmdCopyClick();
    void cmdCopyDecClick();
    void cmdSnapClick();
    void txtColorClick(QObject* Sender);
    void imgTogglerClick(TToggleImage* Sender);
    void statusBarClick();
    void cboPalettesChange();
    void cmdNewClick();
    void cmdEditClick();
    void cmdDeleteClick();

    // Controls, named as their objectName
    TGroupBox* grpPalettes;
    TGroupBox* grpChips;
    TGroupBox* grpColor;
    TGroupBox* grpMagnify;
    TToggleImage* imgTogglePalettes;
    TToggleImage* imgToggleChips;
    TToggleImage* imgToggleColor;
    TToggleImage* imgToggleMagnify;
    TLinkBar* statusBar;

    QComboBox* cboPalettes;
    QPushButton* cmdNew;
    QPushButton* cmdEdit;
    QPushButton* cmdDelete;

    std::array<TStaticText*, 16> txtColor;
    QLabel* lblCtrlH;

    QLabel* lblR;
    QLabel* lblG;
    QLabel* lblB;
    QLabel* lblHexDec;
    TEdit* txtR;
    TEdit* txtG;
    TEdit* txtB;
    TEdit* txtDecR;
    TEdit* txtDecG;
    TEdit* txtDecB;
    TStaticText* txtNamedColor;
    TStaticText* txtColorCurrent;
    TEdit* txtDecRGB;
    TEdit* txtRGB;
    QWidget* panColorChart;
    TStaticText* txtChipR;
    TStaticText* txtChipG;
    TStaticText* txtChipB;
    QPushButton* cmdCopyDec;
    QPushButton* cmdCopy;
    QPushButton* cmdSnap;
    QLabel* lblWebSafe;
    QLabel* lblHue;
    QLabel* lblSaturation;
    QLabel* lblLightness;
    TEdit* txtHue;
    TEdit* txtSaturation;
    TEdit* txtLightness;
    QLabel* lblHueUnit;
    QLabel* lblSaturationUnit;
    QLabel* lblLightnessUnit;
    TStaticText* txtToken;

    QWidget* panMagnifyTop;
    TStaticText* txtHiLite;
    QCheckBox* chkHiLite;
    TStaticText* txtGrid;
    QCheckBox* chkGrid;
    QLabel* lblMag;
    QWidget* bevMagnify;
    QComboBox* cboMagnification;
    TMagnifier* pntMagnify;

    QTimer timTintwise;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void SetUpAccessibility();
    void SetUpPaletteExchange();
    void LayoutPanels();
    void FormCreate();
    void SetHintLine(bool foreground);
    void ShowLive();
    void ApplyEditedColor(std::uint32_t color);
    void SettleChipStore(bool stored, bool saved);
    TChipSlots ChipSlots() const;
    void AdoptChips(const TChipSlots& chips);
    void TryFieldEdit(TEdit* field, const std::function<std::optional<std::uint32_t>()>& test);
    void FieldLeft(TEdit* field);
    void OpenOptions();
    void FocusChip1();
    QString SelectedPaletteName() const;
    bool PaletteWork(const std::function<void(TPaletteDocument&)>& work);
    bool PaletteChange(const std::function<void(TPaletteDocument&)>& change);
    void RefreshPaletteList(const QString& select);
    bool SaveAfterCommand();
    void ReadBrokenPaletteFileAgain();
    void TakeInOtherWriters();
    void TellIfGrabNotKept();
    void PickSwatchColor(std::uint32_t (TMagnifier::*get)() const, void (TMagnifier::*set)(std::uint32_t),
        TStaticText* swatch);
    int ClampedOuterWidth(int outerWidth) const;
    int Scale() const; // device pixels to a pixel of the design: 1, 2 or 3
    QPoint FromDevicePixels(QPoint device) const;
    QPoint ToDevicePixels(QPoint logical) const;
    static bool TopEdgeOnAScreen(QPoint position, int outerWidth);
    static QPoint WithinItsScreen(QPoint position, QSize outer);
    void PaceLoop(bool moved);
    void SetResting(bool resting);
    void ListenToScreen();
    void StopTracking();
    void ScreenLost(const QString& message);
    void WriteOptionsAtExit();
    void ShowTitles(const QString& title, const QString& iconText);

    ScreenSource& screen_;
    TPresenter presenter_;
    QString optionsFolder_;
    QString paletteFolder_;
    TDesktopServices services_;
    std::unique_ptr<TPaletteFile> paletteFile_;
    std::unique_ptr<TPaletteDocument> PaletteDocument;
    std::function<void(TPaletteDocument&)> lastChange_; // what the save that follows makes again
    bool paletteListRefreshed_ = false; // the last save showed another writer's palettes
    // A save found the file broken or gone (another program was writing it): the next palette
    // command reads it again, with the palette that was selected before.
    bool paletteFileBroken_ = false;
    // The document holds a change that its save could not write (a full disk, say): the next
    // save writes it, and nobody else's version of the file replaces it until then.
    bool documentUnsaved_ = false;
    QString selectedBeforeError_;
    bool toldGrabNotKept_ = false; // a grab that no palette keeps is told once
    // For each palette of the selected name: its colours that the chips could not show when it
    // was applied, which every store keeps.
    std::vector<std::size_t> colorsBeyondChips_;
    // The selected palette's chips as this window knows them, and the colours a walk of the
    // palette gave then: a store into a palette another writer changed since changes only the
    // chips changed here, so that writer's grabs stay.
    struct KnownChips {
        TChipSlots chips {};
        std::vector<std::uint32_t> colors;
    };
    // As this window last read the palette or stored into its document, written or not.
    KnownChips stored_;
    // As the file held them when this window last read or wrote it: a store compares a file that
    // another writer changed with these. They differ from the stored ones only while a store
    // could not be written, whose grabs then count as this window's own.
    KnownChips saved_;
    // What the store being saved writes: the chips (which may take in another writer's colours:
    // the window then shows them), with the colours kept beyond the chips.
    struct ChipStore {
        TChipSlots chips {};
        std::vector<std::size_t> beyond;
        std::string renamedTo; // the palette's name in the file, when another window renamed it
    };
    std::optional<ChipStore> chipStore_; // the store's last run, on the file as it is now
    std::optional<ChipStore> ownStore_; // its run on this window's document
    std::unique_ptr<TTintwiseOptions> AppOptions;
    std::unique_ptr<TColorTools> colorTools_;
    std::unique_ptr<TAccessibleNames> accessibleNames_;
    QString exchangeFolder_; // where the last palette file was exported or imported
    QString globalKey_; // the global grab key while it is held, as the user wrote it
    QSocketNotifier* globalKeyNotifier_ = nullptr;
    // What the readouts were last built from; a text typed into a field makes them dirty.
    std::uint32_t shownColor_ = 0;
    const TStaticText* shownChip_ = nullptr;
    bool readoutDirty_ = true;
    // The user's edit of one field on one held chip: the colour the chip had before it began comes
    // back when the field's text is refused. A refused text stays in its field until it loses focus.
    struct FieldEdit {
        const TEdit* field = nullptr;
        const TStaticText* chip = nullptr;
        std::uint32_t before = 0;
    };
    std::optional<FieldEdit> fieldEdit_;
    const TEdit* keepText_ = nullptr; // a refresh leaves this field's text alone
    QMetaObject::Connection focusWatch_;
    TWindowCaption caption_ { *this };
    int hintLook_
        = -1; // which look the hint line shows: -1 design, 0 not foreground, 1 foreground, 2 the global key
    int idleTicks_ = 0;
    bool resting_ = false;
    bool tracking_ = true; // false while the loop is stopped: minimised, or after a failure
    bool activity_ = false;
    QSocketNotifier* motionNotifier_ = nullptr;
    bool closed_ = false;
    // the stored position (device pixels) and where it placed the window
    std::optional<std::pair<QPoint, QPoint>> storedPlace_;
    bool screenLost_ = false;
    static TfrmMain* unclosedWindow_; // the window whose options an exit() writes
    bool liveUnavailable_ = false;
    QString liveNotice_; // why live reading is not available, without what a pick said
    bool pickPending_ = false;
    bool pickingLive_ = false;
};
