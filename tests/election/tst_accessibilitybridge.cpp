#include "tests/support/AccessibilityDesktop.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QString Root = QStringLiteral("/org/a11y/atspi/accessible/root");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

QDBusMessage Call(QDBusConnection& bus, const QString& peer, const QString& member,
                  const QVariantList& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(peer, Root, Properties, member);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, 10000);
}

// Asks a program for all the properties of its application object (GetAll) over and over, with
// several calls always in flight, from the moment its name appears on the bus, before it can
// answer anything, until it has answered `wanted` times.
class GetAllStorm : public QObject {
    Q_OBJECT

public:
    GetAllStorm(QDBusConnection bus, int wanted) : bus_(bus), wanted_(wanted) {
        bus_.connect(QStringLiteral("org.freedesktop.DBus"),
                     QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"),
                     this, SLOT(NameOwnerChanged(QString, QString, QString)));
    }

    QString Target() const { return target_; }
    int Answered() const { return answered_; }
    // Calls made before the bridge was up.
    int Early() const { return early_; }
    // Calls answered by the bridge itself (Qt 6.4's answers GetAll with an error, when it does
    // not crash) or by no one.
    QStringList Wrong() const { return wrong_; }
    bool IsDone() const { return answered_ >= wanted_; }

private Q_SLOTS:
    void NameOwnerChanged(const QString& name, const QString& before, const QString& after) {
        // The first connection made after the test's own: the program's.
        if (!target_.isEmpty() || !name.startsWith(QLatin1Char(':')) || !before.isEmpty() ||
            after != name || name == bus_.baseService())
            return;
        target_ = name;
        for (int call = 0; call < 32; ++call)
            Send();
    }

private:
    void Send() {
        if (IsDone())
            return;
        QDBusMessage call =
            QDBusMessage::createMethodCall(target_, Root, Properties, QStringLiteral("GetAll"));
        call.setArguments({++sent_ % 2 ? QStringLiteral("org.a11y.atspi.Accessible")
                                       : QStringLiteral("org.a11y.atspi.Application")});
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, 10000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this](QDBusPendingCallWatcher* done) {
                    done->deleteLater();
                    if (!done->isError()) {
                        ++answered_;
                    } else if (done->error().type() == QDBusError::UnknownObject) {
                        // The bridge is not up yet.
                        ++early_;
                    } else {
                        // Answered by anything but the guard, or by no one: the program is gone.
                        wrong_ << done->error().name();
                        const QDBusError::ErrorType type = done->error().type();
                        if (type == QDBusError::ServiceUnknown || type == QDBusError::NoReply ||
                            type == QDBusError::Disconnected)
                            return;
                    }
                    Send();
                });
    }

    QDBusConnection bus_;
    int wanted_;
    QString target_;
    int sent_ = 0;
    int answered_ = 0;
    int early_ = 0;
    QStringList wrong_;
};

} // namespace

class TestAccessibilityBridge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        for (const char* program : {"Xvfb", "dbus-daemon"}) {
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(),
                     program);
        }
        QVERIFY2(
            QFileInfo::exists(QStringLiteral("/usr/share/dbus-1/services/org.a11y.Bus.service")),
            "at-spi2-core");
    }

    // An assistive client reads every property of the booth's application object (GetAll) on
    // the real accessibility bus. Qt 6.4's bridge alone reads past the call's arguments there
    // (a crash of the booth without its own bridge: seen with a plain Qt program, exit by
    // SIGSEGV); the program's guard answers it and the booth goes on.
    void getAllOnTheApplicationObject() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AccessibilityDesktop desktop;
        QVERIFY(desktop.IsReady());

        QProcess booth;
        booth.setProcessEnvironment(desktop.Programs());
        booth.setWorkingDirectory(install.Path());
        booth.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        booth.start(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("quorvix_booth_a11y_driver")),
                    {QStringLiteral("protegido")});
        // The booth reaches the accessibility bus by itself; asking for its address here
        // starts it if the booth has not yet.
        const QString a11yAddress = desktop.AccessibilityBus();
        QVERIFY(!a11yAddress.isEmpty());
        QVERIFY(booth.waitForReadyRead(40000));
        const QString line = QString::fromLatin1(booth.readLine().trimmed());
        QVERIFY2(line.startsWith(QLatin1String("BUS :")), qPrintable(line));
        const QString peer = line.mid(4);

        QDBusConnection a11y = QDBusConnection::connectToBus(a11yAddress, desktop.BusName("a11y"));
        QVERIFY(a11y.isConnected());
        const QDBusMessage application = Call(a11y, peer, QStringLiteral("GetAll"),
                                              {QStringLiteral("org.a11y.atspi.Application")});
        QCOMPARE(application.type(), QDBusMessage::ReplyMessage);
        const QVariantMap applicationProperties =
            qdbus_cast<QVariantMap>(application.arguments().value(0));
        QCOMPARE(applicationProperties.value(QStringLiteral("ToolkitName")).toString(),
                 QStringLiteral("Qt"));
        const QDBusMessage accessible = Call(a11y, peer, QStringLiteral("GetAll"),
                                             {QStringLiteral("org.a11y.atspi.Accessible")});
        QCOMPARE(accessible.type(), QDBusMessage::ReplyMessage);
        const QVariantMap accessibleProperties =
            qdbus_cast<QVariantMap>(accessible.arguments().value(0));
        QVERIFY(accessibleProperties.value(QStringLiteral("ChildCount")).toInt() >= 1);
        // A call short of its arguments is refused, not read past its end.
        const QDBusMessage shortGet =
            Call(a11y, peer, QStringLiteral("Get"), {QStringLiteral("org.a11y.atspi.Accessible")});
        QCOMPARE(shortGet.type(), QDBusMessage::ErrorMessage);

        // The bridge still serves, and the booth still runs.
        const QDBusMessage name =
            Call(a11y, peer, QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("ChildCount")});
        QCOMPARE(name.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(booth.state(), QProcess::Running);
        booth.terminate();
        QVERIFY(booth.waitForFinished(20000));
    }

    // A screen reader already running asks a booth that has just started for everything at once:
    // GetAll, back to back, from the moment the program appears on the accessibility bus. The
    // program is guarded from the bridge's first moment: every call finds either no bridge yet
    // or the guard, never the bridge alone; and the program goes on.
    void getAllFromTheFirstMoment() {
        TempInstallation install;
        TestDatabase db(install, DbEngine::SQLite);
        QUORVIX_USE_DATABASE(db);
        AccessibilityDesktop desktop;
        QVERIFY(desktop.IsReady());
        QDBusConnection a11y = desktop.ConnectAccessibility();
        QVERIFY(a11y.isConnected());
        GetAllStorm storm(a11y, 400);

        QProcess booth;
        booth.setProcessEnvironment(desktop.Programs());
        booth.setWorkingDirectory(install.Path());
        booth.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        booth.start(QDir(QCoreApplication::applicationDirPath())
                        .filePath(QStringLiteral("quorvix_booth_a11y_driver")),
                    {QStringLiteral("protegido")});
        QVERIFY(booth.waitForStarted(20000));
        QTRY_VERIFY_WITH_TIMEOUT(storm.IsDone() || booth.state() != QProcess::Running, 90000);

        QCOMPARE(booth.state(), QProcess::Running);
        QVERIFY(storm.IsDone());
        QCOMPARE(storm.Wrong(), QStringList());
        // The calls went to the booth itself.
        const QDBusReply<uint> pid = a11y.interface()->servicePid(storm.Target());
        QVERIFY(pid.isValid());
        QCOMPARE(qint64(pid.value()), booth.processId());
        const QDBusMessage childCount =
            Call(a11y, storm.Target(), QStringLiteral("Get"),
                 {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("ChildCount")});
        QCOMPARE(childCount.type(), QDBusMessage::ReplyMessage);
        booth.terminate();
        QVERIFY(booth.waitForFinished(20000));
    }
};

QTEST_MAIN(TestAccessibilityBridge)
#include "tst_accessibilitybridge.moc"
