#include "admin/import/VoterFile.h"

#include "admin/import/DelimitedText.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

const QString Unchanged = QStringLiteral(
    "\n\nCorrija o arquivo e tente novamente. A lista de eleitores não foi alterada.");

[[noreturn]] void Refuse(const QString& text) {
    throw QuorvixError(text + Unchanged);
}

[[noreturn]] void Unreadable(const QString& path, const QString& reason) {
    throw QuorvixError(QStringLiteral("Não foi possível ler o arquivo:\n") +
                       QDir::toNativeSeparators(path) + QStringLiteral("\n\n") + reason +
                       QStringLiteral("\n\nA lista de eleitores não foi alterada."));
}

// What the columns and the release station take: a longer text would be cut or refused by the
// database, and a longer RA could never be typed at the release station.
constexpr int ColumnLength = 255;
constexpr int RALength = 9;

void CheckLengths(const TVoterLine& voter) {
    // Checked for every line of a long list: nothing is built unless a field is too long.
    const std::pair<const char*, const QString*> fields[] = {{"SERIE", &voter.SERIE},
                                                             {"NOME", &voter.NOME},
                                                             {"RA", &voter.RA},
                                                             {"DIGITO", &voter.DIGITO}};
    for (const auto& [name, value] : fields) {
        if (value->size() > ColumnLength)
            Refuse(QStringLiteral("A linha %1 do arquivo tem no campo %2 um texto com mais de %3 "
                                  "caracteres.")
                       .arg(voter.line)
                       .arg(QLatin1String(name))
                       .arg(ColumnLength));
    }
    if (voter.RA.size() > RALength)
        Refuse(QStringLiteral("A linha %1 do arquivo tem o RA \"%2\", com mais de %3 caracteres: "
                              "ele não poderia ser digitado na Liberação.")
                   .arg(voter.line)
                   .arg(voter.RA)
                   .arg(RALength));
}

// The release station finds a voter by RA alone, without regard to letter case: a second voter
// with the same RA could never vote.
void CheckUniqueRAs(const QList<TVoterLine>& voters) {
    QHash<QString, int> firstLine;
    firstLine.reserve(voters.size());
    QStringList repeated;
    for (const TVoterLine& voter : voters) {
        const QString key = voter.RA.toLower();
        const auto seen = firstLine.constFind(key);
        if (seen == firstLine.constEnd())
            firstLine.insert(key, voter.line);
        else
            repeated << QStringLiteral("RA \"%1\" nas linhas %2 e %3")
                            .arg(voter.RA)
                            .arg(seen.value())
                            .arg(voter.line);
    }
    if (repeated.isEmpty())
        return;
    constexpr int Shown = 10;
    QString list = QStringList(repeated.mid(0, Shown)).join(QStringLiteral("\n"));
    if (repeated.size() > Shown)
        list += QStringLiteral("\n... e mais %1 repetições.").arg(repeated.size() - Shown);
    Refuse(QStringLiteral("O arquivo tem RAs repetidos; cada eleitor precisa de um RA próprio:\n") +
           list);
}

} // namespace

TVoterFile TVoterFile::Load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        Unreadable(path, QStringLiteral("O arquivo não foi encontrado."));
    if (!info.isFile())
        Unreadable(path, QStringLiteral("O nome escolhido não é um arquivo."));
    if (info.size() > MaximumBytes)
        Unreadable(path, QStringLiteral("O arquivo é grande demais para uma lista de eleitores."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Unreadable(path, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Unreadable(path, file.errorString());
    return Parse(bytes);
}

TVoterFile TVoterFile::Parse(QByteArrayView bytes) {
    TVoterFile file;
    // The voters' fields are slices of this text, not copies: a list of 100,000 voters would
    // otherwise take 400,000 small blocks of memory, each touched for the first time.
    const auto text =
        std::make_shared<const QString>(ImportTextDecoder::Decode(bytes, &file.encoding_));
    bool titleSeen = false;
    bool titleBlank = false;
    // Spreadsheets often leave empty lines (or lines of bare ";") at the end: a blank line is
    // refused only once a voter follows it.
    int firstBlankLine = 0;
    // Room for a voter per line, so a long list is not copied again as it grows.
    file.voters_.reserve(std::min<qsizetype>(bytes.count('\n') + 1, MaximumVoters));
    const int unclosedQuoteLine = DelimitedText::Split(
        *text, QChar(u';'), 4,
        [&](const DelimitedText::Row& row) {
            if (!titleSeen) {
                titleSeen = true;
                titleBlank = row.IsBlank();
                return;
            }
            if (row.IsBlank()) {
                if (firstBlankLine == 0)
                    firstBlankLine = row.line;
                return;
            }
            if (firstBlankLine > 0)
                Refuse(QStringLiteral("A linha %1 do arquivo está em branco.").arg(firstBlankLine));
            firstBlankLine = 0;
            if (row.fieldCount < 4)
                Refuse(QStringLiteral("A linha %1 do arquivo tem menos de quatro campos "
                                      "separados por \";\" (SERIE;NOME;RA;DIGITO).")
                           .arg(row.line));
            if (file.voters_.size() >= MaximumVoters)
                Refuse(QStringLiteral("O arquivo tem mais de %1 eleitores, mais que a lista de "
                                      "qualquer escola.")
                           .arg(MaximumVoters));
            file.voters_.append(TVoterLine{row.line, row.fields.at(0), row.fields.at(1),
                                           row.fields.at(2), row.fields.at(3), text});
            CheckLengths(file.voters_.constLast());
        },
        DelimitedText::FieldMemory::SharedWithText);
    if (unclosedQuoteLine > 0)
        Refuse(QStringLiteral("A linha %1 do arquivo abre aspas (\") que não são fechadas.")
                   .arg(unclosedQuoteLine));
    if (!titleSeen || (titleBlank && file.voters_.isEmpty()))
        Refuse(QStringLiteral("O arquivo está vazio: falta a linha de títulos das colunas "
                              "(SERIE;NOME;RA;DIGITO)."));
    CheckUniqueRAs(file.voters_);
    return file;
}
