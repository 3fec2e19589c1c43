/*
 * Counts an election from the eleitores, votacao and chapas tables and composes the tally lines.
 * Each single count runs its own statement through Count, which rethrows failures with that
 * count's message. Derived figures wrap those counts in Guarded, which records errors in errors_
 * and gives 0. Resultado instead fills one Counts value through CountVoters and CountVotes and
 * builds every line from it. SlateLines adds the slate lines and leaves slateVotes_ and
 * tiedCounts_ behind for VotosChapas and EmpateNoPrimeiroLugar. Every statement runs on query_,
 * prepared with TDataBaseMySQLQuery::New first.
 */
#include "rules/Apuracao.h"

#include "core/Errors.h"
#include "core/QuietLog.h"
#include "core/db/DataBaseMySQLQuery.h"
#include "core/db/DbDialect.h"
#include "core/db/QueryComponent.h"
#include "data/CRUDChapa.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Counted with count(*) under the same conditions as the rows they stand for; single quotes
// keep the empty text a text on both engines.
const QString SqlTotalEleitores =
    QStringLiteral("select count(*) as N from eleitores where NOME <> ''");
const QString SqlEleitoresQueVotaram =
    QStringLiteral("select count(*) as N from eleitores where VOTOU = 'SIM'");
const QString SqlVotosValidos = QStringLiteral(
    "select count(*) as N from votacao where VOTO <> 'NL' and VOTO <> 'BR' and VOTO <> ''");
const QString SqlVotosBrancos =
    QStringLiteral("select count(*) as N from votacao where VOTO = 'BR'");
const QString SqlVotosNulos = QStringLiteral("select count(*) as N from votacao where VOTO = 'NL'");
// The tally reads each table once: one pass over the voters, one over the votes grouped by
// their text. The engine classifies each group and pairs it with the slates whose number equals
// it (equality, never a pattern), so every figure follows the engine's own comparison rules.
const QString SqlEleitores =
    QStringLiteral("select count(case when NOME <> '' then 1 end) as TOTAL, "
                   "count(case when VOTOU = 'SIM' then 1 end) as VOTARAM from eleitores");
const QString SqlVotos = QStringLiteral(
    "select g.VOTO as VOTO, g.N as N, g.TIPO as TIPO, c.NUMERO as NUMERO from "
    "(select VOTO, count(*) as N, case when VOTO = 'BR' then 'BR' when VOTO = 'NL' then 'NL' "
    "when VOTO <> '' then 'V' else '' end as TIPO from votacao group by VOTO) g "
    "left join chapas c on c.NUMERO = g.VOTO");
// SQLite compares these texts byte for byte (no collation is declared), so the same grouping,
// classification and pairing are done here over the plain groups, without the join's cost.
const QString SqlVotosSQLite =
    QStringLiteral("select VOTO, count(*) as N from votacao group by VOTO");

// The classification the MariaDB statement makes with its CASE, for byte-exact texts.
template <typename Counts> void Classify(const QVariant& voto, double votos, Counts& contagem) {
    // A null VOTO falls into no class, as in the SQL CASE, where every comparison with null fails
    // and the ELSE branch gives ''.
    if (voto.isNull())
        return;
    const QString texto = voto.toString();
    if (texto == QStringLiteral("BR"))
        contagem.brancos += votos;
    else if (texto == QStringLiteral("NL"))
        contagem.nulos += votos;
    else if (!texto.isEmpty())
        contagem.validos += votos;
}

// A share in percent; 0 while the share's own count or its base is 0.
double Share(double count, double base) {
    // For example, Share(30, 120) gives 25. A zero base gives 0 rather than an infinity or a NaN.
    if (count == 0 || base == 0)
        return 0;
    return count * 100 / base;
}

} // namespace

std::shared_ptr<IApuracao> TApuracao::New(TQueryComponent* query) {
    return std::make_shared<TApuracao>(query);
}

TApuracao::TApuracao(TQueryComponent* query) : query_(query) {}

// Reads column N of a one-row count. Any std::exception goes to the quiet log under `context` and
// is replaced by a QuorvixError carrying `failure`.
double TApuracao::Count(const QString& context, const QString& sql, const QString& failure) {
    try {
        TDataBaseMySQLQuery::New(query_);
        query_->SetSQL(sql);
        query_->Open();
        return query_->FieldValue(QStringLiteral("N")).toDouble();
    } catch (const std::exception& error) {
        QuietLog::Write(context, ErrorText(error));
        throw QuorvixError(failure);
    }
}

// Both counts come in one row, because count skips the NULL that each CASE yields for non-matching
// rows. For example, 3 named voters of whom 2 have VOTOU = 'SIM' give TOTAL 3 and VOTARAM 2.
void TApuracao::CountVoters(Counts& contagem) {
    try {
        TDataBaseMySQLQuery::New(query_);
        query_->SetSQL(SqlEleitores);
        query_->Open();
        contagem.totalEleitores = query_->FieldValue(QStringLiteral("TOTAL")).toDouble();
        contagem.eleitoresQueVotaram = query_->FieldValue(QStringLiteral("VOTARAM")).toDouble();
    } catch (const std::exception& error) {
        QuietLog::Write(QStringLiteral("TotalEleitores"), ErrorText(error));
        throw QuorvixError(QStringLiteral("Total de eleitores não foi calculado!"));
    }
}

void TApuracao::CountVotes(Counts& contagem) {
    try {
        TDataBaseMySQLQuery::New(query_);
        // The NUMERO and TIPO indexes below are read only in the MariaDB branch, where the join
        // provides those columns.
        const bool sqlite = DbDialect::IsSQLite(query_->Connection());
        query_->SetSQL(sqlite ? SqlVotosSQLite : SqlVotos);
        query_->Open();
        // A group equal to two slates' number comes once per slate: its votes count once.
        QSet<QString> grupos;
        // A flag of its own for the null VOTO group, since its text would collide with the
        // empty-text group in a set of strings.
        bool grupoNulo = false;
        const DataSet& rows = query_->DataSet();
        const int votoColumn = rows.FieldIndex(QStringLiteral("VOTO"));
        const int countColumn = rows.FieldIndex(QStringLiteral("N"));
        const int numeroColumn = rows.FieldIndex(QStringLiteral("NUMERO"));
        const int tipoColumn = rows.FieldIndex(QStringLiteral("TIPO"));
        for (int row = 0; row < rows.RecordCount(); ++row) {
            const QSqlRecord& group = rows.Row(row);
            const QVariant voto = group.value(votoColumn);
            const double votos = group.value(countColumn).toDouble();
            if (sqlite) {
                // Each group once; a slate's number finds its group by equal text.
                if (!voto.isNull())
                    contagem.votosPorNumero.insert(voto.toString(), votos);
                Classify(voto, votos, contagem);
                continue;
            }
            // A group with no matching slate has a null NUMERO and credits no number.
            const QVariant numero = group.value(numeroColumn);
            if (!numero.isNull())
                contagem.votosPorNumero.insert(numero.toString(), votos);
            // std::exchange returns the old flag and sets it, so only the first null row is new.
            // For example, votes "12" (50) joined to two slates numbered "12" give two rows: both
            // store 50 under "12", but validos gains 50 once.
            const bool novo =
                voto.isNull() ? !std::exchange(grupoNulo, true) : !grupos.contains(voto.toString());
            if (!novo)
                continue;
            if (!voto.isNull())
                grupos.insert(voto.toString());
            const QString tipo = group.value(tipoColumn).toString();
            if (tipo == QStringLiteral("V"))
                contagem.validos += votos;
            else if (tipo == QStringLiteral("BR"))
                contagem.brancos += votos;
            else if (tipo == QStringLiteral("NL"))
                contagem.nulos += votos;
        }
    } catch (const std::exception& error) {
        QuietLog::Write(QStringLiteral("VotosValidos"), ErrorText(error));
        throw QuorvixError(QStringLiteral("Votos não foram calculados!"));
    }
}

double TApuracao::TotalEleitores() {
    return Count(QStringLiteral("TotalEleitores"), SqlTotalEleitores,
                 QStringLiteral("Total de eleitores não foi calculado!"));
}

double TApuracao::EleitoresQueVotaram() {
    return Count(QStringLiteral("EleitoresQueVotaram"), SqlEleitoresQueVotaram,
                 QStringLiteral("Votos não foram calculados!"));
}

double TApuracao::VotosValidos() {
    return Count(QStringLiteral("VotosValidos"), SqlVotosValidos,
                 QStringLiteral("Votos não foram calculados!"));
}

double TApuracao::VotosBrancos() {
    return Count(QStringLiteral("VotosBrancos"), SqlVotosBrancos,
                 QStringLiteral("Votos brancos não foram calculados!"));
}

double TApuracao::VotosNulos() {
    return Count(QStringLiteral("VotosNulos"), SqlVotosNulos,
                 QStringLiteral("Votos nulos não foram calculados!"));
}

// Any std::exception becomes an entry in errors_ and a result of 0. When figures nest, as in
// PercentualAbstencao, the inner call records its own failure and the outer figure goes on with 0.
double TApuracao::Guarded(const std::function<double()>& figure) {
    try {
        return figure();
    } catch (const std::exception& error) {
        errors_ << ErrorText(error);
        return 0;
    }
}

// Runs four separate count statements per call. For example, 100 voters with 60 valid, 5 blank and
// 3 null give 100 − 68 = 32.
double TApuracao::Abstencao() {
    return Guarded([this] {
        const double validos = VotosValidos();
        const double brancos = VotosBrancos();
        const double nulos = VotosNulos();
        const double total = TotalEleitores();
        // Blank and null votes alone leave the abstention at 0.
        if (validos == 0)
            return 0.0;
        return total - (validos + brancos + nulos);
    });
}

double TApuracao::PercentualAbstencao() {
    return Guarded([this] {
        const double abstencao = Abstencao();
        return Share(abstencao, TotalEleitores());
    });
}

double TApuracao::PercentualValidos() {
    // These shares use the voters who voted as their base. For example, 60 valid votes of 68
    // voters gives 88.235…, which prints as 88,24.
    return Guarded([this] { return Share(VotosValidos(), EleitoresQueVotaram()); });
}

double TApuracao::PercentualBrancos() {
    return Guarded([this] { return Share(VotosBrancos(), EleitoresQueVotaram()); });
}

double TApuracao::PercentualNulos() {
    return Guarded([this] { return Share(VotosNulos(), EleitoresQueVotaram()); });
}

// Counts the votes only. On failure every slate list and the tie text are cleared and the error is
// recorded, so VotosChapas and EmpateNoPrimeiroLugar then report no slates.
QStringList TApuracao::ResultadoChapas(QString& empate) {
    Counts contagem;
    try {
        CountVotes(contagem);
    } catch (const std::exception& error) {
        slateLines_.clear();
        slateVotes_.clear();
        tiedCounts_.clear();
        empate.clear();
        errors_ << ErrorText(error);
        return slateLines_;
    }
    return SlateLines(contagem, empate);
}

QStringList TApuracao::SlateLines(const Counts& contagem, QString& empate) {
    // A second call on the same object counts again instead of repeating every slate line.
    slateLines_.clear();
    slateVotes_.clear();
    tiedCounts_.clear();
    empate.clear();
    try {
        const SlateLists slates = TCRUDChapa::New()->ListDescriptionsAndNumbers();
        const QStringList& descricoes = slates.descriptions;
        const QStringList& numeros = slates.numbers;
        // The descriptions drive the loop. A description with no number at its index throws, and
        // the catch keeps the lines built before it.
        for (int i = 0; i < descricoes.size(); ++i) {
            if (i >= numeros.size())
                throw QuorvixError(QStringLiteral("A chapa \"") + descricoes.at(i) +
                                   QStringLiteral("\" não tem número cadastrado."));
            const QString& numero = numeros.at(i);
            // A number that matched no group gets 0 votes. The base is the valid votes, so 25 of
            // 60 prints 41,67.
            const double votos = contagem.votosPorNumero.value(numero, 0);
            const double percentual = Share(votos, contagem.validos);

            const QString votosTexto = FormatCount(votos);
            slateVotes_ << votosTexto;
            // Ties are found on the formatted text: the second "25" adds "25" to tiedCounts_ once,
            // and empate keeps TextoEmpate for the rest of the call.
            if (slateVotes_.count(votosTexto) > 1 && !tiedCounts_.contains(votosTexto))
                tiedCounts_ << votosTexto;
            if (!tiedCounts_.isEmpty())
                empate = TextoEmpate;

            slateLines_ << numero + QStringLiteral(" - ") + descricoes.at(i) +
                               QStringLiteral(" - ") + votosTexto + QStringLiteral(" VOTOS - ") +
                               FormatPercent(percentual) + QStringLiteral(" %");
        }
    } catch (const std::exception& error) {
        errors_ << ErrorText(error);
    }
    return slateLines_;
}

// Reads the counts back from slateVotes_; maior starts below any count, so the first slate sets
// it. For example, 10, 25, 25 gives true, while 25, 10, 10 gives false even though ResultadoChapas
// reports a tie.
bool TApuracao::EmpateNoPrimeiroLugar() const {
    if (slateVotes_.size() < 2)
        return false;
    double maior = -1;
    int comMaior = 0;
    for (const QString& texto : slateVotes_) {
        const double votos = texto.toDouble();
        if (votos > maior) {
            maior = votos;
            comMaior = 1;
        } else if (votos == maior) {
            ++comMaior;
        }
    }
    return comMaior > 1;
}

// Failures of CountVoters and CountVotes are not caught here and reach the caller. A slate listing
// error is recorded by SlateLines, and the lines built so far still end the text.
QStringList TApuracao::Resultado() {
    lines_.clear();
    // Counted once; every figure, percentage and line comes from these numbers.
    Counts contagem;
    CountVoters(contagem);
    CountVotes(contagem);
    const double total = contagem.totalEleitores;
    const double votaram = contagem.eleitoresQueVotaram;
    const double validos = contagem.validos;
    const double brancos = contagem.brancos;
    const double nulos = contagem.nulos;
    // Blank and null votes alone leave the abstention at 0.
    const double abstencao = validos == 0 ? 0.0 : total - (validos + brancos + nulos);

    const QString rule = Rule();
    const QString blank;
    lines_ << blank;
    lines_ << QStringLiteral("TOTAL DE ELEITORES: ") + FormatCount(total) << rule << blank;
    lines_ << QStringLiteral("ELEITORES QUE VOTARAM: ") + FormatCount(votaram) << rule << blank;
    lines_ << QStringLiteral("ABSTENÇÃO: ") + FormatCount(abstencao) + QStringLiteral(" - ") +
                  FormatPercent(Share(abstencao, total)) + QStringLiteral(" %")
           << rule << blank;
    lines_ << QStringLiteral("VOTOS VÁLIDOS: ") + FormatCount(validos) + QStringLiteral(" - ") +
                  FormatPercent(Share(validos, votaram)) + QStringLiteral(" %")
           << rule << blank;
    lines_ << QStringLiteral("VOTOS BRANCOS: ") + FormatCount(brancos) + QStringLiteral(" - ") +
                  FormatPercent(Share(brancos, votaram)) + QStringLiteral("%")
           << rule << blank;
    lines_ << QStringLiteral("VOTOS NULOS: ") + FormatCount(nulos) + QStringLiteral(" - ") +
                  FormatPercent(Share(nulos, votaram)) + QStringLiteral("%")
           << rule << blank;

    lines_ << QStringLiteral("CHAPAS / CANDIDATOS: ") << rule;
    QString empate;
    lines_ << SlateLines(contagem, empate);
    lines_ << rule;
    return lines_;
}

namespace {

// Made once: every figure and slate line is written with it.
const QLocale& Brazil() {
    // Portuguese (Brazil) gives the decimal comma. OmitGroupSeparator keeps 1234,5 from reading
    // 1.234,5.
    static const QLocale brazil = [] {
        QLocale locale(QLocale::Portuguese, QLocale::Brazil);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return brazil;
}

} // namespace

QString TApuracao::FormatPercent(double value) {
    // For example, 41.6666 gives "41,67", and −0.001 rounds to "-0,00".
    const QString text = Brazil().toString(value, 'f', 2);
    // A tiny negative share must not read "-0,00".
    return text == QStringLiteral("-0,00") ? QStringLiteral("0,00") : text;
}

QString TApuracao::FormatCount(double value) {
    // Whole values below 1e15 in magnitude print as integers, so 25.0 gives "25". Fractions and
    // huge or non-finite values use 15 significant digits, so 2.5 gives "2,5".
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return Brazil().toString(value, 'g', 15);
}

QString TApuracao::Rule() {
    return QString(67, QLatin1Char('-'));
}
