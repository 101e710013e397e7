// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessible>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// What a screen reader learns of the window's own controls (chips, swatches, toggles, the link,
// the magnifier): a role and a name, made from the control's state when it is asked for, so that
// it is always current and costs nothing while nobody asks. Controls of the toolkit (fields,
// buttons, lists) keep their own kinds and take a fixed name.
//
// Tools that keep what they were told are told of a changed name: at once for a change a user
// made (a grab, a new chip, a panel), on a moving tick only for the control with the focus, and
// for all the others when the pointer comes to rest. Nothing of this runs while no assistive
// tool listens.
class TAccessibleNames : private QAccessible::ActivationObserver
{
public:
    struct Control {
        QAccessible::Role role = QAccessible::Client;
        std::function<QString()> name;
        std::function<void(QAccessible::State&)> state; // may be empty
        std::function<void()> press; // the "Press" action; empty for none
    };

    TAccessibleNames();
    ~TAccessibleNames() override;

    // What to do when an assistive tool starts to listen (also when one already does).
    void WhenListening(std::function<void()> start);
    bool Listening() const { return listening_; }
    // The name a listening tool was last told of; empty before the first change it heard of.
    QString Told(const QWidget* widget) const;

    void Describe(QWidget* widget, Control control);
    const Control* Find(const QObject* object) const;

    // Something a user did may have renamed any control.
    void AllChanged();
    // A moving tick: only the focused control is worth a word.
    void FocusChanged();
    void Changed(QWidget* widget);

private:
    void accessibilityActiveChanged(bool active) override;

    struct Entry {
        QPointer<QWidget> widget;
        Control control;
        QString told; // the name last announced
    };
    QHash<const QObject*, Entry> entries_;
    std::function<void()> start_;
    bool listening_ = QAccessible::isActive();
};
