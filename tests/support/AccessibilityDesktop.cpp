/*
 * Starts a private Xvfb display and a dbus session daemon, both with XDG_RUNTIME_DIR and HOME in a
 * temporary directory. It reads each one's address from the first line it prints and builds the
 * environment for programs under test. If either stays silent for 20 seconds, the constructor
 * returns with a name left empty, so IsReady is false. The destructor stops both processes, and
 * AccessibilityBus asks the session bus for the accessibility bus that ConnectAccessibility joins.
 */
#include "tests/support/AccessibilityDesktop.h"

#include <QDBusMessage>
#include <QDBusReply>

AccessibilityDesktop::AccessibilityDesktop() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    environment.insert(QStringLiteral("HOME"), runtime_.path());

    display_.setProcessEnvironment(environment);
    // With -displayfd 1 Xvfb prints its chosen display number on stdout; a line "99" becomes
    // ":99".
    display_.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x800x24")});
    if (!display_.waitForReadyRead(20000))
        return;
    displayName_ = QLatin1Char(':') + QString::fromLatin1(display_.readLine().trimmed());

    bus_.setProcessEnvironment(environment);
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1")});
    // Clearing the display name keeps IsReady false even though Xvfb runs; the destructor still
    // stops it.
    if (!bus_.waitForReadyRead(20000)) {
        displayName_.clear();
        return;
    }
    sessionAddress_ = QString::fromLatin1(bus_.readLine().trimmed());

    environment.insert(QStringLiteral("DISPLAY"), displayName_);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress_);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    // libxkbcommon-x11 hands strndup a name that is not NUL-terminated, which strndup allows
    // and the sanitizer's strict string checks do not: they stay off for the X display's
    // program only.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Only the exact option text is switched, so options without it pass through unchanged.
    sanitizer.replace(QStringLiteral("strict_string_checks=1"),
                      QStringLiteral("strict_string_checks=0"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
    programs_ = environment;
}

AccessibilityDesktop::~AccessibilityDesktop() {
    // The bus stops before the display; a process that ignores terminate for 10 seconds is killed.
    for (QProcess* process : {&bus_, &display_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(10000))
            process->kill();
    }
}

QString AccessibilityDesktop::AccessibilityBus() {
    // Each call opens a freshly named connection, since Qt hands back an existing connection when
    // a name is reused.
    QDBusConnection session = QDBusConnection::connectToBus(sessionAddress_, BusName("sessao"));
    const QDBusReply<QString> address = session.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    return address.isValid() ? address.value() : QString();
}

QDBusConnection AccessibilityDesktop::ConnectAccessibility() {
    return QDBusConnection::connectToBus(AccessibilityBus(), BusName("a11y"));
}

QString AccessibilityDesktop::BusName(const char* role) {
    // The counter spans every desktop in the process: "tst-a11y-sessao-1", then "tst-a11y-a11y-2".
    static int connections = 0;
    return QStringLiteral("tst-a11y-%1-%2").arg(QString::fromLatin1(role)).arg(++connections);
}
