// Takes pictures of the real windows, headless, for the documents: the windows are built from
// the programs' own code on a sample election in a throwaway working folder, so the pictures
// follow every change of the windows.
//
//     quorvix_capture_windows INSTALLATION_FOLDER OUTPUT_FOLDER

#include "admin/FormInicial.h"
#include "admin/FormLogin.h"
#include "admin/FormSobre.h"
#include "admin/import/FormImportacao.h"
#include "admin/registry/FormCadastroChapas.h"
#include "admin/registry/FormCadastroEleitores.h"
#include "core/AppInfo.h"
#include "core/MessageDialog.h"
#include "core/config/FilesDFUtils.h"
#include "core/config/FilesReadXml.h"
#include "core/db/DatabaseConfig.h"
#include "election/FormCadastroTurno.h"
#include "election/FormIniciaEleicao.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "tools/FormBackup.h"
#include "tools/FormInicial.h"
#include "widgets/FormExibir.h"
#include "widgets/FrmsConfigDB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

namespace {

QTextStream& Err() {
    static QTextStream stream(stderr);
    return stream;
}

// Messages are answered at once: a picture session has nobody to click.
class SilentDialogs final : public IMessageDialogBackend {
public:
    int Show(DialogKind, const QString&, const QString& text) override {
        Err() << "  mensagem: " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
              << Qt::endl;
        return 0;
    }
};

const char* const SampleElection[] = {
    "INSERT INTO instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, RESPONSAVEL, EMAIL, "
    "TELEFONE) VALUES (1, '2026-03-02', 'ESCOLA ESTADUAL MONTEIRO LOBATO', 'ELEIÇÃO DO GRÊMIO "
    "ESTUDANTIL', 'CAMPINAS', 'SP', 'MARIA DA CONCEIÇÃO', 'secretaria@escola.sp.gov.br', "
    "'(19) 3232-1000')",
    "INSERT INTO chapas (ID, DESCRICAO, NUMERO) VALUES (1, 'CHAPA SOL', '12')",
    "INSERT INTO chapas (ID, DESCRICAO, NUMERO) VALUES (2, 'CHAPA ESTRELA', '34')",
    "INSERT INTO chapas (ID, DESCRICAO, NUMERO) VALUES (3, 'CHAPA GOTA', '56')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('9A', 'ANA BEATRIZ LIMA', "
    "'1001', '1', 'SIM')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('9A', 'BRUNO DIAS', '1002', "
    "'2', 'LIBERADO')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('8B', 'CAIO SOUZA', '1003', "
    "'3', 'NAO')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('8B', 'DORA REIS', '1004', "
    "'4', 'NAO')",
    "INSERT INTO mesario (ID, ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) VALUES (1, "
    "'2026-09-17 07:30:00', '2026-09-17 12:00:00', 'PROF', 'JOÃO PEREIRA', '5001', '0', "
    "'PRESIDENTE')",
    "INSERT INTO mesario (ID, ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) VALUES (2, "
    "'2026-09-17 07:30:00', '2026-09-17 12:00:00', '9A', 'LUÍSA MARTINS', '1010', '7', "
    "'MESARIO')",
    "INSERT INTO turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, FECHAMENTO) VALUES ('JOÃO "
    "PEREIRA', 'LUÍSA MARTINS', 'MANHÃ', 'ABERTO', '2026-09-17 07:45:00', NULL)",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 07:50:00', '', '', "
    "'INICIADA')",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 08:02:10', '1001', "
    "'12', '')",
};

bool PrepareSampleElection(const QString& installation, QString* problem) {
    if (!QFile::copy(QDir(installation).filePath(QStringLiteral("void.sqlite")),
                     QStringLiteral("database.sqlite"))) {
        *problem = QStringLiteral("void.sqlite não foi copiado de ") + installation;
        return false;
    }
    for (const QString& name : {QStringLiteral("confirma.wav"), QStringLiteral("license.txt")})
        QFile::copy(QDir(installation).filePath(name), name);
    QDir().mkpath(QStringLiteral("img"));
    QDir().mkpath(QStringLiteral("backup"));
    QDir().mkpath(QStringLiteral("exemplo"));
    for (const QString& picture :
         {QStringLiteral("sol"), QStringLiteral("estrela"), QStringLiteral("gota")}) {
        QFile::copy(
            QDir(installation)
                .filePath(QStringLiteral("exemplo/chapa-") + picture + QStringLiteral(".png")),
            QStringLiteral("img/CHAPA ") + picture.toUpper() + QStringLiteral(".png"));
    }

    TFilesDFUtils::New()->EnsureConfigFolder();
    TFilesReadXml writer(DatabaseConfig::FilePath());
    writer.CreateDocument(QStringLiteral("ConnectionString"))
        .AddSection(QStringLiteral("Connection"))
        .AddElement(QStringLiteral("Host"), QString())
        .AddElement(QStringLiteral("DataBase"), QStringLiteral("database.sqlite"))
        .AddElement(QStringLiteral("User"), QString())
        .AddElement(QStringLiteral("Password"), QString())
        .AddElement(QStringLiteral("Protocol"), QStringLiteral("sqlite-3"))
        .AddElement(QStringLiteral("Port"), QStringLiteral("0"))
        .AddElement(QStringLiteral("LibPath"), QStringLiteral("sqlite3_64.dll"))
        .Save();

    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("amostra"));
        db.setDatabaseName(QStringLiteral("database.sqlite"));
        if (!db.open()) {
            *problem = db.lastError().text();
            return false;
        }
        for (const char* statement : SampleElection) {
            QSqlQuery query(db);
            if (!query.exec(QString::fromUtf8(statement))) {
                *problem =
                    query.lastError().text() + QStringLiteral(": ") + QString::fromUtf8(statement);
                return false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("amostra"));
    return true;
}

class Camera {
public:
    explicit Camera(QString output) : output_(std::move(output)) {}

    // Shows the window as its user sees it, saves its picture and closes it.
    void Take(const QString& name, const std::function<QWidget*()>& make) {
        Err() << name << Qt::endl;
        QWidget* window = nullptr;
        try {
            window = make();
            window->show();
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QString file = QDir(output_).filePath(name + QStringLiteral(".png"));
            if (!window->grab().save(file, "PNG"))
                Fail(name, QStringLiteral("não foi possível gravar ") + file);
        } catch (const std::exception& error) {
            Fail(name, QString::fromUtf8(error.what()));
        }
        if (window) {
            window->hide();
            delete window;
        }
    }

    int Result() const { return failed_ ? 1 : 0; }

private:
    void Fail(const QString& name, const QString& why) {
        Err() << "  falhou (" << name << "): " << why << Qt::endl;
        failed_ = true;
    }

    QString output_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        Err() << "uso: quorvix_capture_windows PASTA_DE_INSTALACAO PASTA_DAS_TELAS" << Qt::endl;
        return 2;
    }
    const QString installation = QDir(arguments.at(1)).absolutePath();
    const QString output = QDir(arguments.at(2)).absolutePath();
    QDir().mkpath(output);

    QTemporaryDir working;
    QDir::setCurrent(working.path());
    AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    SetMessageDialogBackend(std::make_shared<SilentDialogs>());
    // A window that opens another one modally gets it closed again instead of waiting.
    FormExibir::SetModalRunner([](QDialog*) { return 0; });

    QString problem;
    if (!PrepareSampleElection(installation, &problem)) {
        Err() << "eleição de exemplo: " << problem << Qt::endl;
        return 1;
    }

    Camera camera(output);
    camera.Take(QStringLiteral("login"), [] { return new TFormLogin; });
    camera.Take(QStringLiteral("inicial"),
                [] { return new TFormInicial(nullptr, QStringLiteral("ADMIN")); });
    camera.Take(QStringLiteral("configdb"), [] { return new TFrmsConfigDB; });
    camera.Take(QStringLiteral("eleitores"),
                [] { return new TFormCadastroEleitores(nullptr, 0, true); });
    camera.Take(QStringLiteral("chapas"),
                [] { return new TFormCadastroChapas(nullptr, 1, false); });
    camera.Take(QStringLiteral("importacao"), [] { return new TFormImportacao; });
    camera.Take(QStringLiteral("turno"), [] { return new TFormCadastroTurno(nullptr, 0, true); });
    camera.Take(QStringLiteral("iniciaeleicao"), [] { return new TFormIniciaEleicao; });
    camera.Take(QStringLiteral("liberacao"), [] { return new TFormLiberacao; });
    camera.Take(QStringLiteral("tolvek"), [] { return new TFormTolvek; });
    camera.Take(QStringLiteral("sobre"), [] { return new TFormSobre(nullptr); });
    camera.Take(QStringLiteral("ferramentas"), [] { return new Trelvane::TFormInicial; });
    camera.Take(QStringLiteral("backup"), [] { return new Trelvane::TFormBackup; });
    QDir::setCurrent(QDir::tempPath());
    return camera.Result();
}
