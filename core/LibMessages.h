/*
 * Holds fixed Portuguese message texts as inline constants, so every translation unit that
 * includes this header shares one object per text.
 */
#pragma once

#include <QString>

// The library's own message table, shared by both programs.
namespace LibMessages {

// ms_err, ms_information, ms_warning and ms_yesno_choice serve as window captions for the error,
// information, warning and question dialogs.
inline const QString ms_err = QStringLiteral("Erro");
inline const QString ms_information = QStringLiteral("Informação");
inline const QString ms_warning = QStringLiteral("Atenção");
inline const QString ms_yesno_choice = QStringLiteral("Escolha uma opção");
inline const QString ms_field_cannot_empty = QStringLiteral("Campo não pode ser vazio");
inline const QString ms_file_not_copy = QStringLiteral("Arquivos não foram copiados");
inline const QString ms_override_check =
    QStringLiteral("Verifique se pode sobrescrever os arquivos");
// Tells the user to delete the configuration file by hand and restart when a field read from it is
// null.
inline const QString ms_field_null =
    QStringLiteral("Valor do campo não pode ser nulo, apague o arquivo de configuração manualmente "
                   "e reinicie o programa");
inline const QString ms_not_read = QStringLiteral("Não foi possível ler um ou mais elementos");
inline const QString ms_param_void = QStringLiteral("Parâmetros não podem ser vazios");
inline const QString ms_param_add_reg = QStringLiteral("Não foi possível adicionar o registro");
inline const QString ms_param_read_reg = QStringLiteral("Não foi possível ler o registro");
inline const QString ms_param_delete_reg = QStringLiteral("Não foi possível excluir registro");
inline const QString ms_param_not_save = QStringLiteral("Não foi possível salvar o registro");
// Texts for failed database work: no connection, a command that cannot run, and records that
// cannot be read from a data source or form.
inline const QString ms_not_connected = QStringLiteral("Sem conexão com banco de dados");
inline const QString ms_not_execute = QStringLiteral("Comando não pode ser executado");
inline const QString ms_get_register =
    QStringLiteral("Não foi possível obter os registros do DataSource");
inline const QString ms_get_register_form =
    QStringLiteral("Não foi possível obter os registros do Formulário");
inline const QString ms_get_clear = QStringLiteral("Não foi possível limpar os Campos");

} // namespace LibMessages
