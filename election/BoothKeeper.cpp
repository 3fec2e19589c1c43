#include "election/BoothKeeper.h"

#include "forms/FormSenhaAdministrador.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// How many open booths hold a window locked: a window opens up only when the last one closes.
const char* const LocksProperty = "quorvixBoothLocks";

// The booth's owner, the owner's owner and so on: the windows it was opened from.
QList<QWidget*> OwnerWindows(QWidget* booth) {
    QList<QWidget*> owners;
    for (QWidget* owner = booth->parentWidget(); owner; owner = owner->parentWidget()) {
        owner = owner->window();
        if (!owners.contains(owner))
            owners << owner;
    }
    return owners;
}

} // namespace

TBoothKeeper::TBoothKeeper(QWidget* booth) : QObject(nullptr), booth_(booth) {}

// A booth is hidden, never deleted, while its owner lives; when the owner goes it takes its
// booths along, and nothing is left to unlock.
TBoothKeeper::~TBoothKeeper() = default;

void TBoothKeeper::LockOwners() {
    if (IsLocking())
        return;
    const QList<QWidget*> owners = OwnerWindows(booth_);
    if (owners.isEmpty())
        return;
    // Disabling a window disables the windows it owns too: those on screen and usable now (the
    // booth, a release station) stay usable. The locked windows' menus are no such window.
    QList<QWidget*> usable;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (!owners.contains(window) && window->isVisible() && window->isEnabled() &&
            (type == Qt::Window || type == Qt::Dialog))
            usable << window;
    }
    for (QWidget* owner : owners) {
        const int locks = owner->property(LocksProperty).toInt();
        owner->setProperty(LocksProperty, locks + 1);
        if (locks == 0)
            owner->setEnabled(false);
        owner->installEventFilter(this);
        locked_ << owner;
    }
    for (QWidget* window : usable)
        window->setEnabled(true);
    booth_->setEnabled(true);
}

void TBoothKeeper::ReleaseOwners() {
    const QList<QPointer<QWidget>> owners = locked_;
    locked_.clear();
    for (const QPointer<QWidget>& owner : owners) {
        if (!owner)
            continue;
        owner->removeEventFilter(this);
        const int locks = owner->property(LocksProperty).toInt() - 1;
        owner->setProperty(LocksProperty, qMax(0, locks));
        if (locks <= 0)
            owner->setEnabled(true);
    }
    if (!owners.isEmpty() && owners.first() && owners.first()->isVisible()) {
        owners.first()->raise();
        owners.first()->activateWindow();
    }
}

bool TBoothKeeper::AdministratorAllows(const QString& action) const {
    return TFormSenhaAdministrador::Confirmed(booth_, action);
}

bool TBoothKeeper::IsLocked(const QObject* window) const {
    for (const QPointer<QWidget>& owner : locked_) {
        if (owner == window)
            return true;
    }
    return false;
}

bool TBoothKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (!IsLocked(watched))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close) {
        // Closing the start form would end the program, and the booth with it.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        // A locked window that comes to the front hands the focus back to the booth, so that
        // nothing (a message box, a key) lands on it.
        QPointer<QWidget> booth(booth_);
        QTimer::singleShot(0, booth_, [booth] {
            if (!booth || !booth->isVisible())
                return;
            booth->setWindowState(booth->windowState() & ~Qt::WindowMinimized);
            booth->raise();
            booth->activateWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}
