#pragma once

#include <QString>
#include <QStringList>

// "APAGAR BANCO": archives the election and puts the empty template in place of the database.
namespace Trelvane::DatabaseWipe {

struct Outcome {
    QString archiveFolder;
    // With MariaDB configured, the server's database that was emptied ("banco ... do servidor
    // ..."); empty for the SQLite file.
    QString server;
    // What went wrong after the database was replaced (slate pictures left behind).
    QStringList warnings;
};

// 1. ends every running main program and makes sure they are gone;
// 2. archives into a new folder "backup/<stamp>" (a second wipe in the same minute gets
//    "<stamp>-2"...) the database as "eleicao-finalizada.sqlite", checked to read back as a
//    database, the printouts "qxa" and "qxz" as "Apuracao.txt" and "Zeresima.txt", and their
//    PDFs and spreadsheet under their own names;
// 3. only then deletes those files and replaces the database by the template;
// 4. deletes the slate pictures.
// With MariaDB configured, step 2 archives the server's election tables in that file (rebuilt,
// in the template's schema) and step 3 empties them and puts the template's rows back, in one
// transaction.
// Throws QuorvixError when a step before 3 fails: nothing was deleted then.
Outcome Run();

} // namespace Trelvane::DatabaseWipe
