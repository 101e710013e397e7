// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The copy-as menus, Ctrl+Shift+C, the tooltips and the contrast display.
#include "main/colortools.h"

#include "main/contrastview.h"
#include "main/frmmain.h"

#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>

namespace
{

// A string_view carries no terminating null, so the length goes along with the pointer; the bytes
// are read as UTF-8.
QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString formatted(std::uint32_t color, ColorFormat format)
{
    return QString::fromStdString(FormatColor(color, format));
}

// The shortcut itself, the hint in the menus and the tooltip all read this one constant, so they
// cannot name different keys.
const QKeySequence kCopyShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_C);

} // namespace

// The window's fields and chips must exist before this runs, since each is dereferenced here.
// There is no QObject parent, so whoever creates the object also has to delete it.
TColorTools::TColorTools(TfrmMain& window)
    : QObject(nullptr)
    , window_(window)
{
    // the value fields and the colour name keep their own look: only the menu policy changes
    for (QWidget* w : std::initializer_list<QWidget*> { window.txtR, window.txtG, window.txtB, window.txtDecR,
             window.txtDecG, window.txtDecB, window.txtRGB, window.txtDecRGB, window.txtHue,
             window.txtSaturation, window.txtLightness, window.txtNamedColor, window.txtColorCurrent }) {
        // With this policy a right-click emits customContextMenuRequested instead of opening the
        // widget's own menu; a line edit would otherwise show its standard one.
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
            [this, w](const QPoint& pos) { ShowContextMenu(w, pos); });
    }
    for (TStaticText* chip : window.txtColor) {
        chip->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(chip, &QWidget::customContextMenuRequested, this,
            [this, chip](const QPoint& pos) { ShowContextMenu(chip, pos); });
    }
    // Only these two widgets are filtered, and eventFilter() tells them apart by pointer to choose
    // the tooltip.
    window.txtColorCurrent->installEventFilter(this);
    window.txtNamedColor->installEventFilter(this);

    auto* copy = new QShortcut(kCopyShortcut, &window);
    copy->setObjectName(QStringLiteral("shortcutCopyAs"));
    copy->setContext(Qt::WindowShortcut);
    connect(copy, &QShortcut::activated, this, &TColorTools::CopyShownColor);
}

TColorTools::~TColorTools()
{
    // The view is a child of the window. Deleting it here takes it off the window's list of
    // children, so the window does not delete it again. It is null when no background was ever
    // chosen.
    delete view_;
}

std::uint32_t TColorTools::ShownColor() const
{
    // the large swatch shows what the readouts show, also while a held chip freezes them
    return window_.txtColorCurrent->Color() & 0xFFFFFFu;
}

// Numbers count from 1, so txtColor[4] is chip 5. MenuFor() relies on 0 to mean that the widget is
// not one of the chips.
int TColorTools::ChipNumber(const TStaticText* chip) const
{
    for (int n = 1; n <= 16; ++n)
        if (window_.txtColor[static_cast<std::size_t>(n - 1)] == chip)
            return n;
    return 0;
}

void TColorTools::CopyAs(std::uint32_t color, ColorFormat format)
{
    // Menus and tooltips read lastFormat_ when they are built, so the next ones already name this
    // form.
    lastFormat_ = format;
    QApplication::clipboard()->setText(formatted(color, format));
}

void TColorTools::CopyShownColor()
{
    CopyAs(ShownColor(), lastFormat_);
}

void TColorTools::AddCopyActions(QMenu* menu, std::uint32_t color)
{
    for (ColorFormat f : kColorFormats) {
        // "Copy rgb(46 139 87)": the menu shows what goes on the clipboard
        QString text = tr("Copy %1").arg(formatted(color, f));
        // QMenu draws what follows the tab in its shortcut column. This is text only: the key is
        // handled by the QShortcut made in the constructor.
        if (f == lastFormat_)
            text += QLatin1Char('\t') + kCopyShortcut.toString(QKeySequence::NativeText);
        // The colour is captured by value, so the entry copies exactly the text it shows even if
        // the readouts move on while the menu is open.
        QAction* action = menu->addAction(text, this, [this, color, f] { CopyAs(color, f); });
        action->setObjectName(QStringLiteral("actCopyAs_") + qtext(FormatKey(f)));
        action->setToolTip(qtext(FormatLabel(f)));
    }
}

// Three cases: a line edit gets its standard menu with a submenu added, a chip gets the forms of
// its own colour, and anything else gets those of the shown colour. The menu deletes itself when
// closed, so a caller must not keep the pointer after that, and must delete a menu it never shows.
QMenu* TColorTools::MenuFor(QWidget* widget)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        // a value field keeps the editing menu users know, with the colour's forms on top
        QMenu* menu = field->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("mnuColor"));
        // value(0) gives null for an empty menu, and inserting before null appends. Both
        // insertions below go before this same action, so the submenu comes first, then the
        // separator, then the standard entries.
        QAction* first = menu->actions().value(0);
        auto* copyAs = new QMenu(tr("Copy Color &As"), menu);
        copyAs->setObjectName(QStringLiteral("mnuCopyAs"));
        AddCopyActions(copyAs, ShownColor());
        menu->insertMenu(first, copyAs);
        menu->insertSeparator(first);
        return menu;
    }
    auto* menu = new QMenu(&window_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("mnuColor"));
    auto* chip = qobject_cast<TStaticText*>(widget);
    // A widget that is no TStaticText casts to null, and one outside txtColor matches no entry;
    // both go on to the menu for the shown colour below.
    if (const int number = ChipNumber(chip); number > 0) {
        // a free chip that is not current is only a white place, no colour of the user's
        const bool hasColor = chip->Tag != 0 || chip == window_.CurrentChip;
        AddCopyActions(menu, chip->Color() & 0xFFFFFFu);
        // This must run before the separator and the background entry are added: only the copy
        // actions are greyed out, and a free chip can still be marked as background.
        for (QAction* a : menu->actions())
            a->setEnabled(hasColor);
        menu->addSeparator();
        QAction* background = menu->addAction(tr("Use as Contrast &Background"));
        background->setObjectName(QStringLiteral("actContrastBackground"));
        background->setCheckable(true);
        background->setChecked(background_ == chip);
        // triggered passes the new check state, so choosing the entry on the chip already marked
        // unchecks it and clears the background.
        connect(background, &QAction::triggered, this,
            [this, chip](bool on) { SetBackgroundChip(on ? chip : nullptr); });
        return menu;
    }
    AddCopyActions(menu, ShownColor());
    if (background_) {
        menu->addSeparator();
        QAction* clear = menu->addAction(tr("Clear Contrast &Background"));
        clear->setObjectName(QStringLiteral("actClearContrast"));
        connect(clear, &QAction::triggered, this, [this] { SetBackgroundChip(nullptr); });
    }
    return menu;
}

void TColorTools::ShowContextMenu(QWidget* widget, const QPoint& pos)
{
    // popup() returns at once and the menu lives on after this call, which is why it has to delete
    // itself on close. It wants screen coordinates, while pos is relative to the widget.
    if (QMenu* menu = MenuFor(widget))
        menu->popup(widget->mapToGlobal(pos));
}

void TColorTools::SetBackgroundChip(TStaticText* chip)
{
    // Set before ColorShown() is called below, which does nothing without a background.
    background_ = chip;
    if (!chip) {
        if (view_)
            view_->hide();
        return;
    }
    // The view is made on first use and then kept: hiding or closing it leaves the object, and the
    // next chip shows it again.
    if (!view_) {
        view_ = new TContrastView(&window_);
        connect(view_, &TContrastView::closedByUser, this, [this] { background_ = nullptr; });
    }
    // The labels are filled before adjustSize() measures the view and before it appears.
    ColorShown();
    // A view already on screen stays where the user put it when another chip is chosen.
    if (!view_->isVisible()) {
        // beside the main window, on the side where the screen has room
        view_->adjustSize();
        const QRect frame = window_.frameGeometry();
        const QScreen* screen = window_.screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        // With the window's right edge at 1800, a view 250 wide and a screen ending at 1919, x is
        // 1804 and 2054 is too far, so the view goes left of the window. Without a screen the area
        // is invalid and the right side stands.
        QPoint at(frame.right() + 4, frame.top());
        if (area.isValid() && at.x() + view_->width() > area.right())
            at.setX(frame.left() - view_->width() - 4);
        view_->move(at);
        view_->show();
    }
}

void TColorTools::ColorShown()
{
    // background_ is a QPointer, so it also turns null when the chip is destroyed.
    if (!background_ || !view_)
        return;
    view_->ShowPair(ShownColor(), background_->Color(), tr("chip %1").arg(ChipNumber(background_)));
}

QString TColorTools::SwatchToolTip() const
{
    const std::uint32_t c = ShownColor();
    QString tip;
    for (ColorFormat f :
        { ColorFormat::HashHex, ColorFormat::CssRgb, ColorFormat::CssHsl, ColorFormat::CssOklch })
        tip += formatted(c, f) + QLatin1Char('\n');
    tip += NameToolTip();
    tip += QLatin1Char('\n')
        + tr("Right-click to copy in any form; %1 copies as %2")
              .arg(kCopyShortcut.toString(QKeySequence::NativeText), qtext(FormatLabel(lastFormat_)));
    return tip;
}

QString TColorTools::NameToolTip() const
{
    const NearestName n = NearestColorName(ShownColor());
    // The sign for "about" marks a name that is only the nearest; a bare name is the colour's own.
    return (n.exact ? QString() : QStringLiteral("\u2248 ")) + qtext(n.name);
}

bool TColorTools::eventFilter(QObject* watched, QEvent* event)
{
    // the tooltips are made when asked for, so the tick never pays for them
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (watched == window_.txtColorCurrent) {
            QToolTip::showText(help->globalPos(), SwatchToolTip(), window_.txtColorCurrent);
            // Returning true ends the event here, so the widget's own tooltip handling does not
            // run after it.
            return true;
        }
        if (watched == window_.txtNamedColor) {
            QToolTip::showText(help->globalPos(), NameToolTip(), window_.txtNamedColor);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
