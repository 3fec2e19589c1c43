#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class QSqlDatabase;
class TBoothHeartbeat;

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
    // A booth that has not given a sign of life for this long shows "sem sinal"; a booth of this
    // computer that silent is dead (its sign comes from a thread of its own, see TBoothHeartbeat).
    // The one number both the release station and a booth's takeover go by; the sign's interval
    // is drawn from it (TBoothHeartbeat::IntervalMs).
    static constexpr int SemSinalSegundos = 15;
    // A row silent this long is removed by the next booth that registers, or a free booth polling.
    static constexpr int RemoverAposSegundos = 24 * 60 * 60;

    // Adds `cabines` to a database made before booths registered themselves.
    static void EnsureTable();
    static void EnsureTable(QSqlDatabase db);

    // Every registered booth, in the order they registered.
    static QList<BoothStatus> List();

    // The booth name this computer prefers (empty unless renamed), and the lowest "Cabine N"
    // that none of `taken` uses.
    static QString PreferredName();
    static void SetPreferredName(const QString& name);
    static QString FreeName(const QStringList& taken);

    TBoothRegistry();
    ~TBoothRegistry();
    TBoothRegistry(const TBoothRegistry&) = delete;
    TBoothRegistry& operator=(const TBoothRegistry&) = delete;

    // Registers the booth (again, when its row is gone). A silent row of this computer is taken
    // back, with the voter it held, under a new ID, so a booth that only seemed dead no longer
    // owns it; otherwise a new row gets the preferred name when no other row has it, else the
    // lowest free "Cabine N". Rows silent for a day go.
    void Register();
    // The poll: the voter this booth serves, claiming one when free. Returns the voter's ID, 0
    // when none. A free booth also clears the rows of dead booths of this computer, taking over
    // a voter one of them held.
    qint32 Poll();
    // The one statement a waiting booth runs at each poll (parameters :COMPUTADOR, :LIBERADO,
    // :ID), so its plan can be examined on each engine.
    static QString PollStatement(const QSqlDatabase& db);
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
    struct Held;
    Held ReadHeld();
    void EndPause();
    void LetGo(qint32 voter);
    qint32 ReclaimDeadBooths();
    qint32 Claim();

    qint32 id_ = 0;
    QString name_;
    bool paused_ = false;
    std::unique_ptr<TBoothHeartbeat> heartbeat_;
};
