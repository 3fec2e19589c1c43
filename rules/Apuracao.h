#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TQueryComponent;

// Counts the election from the database and composes the tally lines that both printouts embed.
// Each figure asked for alone is counted afresh; the tally text counts each table once and takes
// every figure from those numbers. Nothing is written. One object serves one tally text.
class IApuracao {
public:
    virtual ~IApuracao() = default;

    // Counts; a failure becomes an error with the count's own message.
    virtual double TotalEleitores() = 0;
    virtual double EleitoresQueVotaram() = 0;
    virtual double VotosValidos() = 0;
    virtual double VotosBrancos() = 0;
    virtual double VotosNulos() = 0;

    // Figures that keep their errors (Errors()) and then give 0.
    virtual double Abstencao() = 0;
    virtual double PercentualAbstencao() = 0;
    virtual double PercentualValidos() = 0;
    virtual double PercentualBrancos() = 0;
    virtual double PercentualNulos() = 0;

    // One line per slate, in table order; `empate` becomes "HOUVE EMPATE" when two slates have
    // the same number of votes (any number, zero included), otherwise empty. An error is kept
    // (Errors()) and the lines built so far are returned.
    virtual QStringList ResultadoChapas(QString& empate) = 0;
    // The whole tally text. Errors of the five counts reach the caller.
    virtual QStringList Resultado() = 0;

    // The votes of each slate, in slate order, as the last ResultadoChapas counted them.
    virtual QStringList VotosChapas() const = 0;
    // Whether the last ResultadoChapas found two or more slates sharing the highest count.
    virtual bool EmpateNoPrimeiroLugar() const = 0;
    // The messages of the figures of this object that failed, in order (0 or the lines built so
    // far stood in for them). The engine shows nothing: its caller tells the user.
    virtual QStringList Errors() const = 0;
    // Whether a figure failed: a printout with such a figure must not be kept.
    bool HouveErro() const { return !Errors().isEmpty(); }
};

class TApuracao final : public IApuracao {
public:
    // Every statement runs on `query`, attached to the form connection before each one. The
    // query stays the caller's and must outlive the engine.
    static std::shared_ptr<IApuracao> New(TQueryComponent* query);

    explicit TApuracao(TQueryComponent* query);

    double TotalEleitores() override;
    double EleitoresQueVotaram() override;
    double VotosValidos() override;
    double VotosBrancos() override;
    double VotosNulos() override;
    double Abstencao() override;
    double PercentualAbstencao() override;
    double PercentualValidos() override;
    double PercentualBrancos() override;
    double PercentualNulos() override;
    QStringList ResultadoChapas(QString& empate) override;
    QStringList Resultado() override;
    QStringList VotosChapas() const override { return slateVotes_; }
    bool EmpateNoPrimeiroLugar() const override;
    QStringList Errors() const override { return errors_; }

    // "#0.00" with the decimal comma: at least one digit before it, two after, no grouping.
    static QString FormatPercent(double value);
    // A count as the shortest number text ("10", never "10,00").
    static QString FormatCount(double value);
    // 67 hyphen-minus characters.
    static QString Rule();

    static inline const QString TextoEmpate = QStringLiteral("HOUVE EMPATE");

private:
    struct Counts {
        double totalEleitores = 0;
        double eleitoresQueVotaram = 0;
        double validos = 0;
        double brancos = 0;
        double nulos = 0;
        // The votes equal to each slate number, by the number's text as the slate table has it.
        QHash<QString, double> votosPorNumero;
    };

    double Count(const QString& context, const QString& sql, const QString& failure);
    void CountVoters(Counts& contagem);
    void CountVotes(Counts& contagem);
    QStringList SlateLines(const Counts& contagem, QString& empate);
    double Guarded(const std::function<double()>& figure);

    TQueryComponent* query_;
    QStringList lines_;
    QStringList slateLines_;
    QStringList slateVotes_;
    QStringList tiedCounts_;
    QStringList errors_;
};
