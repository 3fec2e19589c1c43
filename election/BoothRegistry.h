#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class QSqlDatabase;

// The booth states kept in `cabines`.
namespace BoothState {
inline const QString Livre = QStringLiteral("LIVRE");
inline const QString Votando = QStringLiteral("VOTANDO");
inline const QString EmPausa = QStringLiteral("EM PAUSA");
} // namespace BoothState

// One open booth as the release station shows it.
struct BoothStatus {
    qint32 id = 0;
    QString nome;
    QString estado;
    qint32 eleitor = 0;
    QString nomeEleitor;
    // Seconds in the state, and since the booth's last poll (by the database's clock).
    qint64 segundosNoEstado = 0;
    qint64 segundosSemSinal = 0;
};

// The registry of open booths in the table `cabines`, and the rule that gives each released
// voter to exactly one booth: a free booth claims the first released voter that no booth holds,
// in a transaction that first locks every booth row, so two booths never claim the same voter.
// The vote (TVoteRecorder) and "Cancelar liberação" (TReleaseCanceller) take the same locks in
// the same order (booth rows, then the voter's row). Errors are QuorvixError.
class TBoothRegistry {
public:
    // A booth that has not polled for this long shows "sem sinal".
    static constexpr int SemSinalSegundos = 12;

    // Adds `cabines` to a database made before booths registered themselves.
    static void EnsureTable();
    static void EnsureTable(QSqlDatabase db);

    // Every registered booth, in the order they registered.
    static QList<BoothStatus> List();

    // The booth name this computer prefers ("Cabine 1" unless renamed), and the lowest
    // "Cabine N" that none of `taken` uses.
    static QString PreferredName();
    static void SetPreferredName(const QString& name);
    static QString FreeName(const QStringList& taken);

    TBoothRegistry() = default;
    TBoothRegistry(const TBoothRegistry&) = delete;
    TBoothRegistry& operator=(const TBoothRegistry&) = delete;

    // Registers the booth (again, when its row is gone): the preferred name when no live booth
    // uses it, otherwise the lowest free "Cabine N". A row of a dead booth of that name is taken
    // over with the voter it held.
    void Register();
    // The poll: the heartbeat, then the voter this booth serves, claiming one when free.
    // Returns the voter's ID, 0 when none.
    qint32 Poll();
    // The booth closes: its row goes; a voter it held is left for another booth.
    void Unregister();
    // The vote was stored (the booth row now reads "EM PAUSA"): the next poll, at the end of
    // "FIM", frees the booth at once.
    void VoteStored() { paused_ = true; }
    // Gives the booth another name (kept as this computer's preferred name).
    void Rename(const QString& name);

    qint32 Id() const { return id_; }
    QString Name() const { return name_; }

private:
    void Heartbeat();
    qint32 HeldVoter();
    qint32 Claim();

    qint32 id_ = 0;
    QString name_;
    qint64 lastBeatMs_ = -1;
    bool paused_ = false;
};
