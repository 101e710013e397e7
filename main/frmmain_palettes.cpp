// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The palette list and its commands over the palette document.
#include "main/frmmain.h"

#include "palettes/palettedocument.h"

#include <QDir>

namespace
{

const QString kLoadError = QStringLiteral("Error loading Palettes.xml");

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
    try {
        PaletteDocument = TPaletteDocument::Load(PaletteFilePath().toStdString());
    } catch (const std::exception&) {
        ShowPaletteLoadError();
    }
}

void TfrmMain::SavePalettes()
{
    if (!PaletteDocument) {
        ShowPaletteLoadError(); // a file that failed to load is never touched
        return;
    }
    try {
        PaletteDocument->Save(PaletteFilePath().toStdString());
    } catch (const PaletteSaveError&) {
        throw; // the command that asked for the save decides what the user sees
    } catch (const std::exception&) {
        ShowPaletteLoadError();
    }
}

void TfrmMain::ShowPaletteLoadError()
{
    cboPalettes->clear();
    cboPalettes->addItem(kLoadError);
    cboPalettes->setCurrentIndex(0);
}

// Work on the palette document; any failure, a missing document included, shows the error line.
bool TfrmMain::PaletteWork(const std::function<void(TPaletteDocument&)>& work)
{
    try {
        if (!PaletteDocument)
            throw PaletteError("no palette document");
        work(*PaletteDocument);
        return true;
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
        services_.ShowError(this, QString::fromStdString(e.what()));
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
    PaletteWork([this](TPaletteDocument& document) {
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
        = services_.InputQuery(this, QStringLiteral("Enter a name for the new Palette"), QString());
    if (typed) {
        const std::string name = CleanPaletteName(utf8(*typed));
        const bool appended = PaletteWork([&name](TPaletteDocument& document) { document.Append(name); });
        if (!SaveAfterCommand())
            return;
        // A name that no palette backs never goes into the list: the error line stays instead.
        if (appended) {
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
        = services_.InputQuery(this, QStringLiteral("Enter a new name for the Palette"), selected);
    if (typed) {
        const std::string name = CleanPaletteName(utf8(*typed));
        const bool renamed = PaletteWork(
            [&name, &selected](TPaletteDocument& document) { document.Rename(utf8(selected), name); });
        if (!SaveAfterCommand())
            return;
        const int index = cboPalettes->currentIndex();
        if (renamed && index >= 0) {
            cboPalettes->setItemText(index, QString::fromStdString(name));
            cboPalettes->setCurrentIndex(index);
        }
    }
    FocusChip1();
}

void TfrmMain::cmdDeleteClick()
{
    const std::string name = utf8(SelectedPaletteName());
    PaletteWork([&name](TPaletteDocument& document) { document.Delete(name); });
    if (!SaveAfterCommand())
        return;
    FillPaletteList();
    FocusChip1();
}
