// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#include "main/accessiblenames.h"

#include <QAccessibleWidget>
#include <QApplication>

#include <vector>

namespace
{

// every window's descriptions; the toolkit's factory hook is a plain function
std::vector<const TAccessibleNames*>& registries()
{
    // Built on the first call, so a registry made during static initialisation already finds the
    // list ready.
    static std::vector<const TAccessibleNames*> all;
    return all;
}

// The first registry that knows the object wins. The result points into that registry's hash, so
// use it at once and don't keep it across a Describe.
const TAccessibleNames::Control* describedControl(const QObject* object)
{
    for (const TAccessibleNames* names : registries())
        if (const TAccessibleNames::Control* c = names->Find(object))
            return c;
    return nullptr;
}

// Each query looks the description up again instead of holding a pointer to it, so a replaced
// description takes effect at once and a removed one falls back to the toolkit's answers. Only the
// role is fixed at construction.
class TAccessibleControl : public QAccessibleWidget
{
public:
    TAccessibleControl(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            if (const TAccessibleNames::Control* c = describedControl(object()); c && c->name)
                return c->name();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The callback edits the state the toolkit worked out, so flags it leaves alone, such as
        // focus, keep their values.
        if (const TAccessibleNames::Control* c = describedControl(object()); c && c->state)
            c->state(s);
        return s;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first, ahead of the actions the toolkit offers itself.
        if (const TAccessibleNames::Control* c = describedControl(object()); c && c->press)
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& action) override
    {
        const TAccessibleNames::Control* c = describedControl(object());
        if (action == pressAction() && c && c->press) {
            c->press();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

// Returning null lets Qt go on to its other factories and its built-in interfaces. Qt caches what
// it gets for an object, so describe a widget before anything asks for its interface.
QAccessibleInterface* describedInterface(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    const TAccessibleNames::Control* c = describedControl(object);
    return c ? new TAccessibleControl(widget, c->role) : nullptr;
}

} // namespace

TAccessibleNames::TAccessibleNames()
{
    // The factory is installed once per process, while each object still registers and observes
    // for itself.
    static const bool installed = [] {
        QAccessible::installFactory(describedInterface);
        return true;
    }();
    (void)installed;
    registries().push_back(this);
    QAccessible::installActivationObserver(this);
}

TAccessibleNames::~TAccessibleNames()
{
    QAccessible::removeActivationObserver(this);
    std::erase(registries(), this);
}

void TAccessibleNames::WhenListening(std::function<void()> start)
{
    start_ = std::move(start);
    if (listening_)
        start_();
}

void TAccessibleNames::accessibilityActiveChanged(bool active)
{
    listening_ = active;
    // Runs again at each activation, so the stored callback must bear repeated calls.
    if (active && start_)
        start_();
}

QString TAccessibleNames::Told(const QWidget* widget) const
{
    const auto it = entries_.constFind(widget);
    return it == entries_.constEnd() ? QString() : it->told;
}

void TAccessibleNames::Describe(QWidget* widget, Control control)
{
    // Describing a widget again replaces its entry and forgets the name last told.
    entries_.insert(widget, Entry { widget, std::move(control), QString() });
}

const TAccessibleNames::Control* TAccessibleNames::Find(const QObject* object) const
{
    const auto it = entries_.constFind(object);
    return it == entries_.constEnd() ? nullptr : &it->control;
}

// Sends an event only when the name differs from the last one told: "A", "A", "B" gives two
// events. A first name that is empty matches the initial empty text and sends none.
void TAccessibleNames::Changed(QWidget* widget)
{
    if (!listening_)
        return;
    const auto it = entries_.find(widget);
    if (it == entries_.end() || !it->widget || !it->control.name)
        return;
    const QString name = it->control.name();
    if (name == it->told)
        return;
    // Stored before the event goes out, so a nested call finds the name already told.
    it->told = name;
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TAccessibleNames::AllChanged()
{
    if (!listening_)
        return;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->widget)
            Changed(it->widget);
}

void TAccessibleNames::FocusChanged()
{
    if (!listening_)
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && entries_.contains(focused))
        Changed(focused);
}
