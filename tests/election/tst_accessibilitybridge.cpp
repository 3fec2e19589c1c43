#include "tests/support/AccessibilityDesktop.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/TestDatabase.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
};

QTEST_MAIN(TestAccessibilityBridge)
#include "tst_accessibilitybridge.moc"
