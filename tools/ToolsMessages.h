#pragma once

#include <QString>

// The tools program's own table of texts, apart from the main program's and the library's. The
// entries keep their table names without the two leading underscores, which C++ reserves. Lines
// of a text are separated by one carriage return.
namespace Trelvane::ToolsMessages {

inline const QString nomebanco = QStringLiteral("database.sqlite");
inline const QString nomebancovazio = QStringLiteral("void.sqlite");
inline const QString pastabackup = QStringLiteral("backup");
inline const QString desenvolvidopor = QStringLiteral("Desenvolvido por");
inline const QString traco = QStringLiteral(" - ");
inline const QString versaomaior = QStringLiteral("1");
inline const QString tituloformferramenta = QStringLiteral("Ferramentas para Quorvix");
inline const QString tituloformbackup = QStringLiteral("Backup da Quorvix");
inline const QString okmsgbackup = QStringLiteral("Backup foi salvo!");
inline const QString encerrartodas =
    QStringLiteral("Encerrar todas Tolveks abertas neste computador.\r\rDeseja continuar?");
inline const QString limparvotos =
    QStringLiteral("Limpa a tabela de votos e altera o status na tabela de eleitores no campo "
                   "votou para NAO.\r\rDeseja continuar?");
inline const QString okbancolimpo =
    QStringLiteral("Todos os registros do banco serão apagados.\rSerá criada uma cópia de backup "
                   "do banco atual na pasta \\backup.\rDeseja continuar?");
inline const QString inicioeleicao =
    QStringLiteral("Banco está pronto para começar uma nova eleição.");

} // namespace Trelvane::ToolsMessages

// Texts of the windows that the table above does not hold.
namespace Trelvane::ToolsTexts {

inline const QString tabelaslimpas = QStringLiteral("Tabelas foram limpas.");
inline const QString todasfechadas = QStringLiteral("Todas Tolveks foram fechadas.");
inline const QString perguntaexportar =
    QStringLiteral("Após a exportação será criado na pasta backup\rum arquivo com final .sqlite\r"
                   "sendo a cópia do banco atual.\r\rDeseja continuar?");
inline const QString perguntaimportar =
    QStringLiteral("Após a importação será criado na pasta backup\rum arquivo com final "
                   "-backup.sqlite\rsendo a cópia do banco atual. \rCaso ainda não tenha feito o "
                   "backup\rantes de importar.\r\rDeseja continuar?");
inline const QString backupcarregado = QStringLiteral("Backup foi carregado");
inline const QString filtrobanco = QStringLiteral("Arquivo de banco de dados (*.sqlite)");

} // namespace Trelvane::ToolsTexts
