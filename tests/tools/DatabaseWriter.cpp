// Writes an election database in a loop until it is ended, the way a busy booth would, only
// harder: each transaction rewrites every vote row with the round's letter, adds and drops a few
// rows, and records in `sistema`.`COD` the letter and how many rows `votacao` then holds. A copy
// that mixes two states holds two letters, or a count that does not match; a plain file copy
// taken meanwhile almost always does.
// Usage: DatabaseWriter DATABASE. Prints "pronto" once the first transaction is committed.
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

bool Exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "%s: %s\n", sql.substr(0, 60).c_str(), error ? error : "?");
    sqlite3_free(error);
    return false;
}

bool InsertVotes(sqlite3* db, long round, int count, const std::string& vote) {
    bool ok = true;
    for (int row = 0; ok && row < count; ++row)
        ok = Exec(db, "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES "
                      "('2024-03-05 10:00:00', '" +
                          std::to_string(round * 10000 + row) + "', '" + vote + "', '')");
    return ok;
}

bool WriteRound(sqlite3* db, long round) {
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    const char letter = static_cast<char>('a' + round % 26);
    const std::string vote(600, letter);
    bool ok = InsertVotes(db, round, round == 0 ? 2000 : 20, vote);
    ok = ok && Exec(db, "UPDATE votacao SET VOTO = '" + vote + "' WHERE SITUACAO = ''");
    ok = ok && (round == 0 || Exec(db, "DELETE FROM votacao WHERE ID IN (SELECT ID FROM votacao "
                                       "WHERE SITUACAO = '' ORDER BY ID LIMIT 20)"));
    ok = ok && Exec(db, std::string("UPDATE sistema SET COD = '") + letter +
                            ":' || (SELECT COUNT(*) FROM votacao)");
    if (!ok) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return Exec(db, "COMMIT");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s BANCO\n", argv[0]);
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 30000);
    // A tiny cache spills changed pages into the file long before the commit: for most of each
    // transaction the file itself holds a state that no reader may see.
    if (!Exec(db, "PRAGMA cache_size = 8"))
        return 1;
    for (long round = 0;; ++round) {
        if (!WriteRound(db, round))
            return 1;
        if (round == 0) {
            std::printf("pronto\n");
            std::fflush(stdout);
        }
        // The next voter takes a moment, as at a real booth: readers get their turn.
        sqlite3_sleep(10);
    }
}
