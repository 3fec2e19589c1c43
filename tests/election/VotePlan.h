#pragma once

#include <QString>

// How the voter "R<n>" of the multi-process test votes: the keys typed at the booth and the vote
// row they must leave. Slates 12 and 7 exist; 99 does not.
namespace VotePlan {

struct Choice {
    QString keys;
    QString stored;
};

inline Choice For(int voter) {
    switch (voter % 5) {
    case 0:
        return {QStringLiteral("12"), QStringLiteral("12")};
    case 1:
        return {QStringLiteral("7"), QStringLiteral("7")};
    case 2:
        return {QStringLiteral("-"), QStringLiteral("BR")};
    case 3:
        return {QStringLiteral("99"), QStringLiteral("NL")};
    default:
        return {QStringLiteral("9,12"), QStringLiteral("12")};
    }
}

inline Choice For(const QString& ra) {
    return For(ra.mid(1).toInt());
}

} // namespace VotePlan
