#pragma once

#include <QString>
#include <memory>

// One voter of an import file, its fields as read.
struct TVoterLine {
    int line = 0; // the file's line (row) number, the title being line 1
    QString SERIE;
    QString NOME;
    QString RA;
    QString DIGITO;
    // The file's text the fields may be slices of (QString::fromRawData): it lives as long as
    // any copy of the line.
    std::shared_ptr<const QString> source;
};
