#pragma once

class QObject;

// Keeps the toolkit's bridge to screen readers from bringing the program down. Qt 6.4's AT-SPI
// bridge takes every org.freedesktop.DBus.Properties call as Get or Set and reads a second
// argument that GetAll does not have: an assistive client that reads all properties of an
// object (as several do) crashes the program. The guard answers GetAll itself and passes
// everything else to the bridge. Nothing happens where there is no such bridge.
namespace AccessibilityBridgeGuard {

// Guards the bridge, for as long as `owner` lives, from the moment it comes up (it connects to the
// accessibility bus some time after start): no call reaches it unguarded. Call it before any
// window shows, before the program can be asked anything.
void Install(QObject* owner);

// Whether the bridge of this process is guarded now.
bool IsGuarding();

} // namespace AccessibilityBridgeGuard
