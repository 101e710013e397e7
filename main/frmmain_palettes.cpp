// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The palette list and its commands over the palette document.
#include "main/frmmain.h"

#include "palettes/palettedocument.h"
#include "palettes/palettefile.h"
#include "platform/filestore.h"
#include "translations/translations.h"

#include <QDir>

#include <utility>

namespace
{

std::string utf8(const QString& s)
{
    return s.toStdString();
}

} // namespace

QString TfrmMain::PaletteFilePath() const
{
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
        if (paletteFile_->Save(PaletteDocument, change)) {
            RefreshPaletteList();
            paletteListRefreshed_ = true;
        }
    } catch (const PaletteSaveError&) {
        throw; // the command that asked for the save decides what the user sees
    } catch (const std::exception&) {
        ShowPaletteLoadError();
    }
}

// The list shows the document's palettes again; the selected one keeps its place when it is still
// there, else the first of its name is selected, else the first.
void TfrmMain::RefreshPaletteList()
{
    const int index = cboPalettes->currentIndex();
    const QString selected = SelectedPaletteName();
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
    cboPalettes->clear();
    cboPalettes->addItem(tr("Error loading Palettes.xml"));
    cboPalettes->setCurrentIndex(0);
}

// Work on the palette document; any failure, a missing document included, shows the error line.
// A change to the document, kept for the save that follows (which may have to make it again).
bool TfrmMain::PaletteChange(const std::function<void(TPaletteDocument&)>& change)
{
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
        document.WalkPalette(
            utf8(SelectedPaletteName()),
            [this](int counter, const std::string& value) {
                SelectChip(counter);
                CurrentChip->SetColor(ReadColorValue(value));
                SetChipHeld(true);
            },
            [this] { SelectChip(1); });
    });
}

void TfrmMain::StoreChipsInPalette()
{
    PaletteChange([this](TPaletteDocument& document) {
        std::vector<std::uint32_t> held;
        for (int n = 1; n <= 16; ++n)
            if (ChipIsHeld(n))
                held.push_back(ChipAt(n)->Color() & 0xFFFFFFu);
        document.StoreColors(utf8(SelectedPaletteName()), held);
    });
}

void TfrmMain::cboPalettesChange()
{
    ApplyPalette();
    FocusChip1();
}

void TfrmMain::cmdNewClick()
{
    const std::optional<QString> typed
        = services_.InputQuery(this, tr("Enter a name for the new Palette"), QString());
    if (typed) {
        const std::string name = CleanPaletteName(utf8(*typed));
        const bool appended = PaletteChange([&name](TPaletteDocument& document) { document.Append(name); });
        if (!SaveAfterCommand())
            return;
        // A name that no palette backs never goes into the list: the error line stays instead.
        if (appended && paletteListRefreshed_) {
            cboPalettes->setCurrentIndex(cboPalettes->count() - 1); // the root's last child
            ResetChips();
        } else if (appended) {
            cboPalettes->addItem(QString::fromStdString(name));
            cboPalettes->setCurrentIndex(cboPalettes->count() - 1);
            ResetChips();
        }
    }
    FocusChip1();
}

void TfrmMain::cmdEditClick()
{
    const QString selected = SelectedPaletteName();
    const std::optional<QString> typed
        = services_.InputQuery(this, tr("Enter a new name for the Palette"), selected);
    if (typed) {
        // a name the user left as it was stays whole, even beyond what the name box takes
        const std::string name = *typed == selected ? utf8(selected) : CleanPaletteName(utf8(*typed));
        const int before = cboPalettes->currentIndex();
        PaletteChange(
            [&name, &selected](TPaletteDocument& document) { document.Rename(utf8(selected), name); });
        if (!SaveAfterCommand())
            return;
        if (paletteListRefreshed_) {
            if (before >= 0 && before < cboPalettes->count())
                cboPalettes->setCurrentIndex(before); // a rename keeps the palettes' places
        } else if (const int index = cboPalettes->currentIndex(); index >= 0) {
            // the selected entry takes the name, the error line of a failed rename too
            cboPalettes->setItemText(index, QString::fromStdString(name));
            cboPalettes->setCurrentIndex(index);
        }
    }
    FocusChip1();
}

void TfrmMain::cmdDeleteClick()
{
    const std::string name = utf8(SelectedPaletteName());
    PaletteChange([&name](TPaletteDocument& document) { document.Delete(name); });
    if (!SaveAfterCommand())
        return;
    FillPaletteList();
    FocusChip1();
}
