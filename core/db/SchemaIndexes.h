#pragma once

#include <QSqlDatabase>

// The lookup indexes of the voter table that the shipped schemas carry: the booth's poll for the
// released voter and the release station's lookup by RA. A database made before them gets them
// the first time this process opens it.
namespace SchemaIndexes {

// Creates the missing indexes on the open connection, once per database and process. A database
// that refuses (read-only file, no right to index, no voter table yet) keeps working without
// them and is asked again at its next opening.
void Ensure(QSqlDatabase& db);

} // namespace SchemaIndexes
