#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// What a desktop session gives a screen reader, made for one test alone: an X display, a
// session bus and, started through it on demand, the accessibility bus with its registry.
class AccessibilityDesktop {
public:
    AccessibilityDesktop();
    ~AccessibilityDesktop();
    AccessibilityDesktop(const AccessibilityDesktop&) = delete;
    AccessibilityDesktop& operator=(const AccessibilityDesktop&) = delete;

    bool IsReady() const { return !displayName_.isEmpty() && !sessionAddress_.isEmpty(); }

    // The accessibility bus's address, asked of the session bus as every assistive client does
    // (which starts the bus); empty when it does not answer.
    QString AccessibilityBus();
    // A connection of the test's own to the accessibility bus.
    QDBusConnection ConnectAccessibility();
    // The environment of a program run on this desktop, with the toolkit's bridge on.
    QProcessEnvironment Programs() const { return programs_; }

    // Names are per process: each desktop's connections get names of their own.
    static QString BusName(const char* role);

private:
    QTemporaryDir runtime_;
    QProcess display_;
    QProcess bus_;
    QString displayName_;
    QString sessionAddress_;
    QProcessEnvironment programs_;
};
