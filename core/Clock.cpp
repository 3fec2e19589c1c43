/*
 * Returns the current local time unless a test has installed a replacement function, which every
 * caller of Now, the ddMMyyyyHHmm stamp included, then sees.
 */
#include "core/Clock.h"

namespace {
std::function<QDateTime()>& Override() {
    static std::function<QDateTime()> now;
    return now;
}
} // namespace

namespace Clock {

QDateTime Now() {
    return Override() ? Override()() : QDateTime::currentDateTime();
}

void SetNowForTests(std::function<QDateTime()> now) {
    Override() = std::move(now);
}

QString GerarDataHora() {
    return Now().toString(QStringLiteral("ddMMyyyyHHmm"));
}

} // namespace Clock
