#pragma once

#include "core/db/DataSet.h"

#include <QString>
#include <QtGlobal>

// What every table access class offers. Each operation catches its errors, logs them with the
// operation's name, and then either fails with "Não foi possível realizar essa consulta" or
// returns as if nothing happened, depending on the table (LastError() tells the second case).
class ICRUD {
public:
    virtual ~ICRUD() = default;
    // Inserts the record given to New(record).
    virtual ICRUD& Insert() = 0;
    // Every row; the rows become this object's rows.
    virtual ICRUD& Read() = 0;
    // Rows whose search column contains the text ("" matches every row).
    virtual ICRUD& Read(const QString& text) = 0;
    // The row with that ID (none when it does not exist).
    virtual ICRUD& Read(qint32 id) = 0;
    // Rows whose column contains the text; the column must be one of the table's.
    virtual ICRUD& Read(const QString& column, const QString& text) = 0;
    // Writes the record into the row with that ID.
    virtual ICRUD& Update(qint32 id) = 0;
    // Deletes the row with that ID; asking the user first is the window's part.
    virtual ICRUD& Delete(qint32 id) = 0;
    // One more than the greatest ID, as text.
    virtual QString GetLastID() = 0;
    // Read(), then whether this object's rows are none.
    virtual bool IsEmpty() = 0;
    // A copy of the rows of this object's last successful Read, standing on the first row.
    virtual DataSet GetDataSet() = 0;
    // Rows matched by this object's last statement (for a write: matched, not changed); -1 when
    // it did not run.
    virtual int RowsAffected() const = 0;
    // The error the last shared operation of this object swallowed; empty after a success.
    virtual QString LastError() const = 0;
};
