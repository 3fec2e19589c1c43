#include "widgets/platform/AccessibilityBridgeGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QThread>
#include <QVariantMap>

// QtDBus's own hook for method calls (exported, not in a public header): every call a
// connection receives runs it on the main thread before the call reaches its object.
void qDBusAddSpyHook(void (*hook)(const QDBusMessage&));

namespace {

// Where and on which connection Qt's bridge serves the accessible objects.
const QString BridgeConnection = QStringLiteral("a11y");
const QString AccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ApplicationInterface = QStringLiteral("org.a11y.atspi.Application");

// The object a path names: "root" is the application, a number is the id Qt gave the object.
QAccessibleInterface* ObjectAt(const QString& path) {
    if (path == RootPath)
        return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
    bool isNumber = false;
    const uint id = path.section(QLatin1Char('/'), -1).toUInt(&isNumber);
    return isNumber ? QAccessible::accessibleInterface(QAccessible::Id(id)) : nullptr;
}

// The properties the bridge would give one by one through Get, in one answer.
QVariantMap AllProperties(const QString& path, const QString& interface) {
    QVariantMap properties;
    QAccessibleInterface* object = ObjectAt(path);
    if (interface == AccessibleInterface && object && object->isValid()) {
        properties.insert(QStringLiteral("Name"), object->text(QAccessible::Name));
        properties.insert(QStringLiteral("Description"), object->text(QAccessible::Description));
        properties.insert(QStringLiteral("ChildCount"), object->childCount());
    } else if (interface == ApplicationInterface && path == RootPath) {
        properties.insert(QStringLiteral("ToolkitName"), QStringLiteral("Qt"));
        properties.insert(QStringLiteral("Version"), QString::fromLatin1(qVersion()));
        properties.insert(QStringLiteral("AtspiVersion"), QStringLiteral("2.1"));
    }
    return properties;
}

// Stands where the bridge stood on the bus and hands it every call but the ones it would
// crash on.
class GuardedBridge : public QDBusVirtualObject {
public:
    GuardedBridge(QDBusVirtualObject* bridge, QObject* parent)
        : QDBusVirtualObject(parent), bridge_(bridge) {}

    QDBusVirtualObject* Bridge() const { return bridge_; }

    QString introspect(const QString& path) const override {
        return bridge_ ? bridge_->introspect(path) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!bridge_)
            return false;
        if (message.interface() == PropertiesInterface) {
            const QVariantList arguments = message.arguments();
            if (message.member() == QLatin1String("GetAll") && arguments.size() == 1) {
                connection.send(message.createReply(QVariant::fromValue(
                    AllProperties(message.path(), arguments.at(0).toString()))));
                return true;
            }
            // Get takes two arguments and Set three; anything shorter would be read past its end.
            const int needed = message.member() == QLatin1String("Set") ? 3 : 2;
            if (arguments.size() < needed) {
                connection.send(message.createErrorReply(
                    QDBusError::InvalidArgs, QStringLiteral("Faltam argumentos na chamada.")));
                return true;
            }
        }
        return bridge_->handleMessage(message, connection);
    }

private:
    QPointer<QDBusVirtualObject> bridge_;
};

QPointer<GuardedBridge>& Guard() {
    static QPointer<GuardedBridge> guard;
    return guard;
}

QPointer<QObject>& Owner() {
    static QPointer<QObject> owner;
    return owner;
}

// Wraps the bridge once it has registered itself; again if it registers anew.
void GuardNow(QObject* owner) {
    if (!QDBusConnection(BridgeConnection).isConnected())
        return;
    QDBusConnection connection(BridgeConnection);
    QObject* registered = connection.objectRegisteredAt(AccessiblePath);
    if (!registered || registered == Guard().data())
        return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(registered);
    if (!bridge)
        return;
    connection.unregisterObject(AccessiblePath, QDBusConnection::UnregisterTree);
    auto* guard = new GuardedBridge(bridge, owner);
    if (connection.registerVirtualObject(AccessiblePath, guard, QDBusConnection::SubPath)) {
        delete Guard().data();
        Guard() = guard;
    } else {
        // Never leave the screen reader without its bridge.
        delete guard;
        connection.registerVirtualObject(AccessiblePath, bridge, QDBusConnection::SubPath);
    }
}

} // namespace

namespace AccessibilityBridgeGuard {

void Install(QObject* owner) {
    // The bridge registers itself the moment it reaches the accessibility bus and may be asked at
    // once: every call looks for it first, on the main thread where the bridge registers, so no
    // call ever finds the bridge unguarded.
    static const bool hooked = [] {
        qDBusAddSpyHook([](const QDBusMessage&) {
            // A call a thread makes to its own process runs the hook on that thread.
            if (Owner() && QThread::currentThread() == Owner()->thread())
                GuardNow(Owner());
        });
        return true;
    }();
    Q_UNUSED(hooked);
    Owner() = owner;
    GuardNow(owner);
}

bool IsGuarding() {
    if (!Guard() || !QDBusConnection(BridgeConnection).isConnected())
        return false;
    return QDBusConnection(BridgeConnection).objectRegisteredAt(AccessiblePath) == Guard().data();
}

} // namespace AccessibilityBridgeGuard
