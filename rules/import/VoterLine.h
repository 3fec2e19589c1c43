#pragma once

#include <QString>

// One voter of an import file, its fields as read.
struct TVoterLine {
    int line = 0; // the file's line (row) number, the title being line 1
    QString SERIE;
    QString NOME;
    QString RA;
    QString DIGITO;
};
