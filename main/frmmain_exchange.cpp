// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// Palette exchange from the palette list's menu: export as .gpl, CSS, JSON or .ase, import .gpl
// and .ase files as new palettes.
#include "main/frmmain.h"

#include "palettes/palettedocument.h"
#include "palettes/paletteexchange.h"
#include "translations/translations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace
{

QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::filesystem::path pathOf(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// A palette name as a file name: no folder separators, no leading dot.
QString fileNameOf(QString name)
{
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.trimmed().isEmpty() ? QStringLiteral("palette") : name.trimmed();
}

// The kinds of palette file as the file dialogs and menus name them.
QString formatFilter(ExchangeFormat format)
{
    switch (format) {
    case ExchangeFormat::Gpl:
        return TfrmMain::tr("GIMP and Inkscape palette (*.gpl)");
    case ExchangeFormat::Css:
        return TfrmMain::tr("CSS custom properties (*.css)");
    case ExchangeFormat::Json:
        return TfrmMain::tr("JSON (*.json)");
    case ExchangeFormat::Ase:
        return TfrmMain::tr("Adobe swatch exchange (*.ase)");
    }
    return {};
}

} // namespace

void TfrmMain::SetUpPaletteExchange()
{
    cboPalettes->setContextMenuPolicy(Qt::CustomContextMenu);
    cboPalettes->setToolTip(tr("Right-click to export or import palettes"));
    connect(cboPalettes, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PaletteListMenu()->popup(cboPalettes->mapToGlobal(pos)); });
}

QMenu* TfrmMain::PaletteListMenu()
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("mnuPalettes"));
    std::vector<std::string> names;
    if (PaletteDocument) {
        try {
            names = PaletteDocument->PaletteNames();
        } catch (const std::exception&) {
        }
    }
    const QString selected = SelectedPaletteName();
    const bool selectedExists = cboPalettes->currentIndex() >= 0
        && std::find(names.begin(), names.end(), selected.toStdString()) != names.end();
    QString title = tr("Export \u201c%1\u201d As").arg(QString(selected).replace('&', "&&"));
    QMenu* one = menu->addMenu(selectedExists ? title : tr("Export Palette As"));
    one->setObjectName(QStringLiteral("mnuExportOne"));
    one->setEnabled(selectedExists);
    QMenu* all = menu->addMenu(tr("Export &All Palettes As"));
    all->setObjectName(QStringLiteral("mnuExportAll"));
    all->setEnabled(!names.empty());
    for (ExchangeFormat f : kExchangeFormats) {
        const QString key = qtext(ExchangeFormatKey(f));
        one->addAction(formatFilter(f), this, [this, f] { ExportPalettesAs(f, false); })
            ->setObjectName(QStringLiteral("actExportOne_") + key);
        all->addAction(formatFilter(f), this, [this, f] { ExportPalettesAs(f, true); })
            ->setObjectName(QStringLiteral("actExportAll_") + key);
    }
    menu->addSeparator();
    QAction* import = menu->addAction(tr("&Import Palettes\u2026"), this, &TfrmMain::ImportPaletteFile);
    import->setObjectName(QStringLiteral("actImportPalettes"));
    import->setEnabled(PaletteDocument != nullptr);
    return menu;
}

void TfrmMain::ExportPalettesAs(ExchangeFormat format, bool all)
{
    ReadBrokenPaletteFileAgain();
    const std::string name = SelectedPaletteName().toStdString();
    std::vector<ExchangePalette> palettes;
    if (!PaletteWork([&](TPaletteDocument& document) {
            palettes = ExportedPalettes(document, all ? nullptr : &name);
        }))
        return;
    const QString key = qtext(ExchangeFormatKey(format));
    const QString folder = exchangeFolder_.isEmpty() ? QDir::homePath() : exchangeFolder_;
    const QString suggested
        = QDir(folder).filePath((all ? QStringLiteral("palettes") : fileNameOf(QString::fromStdString(name)))
            + QLatin1Char('.') + key);
    const QString file = services_.SaveFileName(
        this, all ? tr("Export All Palettes") : tr("Export Palette"), suggested, formatFilter(format));
    if (file.isEmpty())
        return;
    exchangeFolder_ = QFileInfo(file).absolutePath();
    try {
        WritePaletteFile(pathOf(file), format, palettes);
    } catch (const std::exception& e) {
        services_.ShowError(this, TranslatedMessage(e.what()));
    }
    FocusChip1();
}

void TfrmMain::ImportPaletteFile()
{
    const QString folder = exchangeFolder_.isEmpty() ? QDir::homePath() : exchangeFolder_;
    const QString file = services_.OpenFileName(this, tr("Import Palettes"), folder,
        tr("Palettes (*.gpl *.ase);;%1;;%2;;All files (*)")
            .arg(formatFilter(ExchangeFormat::Gpl), formatFilter(ExchangeFormat::Ase)));
    if (file.isEmpty())
        return;
    exchangeFolder_ = QFileInfo(file).absolutePath();
    ImportPalettesFrom(file);
    FocusChip1();
}

bool TfrmMain::ImportPalettesFrom(const QString& file)
{
    std::vector<ExchangePalette> read;
    try {
        read = ReadPaletteFile(pathOf(file));
    } catch (const PaletteImportError& e) {
        // a file that does not read changes nothing
        services_.ShowError(this, tr("Cannot import palettes from %1").arg(TranslatedMessage(e.what())));
        return false;
    }
    ReadBrokenPaletteFileAgain();
    std::vector<std::string> names;
    // a change that the save makes again on the file when another writer changed it meanwhile
    if (!PaletteChange([&](TPaletteDocument& document) { names = ImportPalettes(document, read); }))
        return false;
    if (!SaveAfterCommand())
        return false;
    // the new palettes join the list (a list the save showed anew has them already), and the
    // first of them is applied as a pick would
    if (!paletteListRefreshed_)
        for (const std::string& n : names)
            cboPalettes->addItem(QString::fromStdString(n));
    cboPalettes->setCurrentIndex(cboPalettes->count() - static_cast<int>(names.size()));
    ApplyPalette();
    return true;
}

void TfrmMain::OpenPaletteFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    if (!HasPaletteDocument()) {
        // a palette file that did not load is never written, imports included
        services_.ShowError(this,
            tr("Cannot import palettes from %1: %2 did not load")
                .arg(files.join(QStringLiteral(", ")), PaletteFilePath()));
        return;
    }
    QString first;
    for (const QString& file : files) {
        // each import shows the first of its palettes; the first file's is the one kept
        if (ImportPalettesFrom(file) && first.isEmpty())
            first = SelectedPaletteName();
    }
    const int index = cboPalettes->findText(first, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!first.isEmpty() && index >= 0 && index != cboPalettes->currentIndex()) {
        cboPalettes->setCurrentIndex(index);
        ApplyPalette();
    }
}
