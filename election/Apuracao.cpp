/*
 * Computes the election's tallies with count queries run through one shared query component, and
 * builds the printed result from them. Count runs each query, logs an engine failure and rethrows
 * it as a Portuguese message. The percentage and abstention methods wrap their counts in Guarded,
 * which shows the error, sets houveErro_ and yields 0. ResultadoChapas lists each slate with its
 * votes and share, and records the vote texts that EmpateNoPrimeiroLugar later reads. Resultado
 * calls the counts again for every line, so the database is read many times per report.
 */
#include "Apuracao.h"

#include "CRUDChapa.h"
#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "db/DataBaseMySQLQuery.h"
#include "db/QueryComponent.h"
#include "ui/MessageDialog.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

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
// The slate's number keeps its pattern meaning, as the number is compared with like.
const QString SqlVotosChapa =
    QStringLiteral("select count(*) as N from votacao where VOTO like :NUMERO");

// Logging failures are swallowed so that Count still throws its own failure message and not a
// logging error.
void Log(const QString& context, const QString& text) {
    try {
        TFilesLogsUtils::New()->WriteLog(context, text);
    } catch (const std::exception&) {
        // The user still gets the count's own message.
    }
}

// A share in percent; 0 while the share's own count or its base is 0.
double Share(double count, double base) {
    // Example: 30 of 120 gives 25; a zero base returns 0 instead of dividing by zero.
    if (count == 0 || base == 0)
        return 0;
    return count * 100 / base;
}

} // namespace

std::shared_ptr<IApuracao> TApuracao::New(TQueryComponent* query) {
    return std::make_shared<TApuracao>(query);
}

TApuracao::TApuracao(TQueryComponent* query) : query_(query) {}

double TApuracao::Count(const QString& context, const QString& sql, const QString& failure,
                        const QString& numero) {
    try {
        TDataBaseMySQLQuery::New(query_);
        query_->SetSQL(sql);
        // A null numero means the query has no parameter. An empty but non-null text would still
        // be bound.
        if (!numero.isNull())
            query_->SetParam(QStringLiteral("NUMERO"), numero);
        query_->Open();
        return query_->FieldValue(QStringLiteral("N")).toDouble();
    } catch (const std::exception& error) {
        Log(context, ErrorText(error));
        // The engine's text goes only to the log; the caller sees just the given failure message.
        throw QuorvixError(failure);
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

double TApuracao::Guarded(const std::function<double()>& figure) {
    try {
        return figure();
    } catch (const std::exception& error) {
        // houveErro_ stays set for the rest of the object's life; nothing shown here resets it.
        houveErro_ = true;
        TMessageDialog::New()->ShowError(ErrorText(error));
        return 0;
    }
}

double TApuracao::Abstencao() {
    return Guarded([this] {
        const double validos = VotosValidos();
        const double brancos = VotosBrancos();
        const double nulos = VotosNulos();
        const double total = TotalEleitores();
        // Blank and null votes alone leave the abstention at 0.
        if (validos == 0)
            return 0.0;
        // Example: 100 voters, 60 valid, 5 blank and 5 null votes give an abstention of 30.
        return total - (validos + brancos + nulos);
    });
}

double TApuracao::PercentualAbstencao() {
    return Guarded([this] {
        // Abstencao is guarded on its own, so an error there is shown and caught inside it and
        // arrives here as 0, which makes the share 0.
        const double abstencao = Abstencao();
        return Share(abstencao, TotalEleitores());
    });
}

double TApuracao::PercentualValidos() {
    return Guarded([this] { return Share(VotosValidos(), EleitoresQueVotaram()); });
}

double TApuracao::PercentualBrancos() {
    return Guarded([this] { return Share(VotosBrancos(), EleitoresQueVotaram()); });
}

double TApuracao::PercentualNulos() {
    return Guarded([this] { return Share(VotosNulos(), EleitoresQueVotaram()); });
}

QStringList TApuracao::ResultadoChapas(QString& empate) {
    // A second call on the same object counts again instead of repeating every slate line.
    chapas_.clear();
    votosChapas_.clear();
    empatados_.clear();
    empate.clear();
    try {
        const auto crud = TCRUDChapa::New();
        // Descriptions and numbers are paired by position. A description with no number at its
        // position throws, which stops the list, but the slates already added stay in chapas_.
        const QStringList descricoes = crud->ListDescriptions();
        const QStringList numeros = crud->ListNumbers();
        for (int i = 0; i < descricoes.size(); ++i) {
            if (i >= numeros.size())
                throw QuorvixError(QStringLiteral("A chapa \"") + descricoes.at(i) +
                                   QStringLiteral("\" não tem número cadastrado."));
            const QString& numero = numeros.at(i);
            const double votos = Count(QStringLiteral("ResultadoChapas"), SqlVotosChapa,
                                       QStringLiteral("Votos não foram calculados!"), numero);
            // VotosValidos is queried again for each slate. A failure there or in Count ends the
            // loop through the catch below.
            const double percentual = Share(votos, VotosValidos());

            const QString votosTexto = FormatCount(votos);
            votosChapas_ << votosTexto;
            // Ties are found by comparing the count texts. Example: with counts 10, 7 and 10, the
            // third slate makes count("10") equal 2, so "10" enters empatados_ once.
            if (votosChapas_.count(votosTexto) > 1 && !empatados_.contains(votosTexto))
                empatados_ << votosTexto;
            // Once any tie is found, empate stays set for the rest of the slates, whether or not
            // the tie is for first place.
            if (!empatados_.isEmpty())
                empate = TextoEmpate;

            chapas_ << numero + QStringLiteral(" - ") + descricoes.at(i) + QStringLiteral(" - ") +
                           votosTexto + QStringLiteral(" VOTOS - ") + FormatPercent(percentual) +
                           QStringLiteral(" %");
        }
    } catch (const std::exception& error) {
        houveErro_ = true;
        TMessageDialog::New()->ShowError(ErrorText(error));
    }
    return chapas_;
}

bool TApuracao::EmpateNoPrimeiroLugar() const {
    if (votosChapas_.size() < 2)
        return false;
    double maior = -1;
    int comMaior = 0;
    for (const QString& texto : votosChapas_) {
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

QStringList TApuracao::Resultado() {
    resultado_.clear();
    const QString rule = Rule();
    const QString blank;

    resultado_ << blank;
    // These plain counts are not wrapped in Guarded, so a failing count here leaves Resultado with
    // the exception.
    resultado_ << QStringLiteral("TOTAL DE ELEITORES: ") + FormatCount(TotalEleitores()) << rule
               << blank;
    resultado_ << QStringLiteral("ELEITORES QUE VOTARAM: ") + FormatCount(EleitoresQueVotaram())
               << rule << blank;

    const double abstencao = Abstencao();
    resultado_ << QStringLiteral("ABSTENÇÃO: ") + FormatCount(abstencao) + QStringLiteral(" - ") +
                      FormatPercent(PercentualAbstencao()) + QStringLiteral(" %")
               << rule << blank;
    const double validos = VotosValidos();
    resultado_ << QStringLiteral("VOTOS VÁLIDOS: ") + FormatCount(validos) + QStringLiteral(" - ") +
                      FormatPercent(PercentualValidos()) + QStringLiteral(" %")
               << rule << blank;
    const double brancos = VotosBrancos();
    resultado_ << QStringLiteral("VOTOS BRANCOS: ") + FormatCount(brancos) + QStringLiteral(" - ") +
                      FormatPercent(PercentualBrancos()) + QStringLiteral("%")
               << rule << blank;
    const double nulos = VotosNulos();
    resultado_ << QStringLiteral("VOTOS NULOS: ") + FormatCount(nulos) + QStringLiteral(" - ") +
                      FormatPercent(PercentualNulos()) + QStringLiteral("%")
               << rule << blank;

    resultado_ << QStringLiteral("CHAPAS / CANDIDATOS: ") << rule;
    // The tie text is only received here and is not added to the result lines.
    QString empate;
    resultado_ << ResultadoChapas(empate);
    resultado_ << rule;
    return resultado_;
}

QString TApuracao::FormatPercent(double value) {
    QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    brazil.setNumberOptions(QLocale::OmitGroupSeparator);
    // Example: 25 becomes "25,00", with a comma as the decimal mark and no grouping.
    const QString text = brazil.toString(value, 'f', 2);
    // A tiny negative share must not read "-0,00".
    return text == QStringLiteral("-0,00") ? QStringLiteral("0,00") : text;
}

QString TApuracao::FormatCount(double value) {
    // A whole number below 1e15 fits qint64 exactly and prints with no decimals, so 42.0 becomes
    // "42". Anything else prints with up to 15 significant digits in the Brazilian form, so 2.5
    // becomes "2,5".
    if (std::isfinite(value) && std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    brazil.setNumberOptions(QLocale::OmitGroupSeparator);
    return brazil.toString(value, 'g', 15);
}

QString TApuracao::Rule() {
    // The rule is 67 dashes wide, used between every section of the result.
    return QString(67, QLatin1Char('-'));
}
