#pragma once

#include "admin/import/ImportTextDecoder.h"
#include "rules/import/VoterLine.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// The voters of an import file: ";"-separated, a title line that is always skipped, then one
// voter per line with SERIE, NOME, RA and DIGITO first (later fields are ignored). The whole file
// is read and checked before the voter table is touched, so a bad file changes nothing.
class TVoterFile {
public:
    // Errors are QuorvixError with one Portuguese message that names the faulty line.
    static TVoterFile Load(const QString& path);
    static TVoterFile Parse(QByteArrayView bytes);

    const QList<TVoterLine>& Voters() const { return voters_; }
    ImportTextDecoder::Encoding Encoding() const { return encoding_; }

    // Larger than any school's list; stops a wrong pick from filling the memory.
    static constexpr qint64 MaximumBytes = 64 * 1024 * 1024;
    static constexpr qsizetype MaximumVoters = 200000;

private:
    QList<TVoterLine> voters_;
    ImportTextDecoder::Encoding encoding_ = ImportTextDecoder::Encoding::Utf8;
};
