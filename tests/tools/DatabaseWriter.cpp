// Writes an election database in a loop until it is ended, the way a busy booth would: each
// transaction adds a batch of large vote rows, drops old ones and records in `sistema`.`COD` how
// many vote rows the table then holds. A copy that mixes two states breaks that count.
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

bool WriteBatch(sqlite3* db, long round) {
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    const std::string filler(600, static_cast<char>('a' + round % 26));
    bool ok = true;
    for (int row = 0; ok && row < 120; ++row)
        ok = Exec(db, "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES "
                      "('2024-03-05 10:00:00', '" +
                          std::to_string(round * 1000 + row) + "', '" + filler + "', '')");
    ok = ok && Exec(db, "DELETE FROM votacao WHERE ID <= (SELECT MAX(ID) FROM votacao) - 600");
    ok = ok && Exec(db, "UPDATE sistema SET COD = (SELECT COUNT(*) FROM votacao)");
    ok = ok && Exec(db, "UPDATE eleitores SET NOME = '" + filler.substr(0, 40) + "'");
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
    for (long round = 0;; ++round) {
        if (!WriteBatch(db, round))
            return 1;
        if (round == 0) {
            std::printf("pronto\n");
            std::fflush(stdout);
        }
    }
}
