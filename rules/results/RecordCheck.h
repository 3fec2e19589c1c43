#pragma once

#include "data/ActRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

// "Conferir apuração" on the record of acts: the chain recomputed (the first row that breaks it
// named), the head at the close compared with the one on the printed tally, and the acts that
// came after the close.
struct TRecordCheck {
    ActRecord::Check chain;
    bool closed = false;
    ActRecord::Anchor atClose;
    QString typedHead; // lower case; empty when none was given
    QList<OcorrenciaRow> afterClose;

    bool HeadMatches() const { return !typedHead.isEmpty() && typedHead == atClose.head; }
    bool Passed() const { return chain.Intact() && (typedHead.isEmpty() || HeadMatches()); }
    QStringList Report() const;

    // `typed`: the head as printed on the tally (spaces and case do not matter), or empty.
    // QuorvixError for a typed text that is no hash, or a database that cannot be read.
    static TRecordCheck Run(const QString& typed = QString());
    static TRecordCheck Of(const QList<OcorrenciaRow>& rows, const QString& typed);
};
