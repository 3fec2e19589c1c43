#pragma once

#include "rules/results/RecordCheck.h"

#include <QString>
#include <QStringList>

// "Conferir apuração": counts the election again from the database, rebuilds the tally printout
// as it would have been printed, and compares it with the file "qxa" and with a digest a person
// typed from the printed page.
struct TTallyCheck {
    QStringList rebuilt;   // the printout as the database gives it now
    QString rebuiltDigest; // SHA-256 of the rebuilt bytes
    QString fileDigest;    // SHA-256 of "qxa" as it stands
    QString typedDigest;   // normalised; empty when none was typed
    // The first line (1-based) where the file and the rebuilt printout part; 0 when they agree.
    int differingLine = 0;
    QString fileLine;
    QString rebuiltLine;
    // The record of acts, checked with the head typed from the tally (empty: none typed).
    TRecordCheck record;

    bool FileMatches() const { return rebuiltDigest == fileDigest; }
    bool TypedMatches() const { return !typedDigest.isEmpty() && typedDigest == rebuiltDigest; }
    // Everything given agrees with the database.
    bool Passed() const {
        return FileMatches() && (typedDigest.isEmpty() || TypedMatches()) && record.Passed();
    }
    // The verdict in words, first line "A APURAÇÃO CONFERE" or "A APURAÇÃO NÃO CONFERE".
    QStringList Report() const;

    // Only the date and time of the printout come from the file: they cannot be counted again.
    // QuorvixError: without "qxa" ("Arquivo ainda não foi gerado."), a typed text that is not
    // a digest, or a count that fails ("A contagem dos votos falhou." and the count's messages).
    static TTallyCheck Run(const QString& typed = QString(), const QString& typedHead = QString());
};
