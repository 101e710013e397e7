// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The palette list and its commands over the palette document.
#include "main/frmmain.h"

#include "palettes/palettedocument.h"
#include "palettes/palettefile.h"
#include "platform/filestore.h"
#include "translations/translations.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <utility>

namespace
{

std::string utf8(const QString& s)
{
    return s.toStdString();
}

// The chips that applying the palette would hold.
TChipSlots paletteChips(const TPaletteDocument& document, const std::string& name)
{
    TChipSlots chips {};
    document.WalkPalette(
        name,
        [&chips](int counter, const std::string& value) {
            chips[static_cast<std::size_t>(counter - 1)] = ReadColorValue(value) & 0xFFFFFFu;
        },
        [] {});
    return chips;
}

// The held colours that applying the palette would put into the chips, in chip order.
std::vector<std::uint32_t> shownColors(const TPaletteDocument& document, const std::string& name)
{
    return HeldColors(paletteChips(document, name));
}

} // namespace

QString TfrmMain::PaletteFilePath() const
{
    // no folder: no palette file at all, never one in the folder the program was started from
    if (paletteFolder_.isEmpty())
        return {};
    return QDir(paletteFolder_).filePath(QStringLiteral("palettes.xml"));
}

QString TfrmMain::SelectedPaletteName() const
{
    return cboPalettes->currentIndex() >= 0 ? cboPalettes->currentText() : QString();
}

void TfrmMain::LoadPalettes()
{
    paletteFile_ = std::make_unique<TPaletteFile>(PaletteFilePath().toStdString());
    RemoveStaleTemporaries(paletteFile_->Path().string());
    try {
        PaletteDocument = paletteFile_->Load();
    } catch (const std::exception&) {
        ShowPaletteLoadError();
    }
}

// Saves the document with the change the current command made to it; when another window or
// program changed the file meanwhile, the change goes into what the file holds now and the list
// shows that (paletteListRefreshed_ tells the command).
void TfrmMain::SavePalettes()
{
    const TPaletteFile::TChange change = std::exchange(lastChange_, nullptr);
    paletteListRefreshed_ = false;
    if (!PaletteDocument) {
        ShowPaletteLoadError(); // a file that failed to load is never touched
        return;
    }
    try {
        // a document that held a change no save could write holds palettes the list may not show
        const bool refreshed = paletteFile_->Save(PaletteDocument, change) || documentUnsaved_;
        documentUnsaved_ = false;
        if (refreshed) {
            // a store into a palette another window renamed goes on with it under its new name
            RefreshPaletteList(chipStore_ && !chipStore_->renamedTo.empty()
                    ? QString::fromStdString(chipStore_->renamedTo)
                    : SelectedPaletteName());
            paletteListRefreshed_ = true;
        }
        SettleChipStore(change != nullptr, true);
    } catch (const PaletteSaveError&) {
        // the document holds the store, and a later save writes it
        documentUnsaved_ = true;
        SettleChipStore(change != nullptr, false);
        throw; // the command that asked for the save decides what the user sees
    } catch (const EScreenLost&) {
        throw;
    } catch (const std::exception&) {
        // the file is broken or gone now; what another program is writing may be whole by the
        // next command
        ShowPaletteLoadError();
        paletteFileBroken_ = true;
    }
}

// The store's run that the document holds now is what the window shows, and the next store
// changes only what changes after it: the last run (on the file as it is now, when another writer
// changed it) once it is saved; the run on this window's own document when it could not be. The
// chips as the file holds them move on only with a save.
void TfrmMain::SettleChipStore(bool stored, bool saved)
{
    std::optional<ChipStore> store = std::exchange(saved ? chipStore_ : ownStore_, std::nullopt);
    chipStore_.reset();
    ownStore_.reset();
    if (!store || !stored || !PaletteDocument)
        return;
    if (store->chips != ChipSlots())
        AdoptChips(store->chips); // another writer's colours came in
    colorsBeyondChips_ = std::move(store->beyond);
    // the colours as the walk gives them now: those kept beyond the chips may move up into it
    stored_ = { store->chips, shownColors(*PaletteDocument, utf8(SelectedPaletteName())) };
    if (saved)
        saved_ = stored_;
}

// Before a palette command, a file that a save found broken is read again; the command then
// works on what it holds, with the palette selected before the failure, and the chips as they are.
void TfrmMain::ReadBrokenPaletteFileAgain()
{
    if (!paletteFileBroken_)
        return;
    try {
        PaletteDocument = paletteFile_->Load();
    } catch (const std::exception&) {
        return; // still broken: the error line stays
    }
    paletteFileBroken_ = false;
    documentUnsaved_ = false; // what the file holds now is the document
    toldGrabNotKept_ = false;
    RefreshPaletteList(selectedBeforeError_);
}

// What another window or program wrote into the palette file shows when this window becomes
// active again: the list, and the chips of the selected palette. Nothing is taken in while a
// dialog is open, while the user edits a value field, while this window holds what the file does
// not (a save that could not be written, a chip that is not stored yet), or when the selected
// palette is no longer there (renamed or deleted there): the next store follows a rename, or
// makes the palette again.
void TfrmMain::TakeInOtherWriters()
{
    if (!paletteFile_ || !PaletteDocument || paletteFileBroken_ || documentUnsaved_
        || QApplication::activeModalWidget() || fieldEdit_ || ChipSlots() != stored_.chips)
        return;
    const QString selected = SelectedPaletteName();
    if (selected.isEmpty())
        return;
    TPaletteFile::TNewer newer = paletteFile_->ReadNewer();
    if (!newer.document)
        return;
    const std::string name = utf8(selected);
    const std::vector<std::string> names = newer.document->PaletteNames();
    if (std::find(names.begin(), names.end(), name) == names.end())
        return;
    TChipSlots chips {};
    std::vector<std::size_t> beyond;
    try {
        chips = paletteChips(*newer.document, name);
        beyond = newer.document->ColorsBeyondChips(name);
    } catch (const PaletteError&) {
        return; // a walk the next command reports
    }
    PaletteDocument = paletteFile_->Take(std::move(newer));
    RefreshPaletteList(selected);
    colorsBeyondChips_ = std::move(beyond);
    if (chips != stored_.chips)
        AdoptChips(chips);
    stored_ = saved_ = { chips, HeldColors(chips) };
}

// A grab the palette file cannot keep (it did not load, or is broken now) is told, once.
void TfrmMain::TellIfGrabNotKept()
{
    if ((PaletteDocument && !paletteFileBroken_) || toldGrabNotKept_)
        return;
    toldGrabNotKept_ = true;
    services_.ShowError(this,
        tr("The palette file %1 cannot be read, so Tintwise keeps no grabbed colour in it. "
           "Mend or remove the file; the list shows \u201c"
           "Error loading Palettes.xml\u201d "
           "until it reads.")
            .arg(QDir::toNativeSeparators(PaletteFilePath())));
}

// The list shows the document's palettes again; the selected one (named `select`) keeps its place
// when it is still there, else the first of its name is selected, else the first.
void TfrmMain::RefreshPaletteList(const QString& select)
{
    const int index = cboPalettes->currentIndex();
    const QString selected = select;
    cboPalettes->clear();
    PaletteWork([this](TPaletteDocument& document) {
        for (const std::string& name : document.PaletteNames())
            cboPalettes->addItem(QString::fromStdString(name));
    });
    int pick = index >= 0 && index < cboPalettes->count() && cboPalettes->itemText(index) == selected
        ? index
        : cboPalettes->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pick < 0 && cboPalettes->count() > 0)
        pick = 0;
    cboPalettes->setCurrentIndex(pick);
}

void TfrmMain::ShowPaletteLoadError()
{
    const QString errorLine = tr("Error loading Palettes.xml");
    if (cboPalettes->currentIndex() >= 0 && cboPalettes->currentText() != errorLine)
        selectedBeforeError_ = cboPalettes->currentText();
    cboPalettes->clear();
    cboPalettes->addItem(errorLine);
    cboPalettes->setCurrentIndex(0);
}

// Work on the palette document; any failure, a missing document included, shows the error line.
// A change to the document, kept for the save that follows (which may have to make it again).
bool TfrmMain::PaletteChange(const std::function<void(TPaletteDocument&)>& change)
{
    chipStore_.reset(); // a store's change sets them again
    ownStore_.reset();
    const bool done = PaletteWork(change);
    lastChange_ = done ? change : nullptr;
    return done;
}

bool TfrmMain::PaletteWork(const std::function<void(TPaletteDocument&)>& work)
{
    try {
        if (!PaletteDocument)
            throw PaletteError("no palette document");
        work(*PaletteDocument);
        return true;
    } catch (const EScreenLost&) {
        throw; // not the palettes' fault: the window ends the program
    } catch (const std::exception&) {
        ShowPaletteLoadError();
        return false;
    }
}

// The save that ends a palette command: a file that cannot be written is reported, and the
// command's remaining steps are skipped.
bool TfrmMain::SaveAfterCommand()
{
    try {
        SavePalettes();
        return true;
    } catch (const std::exception& e) {
        services_.ShowError(this, TranslatedMessage(e.what()));
        return false;
    }
}

void TfrmMain::FillPaletteList()
{
    cboPalettes->clear();
    PaletteWork([this](TPaletteDocument& document) {
        for (const std::string& name : document.PaletteNames())
            cboPalettes->addItem(QString::fromStdString(name));
        if (cboPalettes->count() > 0)
            cboPalettes->setCurrentIndex(0);
        ApplyPalette();
    });
}

void TfrmMain::ApplyPalette()
{
    // Without a document there is nothing to apply, and the chips the user holds stay as they are.
    PaletteWork([this](TPaletteDocument& document) {
        ResetChips();
        colorsBeyondChips_ = document.ColorsBeyondChips(utf8(SelectedPaletteName()));
        document.WalkPalette(
            utf8(SelectedPaletteName()),
            [this](int counter, const std::string& value) {
                SelectChip(counter);
                CurrentChip->SetColor(ReadColorValue(value));
                SetChipHeld(true);
            },
            [this] { SelectChip(1); });
    });
    const TChipSlots chips = ChipSlots();
    stored_ = saved_ = { chips, HeldColors(chips) };
}

void TfrmMain::StoreChipsInPalette()
{
    ReadBrokenPaletteFileAgain();
    // Run on the document as this window knows it, and again on the file as it is now when
    // another window or program wrote it meanwhile: then only the chips changed here go in.
    PaletteChange([this](TPaletteDocument& document) {
        // this window's document holds its last store, written or not; the file as read afresh
        // holds what was last written
        const bool own = &document == PaletteDocument.get();
        const KnownChips& base = own ? stored_ : saved_;
        const auto keep = [this, own](ChipStore store) {
            if (own)
                ownStore_ = store;
            chipStore_ = std::move(store);
        };
        ChipStore store;
        store.chips = ChipSlots();
        std::string name = utf8(SelectedPaletteName());
        const std::vector<std::string> names = document.PaletteNames();
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()
            && SelectedPaletteName() != tr("Error loading Palettes.xml")) {
            // Another window renamed it meanwhile (the same palettes, and in its place one of a
            // name of its own with the colours it had) or deleted it. A rename is followed; a
            // palette deleted is made again: never do the chips go into another palette.
            const auto index = static_cast<std::size_t>(cboPalettes->currentIndex());
            if (names.size() == static_cast<std::size_t>(cboPalettes->count()) && index < names.size()
                && std::count(names.begin(), names.end(), names[index]) == 1
                && shownColors(document, names[index]) == base.colors) {
                name = names[index];
                store.renamedTo = name;
            } else {
                document.Append(name, HeldColors(store.chips));
                keep(std::move(store));
                return;
            }
        }
        const std::vector<std::uint32_t> theirs = shownColors(document, name);
        if (theirs == base.colors) {
            store.beyond = colorsBeyondChips_;
        } else {
            store.chips = MergeChips(store.chips, base.chips, theirs);
            store.beyond = document.ColorsBeyondChips(name);
        }
        document.StoreColors(name, HeldColors(store.chips), store.beyond);
        keep(std::move(store));
    });
}

TChipSlots TfrmMain::ChipSlots() const
{
    TChipSlots chips {};
    for (int n = 1; n <= 16; ++n)
        if (ChipIsHeld(n))
            chips[static_cast<std::size_t>(n - 1)] = ChipAt(n)->Color() & 0xFFFFFFu;
    return chips;
}

// The chips show what the palette holds now; the current chip stays current.
void TfrmMain::AdoptChips(const TChipSlots& chips)
{
    for (int n = 1; n <= 16; ++n) {
        TStaticText* chip = ChipAt(n);
        if (const std::optional<std::uint32_t> color = chips[static_cast<std::size_t>(n - 1)]) {
            chip->SetColor(*color);
            chip->Tag = 1;
            chip->SetFontColor(IsDarkColor(*color) ? clWhite : clBlack);
            chip->SetCaption(tr("Grab"));
        } else if (chip->Tag != 0) {
            chip->Tag = 0;
            chip->SetCaption(QString());
            if (chip != CurrentChip)
                chip->SetColor(clWhite);
        }
    }
    readoutDirty_ = true;
    RefreshSample();
    ShowCurrentColor(true);
}

void TfrmMain::cboPalettesChange()
{
    ReadBrokenPaletteFileAgain();
    ApplyPalette();
    FocusChip1();
}

void TfrmMain::cmdNewClick()
{
    const std::optional<QString> typed
        = services_.InputQuery(this, tr("Enter a name for the new Palette"), QString());
    if (typed) {
        ReadBrokenPaletteFileAgain();
        const std::string name = CleanPaletteName(utf8(*typed));
        const bool appended = PaletteChange([&name](TPaletteDocument& document) { document.Append(name); });
        if (!SaveAfterCommand())
            return;
        // A name that no palette backs never goes into the list: the error line stays instead.
        if (appended && !paletteListRefreshed_)
            cboPalettes->addItem(QString::fromStdString(name));
        if (appended) {
            cboPalettes->setCurrentIndex(cboPalettes->count() - 1); // the root's last child
            ResetChips();
            // older palettes of the same name keep what the chips never showed of them
            PaletteWork([this, &name](TPaletteDocument& document) {
                colorsBeyondChips_ = document.ColorsBeyondChips(name);
                stored_ = saved_ = { {}, shownColors(document, name) };
            });
        }
    }
    FocusChip1();
}

void TfrmMain::cmdEditClick()
{
    ReadBrokenPaletteFileAgain();
    const QString selected = SelectedPaletteName();
    const std::optional<QString> typed
        = services_.InputQuery(this, tr("Enter a new name for the Palette"), selected);
    if (typed) {
        // a name the user left as it was stays whole, even beyond what the name box takes
        const std::string name = *typed == selected ? utf8(selected) : CleanPaletteName(utf8(*typed));
        const int before = cboPalettes->currentIndex();
        const bool renamed = PaletteChange(
            [&name, &selected](TPaletteDocument& document) { document.Rename(utf8(selected), name); });
        if (!SaveAfterCommand())
            return;
        if (paletteListRefreshed_) {
            if (before >= 0 && before < cboPalettes->count())
                cboPalettes->setCurrentIndex(before); // a rename keeps the palettes' places
        } else if (const int index = cboPalettes->currentIndex(); renamed && index >= 0) {
            // the selected entry takes the name; a rename that failed leaves the error line
            cboPalettes->setItemText(index, QString::fromStdString(name));
            cboPalettes->setCurrentIndex(index);
        }
    }
    FocusChip1();
}

void TfrmMain::cmdDeleteClick()
{
    ReadBrokenPaletteFileAgain();
    const std::string name = utf8(SelectedPaletteName());
    PaletteChange([&name](TPaletteDocument& document) { document.Delete(name); });
    if (!SaveAfterCommand())
        return;
    FillPaletteList();
    FocusChip1();
}
