#pragma once

#include <QDateTime>
#include <functional>

// "Now" for every time stamp the programs write, replaceable in tests.
namespace Clock {

QDateTime Now();
// Tests pin the clock; an empty function restores the real one.
void SetNowForTests(std::function<QDateTime()> now);

// Twelve digits ddMMyyyyHHmm of the current local time: names backup copies and archive folders.
QString GerarDataHora();

} // namespace Clock
