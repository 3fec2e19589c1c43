/*
 * Each constant is one whole question or message of the tools program, compared character for
 * character with the texts the tests record. Inside a text, \r starts a new line and \r\r leaves a
 * blank line.
 */
#pragma once

#include <QString>

// What the tools program says, written out here rather than taken from its own table: a text
// changed in the program fails the tests that expect it.
namespace ExpectedTexts {

inline const QString kClearVotesQuestion =
    QStringLiteral("Limpa a tabela de votos e altera o status na tabela de eleitores no campo "
                   "votou para NAO.\r\rDeseja continuar?");
inline const QString kEndAllQuestion =
    QStringLiteral("Encerrar todas Tolveks abertas neste computador.\r\rDeseja continuar?");
// The doubled backslash in the literal yields a single backslash before the folder name.
inline const QString kWipeQuestion =
    QStringLiteral("Todos os registros do banco serão apagados.\rSerá criada uma cópia de backup "
                   "do banco atual na pasta \\backup.\rDeseja continuar?");
inline const QString kReadyForNewElection =
    QStringLiteral("Banco está pronto para começar uma nova eleição.");
inline const QString kExportQuestion =
    QStringLiteral("Após a exportação será criado na pasta backup\rum arquivo com final .sqlite\r"
                   "sendo a cópia do banco atual.\r\rDeseja continuar?");
// The space before the third \r is part of the expected text, so it must stay.
inline const QString kImportQuestion =
    QStringLiteral("Após a importação será criado na pasta backup\rum arquivo com final "
                   "-backup.sqlite\rsendo a cópia do banco atual. \rCaso ainda não tenha feito o "
                   "backup\rantes de importar.\r\rDeseja continuar?");
inline const QString kBackupSaved = QStringLiteral("Backup foi salvo!");
// This is a full message, down to its last line, so the tests can compare it exactly.
inline const QString kInitialPasswordRefused = QStringLiteral(
    "A senha do administrador ainda é a senha inicial do sistema, que todos podem conhecer, e "
    "não serve para confirmar esta ação. Troque-a primeiro no Quorvix: entre com ela em \"Login "
    "do Sistema\", que pede a nova senha.\r\rNada foi alterado.");

} // namespace ExpectedTexts
