// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

// The global grab key: a key of the user's choice that grabs or releases the current chip from
// any window, as Ctrl+G does in this one.
#include "main/frmmain.h"

#include "options/tintwiseoptions.h"
#include "platform/globalkey.h"
#include "translations/translations.h"

#include <QTimer>

QString TfrmMain::GlobalGrabKey() const
{
    return AppOptions ? QString::fromStdString(AppOptions->GlobalGrabKey) : QString();
}

void TfrmMain::UseGlobalKey(GlobalKeySource& keys)
{
    const QString key = GlobalGrabKey();
    if (key.isEmpty())
        return;
    QString problem;
    switch (keys.Grab(key.toStdString())) {
    case GlobalKeySource::GrabResult::Grabbed:
        break;
    case GlobalKeySource::GrabResult::NotAKey:
        problem = tr("The global grab key \u201c%1\u201d in Tintwise.ini is not a key Tintwise knows "
                     "(write it as Ctrl+Alt+G, Super+F9 or Pause).");
        break;
    case GlobalKeySource::GrabResult::Taken:
        problem = tr("Another program holds %1, so Tintwise cannot use it as its global grab key. "
                     "Ctrl+G still grabs while the Tintwise window is active.");
        break;
    case GlobalKeySource::GrabResult::Failed:
        problem = tr("The global grab key %1 could not be set up on this display.");
        break;
    }
    if (!problem.isEmpty()) {
        // said once, after the window is up
        QTimer::singleShot(
            0, this, [this, message = problem.arg(key)] { services_.ShowError(this, message); });
        return;
    }
    globalKey_ = key;
    hintLook_ = -1;
    SetHintLine(IsOwnWindowForeground());
    delete globalKeyNotifier_;
    globalKeyNotifier_ = new QSocketNotifier(keys.Fd(), QSocketNotifier::Read, this);
    connect(globalKeyNotifier_, &QSocketNotifier::activated, this, [this, &keys] {
        for (int presses = keys.TakePresses(); presses > 0; --presses) {
            try {
                FormKeyDown(Qt::Key_G, Qt::ControlModifier);
            } catch (const std::exception& e) {
                services_.ShowError(this, TranslatedMessage(e.what()));
            }
        }
    });
}
