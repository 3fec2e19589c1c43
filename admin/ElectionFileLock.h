#pragma once

#include "rules/ElectionGate.h"

#include <QString>

// The write lock of an SQLite election file, held while this lives: no other process commits to
// the file meanwhile, so the election's phase read here stays true while a copy of the file is
// made. Copies still read the file, on connections of their own. Released before the file is
// replaced: an open file cannot be deleted everywhere.
class ElectionFileLock {
public:
    // Waits for other writers as every connection does (the busy timeout). QuorvixError with the
    // reason when the file cannot be opened or locked.
    explicit ElectionFileLock(const QString& path);
    ~ElectionFileLock();
    ElectionFileLock(const ElectionFileLock&) = delete;
    ElectionFileLock& operator=(const ElectionFileLock&) = delete;

    // Read under the lock; QuorvixError when the file holds no election tables.
    ElectionGate::Phase Phase() const;

private:
    QString connection_;
};
